// A second start with a file name hands the file to the running editor.
// Runs the built program itself, twice, on the test's display.
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "app/instance_link.h"
#include "archive/document_messages.h"
#include "platform/text/text_format.h"
#include "support/test_support.h"
#include "ui/editor_fixture.h"
#include "ui/editor_process.h"
#include "ui/scoped_environment.h"

namespace quarry::test {
namespace {

// Waits for the editor to list `path` among its recent files.
bool WaitForRecentFile(const std::string& profile, const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (ReadFileText(profile).find(path) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The hand-over socket in the runtime folder `run`, for the test's display.
std::string SocketIn(const std::string& run) {
  ScopedEnvironment environment;
  environment.Set("XDG_RUNTIME_DIR", run);
  return HandOverSocketPath();
}

// Hands `path` over through `link` to the editor this process serves, letting its
// events in meanwhile; whether the editor took it.
bool HandOverServed(const CInstanceLink& link, const std::string& path) {
  std::future<bool> handed = std::async(std::launch::async, [&] { return link.HandOver(path); });
  for (int i = 0; i < 1000 && handed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i) {
    wxTheApp->Yield(true);
  }
  EXPECT_EQ(handed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  return handed.get();
}

// A home of its own for the editors of one test, with an archive at each name.
class HandOverTest : public testing::Test {
 protected:
  void SetUp() override {
    ::mkdir((home / "run").c_str(), 0700);
    ::mkdir((home / "elsewhere").c_str(), 0700);
    for (const std::string& archive : {first, second, home / "elsewhere/third.rez"}) {
      WriteFileBytes(archive, BuildRez(TestFolder{}));
    }
  }
  // The editor started on `first`, once it is up.
  std::unique_ptr<EditorProcess> StartRunning() {
    auto running = std::make_unique<EditorProcess>(environment, first, "/");
    EXPECT_TRUE(running->Started());
    EXPECT_TRUE(WaitForRecentFile(profile, first, 30));
    return running;
  }

  TempDir home;
  const std::vector<std::string> environment{"XDG_CONFIG_HOME=" + (home / "config"), "XDG_DATA_HOME=" + (home / "data"),
                                             "XDG_RUNTIME_DIR=" + (home / "run"), "HOME=" + home.path()};
  const std::string first = home / "first.rez";
  const std::string second = home / "second.rez";
  const std::string profile = home / "config/Velmora/Quarry.conf";
};

TEST_F(HandOverTest, SecondStartOpensItsFileInTheRunningEditor) {
  const std::unique_ptr<EditorProcess> running = StartRunning();
  EditorProcess handing(environment, second);
  ASSERT_TRUE(handing.Started());
  EXPECT_EQ(handing.WaitForExit(30), 0);
  EXPECT_TRUE(WaitForRecentFile(profile, second, 30));
  EXPECT_EQ(running->WaitForExit(0), -1);
}

TEST_F(HandOverTest, AStartInAnotherFolderHandsOverTheWholePath) {
  // The running editor works in "/", where "third.rez" names nothing.
  const std::unique_ptr<EditorProcess> running = StartRunning();
  EditorProcess handing(environment, "third.rez", home / "elsewhere");
  ASSERT_TRUE(handing.Started());
  EXPECT_EQ(handing.WaitForExit(30), 0);
  EXPECT_TRUE(WaitForRecentFile(profile, home / "elsewhere/third.rez", 30));
}

TEST_F(HandOverTest, ManyStartsAtOnceAllHandOverToTheOneWindow) {
  const std::unique_ptr<EditorProcess> running = StartRunning();
  std::vector<std::unique_ptr<EditorProcess>> starts;
  for (int i = 0; i < 12; ++i) starts.push_back(std::make_unique<EditorProcess>(environment, second));
  for (const std::unique_ptr<EditorProcess>& start : starts) {
    ASSERT_TRUE(start->Started());
    // A start that could not hand over would show a window of its own and stay.
    EXPECT_EQ(start->WaitForExit(60), 0);
  }
  EXPECT_TRUE(WaitForRecentFile(profile, second, 30));
  EXPECT_EQ(running->WaitForExit(0), -1);
}

// Whether the editor hung up before `bytes` more bytes could be sent after
// the message's start; a reader that keeps reading lets them all through.
bool HangsUpWithin(const std::string& socketPath, const std::string& start, size_t bytes) {
  const int link = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // The editor starts to listen once its window is up.
  bool connected = false;
  for (int i = 0; link >= 0 && !connected && i < 300; ++i) {
    connected = ::connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!connected) {
    ADD_FAILURE() << "no editor to connect to at " << socketPath << ": " << std::strerror(errno);
    if (link >= 0) ::close(link);
    return false;
  }
  // A stalled reader gives way to the time-out, which is no hang-up either.
  const timeval wait{20, 0};
  ::setsockopt(link, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  bool hungUp = ::send(link, start.data(), start.size(), MSG_NOSIGNAL) < 0;
  const std::string piece(1024 * 1024, 'x');
  for (size_t sent = 0; !hungUp && sent < bytes; sent += piece.size()) {
    if (::send(link, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) {
      hungUp = errno == EPIPE || errno == ECONNRESET;
      break;
    }
  }
  ::close(link);
  return hungUp;
}

TEST_F(HandOverTest, AMessageLongerThanAnyPathIsRefusedAndTheEditorGoesOn) {
  const std::unique_ptr<EditorProcess> running = StartRunning();
  const std::string socketPath = SocketIn(home / "run");
  struct Case {
    const char* what;
    std::string start;
  };
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const Case cases[] = {
      {"a path that never ends", "/"},
      // Connect to the topic "open", then run a command said to be 4 GiB long.
      {"a claim of 4 GiB", "\x0A" + le32(4) + "open" + "\x01\x01" + le32(0xFFFFFFFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(HangsUpWithin(socketPath, c.start, 256 * 1024 * 1024));
  }
  EXPECT_EQ(running->WaitForExit(0), -1);
  EditorProcess handing(environment, second);
  EXPECT_EQ(handing.WaitForExit(30), 0);
  EXPECT_TRUE(WaitForRecentFile(profile, second, 30));
}

TEST(InstanceLinkTest, AHandOverEndsWhenTheEditorClosesOrNeverAnswers) {
  TempDir run;
  ScopedEnvironment environment;
  environment.Set("XDG_RUNTIME_DIR", run.path());
  std::vector<std::string> opened;
  {
    CInstanceLink link;
    ASSERT_TRUE(link.Serve([&](const std::string& path) { opened.push_back(path); }));
    // The sender waits for the answer, which the window's events give.
    EXPECT_TRUE(HandOverServed(link, "/data/level.rez"));
    EXPECT_EQ(opened, std::vector<std::string>{"/data/level.rez"});
    EXPECT_FALSE(link.HandOver("relative.rez"));  // refused before anything is sent

    // One more start has sent half its path when the editor closes.
    const int half = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    SocketIn(run.path()).copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(half, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(half, "/da", 3, MSG_NOSIGNAL), 3);
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    ::close(half);
  }
  struct stat left{};
  EXPECT_NE(::lstat(SocketIn(run.path()).c_str(), &left), 0);
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(opened.size(), 1u);

  // An editor that takes the connection and never answers is given up on.
  const int hung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  SocketIn(run.path()).copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(hung, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(hung, 4), 0);
  EXPECT_FALSE(CInstanceLink().HandOver("/data/level.rez"));
  ::close(hung);
}

TEST(InstanceLinkTest, AHandOverStaysOnItsDisplay) {
  TempDir run;
  ScopedEnvironment environment;
  environment.Set("XDG_RUNTIME_DIR", run.path());
  environment.Unset("WAYLAND_DISPLAY");
  environment.Set("DISPLAY", ":7");
  std::vector<std::string> opened;
  CInstanceLink serving;
  ASSERT_TRUE(serving.Serve([&](const std::string& path) { opened.push_back(path); }));
  struct Case {
    const char* wayland;
    const char* display;
    bool reached;
  };
  const Case cases[] = {
      {nullptr, ":7", true},      {nullptr, ":7.0", true},   {nullptr, "unix:7", true}, {nullptr, "unix:7.1", true},
      {"", ":7", true},           {nullptr, ":8", false},    {nullptr, ":70", false},   {nullptr, "remote:7", false},
      {"wayland-0", ":7", false},
  };
  std::vector<std::string> reached;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wayland ? c.wayland : "(unset)") + " " + c.display);
    ScopedEnvironment display;
    if (c.wayland) display.Set("WAYLAND_DISPLAY", c.wayland);
    display.Set("DISPLAY", c.display);
    const std::string path = Format("/data/%s.rez", c.display);
    EXPECT_EQ(HandOverServed(CInstanceLink(), path), c.reached);
    if (c.reached) reached.push_back(path);
  }
  EXPECT_EQ(opened, reached);

  // Each Wayland session has one socket, however its name is given.
  const auto socketFor = [&](const std::string& wayland) {
    ScopedEnvironment display;
    display.Set("WAYLAND_DISPLAY", wayland);
    return HandOverSocketPath();
  };
  EXPECT_EQ(socketFor("wayland-1"), socketFor(run / "wayland-1"));
  EXPECT_NE(socketFor("wayland-1"), socketFor("wayland-2"));
}

TEST(InstanceLinkTest, WithoutARuntimeFolderNothingLandsInTheHomeFolder) {
  TempDir home;
  ScopedEnvironment environment;
  environment.Set("HOME", home.path());
  environment.Unset("XDG_RUNTIME_DIR");
  environment.Unset("XDG_CACHE_HOME");
  CInstanceLink link;
  ASSERT_TRUE(link.Serve([](const std::string&) {}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{".cache"});
  struct stat folder{};
  ASSERT_EQ(::stat((home / ".cache/quarry").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(ParentPath(HandOverSocketPath()), home / ".cache/quarry");
}

using HandOverRequestsTest = EditorTest;

TEST_F(HandOverRequestsTest, HandOversArrivingTogetherOpenTheLastOnceAndReportOnce) {
  ASSERT_TRUE(Start());
  for (const char* name : {"gone1.rez", "gone2.rez", "gone3.rez"}) App().OnOpenRequest(m_home / name);
  App().OpenPendingRequests();
  Flush();
  EXPECT_EQ(m_ui.Texts(),
            std::vector<std::string>{Format(msg::kErrorOpening, (m_home / "gone3.rez").c_str(), std::strerror(ENOENT))});

  m_ui.Clear();
  const std::string last = WriteArchive("last.rez", TestFolder{});
  App().OnOpenRequest(m_home / "gone4.rez");
  App().OnOpenRequest(last);
  App().OpenPendingRequests();
  Flush();
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{});
  EXPECT_EQ(Doc().ArchivePath(), last);
  // Nothing is left to open.
  App().OpenPendingRequests();
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quarry::test
