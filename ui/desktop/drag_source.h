#pragma once
#include <wx/dataobj.h>

#include "ui/desktop/entry_transfers.h"

class wxWindow;

namespace quarry {

// A drag of entries out of the list or the tree. The copies for the
// desktop are made when the drag starts, so that whatever takes the drop
// finds whole files; a drop on our own window moves or copies the entries
// themselves.
class CEntryDrag {
 public:
  // Runs the drag to its end; nothing happens when no copy could be made.
  static void Run(wxWindow* from, CEntryTransfers& transfers, DraggedEntries entries);
  // The drag that this program runs now; null when none.
  static const DraggedEntries* Current();
  // The running drag ended in our window as a move: its copies are not needed.
  static void MovedInside();
  // What a drag of the entries offers: their copies as a file list.
  static wxDataObject* NewData(const DraggedEntries& entries);
};

}  // namespace quarry
