// Writers of one archive at once: the lock that makes a second one wait,
// and that no change is lost or half made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "cli/cli_runner.h"
#include "platform/archive_lock.h"

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;
using Writers = CliTest;

TEST_F(Writers, ASecondWriterWaitsForTheLockAndIsRefusedWhenItStaysHeld) {
  const std::string archive = Sample();
  WriteFileText(dir / "new.dat", "new");
  const Bytes before = ReadFileBytes(archive);

  CArchiveLock held;
  ASSERT_EQ(held.Acquire(archive, 0), CArchiveLock::kLocked);
  const CliResult refused = RunCli({"add", archive, dir / "new.dat"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is being changed by another program"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFileBytes(archive), before);

  // Released while the writer waits, the writer goes ahead on the archive as it is then.
  CliResult waited;
  std::thread writer([&] { waited = RunCli({"add", archive, dir / "new.dat"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  held.Release();
  writer.join();
  EXPECT_EQ(waited.status, 0) << waited.err;
  const Paths listed = ListedPaths(archive);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "new.dat"), listed.end());
}

#ifdef __linux__
// Waits until the archive at `path` has been opened `count` times, as
// inotify saw it from `watch` on; false when nothing came for a long while.
bool WaitForOpens(int watch, int count) {
  alignas(inotify_event) char buffer[4096];
  while (count > 0) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 60000) != 1) return false;
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) --count;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return true;
}

TEST_F(Writers, AddTakesTheLockBeforeItLoads) {
  // An archive another writer replaces while it holds the lock: the waiting
  // add must load what that writer left, not what was there before.
  const std::string archive = Sample();
  WriteFileText(dir / "new.dat", "new");
  TestFolder replacement;
  replacement.files = {{"other", "DAT", "written meanwhile", 0, 9}};
  WriteFileBytes(dir / "replacement.rez", BuildRez(replacement));

  CArchiveLock held;
  ASSERT_EQ(held.Acquire(archive, 0), CArchiveLock::kLocked);
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, archive.c_str(), IN_OPEN), 0);
  CliResult added;
  std::thread writer([&] { added = RunCli({"add", archive, dir / "new.dat"}); });
  // The second open is a second try for the lock: the add waits.
  const bool waiting = WaitForOpens(watch, 2);
  std::filesystem::rename(dir / "replacement.rez", archive);
  held.Release();
  writer.join();
  ::close(watch);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(ListedPaths(archive), (Paths{"new.dat", "other.DAT"}));
}
#endif

TEST_F(Writers, TwoAddsAtOnceBothLand) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const std::string archive = Sample();
    WriteFileText(dir / "one.dat", "1");
    WriteFileText(dir / "two.dat", "2");
    CliResult first;
    CliResult second;
    std::thread a([&] { first = RunCli({"add", archive, dir / "one.dat"}); });
    std::thread b([&] { second = RunCli({"rm", archive, "sounds/boom.WAV"}); });
    a.join();
    b.join();
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    const Paths listed = ListedPaths(archive);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "one.dat"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "sounds/boom.WAV"), listed.end());
  }
}

}  // namespace
}  // namespace quarry::test
