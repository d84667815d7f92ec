#include "ui/drag_source.h"

#include <memory>

#include <wx/dnd.h>

#include "ui/file_list_data.h"

namespace quarry {

namespace {

const DraggedEntries* g_current = nullptr;

}  // namespace

const DraggedEntries* CEntryDrag::Current() { return g_current; }

wxDataObject* CEntryDrag::NewData(const DraggedEntries& entries) { return NewFileListData(entries.paths); }

void CEntryDrag::Run(wxWindow* from, CEntryTransfers& transfers, DraggedEntries entries) {
  if (entries.IsEmpty() || g_current || !transfers.Export(entries)) return;
  const std::unique_ptr<wxDataObject> data(NewData(entries));
  wxDropSource source(from);
  source.SetData(*data);
  g_current = &entries;
  // A file manager may take the copies away: they are ours to lose.
  source.DoDragDrop(wxDrag_AllowMove);
  g_current = nullptr;
}

}  // namespace quarry
