// The commands that change the directory in the window: Delete, Rename,
// Insert Empty Folder, Undo, Redo and Undo All Changes; and Select All and Find. The tables change
// through the document's operations, which keep the tree in step; the list
// rows are kept in step here.
#include "archive/name_rules.h"
#include "ui/edit_messages.h"
#include "ui/left_view.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"

namespace quarry {

std::optional<std::vector<long>> CMainFrame::SelectedRowsOrReport(const char* nothingSelected) {
  std::vector<long> rows = m_list->SelectedRows();
  if (rows.empty()) {
    m_services.ui.MessageBox(nothingSelected, MB_OK | MB_ICONINFORMATION);
    return std::nullopt;
  }
  return rows;
}

std::optional<int> CMainFrame::SelectedFolderOrReport(const char* nothingSelected) {
  if (!HasFolderSelection()) {
    m_services.ui.MessageBox(nothingSelected, MB_OK | MB_ICONINFORMATION);
    return std::nullopt;
  }
  // A selected item that stands for no folder has nothing to act on.
  const int folder = SelectedFolder();
  if (folder < 0) return std::nullopt;
  return folder;
}

void CMainFrame::OnDelete() {
  CQuarryDoc& doc = m_services.doc;
  IUiServices& ui = m_services.ui;
  if (IsListActive()) {
    const std::optional<std::vector<long>> rows = SelectedRowsOrReport();
    if (!rows) return;
    if (ui.MessageBox(msg::kConfirmDeleteFiles, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    // Every row is looked up before anything moves in the table.
    const std::vector<int> files = m_list->FilesOfRows(*rows);
    ReportOutcome(ui, doc.DeleteFiles(files));
    // The entries after the deleted ones moved up in the table.
    m_list->Refill();
    return;
  }

  const std::optional<int> folder = SelectedFolderOrReport();
  if (!folder) return;
  if (ui.MessageBox(msg::kConfirmDeleteFolder, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  ReportOutcome(ui, doc.DeleteFolder(*folder));
  // Found files of other folders may have moved up in the table.
  m_list->Refill();
}

void CMainFrame::OnRename() {
  if (IsListActive()) {
    m_list->RenameFocusedRow();
    return;
  }
  // The hidden root that the control selects when idle is no folder either.
  const int folder = SelectedFolder();
  if (folder < 0) return;
  const wxTreeItemId item = m_tree->ItemOfFolder(folder);
  m_tree->SelectItem(item);
  m_tree->StartRename(item);
}

void CMainFrame::OnSelectAll() {
  // Whatever pane had the focus, the selected files are what comes next.
  SetActivePane(1);
  m_list->SelectAll();
}

void CMainFrame::OnFind() {
  m_activePane = 1;
  m_list->FocusFindBox();
}

void CMainFrame::OnInsertEmptyFolder() {
  CQuarryDoc& doc = m_services.doc;
  int parent = 0;
  // After the top folder was deleted no selected item belongs to the one that comes back.
  if (doc.FolderCount() > 0 && HasFolderSelection()) {
    parent = SelectedFolder();
    if (parent < 0) return;
  }
  const Outcome outcome = doc.InsertFolder(UnusedFolderName(doc, parent, msg::kNewFolderName), parent);
  ReportOutcome(m_services.ui, outcome);
  if (!outcome.Succeeded()) return;
  const wxTreeItemId item = m_tree->ItemOfFolder(outcome.index);
  m_tree->SelectItem(item);
  m_tree->StartRename(item);
}

void CMainFrame::OnUndo() { ShowFolderAfterHistory(m_services.doc.Undo()); }

void CMainFrame::OnRedo() { ShowFolderAfterHistory(m_services.doc.Redo()); }

void CMainFrame::OnUndoAllChanges() {
  if (!m_services.doc.CanUndoAllChanges()) return;
  if (m_services.ui.MessageBox(msg::kConfirmUndo, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The list empties itself on the update: no row may show an entry that the
  // restored tables do not hold.
  m_services.doc.UndoAllChanges();
}

void CMainFrame::ShowFolderAfterHistory(int folder) {
  // The views were rebuilt: show where the step took place.
  if (folder >= 0) m_tree->SelectFolder(folder);
}

}  // namespace quarry
