#pragma once
#include <string>
#include <vector>

#include <wx/dnd.h>
#include <wx/longlong.h>
#include <wx/treebase.h>

#include "ui/desktop/entry_transfers.h"
#include "ui/list/file_list_data.h"

namespace quarry {

class CMainFrame;

// Drops on the folder tree or the file list. Disk files and folders go into
// the folder under the mouse (the tree) or the folder shown (the list), as
// Insert takes them; entries dragged from our own window move there, or
// with Ctrl held are copied. The receiving folder is highlighted in the
// tree while the mouse is over it.
class CPaneDropTarget : public wxDropTarget {
 public:
  enum class Pane { kTree, kList };
  CPaneDropTarget(CMainFrame& frame, Pane pane);

  // The folder that a drop at this point of the pane takes in; -1 for none.
  int FolderAt(const wxPoint& at) const;
  // What a drop at this point does, at once.
  void DeliverPaths(const wxPoint& at, const std::vector<std::string>& paths);
  void DeliverEntries(const wxPoint& at, const DraggedEntries& entries, bool copy);

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  void OnLeave() override {
    Highlight(-1);
    m_hovered = wxTreeItemId();
  }
  bool OnDrop(wxCoord, wxCoord) override { return true; }
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

 private:
  void Highlight(int folder);
  // Over the tree: a folder held under the mouse for a moment opens, and
  // the edges scroll, so that every folder can be reached during a drag.
  void FollowMouse(const wxPoint& at);

  CMainFrame& m_frame;
  Pane m_pane;
  CFileListData* m_files;  // owned by the target
  wxTreeItemId m_highlighted;
  wxTreeItemId m_hovered;
  wxLongLong m_hoveredSince = 0;
};

}  // namespace quarry
