// Where the window opens, its maximised state, the panes' widths as it
// grows, and the folder shown once an archive is open.
#include <wx/display.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include "ui/editor_fixture.h"
#include "ui/preview/preview_pane.h"
#include "ui/common/window_fit.h"

namespace quarry {

// googletest finds this printer by the namespace of its argument, so it stays in `quarry` and
// outside the unnamed test namespace; a failed comparison then shows the four numbers in readable
// form.
void PrintTo(const WindowPlacement& p, std::ostream* out) {
  *out << "(" << p.x << ", " << p.y << ", " << p.width << " x " << p.height << ")";
}

namespace test {
namespace {

using Outline = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// One file and one folder at the top, and a file inside that folder. The inner file must not turn
// up when the top folder's rows are listed.
TestFolder TopWithFiles(const std::string& file) {
  TestFolder root;
  root.files = {{file, "DTX", "abc"}};
  root.folders = {{"Maps", 0, {}, {{"deep", "DAT", "x"}}}};
  return root;
}

class WindowTest : public EditorTest {
 protected:
  // The cast is unchecked: it holds only while the tree is a direct child of its splitter.
  wxSplitterWindow& Splitter() { return *static_cast<wxSplitterWindow*>(Tree().GetParent()); }
  int TreeWidth() { return Tree().GetSize().x; }
  void Resize(int width, int height) {
    Frame().SetSize(width, height);
    Flush();
  }
};

// The width is 60 % of the area, raised to the toolbar's width and then capped at the area's. The
// height is 60 %, rounded to the nearest pixel, while halving the margin drops the fraction: below
// the panel, 1048 gives 628.8, so 629, and y is 32 + 419 / 2 = 241. The area's own origin is added
// last, which keeps a display at -1600 working.
TEST(WindowFitTest, FirstPlacementIsSixtyPercentCentredAndFitsTheToolbar) {
  struct Case {
    const char* name;
    WindowPlacement area;
    int minWidth;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"large display", {0, 0, 1280, 1024}, 600, {256, 205, 768, 614}},
      {"work area below a panel", {0, 32, 1920, 1048}, 0, {384, 241, 1152, 629}},
      {"second display left of the first", {-1600, 0, 1600, 900}, 700, {-1280, 180, 960, 540}},
      {"toolbar wider than 60 %", {0, 0, 800, 600}, 620, {90, 120, 620, 360}},
      {"toolbar wider than the display", {0, 0, 500, 400}, 620, {0, 80, 500, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstPlacement(c.area, c.minWidth), c.expected) << c.name;
  }
}

// What counts is how much of the window still shows on some display. At x = -500 a width of 700
// leaves 200 pixels in view and the place is kept; at x = -680 only 20 remain and the first
// placement is used instead.
TEST(WindowFitTest, StoredPlacementIsKeptWhileItCanBeReached) {
  const std::vector<WindowPlacement> areas{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  const WindowPlacement first = FirstPlacement(areas.front(), 600);
  struct Case {
    const char* name;
    std::optional<WindowPlacement> stored;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, first},
      {"on the first display", WindowPlacement{40, 30, 640, 480}, {40, 30, 640, 480}},
      {"partly off to the left", WindowPlacement{-500, 60, 700, 500}, {-500, 60, 700, 500}},
      {"on the second display", WindowPlacement{2000, 100, 800, 600}, {2000, 100, 800, 600}},
      {"on a display that went away", WindowPlacement{-2400, 100, 800, 600}, first},
      {"only a sliver shows", WindowPlacement{-680, 100, 700, 500}, first},
      {"below every display", WindowPlacement{100, 1200, 700, 500}, first},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningPlacement(c.stored, areas, 600), c.expected) << c.name;
  }
}

TEST_F(WindowTest, FirstStartOpensCentredOnThePrimaryDisplayWithTheWholeToolbar) {
  ASSERT_TRUE(Start());
  const wxRect area = wxDisplay(0u).GetClientArea();
  const wxRect window = Frame().GetRect();
  // The virtual display is wide enough for the toolbar at 60 %.
  EXPECT_NEAR(window.width, area.width * kFirstWindowShare, 1);
  EXPECT_NEAR(window.height, area.height * kFirstWindowShare, 1);
  // Equal margins on both sides mean centred. One pixel is allowed for a remainder that cannot be
  // halved.
  EXPECT_NEAR(window.x - area.x, area.GetRight() - window.GetRight(), 1);
  EXPECT_NEAR(window.y - area.y, area.GetBottom() - window.GetBottom(), 1);
  wxToolBar* bar = Frame().GetToolBar();
  // The bar has room for its preferred width, so no tool is cut off.
  EXPECT_LE(bar->GetBestSize().x, bar->GetClientSize().x);
  EXPECT_FALSE(Frame().IsMaximized());
  EXPECT_EQ(TreeWidth(), 200);
}

TEST_F(WindowTest, MaximizedStateIsStoredWithTheNormalRectangleAndRestored) {
  StoreInt("XPos", 40);
  StoreInt("YPos", 30);
  StoreInt("Width", 640);
  StoreInt("Height", 480);
  StoreInt("Maximized", 1);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame().IsMaximized());
  ASSERT_TRUE(CloseFrame());
  EXPECT_EQ(StoredInt("Maximized"), 1);
  // The rectangle from before maximising must come back, not the size of the maximised window.
  const WindowPlacement stored{StoredInt("XPos"), StoredInt("YPos"), StoredInt("Width"), StoredInt("Height")};
  EXPECT_EQ(stored, (WindowPlacement{40, 30, 640, 480}));

