// The window's placement where a window manager places, sizes and maximises
// windows in its own time, as on a desktop. These run only under
// tests/ui/with_window_manager.sh; elsewhere they are skipped.
#include <cstdlib>
#include <functional>

#include <wx/display.h>
#include <wx/utils.h>

#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

class WindowManagerTest : public EditorTest {
 protected:
  void SetUp() override {
    if (!std::getenv("QUARRY_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
  }
  // Lets the window manager's answers in until `done` holds; false when they
  // have not come after a generous while.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    Flush();
    return done();
  }
  // The manager places a new window some time after it is shown, so a
  // window can still stand where it was asked for before that.
  static void Settle() {
    for (int i = 0; i < 60; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    Flush();
  }
  void StorePlacement(int maximized) {
    StoreInt("XPos", 100);
    StoreInt("YPos", 80);
    StoreInt("Width", 700);
    StoreInt("Height", 500);
    StoreInt("Maximized", maximized);
  }
  WindowPlacement Stored() {
    return {StoredInt("XPos"), StoredInt("YPos"), StoredInt("Width"), StoredInt("Height")};
  }
};

TEST_F(WindowManagerTest, AMaximisedStartKeepsTheNormalRectangle) {
  StorePlacement(1);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetSize().x >= wxDisplay(0u).GetClientArea().width - 10; }));
  EXPECT_TRUE(Frame().IsMaximized());
  ASSERT_TRUE(CloseFrame());
  EXPECT_EQ(StoredInt("Maximized"), 1);
  EXPECT_EQ(Stored(), (WindowPlacement{100, 80, 700, 500}));
}

TEST_F(WindowManagerTest, TheStoredPlaceIsTakenThoughTheManagerPlacesElsewhere) {
  StorePlacement(0);
  ASSERT_TRUE(Start());
  Settle();
  EXPECT_EQ(Frame().GetPosition(), wxPoint(100, 80));
  EXPECT_FALSE(Frame().IsMaximized());
  ASSERT_TRUE(CloseFrame());
  EXPECT_EQ(StoredInt("Maximized"), 0);
  EXPECT_EQ(Stored(), (WindowPlacement{100, 80, 700, 500}));
}

TEST_F(WindowManagerTest, TheFirstWindowIsCentredAndTheTreeGrowsWithIt) {
  ASSERT_TRUE(Start());
  const wxRect area = wxDisplay(0u).GetClientArea();
  const wxRect expected = wxRect(area.x + area.width / 5, area.y + area.height / 5, area.width * 3 / 5, area.height * 3 / 5);
  EXPECT_TRUE(WaitFor([&] { return std::abs(Frame().GetPosition().x - expected.x) <= 2; }));
  EXPECT_NEAR(Frame().GetSize().x, expected.width, 2);
  const int tree = Frame().GetTreePane()->GetSize().x;
  Frame().Maximize();
  ASSERT_TRUE(WaitFor([&] { return Frame().IsMaximized() && Frame().GetSize().x > expected.width + 100; }));
  EXPECT_GT(Frame().GetTreePane()->GetSize().x, tree * Frame().GetSize().x / expected.width - 10);
  ASSERT_TRUE(CloseFrame());
  EXPECT_EQ(StoredInt("Maximized"), 1);
  EXPECT_NEAR(StoredInt("Width"), expected.width, 2);
}

}  // namespace
}  // namespace quarry::test
