/*
 * Turns drags over the tree or the list into a receiving folder, and drops into calls on the
 * frame's CEntryTransfers. CEntryDrag::Current() tells a drag of our own entries from one of disk
 * files, and the two take separate paths throughout. While the mouse moves, only the feedback, the
 * scrolling and the opening of folders happen; OnData notes what was dropped and leaves the work
 * to a deferred call.
 */
#include "ui/desktop/drop_target.h"

#include <wx/time.h>
#include <wx/utils.h>

#include "ui/desktop/drag_source.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"

namespace quarry {

namespace {

bool CopyKeyDown() { return wxGetKeyState(WXK_CONTROL); }

constexpr int kOpenAfterMilliseconds = 700;
constexpr int kScrollMargin = 12;  // pixels from the tree's top or bottom edge

}  // namespace

CPaneDropTarget::CPaneDropTarget(CMainFrame& frame, Pane pane)
    : m_frame(frame), m_pane(pane), m_files(new CFileListData) {
  SetDataObject(m_files);
}

int CPaneDropTarget::FolderAt(const wxPoint& at) const {
  CLeftView& tree = *m_frame.GetTreePane();
  if (m_pane == Pane::kList) {
    const int shown = m_frame.SelectedFolder();
    // The whole list stands for the folder it shows; with none selected, the drop goes to folder
    // 0.
    return shown >= 0 ? shown : 0;
  }
  int flags = 0;
  const wxTreeItemId item = tree.HitTest(at, flags);
  // Only the label and the icon count as the folder; the blank space beside them gives -1.
  if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON))) return -1;
  return tree.FolderOfItem(item);
}

wxDragResult CPaneDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
  CEntryTransfers& transfers = m_frame.Transfers();
  // Comes before the lookup, because scrolling or opening a folder changes what lies under the
  // mouse.
  if (m_pane == Pane::kTree) FollowMouse(wxPoint(x, y));
  const int folder = FolderAt(wxPoint(x, y));
  if (const DraggedEntries* entries = CEntryDrag::Current()) {
    const bool may = transfers.CanReceive(*entries, folder);
    Highlight(may ? folder : -1);
    if (!may) return wxDragNone;
    return CopyKeyDown() ? wxDragCopy : wxDragMove;
  }
  Highlight(folder);
  // With nothing open, a drop beside every folder is welcome too, since dropped archives can be
  // opened.
  return folder >= 0 || transfers.NothingOpen() ? wxDragCopy : wxDragNone;
}

wxDragResult CPaneDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
  Highlight(-1);
  m_hovered = wxTreeItemId();
  const wxPoint at(x, y);
  // The work, with its questions, waits until the drag is over: the program
  // the files come from is waiting for its drag to end.
  if (const DraggedEntries* dragged = CEntryDrag::Current()) {
    // Read now, as the key may be released before the deferred call runs. The entries are copied
    // into that call for a like reason: Current() points at them only while the drag runs.
    const bool copy = CopyKeyDown();
    if (!copy) CEntryDrag::MovedInside();
    m_frame.CallAfter([this, at, entries = *dragged, copy] { DeliverEntries(at, entries, copy); });
    return copy ? wxDragCopy : wxDragMove;
  }
  if (!GetData()) return wxDragNone;
  const std::vector<std::string> paths = m_files->Paths();
  m_frame.CallAfter([this, at, paths] { DeliverPaths(at, paths); });
  // The paths are taken in as copies. Reporting a move could make the source program delete its
  // files.
  return def == wxDragMove ? wxDragCopy : def;
}

void CPaneDropTarget::DeliverPaths(const wxPoint& at, const std::vector<std::string>& paths) {
  const int folder = FolderAt(at);
  CEntryTransfers& transfers = m_frame.Transfers();
  if (folder < 0 && !transfers.NothingOpen()) return;
  transfers.TakeDiskPaths(paths, folder, true);
}

void CPaneDropTarget::DeliverEntries(const wxPoint& at, const DraggedEntries& entries, bool copy) {
  const int folder = FolderAt(at);
  if (folder < 0) return;
  CEntryTransfers& transfers = m_frame.Transfers();
  if (copy) {
    transfers.CopyEntries(entries, folder);
  } else {
    transfers.MoveEntries(entries, folder);
  }
}

void CPaneDropTarget::FollowMouse(const wxPoint& at) {
  CLeftView& tree = *m_frame.GetTreePane();
  const int height = tree.GetClientSize().y;
  if (at.y < kScrollMargin) tree.ScrollLines(-1);
  // In a tree 300 pixels high, y from 0 to 11 scrolls up and y from 289 scrolls down, one line for
  // each call.
  if (at.y > height - kScrollMargin) tree.ScrollLines(1);
  int flags = 0;
  const wxTreeItemId item = tree.HitTest(at, flags);
  const wxLongLong now = wxGetUTCTimeMillis();
  if (item != m_hovered) {
    m_hovered = item;
    // Each new item starts the wait again: reached at 1000 ms, a closed folder opens at the first
    // call from 1700 ms on.
    m_hoveredSince = now;
    return;
  }
  if (item.IsOk() && tree.ItemHasChildren(item) && !tree.IsExpanded(item) &&
      now - m_hoveredSince >= kOpenAfterMilliseconds) {
    tree.Expand(item);
  }
}

void CPaneDropTarget::Highlight(int folder) {
  CLeftView& tree = *m_frame.GetTreePane();
  const wxTreeItemId item = tree.ItemOfFolder(folder);
  // Drag-over calls come in quick succession, so an unchanged item is left alone. Folder -1 is
  // meant to give no item, which only clears the old highlight.
  if (item == m_highlighted) return;
  if (m_highlighted.IsOk()) tree.SetItemDropHighlight(m_highlighted, false);
  m_highlighted = item;
  if (item.IsOk()) tree.SetItemDropHighlight(item, true);
}

}  // namespace quarry
