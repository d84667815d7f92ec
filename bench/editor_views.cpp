// How the editor's views scale: showing a folder of 1000, 10000 and 100000
// files in the file list, switching its display mode, sorting and filtering
// it, and rebuilding the folder tree of 25, 255 and 5000 folders, the tree
// against the same work done on a bare wx control. Every time includes the
// control's layout and one paint.
// Run under a display: bench/editor
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <wx/init.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include "app/quarry_app.h"
#include "app/wx_profile.h"
#include "support/scripted_ui_services.h"
#include "support/test_support.h"
#include "ui/frame/command_ids.h"
#include "ui/list/find_bar.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

using namespace quarry;

namespace {

double MedianSeconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = [] {}) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    prepare();
    wxTheApp->ProcessIdle();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[runs / 2];
}

// An archive of `folders` folders (two levels below the top, so that sorting
// has work) and `files` files in the top folder, loaded as the editor loads it.
void LoadArchive(CQuarryDoc& doc, const test::TempDir& home, int folders, int files) {
  test::TestFolder root;
  for (int i = 0; i < files; ++i) {
    root.files.push_back({"tex_" + std::to_string((i * 7919) % files), "DTX", std::string(i % 97, 'x'),
                          1046512800 + i, i});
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
  auto* bareTree = new wxTreeCtrl(&frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300), wxTR_HIDE_ROOT);

  // What the user waits for: the work, the control's layout on the next
  // idle time, and the paint.
  const auto shown = [&](const std::function<void()>& work) {
    return [&list, work] {
      work();
      wxTheApp->ProcessIdle();
      list.Update();
    };
  };

  std::printf("%-36s %10s %10s %10s\n", "file list (ms)", "1000", "10000", "100000");
  struct ListWork {
    const char* name;
    std::function<void()> work;
    std::function<void()> prepare;  // before each run, not timed
  };
  const auto details = [&] { frame.OnListStyle(cmd::kViewDetails); };
  const auto find = [&](const char* text) {
    return [&list, text] { list.FindBar().TextBox()->SetValue(text); };
  };
  const ListWork works[] = {
      {"show the folder", [&] { list.ShowFolderFiles(0); }, details},
      {"switch to large icons", [&] { frame.OnListStyle(cmd::kViewLargeIcon); }, details},
      {"switch to details", details, [&] { frame.OnListStyle(cmd::kViewLargeIcon); }},
      {"sort by size", [&] { list.SetOrder({kColumnSize, true}); }, [&] { list.SetOrder({kColumnName, true}); }},
      {"sort by name", [&] { list.SetOrder({kColumnName, true}); }, [&] { list.SetOrder({kColumnSize, true}); }},
      {"filter: type \"tex_1\"", find("tex_1"), find("")},
      {"filter: type \"*7?\"", find("*7?"), find("")},
      {"filter: clear", find(""), find("tex_1")},
  };
  const int sizes[] = {1000, 10000, 100000};
  double times[std::size(works)][std::size(sizes)] = {};
  for (size_t s = 0; s < std::size(sizes); ++s) {
    LoadArchive(doc, home, 1, sizes[s]);
    doc.UpdateAllViews(nullptr);
    tree.SelectFolder(0);
    const int runs = sizes[s] >= 100000 ? 5 : 9;
    for (size_t w = 0; w < std::size(works); ++w) {
      times[w][s] = MedianSeconds(runs, shown(works[w].work), works[w].prepare);
    }
    list.SetOrder({kColumnName, true});
    list.FindBar().TextBox()->SetValue("");
  }
  for (size_t w = 0; w < std::size(works); ++w) {
    std::printf("%-36s %10.1f %10.1f %10.1f\n", works[w].name, times[w][0] * 1e3, times[w][1] * 1e3,
                times[w][2] * 1e3);
  }

  std::printf("\n%-36s %12s %12s %8s\n", "folder tree", "quarry (ms)", "bare wx (ms)", "ratio");
  for (int folders : {25, 255, 5000}) {
    LoadArchive(doc, home, folders, 0);
    list.OnUpdate(nullptr);
    const double ours = MedianSeconds(7, [&] { tree.OnUpdate(nullptr); });
    const double bare = MedianSeconds(7, [&] {
      wxWindowUpdateLocker noRedraw(bareTree);
      bareTree->DeleteAllItems();
      const wxTreeItemId root = bareTree->AddRoot("");
      std::vector<wxTreeItemId> items(folders);
      items[0] = bareTree->AppendItem(root, "top");
      for (int i = 1; i < folders; ++i) items[i] = bareTree->AppendItem(items[doc.Folders()[i].parent], "f");
    });
    std::printf("rebuild of %-4d folders              %12.2f %12.2f %8.2f\n", folders, ours * 1e3, bare * 1e3,
                ours / bare);
  }

  frame.Close(true);
  wxTheApp->ProcessIdle();
  wxEntryCleanup();
  return 0;
}
