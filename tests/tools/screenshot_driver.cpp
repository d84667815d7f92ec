// Starts the editor on an archive, selects a folder, and saves a picture of
// the screen: screenshot_driver <archive.rez> <folder name> <output.png>
// [settings | insert <disk folder> | by-size | large-icons | search <text> |
// select <file name> | properties | test | extracted].
// "settings" shows the settings dialog over the window; "insert" inserts the
// disk folder under the top folder, as Insert does with the tree active, and
// shows the new folder; "by-size" sorts the rows by size, largest first;
// "large-icons" shows them as large icons; "search" finds the text in every
// folder of the archive; "select" selects the named file, which the preview
// pane shows; "properties", "test" and "extracted" show Properties of the
// selected file, what Test Archive found and the extraction summary.
#include <cstdio>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "app/quarry_app.h"
#include "app/settings_dlg.h"
#include "archive/archive_check.h"
#include "transfer/importer.h"
#include "ui/dialogs/archive_facts.h"
#include "ui/frame/command_ids.h"
#include "ui/dialogs/facts_dlg.h"
#include "ui/list/find_bar.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"
#include "ui/common/wx_text.h"

namespace {

class ScreenshotApp : public quarry::CQuarryApp {
 public:
  bool OnInit() override {
    const bool settings = argc == 5 && argv[4] == "settings";
    const bool insert = argc == 6 && argv[4] == "insert";
    m_bySize = argc == 5 && argv[4] == "by-size";
    m_largeIcons = argc == 5 && argv[4] == "large-icons";
    const bool search = argc == 6 && argv[4] == "search";
    const bool select = argc == 6 && argv[4] == "select";
    if (argc == 5 && (argv[4] == "properties" || argv[4] == "test" || argv[4] == "extracted")) m_dialogMode = argv[4];
    if (argc != 4 && !settings && !insert && !m_bySize && !m_largeIcons && !search && !select && m_dialogMode.empty()) {
      std::fprintf(stderr,
                   "usage: screenshot_driver <archive.rez> <folder name> <output.png> [settings | insert <folder> | "
                   "by-size | large-icons | search <text> | select <file name> | properties | test | extracted]\n");
      return false;
    }
    if (search) m_search = argv[5];
    if (select) m_select = argv[5];
    m_folder = argv[2];
    m_output = argv[3];
    m_settings = settings;
    if (insert) m_insert = argv[5];
    // The file names of argv[1] only: the mode arguments are not archives.
    argc = 2;
    // Built in app/ of the build folder, whose locale/ holds the catalogs.
    wxFileName catalogs(wxStandardPaths::Get().GetExecutablePath());
    catalogs.RemoveLastDir();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.GetPath() + "/locale");
    if (!CQuarryApp::OnInit()) return false;
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    m_timer.Start(1500);
    return true;
  }

  // A picture that was not written fails the run, so the script stops there.
  int OnRun() override {
    const int status = CQuarryApp::OnRun();
    return m_failed ? 1 : status;
  }

 private:
  void Step() {
    quarry::CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    if (m_step++ == 0) {
      SelectFolder(*frame->GetTreePane());
      quarry::CQuarryView* list = frame->GetListPane();
      if (list->RowCount() > 1 && m_select.empty()) list->SetRowSelected(1, true);
      for (long row = 0; row < list->RowCount(); ++row) {
        if (!m_select.empty() && list->CellText(row, 0) == m_select) list->SetRowSelected(row, true);
      }
      frame->SetActivePane(1);
      if (!m_insert.empty()) Insert(*frame);
      if (m_bySize) list->SetOrder({quarry::kColumnSize, false});
      if (m_largeIcons) frame->ExecuteCommand(quarry::cmd::kViewLargeIcon);
      if (!m_search.empty()) {
        // The details show each found file's folder; the pictures before may have left another mode.
        frame->ExecuteCommand(quarry::cmd::kViewDetails);
        list->SetOrder({quarry::kColumnName, true});
        list->FindBar().WholeArchiveBox()->SetValue(true);
        list->FindBar().TextBox()->SetValue(m_search);
        list->SetRowSelected(0, true);
      }
      if (m_settings) {
        m_dialog = new quarry::CSettingsDlg(frame, Settings(), GetDocument()->Profile(), GetDocument()->Ui());
        m_dialog->Show();
      }
      if (!m_dialogMode.empty()) ShowDialog(*frame);
      return;
    }
    m_timer.Stop();
    const wxScopedCharBuffer output = m_output.utf8_str();
    const char* const command[] = {"import", "-window", "root", output.data(), nullptr};
    const long status = wxExecute(command, wxEXEC_SYNC);
    if (status != 0) {
      std::fprintf(stderr, "screenshot_driver: import failed (%ld)\n", status);
      m_failed = true;
    }
    if (m_dialog) m_dialog->Destroy();
    frame->Close(true);
  }

  void ShowDialog(quarry::CMainFrame& frame) {
    const quarry::CQuarryDoc& doc = *GetDocument();
    if (m_dialogMode == "properties") {
      std::vector<quarry::FactRow> rows = quarry::ArchiveFactRows(doc);
      const std::vector<quarry::FactRow> selection =
          quarry::SelectionFactRows(doc, frame.GetListPane()->FilesOfRows(frame.GetListPane()->SelectedRows()));
      rows.push_back({"", ""});
      rows.insert(rows.end(), selection.begin(), selection.end());
      m_dialog = new quarry::CFactsDlg(&frame, "Properties", rows);
    } else if (m_dialogMode == "test") {
      m_dialog = new quarry::CFactsDlg(&frame, "Test Archive", quarry::CheckFactRows(quarry::CheckArchive(doc)));
    } else {
      m_dialog = new quarry::CExtractedDlg(&frame, "Extracted 12 files (148.3 KiB) to /home/user/Harbour", "/home/user/Harbour",
                                           [](const std::string&) { return true; });
    }
    m_dialog->Show();
  }

  void Insert(quarry::CMainFrame& frame) {
    quarry::CQuarryDoc& doc = *GetDocument();
    quarry::CImporter(doc, Settings(), doc.Ui()).InsertDiskFolder(quarry::FromWx(m_insert), 0);
    frame.GetTreePane()->SelectItem(frame.GetTreePane()->ItemOfFolder(1));
    quarry::CQuarryView* list = frame.GetListPane();
    if (list->RowCount() > 0) list->SetRowSelected(0, true);
    frame.UpdateFrameTitle();
  }

  void SelectFolder(quarry::CLeftView& tree) {
    const wxTreeItemId root = tree.GetRootItem();
    wxTreeItemIdValue cookie;
    const wxTreeItemId top = tree.GetFirstChild(root, cookie);
    for (wxTreeItemId item = tree.GetFirstChild(top, cookie); item.IsOk(); item = tree.GetNextChild(top, cookie)) {
      if (tree.GetItemText(item) == m_folder) {
        tree.Expand(item);
        tree.SelectItem(item);
      }
    }
  }

  wxString m_folder;
  wxString m_output;
  wxString m_insert;
  wxString m_search;
  wxString m_select;
  bool m_settings = false;
  bool m_bySize = false;
  bool m_largeIcons = false;
  wxString m_dialogMode;
  wxDialog* m_dialog = nullptr;
  wxTimer m_timer;
  int m_step = 0;
  bool m_failed = false;
};

}  // namespace

wxIMPLEMENT_APP(ScreenshotApp);
