// The window's placement where a window manager places, sizes and maximises
// windows in its own time, as on a desktop. These run only under
// tests/ui/with_window_manager.sh; elsewhere they are skipped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <wx/display.h>
#include <wx/utils.h>

#include "ui/editor_fixture.h"
#include "ui/editor_process.h"

namespace quarry::test {
namespace {


// What a command prints, as the shell runs it.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

// The number that follows `key` in `text`.
std::optional<int> NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(text.c_str() + at + key.size());
}

// The outer rectangle of another program's window with this title, its
// manager's frame included, as the X server has it; none while it is not
// framed yet.
std::optional<wxRect> FramedWindow(const std::string& title) {
  const std::string info = Output("xwininfo -name '" + title + "' 2>/dev/null");
  const std::string extents = Output("xprop -name '" + title + "' _NET_FRAME_EXTENTS 2>/dev/null");
  const std::optional<int> x = NumberAfter(info, "Absolute upper-left X:"), y = NumberAfter(info, "Absolute upper-left Y:"),
                           width = NumberAfter(info, "Width:"), height = NumberAfter(info, "Height:");
  const size_t equals = extents.find(" = ");
  if (!x || !y || !width || !height || equals == std::string::npos) return std::nullopt;
  int left = 0, right = 0, top = 0, bottom = 0;
  if (std::sscanf(extents.c_str() + equals, " = %d, %d, %d, %d", &left, &right, &top, &bottom) != 4) return std::nullopt;
  return wxRect(*x - left, *y - top, *width + left + right, *height + top + bottom);
}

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

TEST_F(WindowManagerTest, TheProgramOpensCentredThenAtItsStoredPlaceAndQuietly) {
  const wxRect area = wxDisplay(0u).GetClientArea();
  const auto centred = [&](const wxRect& window) {
    return std::abs(window.x - (area.x + (area.width - window.width) / 2)) <= 2 &&
           std::abs(window.y - (area.y + (area.height - window.height) / 2)) <= 2;
  };
  const auto stored = [](const wxRect& window) { return window == wxRect(100, 80, 700, 500); };
  struct Case {
    const char* what;
    bool placementStored;
    std::function<bool(const wxRect&)> expected;
  };
  const Case cases[] = {{"first start", false, centred}, {"stored place", true, stored}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home;
    ::mkdir((home / "run").c_str(), 0700);
    if (c.placementStored) {
      CWxProfile profile(home / "config/Velmora/Quarry.conf");
      StoreWindowPlacement(profile, {100, 80, 700, 500}, false);
      profile.Flush();
    }
    const std::string errors = home / "errors.txt";
    EditorProcess editor({"XDG_CONFIG_HOME=" + (home / "config"), "XDG_DATA_HOME=" + (home / "data"),
                          "XDG_RUNTIME_DIR=" + (home / "run"), "HOME=" + home.path()},
                         "", "", errors);
    ASSERT_TRUE(editor.Started());
    // The manager frames and places the window in its own time.
    std::optional<wxRect> window;
    for (int i = 0; i < 300 && !(window && c.expected(*window)); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      window = FramedWindow("Untitled - Quarry");
    }
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(c.expected(*window)) << window->x << "," << window->y << " " << window->width << "x" << window->height;
    // Nothing of the toolkit's complaints on standard error.
    std::istringstream lines(ReadFileText(errors));
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.find("CRITICAL"), std::string::npos) << line;
      EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
      EXPECT_EQ(line.find("BUG"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace quarry::test
