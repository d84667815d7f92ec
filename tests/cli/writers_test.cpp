// Writers of one archive at once: the lock that makes a second one wait,
// and that no change is lost or half made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "cli/cli_runner.h"
#include "platform/archive_lock.h"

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
