// How the editor's views scale: filling the file list with a folder of 1000
// and of 10000 files, and rebuilding the folder tree of 25, 255 and 5000
// folders, each against the same work done on a bare wx control.
// Run under a display: bench/editor
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include "app/quarry_app.h"
#include "app/wx_profile.h"
#include "platform/scripted_ui_services.h"
#include "support/test_support.h"
#include "ui/file_list_text.h"
#include "ui/left_view.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"

using namespace quarry;

namespace {

constexpr int kRuns = 7;

double MedianSeconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// An archive of `folders` folders (two levels below the top, so that sorting
// has work) and `files` files in the top folder, loaded as the editor loads it.
void LoadArchive(CQuarryDoc& doc, const test::TempDir& home, int folders, int files) {
  test::TestFolder root;
  for (int i = 0; i < files; ++i) {
    root.files.push_back({"file" + std::to_string(i), "DTX", "", 1046512800 + i, i});
  }
  const int groups = std::min(16, folders - 1);
  for (int i = 0; i < groups; ++i) root.folders.push_back({"folder" + std::to_string((i * 7919) % 1000), 0, {}, {}});
  for (int i = groups + 1; i < folders; ++i) {
    root.folders[(i - groups - 1) % groups].folders.push_back({"folder" + std::to_string((i * 7919) % 1000), 0, {}, {}});
  }
  const std::string path = home / "bench.rez";
  test::WriteFileBytes(path, test::BuildRez(root));
  if (!doc.OpenDocumentFile(path)) std::exit(1);
}

// The same rows, written straight into a bare list control.
void BareListFill(wxListCtrl& list, int count) {
  wxWindowUpdateLocker noRedraw(&list);
  list.DeleteAllItems();
  for (int i = 0; i < count; ++i) {
    const long row = list.InsertItem(i, "file" + std::to_string(i) + ".DTX", 4);
    list.SetItem(row, 1, SizeText(1000u * i));
    list.SetItem(row, 2, "Texture");
    list.SetItem(row, 3, TimeText(1046512800 + i));
    list.SetItem(row, 4, IdText(i));
    list.SetItem(row, 5, OffsetText(171u + 1000u * i));
  }
}

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new CQuarryApp);
  if (!wxEntryStart(argc, argv)) return 2;
  auto& app = static_cast<CQuarryApp&>(*wxTheApp);
  test::TempDir home;
  CScriptedUiServices ui;
  CWxProfile profile(home / "Quarry.conf");
  app.SetServices(ui, profile);
  if (!app.InitInstance({})) return 1;
  CMainFrame& frame = *app.GetMainFrame();
  CQuarryDoc& doc = *app.GetDocument();
  CLeftView& tree = *frame.GetTreePane();
  CQuarryView& list = *frame.GetListPane();

  auto* bareList = new wxListCtrl(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300), wxLC_REPORT);
  for (int i = 0; i < 6; ++i) bareList->InsertColumn(i, "c");
  bareList->SetImageList(app.GetImageList(), wxIMAGE_LIST_SMALL);
  auto* bareTree = new wxTreeCtrl(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300), wxTR_HIDE_ROOT);

  std::printf("%-34s %12s %12s %8s\n", "work", "quarry (ms)", "bare wx (ms)", "ratio");
  double listTimes[2] = {};
  int step = 0;
  for (int files : {1000, 10000}) {
    LoadArchive(doc, home, 1, files);
    tree.OnUpdate(nullptr);
    const double ours = MedianSeconds([&] { list.ShowFolderFiles(0); });
    const double bare = MedianSeconds([&] { BareListFill(*bareList, files); });
    listTimes[step++] = ours;
    std::printf("list: folder of %-5d files          %12.1f %12.1f %8.2f\n", files, ours * 1e3, bare * 1e3, ours / bare);
  }
  double treeTimes[3] = {};
  step = 0;
  for (int folders : {25, 255, 5000}) {
    LoadArchive(doc, home, folders, 0);
    const double ours = MedianSeconds([&] { tree.OnUpdate(nullptr); });
    const double bare = MedianSeconds([&] {
      wxWindowUpdateLocker noRedraw(bareTree);
      bareTree->DeleteAllItems();
      const wxTreeItemId root = bareTree->AddRoot("");
      std::vector<wxTreeItemId> items(folders);
      items[0] = bareTree->AppendItem(root, "top");
      for (int i = 1; i < folders; ++i) items[i] = bareTree->AppendItem(items[doc.m_folders[i].parent], "f");
    });
    treeTimes[step++] = ours;
    std::printf("tree: rebuild of %-4d folders        %12.2f %12.2f %8.2f\n", folders, ours * 1e3, bare * 1e3,
                ours / bare);
  }
  // The tree reads only the folder table: the number of files must not matter.
  for (int files : {1000, 10000}) {
    LoadArchive(doc, home, 255, files);
    const double ours = MedianSeconds([&] { tree.OnUpdate(nullptr); });
    std::printf("tree: 255 folders, %-5d files         %12.2f\n", files, ours * 1e3);
  }
  std::printf("growth, 10x the files:   list %.1fx\n", listTimes[1] / listTimes[0]);
  std::printf("growth, ~10x the folders: tree %.1fx\n", treeTimes[1] / treeTimes[0]);
  std::printf("growth, ~20x the folders: tree %.1fx\n", treeTimes[2] / treeTimes[1]);

  frame.Close(true);
  wxTheApp->ProcessIdle();
  wxEntryCleanup();
  return 0;
}
