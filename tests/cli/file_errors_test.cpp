// File-system errors in the middle of a command, injected beneath the file
// object; these run the commands in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli_runner.h"
#include "cli/command_line.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

using FileErrors = CliTest;

int RunInProcess(std::vector<std::string> args) {
  args.insert(args.begin(), "quarry-cli");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return cli::RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST_F(FileErrors, EndTheCommandWithTheirMessageAndLeaveTheArchive) {
  const std::string archive = Sample();
  const Bytes before = ReadFileBytes(archive);
  struct Case {
    std::vector<std::string> args;
    fault::FileOp op;
    int status;
  };
  const std::vector<Case> cases = {
      // Extraction stops at the first failed write; nothing partial stays,
      // and nothing written is nothing done.
      {{"extract", archive, dir / "dest"}, fault::FileOp::Write, 2},
      // A save that fails changes nothing: the archive is as it was.
      {{"repack", archive}, fault::FileOp::Write, 2},
      {{"rm", archive, "readme.TXT"}, fault::FileOp::Sync, 2},
      {{"repack", archive, dir / "copy.rez"}, fault::FileOp::Write, 2},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    fault::Arm(c.op, 1, ENOSPC, true);
    const int status = RunInProcess(c.args);
    fault::Disarm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_NE(err.find(std::strerror(ENOSPC)), std::string::npos) << err;
    EXPECT_EQ(ReadFileBytes(archive), before) << ::testing::PrintToString(c.args);
  }
  for (const std::string& file : ListTree(dir / "dest")) EXPECT_EQ(file.back(), '/') << file;
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.rez"));
}

// A read that fails part-way ends a command that only reads: 1 when some
// of its work went out before (an entry cat wrote), 2 when none did, and 2
// for diff, whose 1 means that the archives differ.
TEST_F(FileErrors, AFailedReadEndsAReadingCommandWithTheStatusOfWhatWasDone) {
  const std::string archive = Sample();
  const std::string copy = dir / "copy.rez";
  std::filesystem::copy_file(archive, copy);
  // The reads a command makes before the first read of contents.
  const auto readsOf = [](std::vector<std::string> args) {
    ::testing::internal::CaptureStdout();
    fault::ResetCounts();
    RunInProcess(std::move(args));
    const int reads = fault::Count(fault::FileOp::Read);
    ::testing::internal::GetCapturedStdout();
    return reads;
  };
  const int catLoad = readsOf({"list", archive});
  const int diffLoad = readsOf({"diff", archive, copy});
  struct Case {
    std::vector<std::string> args;
    int failingRead;
    int status;
  };
  const std::vector<Case> cases = {
      {{"cat", archive, "readme.TXT", "textures/sky.DTX"}, catLoad + 1, 2},
      {{"cat", archive, "readme.TXT", "textures/sky.DTX"}, catLoad + 2, 1},
      {{"diff", "--contents", archive, copy}, diffLoad + 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " " + std::to_string(c.failingRead));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    fault::ResetCounts();
    fault::Arm(fault::FileOp::Read, c.failingRead, EIO, true);
    const int status = RunInProcess(c.args);
    fault::Disarm();
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << err;
    EXPECT_NE(err.find(std::strerror(EIO)), std::string::npos) << err;
  }
}

// Every insert went well, but the save had to leave a vanished disk file
// out: the save's own outcome decides the exit status.
TEST_F(FileErrors, AFileThatVanishesBeforeTheSaveMakesTheStatusOne) {
  const std::vector<std::vector<std::string>> cases = {
      {"add", Sample(), dir / "good.dat", dir / "gone.dat"},
      {"create", dir / "new.rez", dir / "good.dat", dir / "gone.dat"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    WriteFileText(dir / "good.dat", "good");
    WriteFileText(dir / "gone.dat", "gone");
    // The first write is the save's: the inserts are done by then.
    fault::SetHook(fault::FileOp::Write, [this] { std::filesystem::remove(dir / "gone.dat"); });
    ::testing::internal::CaptureStderr();
    const int status = RunInProcess(args);
    fault::SetHook(fault::FileOp::Write, nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("Can't add " + dir / "gone.dat: "), std::string::npos) << err;
    const std::vector<std::string> listed = ListedPaths(args[1]);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "good.dat"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "gone.dat"), listed.end());
  }
}

// A destination nothing can be made in: one message, not one per file.
TEST_F(FileErrors, AnUnwritableDestinationEndsTheExtractionWithOneMessage) {
  const std::string archive = Sample();
  const std::string dest = dir / "dest";
  std::filesystem::create_directories(dest);
  for (const std::vector<std::string>& flags : {std::vector<std::string>{}, std::vector<std::string>{"--flat"}}) {
    SCOPED_TRACE(::testing::PrintToString(flags));
    std::vector<std::string> args = {"extract", archive, dest};
    args.insert(args.end(), flags.begin(), flags.end());
    ::testing::internal::CaptureStderr();
    // The archive (for the load and for the copying) and the destination
    // open; nothing in the destination can be made.
    fault::ResetCounts();
    fault::Arm(fault::FileOp::Open, 4, EROFS, true);
    const int status = RunInProcess(args);
    fault::Disarm();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    const std::string what = flags.empty() ? "folder" : "file";
    EXPECT_EQ(Lines(err), std::vector<std::string>{"quarry-cli: " + archive + ": Could not create a " + what + " in '" + dest +
                                                   "': " + std::strerror(EROFS)});
    EXPECT_TRUE(ListTree(dest).empty());
  }
}

}  // namespace
}  // namespace quarry::test
