// Starts the editor on an archive, selects a folder, and saves a picture of
// the screen: screenshot_driver <archive.rez> <folder name> <output.png>
#include <cstdio>

#include <wx/timer.h>
#include <wx/utils.h>

#include "app/quarry_app.h"
#include "ui/left_view.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"

namespace {

class ScreenshotApp : public quarry::CQuarryApp {
 public:
  bool OnInit() override {
    if (argc != 4) {
      std::fprintf(stderr, "usage: screenshot_driver <archive.rez> <folder name> <output.png>\n");
      return false;
    }
    m_folder = argv[2];
    m_output = argv[3];
    if (!CQuarryApp::OnInit()) return false;
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    m_timer.Start(1500);
    return true;
  }

 private:
  void Step() {
    quarry::CMainFrame* frame = GetMainFrame();
    if (!frame) return;
    if (m_step++ == 0) {
      SelectFolder(*frame->GetTreePane());
      quarry::CQuarryView* list = frame->GetListPane();
      if (list->GetItemCount() > 1) list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
      frame->SetActivePane(1);
      return;
    }
    m_timer.Stop();
    const wxScopedCharBuffer output = m_output.utf8_str();
    const char* const command[] = {"import", "-window", "root", output.data(), nullptr};
    const long status = wxExecute(command, wxEXEC_SYNC);
    if (status != 0) std::fprintf(stderr, "screenshot_driver: import failed (%ld)\n", status);
    frame->Close(true);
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
  wxTimer m_timer;
  int m_step = 0;
};

}  // namespace

wxIMPLEMENT_APP(ScreenshotApp);
