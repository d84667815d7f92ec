// The status bar's totals of the files shown and selected.
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_report.h"
#include "ui/frame/status_texts.h"

namespace quarry::test {
namespace {

// Checks the two totals in the status bar, first the functions that word them and then the panes
// of a running window. The window tests change the folder, the selection or the document and read
// both panes through Totals after each step. Only files count: folder rows in the list add nothing
// to either pane.
class StatusTest : public EditorTest {
 protected:
  std::pair<std::string, std::string> Totals() {
    Flush();
    wxStatusBar* bar = Frame().GetStatusBar();
    return {bar->GetStatusText(CMainFrame::kShownFilesPane).ToStdString(),
            bar->GetStatusText(CMainFrame::kSelectedFilesPane).ToStdString()};
  }
};

// 50000 / 1024 is 48.83, shown as 48.8 KiB. An empty folder still has a text, while an empty
// selection has none.
TEST(StatusTextTest, CountsAndSizes) {
  EXPECT_EQ(ShownFilesText(0, 0), "0 files, 0 bytes");
  EXPECT_EQ(ShownFilesText(1, 683), "1 file, 683 bytes");
  EXPECT_EQ(ShownFilesText(3, 50000), "3 files, 48.8 KiB");
  EXPECT_EQ(SelectedFilesText(0, 0), "");
  EXPECT_EQ(SelectedFilesText(1, 683), "1 selected, 683 bytes");
  EXPECT_EQ(SelectedFilesText(2, 50000), "2 selected, 48.8 KiB");
}

TEST_F(StatusTest, TotalsFollowTheFolderTheSelectionAndTheChanges) {
  TestFolder root;
  // Together 683 + 50000 = 50683 bytes, which is 49.5 KiB; the byte inside Maps is not part of the
  // top folder's total.
  root.files = {{"small", "DAT", std::string(683, 's')}, {"large", "DAT", std::string(50000, 'l')}};
  root.folders = {{"Maps", 0, {}, {{"one", "DAT", "1"}}}};
  ASSERT_TRUE(Start({WriteArchive("totals.rez", root)}));
  using Texts = std::pair<std::string, std::string>;
  // The top folder shows at the start.
  EXPECT_EQ(Totals(), (Texts{"2 files, 49.5 KiB", ""}));

  SelectRows({List().RowCount() - 1});
  // The last row is one of the two files, as folders come first, but the test does not rely on
  // which.
  const bool smallLast = List().CellText(List().RowCount() - 1, 0) == "small.DAT";
  EXPECT_EQ(Totals(), (Texts{"2 files, 49.5 KiB", smallLast ? "1 selected, 683 bytes" : "1 selected, 48.8 KiB"}));
  // Select All meets the Maps row as well, yet the pane counts just the two files.
  Run(cmd::kEditSelectAll);
  EXPECT_EQ(Totals(), (Texts{"2 files, 49.5 KiB", "2 selected, 49.5 KiB"}));
  SelectRows({});
  EXPECT_EQ(Totals(), (Texts{"2 files, 49.5 KiB", ""}));

  SelectFolder(1);
  EXPECT_EQ(Totals(), (Texts{"1 file, 1 byte", ""}));

  // Deleting the file from the list leaves the folder empty.
  Frame().SetActivePane(1);
  SelectRows({0});
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  EXPECT_EQ(Totals(), (Texts{"0 files, 0 bytes", ""}));

  // Undo All Changes shows the folder again, with its totals.
  m_ui.answers = {IDOK};
  Run(cmd::kUndoAllChanges);
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(Totals(), (Texts{"1 file, 1 byte", ""}));
  // A rebuild that no command asked for keeps the selection, and the totals.
  SelectFolder(1);
  EXPECT_EQ(Totals(), (Texts{"1 file, 1 byte", ""}));
  Doc().UpdateAllViews(nullptr);
  EXPECT_EQ(Totals(), (Texts{"1 file, 1 byte", ""}));
}

TEST_F(StatusTest, RangesSelectedWithTheMouseAndTheKeyboardAreCounted) {
  TestFolder root;
  // Ten bytes a file, so the byte total is ten times the number of rows counted.
  for (int i = 0; i < 6; ++i) root.files.push_back({"f" + std::to_string(i), "DAT", std::string(10, 'x')});
  ASSERT_TRUE(Start({WriteArchive("ranges.rez", root)}));
  Frame().SetActivePane(1);
  const auto clickRow = [&](long row, bool shift) {
    wxRect rect;
    List().Report().GetItemRect(row, rect);
    wxUIActionSimulator mouse;
    if (shift) mouse.KeyDown(WXK_SHIFT);
    // GetItemRect answers in the list's own coordinates, while the simulator moves the pointer on
    // the screen.
    mouse.MouseMove(List().Report().ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    mouse.MouseClick();
    if (shift) mouse.KeyUp(WXK_SHIFT);
    // Simulated input comes back through the window system some time later, so events are handled
    // for about 100 ms (20 times 5 ms) before the totals are read.
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  };
  clickRow(0, false);
  EXPECT_EQ(Totals().second, "1 selected, 10 bytes");
  // The list selects a range without telling of each row.
  clickRow(3, true);
  EXPECT_EQ(Totals().second, "4 selected, 40 bytes");
  // Rows 0 to 3 are selected; Shift+Down extends the range to row 4. The plain Down that follows
  // leaves row 5 alone selected.
  PressKey(List().GetInputWindow(), WXK_DOWN, wxMOD_SHIFT);
  EXPECT_EQ(Totals().second, "5 selected, 50 bytes");
  PressKey(List().GetInputWindow(), WXK_UP);
  EXPECT_EQ(Totals().second, "1 selected, 10 bytes");
}

}  // namespace
}  // namespace quarry::test
