// Insert, Extract and Settings in the window: what the active pane selects is handed
// to the document's import and extraction.
#include "app/settings_dlg.h"
#include "transfer/folder_browser.h"
#include "ui/edit_messages.h"
#include "ui/left_view.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"
#include "ui/tree_item_ids.h"

namespace quarry {

void CMainFrame::OnInsert() {
  CQuarryDoc& doc = m_services.doc;
  IUiServices& ui = m_services.ui;
  // With no folder selected, things go into the top folder.
  const int selected = SelectedFolder();
  const int target = selected >= 0 ? selected : 0;

  if (IsListActive()) {
    FileDialogRequest request;
    request.filter = msg::kInsertFilter;
    request.mustExist = true;
    request.multiSelect = true;
    request.owner = this;
    std::vector<std::string> paths;
    if (!ui.OpenFileDialog(request, paths) || paths.empty()) return;
    doc.AddFiles(paths, target);
    doc.MarkModified();
    // The list now shows the top folder's files; with no folder selected in
    // the tree no command could reach the rows it shows.
    if (selected < 0 && target < doc.m_folderCount) {
      m_tree->SelectItem(ToTreeItemId(doc.m_folders[target].treeItem));
    }
    return;
  }

  CFolderBrowser browser(ui);
  const std::string path = browser.BrowseForFolder(this, msg::kSelectInsertFolder);
  if (path.empty()) return;
  doc.InsertDiskFolder(path, target);
  doc.MarkModified();
  // A new folder for the disk folder takes the slot right after its parent.
  const int next = target + 1;
  if (next < doc.m_folderCount) m_tree->SelectItem(ToTreeItemId(doc.m_folders[next].treeItem));
}

void CMainFrame::OnExtract() {
  CQuarryDoc& doc = m_services.doc;
  if (IsListActive()) {
    const std::optional<std::vector<long>> rows = SelectedRowsOrReport();
    // A row that shows no entry has nothing to copy.
    if (rows) doc.ExtractFiles(m_list->FilesOfRows(SelectedFolder(), *rows));
    return;
  }

  const std::optional<HTREEITEM> item = SelectedFolderItemOrReport();
  if (!item) return;
  if (m_services.ui.MessageBox(msg::kConfirmExtractFolder, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  doc.ExtractFolderItem(*item);
}

void CMainFrame::OnSettings() {
  CSettingsDlg dialog(this, m_services.settings, m_services.profile, m_services.ui);
  // OK has stored the values already; the answer tells nothing more.
  dialog.ShowModal();
}

}  // namespace quarry
