// The commands that change the directory in the window: Delete, Rename,
// Insert Empty Folder and Undo. The tables change through the document's
// operations; the tree and the list are kept in step item by item.
#include "ui/edit_messages.h"
#include "ui/left_view.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"
#include "ui/tree_item_ids.h"

namespace quarry {

std::optional<std::vector<long>> CMainFrame::SelectedRowsOrReport() {
  std::vector<long> rows = m_list->SelectedRows();
  if (rows.empty()) {
    m_services.ui.MessageBox(msg::kNoSelection, MB_OK | MB_ICONINFORMATION);
    return std::nullopt;
  }
  return rows;
}

std::optional<HTREEITEM> CMainFrame::SelectedFolderItemOrReport() {
  const HTREEITEM item = m_tree->GetSelectedHandle();
  if (item == 0) {
    m_services.ui.MessageBox(msg::kNoSelection, MB_OK | MB_ICONINFORMATION);
    return std::nullopt;
  }
  return item;
}

void CMainFrame::OnDelete() {
  CQuarryDoc& doc = m_services.doc;
  IUiServices& ui = m_services.ui;
  if (IsListActive()) {
    const std::optional<std::vector<long>> rows = SelectedRowsOrReport();
    if (!rows) return;
    if (ui.MessageBox(msg::kConfirmDeleteFiles, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    // Every row is looked up before anything moves in the table.
    const std::vector<int> files = m_list->FilesOfRows(SelectedFolder(), *rows);
    for (auto row = rows->rbegin(); row != rows->rend(); ++row) m_list->DeleteItem(*row);
    doc.DeleteFiles(files.data(), static_cast<int>(files.size()));
    doc.MarkModified();
    return;
  }

  const std::optional<HTREEITEM> item = SelectedFolderItemOrReport();
  if (!item) return;
  if (ui.MessageBox(msg::kConfirmDeleteFolder, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  if (doc.FindFolderByItem(*item) < 0) return;
  // The tables first, while the item can still be found in them.
  doc.DeleteFolder(*item);
  m_tree->Delete(ToTreeItemId(*item));
  doc.MarkModified();
}

void CMainFrame::OnRename() {
  if (IsListActive()) {
    const std::vector<long> rows = m_list->SelectedRows();
    if (!rows.empty()) m_list->EditLabel(rows.front());
  } else {
    // The hidden root that the control selects when idle is no folder either.
    const HTREEITEM handle = m_tree->GetSelectedHandle();
    if (handle == 0) return;
    const wxTreeItemId item = ToTreeItemId(handle);
    m_tree->SelectItem(item);
    m_tree->EditLabel(item);
  }
  m_services.doc.MarkModified();
}

void CMainFrame::OnInsertEmptyFolder() {
  CQuarryDoc& doc = m_services.doc;
  int parent = 0;
  // After the top folder was deleted no selected item belongs to the new one.
  if (!doc.RecreateTopFolder() && m_tree->GetSelectedHandle() != 0) {
    parent = SelectedFolder();
    if (parent < 0) return;
  }
  const int folder = doc.InsertFolder(msg::kNewFolderName, parent);
  if (folder < 0) return;
  const wxTreeItemId item = ToTreeItemId(doc.m_folders[folder].treeItem);
  m_tree->SelectItem(item);
  m_tree->EditLabel(item);
  doc.MarkModified();
}

void CMainFrame::OnUndo() {
  if (m_services.ui.MessageBox(msg::kConfirmUndo, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CQuarryDoc& doc = m_services.doc;
  doc.RestoreSnapshot();
  // The list empties itself on the update: no row may show an entry that the
  // restored tables do not hold.
  doc.UpdateAllViews(nullptr);
}

}  // namespace quarry
