// Cut, Copy and Paste in the window. Copy hands copies of the selected
// entries to the clipboard as a file list; Cut marks them, and the Paste
// that follows moves them into the folder shown; Paste of a file list from
// elsewhere inserts its files.
#include <algorithm>

#include "ui/desktop/clipboard_formats.h"
#include "ui/frame/command_ids.h"
#include "ui/desktop/entry_transfers.h"
#include "ui/list/file_list_data.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

DraggedEntries CMainFrame::SelectedEntries() const {
  if (IsListActive()) return m_list->SelectedEntries();
  DraggedEntries entries;
  if (const int folder = SelectedFolder(); folder >= 0) entries.folders = {folder};
  return entries;
}

bool CMainFrame::CanCopy() const { return !SelectedEntries().IsEmpty(); }

bool CMainFrame::CanCut() const {
  const DraggedEntries entries = SelectedEntries();
  // The top folder has nowhere to go.
  return !entries.IsEmpty() && std::find(entries.folders.begin(), entries.folders.end(), 0) == entries.folders.end();
}

bool CMainFrame::CanPaste() const {
  if (m_clipboard->HasFiles()) return true;
  return m_clipboard->HasCutMark() && m_cut.AnyLeft(m_services.doc);
}

DraggedEntries CMainFrame::CutEntriesNow() const {
  DraggedEntries entries;
  entries.folders = m_cut.Folders(m_services.doc);
  entries.files = m_cut.Files(m_services.doc);
  return entries;
}

int CMainFrame::PasteFolder() const {
  const int shown = SelectedFolder();
  return shown >= 0 ? shown : 0;
}

void CMainFrame::OnCopy() {
  DraggedEntries entries = SelectedEntries();
  if (entries.IsEmpty() || !m_transfers->Export(entries)) return;
  m_cut.Clear();
  if (PutOnClipboard(NewFileListData(entries.paths))) m_clipboard->Set(true, false);
}

void CMainFrame::OnCut() {
  if (!CanCut()) return;
  const DraggedEntries entries = SelectedEntries();
  m_cut.MarkEntries(m_services.doc, entries.files, entries.folders);
  if (PutOnClipboard(NewCutMarkData(m_cut.Mark()))) m_clipboard->Set(false, true);
}

void CMainFrame::OnPaste() {
  // The clipboard still holds our Cut: the entries move.
  if (!m_cut.IsEmpty() && ClipboardCutMark() == m_cut.Mark()) {
    const DraggedEntries entries = CutEntriesNow();
    m_cut.Clear();
    if (!entries.IsEmpty()) m_transfers->MoveEntries(entries, PasteFolder());
    return;
  }
  const std::vector<std::string> paths = ClipboardFileList();
  if (!paths.empty()) m_transfers->TakeDiskPaths(paths, PasteFolder(), false);
}

void CMainFrame::OnUpdateClipboardCommand(wxUpdateUIEvent& event) {
  const int command = cmd::CommandOf(event.GetId());
  event.Enable(command == cmd::kEditCut ? CanCut() : command == cmd::kEditCopy ? CanCopy() : CanPaste());
}

}  // namespace quarry
