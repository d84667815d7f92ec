// The commands that change the directory in the window: Delete, Rename,
// Insert Empty Folder, Undo, Redo and Undo All Changes; and Select All and Find. The tables change
// through the document's operations, whose notices keep both views in step.
#include <algorithm>

#include "archive/name_rules.h"
#include "ui/frame/edit_messages.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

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
    ReportOutcome(ui, doc.DeleteEntries(m_list->FilesOfRows(*rows), m_list->FoldersOfRows(*rows)));
    // The row that came into the first deleted one's place is selected.
    m_list->SelectRowsOrNear({}, rows->front());
    return;
  }

  const std::optional<int> folder = SelectedFolderOrReport();
  if (!folder) return;
  if (ui.MessageBox(msg::kConfirmDeleteFolder, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The selection goes to a neighbour: the next folder beside it, else the one before, else its parent.
  const wxTreeItemId item = m_tree->ItemOfFolder(*folder);
  wxTreeItemId neighbour = m_tree->GetNextSibling(item);
  if (!neighbour.IsOk()) neighbour = m_tree->GetPrevSibling(item);
  if (!neighbour.IsOk()) neighbour = m_tree->GetItemParent(item);
  ReportOutcome(ui, doc.DeleteFolder(*folder));
  if (neighbour.IsOk() && m_tree->FolderOfItem(neighbour) >= 0) m_tree->SelectItem(neighbour);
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
  const Outcome outcome = doc.InsertFolder(UnusedFolderName(doc, parent, Translated(msg::kNewFolderName)), parent);
  ReportOutcome(m_services.ui, outcome);
  if (!outcome.Succeeded()) return;
  const wxTreeItemId item = m_tree->ItemOfFolder(outcome.index);
  m_tree->SelectItem(item);
  m_tree->StartRename(item);
}

void CMainFrame::OnUndo() {
  const HistoryPlace place = PlaceBeforeHistory();
  ShowPlaceAfterHistory(place, m_services.doc.Undo());
}

void CMainFrame::OnRedo() {
  const HistoryPlace place = PlaceBeforeHistory();
  ShowPlaceAfterHistory(place, m_services.doc.Redo());
}

void CMainFrame::OnUndoAllChanges() {
  if (!m_services.doc.CanUndoAllChanges()) return;
  if (m_services.ui.MessageBox(msg::kConfirmUndo, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const HistoryPlace place = PlaceBeforeHistory();
  m_services.doc.UndoAllChanges();
  ShowPlaceAfterHistory(place, -1);
}

CMainFrame::HistoryPlace CMainFrame::PlaceBeforeHistory() const {
  const CQuarryDoc& doc = m_services.doc;
  HistoryPlace place;
  const int selected = m_tree->GetSelectedFolder();
  place.hadFolder = selected >= 0;
  for (int folder = selected; folder > 0; folder = doc.Folders()[folder].parent) {
    place.folderPath.insert(place.folderPath.begin(), doc.Folders()[folder].name);
  }
  const std::vector<long> rows = m_list->SelectedRows();
  for (int file : m_list->FilesOfRows(rows)) place.files.push_back(doc.Files()[file].name);
  place.firstRow = rows.empty() ? -1 : rows.front();
  return place;
}

void CMainFrame::ShowPlaceAfterHistory(const HistoryPlace& place, int folder) {
  const CQuarryDoc& doc = m_services.doc;
  if (doc.FolderCount() == 0) return;
  // The folder of the path, or the deepest of its parents that is left.
  int found = 0;
  size_t depth = 0;
  for (; depth < place.folderPath.size(); ++depth) {
    const int child = FindNamedChild(doc, found, place.folderPath[depth]).folder;
    if (child < 0) break;
    found = child;
  }
  const bool samePlace = place.hadFolder && depth == place.folderPath.size();
  if (folder < 0 && !place.hadFolder) return;
  if (folder < 0) folder = found;
  // Show where the step took place.
  m_tree->SelectFolder(folder);
  if (!samePlace || folder != found) return;
  std::vector<long> rows;
  for (const std::string& name : place.files) {
    const int file = doc.FindFile(folder, name);
    if (const long row = file >= 0 ? m_list->RowOfFile(file) : -1; row >= 0) rows.push_back(row);
  }
  m_list->SelectRowsOrNear(rows, place.firstRow);
}

}  // namespace quarry