  // Only the flag changes here, so the second start opens at the rectangle that the first close
  // wrote.
  StoreInt("Maximized", 0);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame().IsMaximized());
  EXPECT_EQ(Frame().GetRect(), wxRect(40, 30, 640, 480));
  ASSERT_TRUE(CloseFrame());
  EXPECT_EQ(StoredInt("Maximized"), 0);
}

TEST_F(WindowTest, TreeKeepsItsShareOfTheWidth) {
  StoreInt("Width", 800);
  StoreInt("Height", 500);
  ASSERT_TRUE(Start());
  // The share is measured against the splitter's client width, which is narrower than the frame
  // where borders take room.
  const int splitterWidth = Splitter().GetClientSize().x;
  ASSERT_EQ(TreeWidth(), 200);
  Resize(1600, 800);
  const int grown = Splitter().GetClientSize().x;
  EXPECT_NEAR(TreeWidth(), 200.0 * grown / splitterWidth, 2);
  // Small steps, as a live resize makes them, keep the share too.
  for (int width = 1600; width > 1000; width -= 3) Resize(width, 800);
  // The loop makes 200 steps, and the expected width still comes from the starting ratio. Rounding
  // at each step must therefore not add up: half a pixel lost every time would put the tree 100
  // pixels off.
  EXPECT_NEAR(TreeWidth(), 200.0 * Splitter().GetClientSize().x / splitterWidth, 2);

  // A sash the user dragged sets the share that is kept from then on.
  Splitter().SetSashPosition(500);
  // Moving the sash from code sends no such event, so the one that ends a user's drag is made by
  // hand and given to the splitter's handlers.
  wxSplitterEvent dragged(wxEVT_SPLITTER_SASH_POS_CHANGED, &Splitter());
  dragged.SetSashPosition(500);
  Splitter().ProcessWindowEvent(dragged);
  const int draggedWidth = Splitter().GetClientSize().x;
  Resize(700, 500);
  EXPECT_NEAR(TreeWidth(), 500.0 * Splitter().GetClientSize().x / draggedWidth, 2);
}

TEST_F(WindowTest, PreviewKeepsItsHeightAndTheListTakesTheRest) {
  StoreInt("Width", 800);
  StoreInt("Height", 700);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().IsPreviewShown());
  wxWindow& preview = *Frame().GetPreviewPane();
  wxWindow& list = List();
  wxSplitterWindow& listSplitter = *static_cast<wxSplitterWindow*>(preview.GetParent());
  // The first window gives the list two thirds at least.
  EXPECT_GE(list.GetSize().y, 2 * preview.GetSize().y);
  EXPECT_GT(preview.GetSize().y, 100);
  // Sizes the window passes through on its way, smaller first, as wxMSW gives them.
  Resize(300, 150);
  // The pixel of tolerance covers an odd height that cannot be split evenly.
  EXPECT_GE(list.GetSize().y, preview.GetSize().y - 1) << "a short window keeps half for the list";
  Resize(1600, 900);
  // Being squeezed by the short window must not replace the height that is kept; it returns once
  // there is room.
  EXPECT_EQ(preview.GetSize().y, 220);
  EXPECT_GT(list.GetSize().y, 400);

  // A height the user dragged is the one kept, also across hiding the pane.
  const int height = listSplitter.GetClientSize().y;
  // The position counts from the top, and the preview gets what is left below the sash. With a
  // height of 800 and a sash of 5, position 495 leaves 300.
  const int position = height - 300 - listSplitter.GetSashSize();
  listSplitter.SetSashPosition(position);
  wxSplitterEvent dragged(wxEVT_SPLITTER_SASH_POS_CHANGED, &listSplitter);
  dragged.SetSashPosition(position);
  listSplitter.ProcessWindowEvent(dragged);
  Resize(1000, 700);
  EXPECT_EQ(preview.GetSize().y, 300);
  Frame().ShowPreviewPane(false);
  Frame().ShowPreviewPane(true);
  Flush();
  EXPECT_EQ(preview.GetSize().y, 300);
}

TEST_F(WindowTest, AnOpenedArchiveShowsTheFilesOfItsTopFolder) {
  ASSERT_TRUE(Start({WriteArchive("first.rez", TopWithFiles("wall"))}));
  EXPECT_EQ(Tree().GetSelectedFolder(), 0);
  EXPECT_EQ(ListRows(1), (Rows{{"Maps"}, {"wall.DTX"}}));
  // The tree stays the active pane, as at every start.
  EXPECT_FALSE(Frame().IsListActive());

  // Opening another one while running does the same.
  SelectFolder(1);
  // Folder 1 was selected just before, so finding folder 0 afterwards shows that opening moved the
  // selection. The different file name tells the new rows from ones left over from the first
  // archive.
  ASSERT_TRUE(App().OpenArchive(WriteArchive("second.rez", TopWithFiles("floor"))));
  Flush();
  EXPECT_EQ(Tree().GetSelectedFolder(), 0);
  EXPECT_EQ(ListRows(1), (Rows{{"Maps"}, {"floor.DTX"}}));
}

}  // namespace
}  // namespace test
}  // namespace quarry
