#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cli/cli_runner.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarry::test {
namespace {

#ifndef _WIN32

// The sample archive as a.rez in `dir`, a folder that anyone may write.
std::string SampleInOpenFolder(const TempDir& dir) {
  EXPECT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string archive = dir / "a.rez";
  WriteFileBytes(archive, BuildRez(SampleTree()));
  return archive;
}

// A command that changes an archive, run by a user who may write its folder:
// the archive's owner and mode decide whether that user may replace it.
TEST(SavePermissions, AnArchiveReadOnlyForTheSaverIsNeverReplaced) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  QUARRY_SKIP_UNLESS_CLI_RUNS_AS(*user);
  struct Case {
    const char* label;
    bool ownedBySaver;
    unsigned mode;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"read-only for its owner", true, 0444, false},
      {"another user's, writable by that user only", false, 0644, false},
      // Writable by anyone: the saver may write it, and the new file is the saver's.
      {"another user's, writable by all", false, 0666, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir dir;
    const std::string archive = SampleInOpenFolder(dir);
    WriteFileText(dir / "f.txt", "new file");
    if (c.ownedBySaver) ASSERT_EQ(::chown(archive.c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(::chmod(archive.c_str(), c.mode), 0);
    const Bytes before = ReadFileBytes(archive);

    const CliResult r = RunCliAs(*user, {"add", archive, dir / "f.txt"});
    struct stat status {};
    ASSERT_EQ(::stat(archive.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    if (c.saved) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(status.st_uid, user->uid);
      EXPECT_NE(ReadFileBytes(archive), before);
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "quarry-cli: " + archive + ": The archive '" + archive + "' is read-only. Nothing was written.\n");
      EXPECT_EQ(ReadFileBytes(archive), before);
      EXPECT_EQ(status.st_uid, c.ownedBySaver ? user->uid : 0u);
    }
    EXPECT_EQ(ListTree(dir.path()), (std::vector<std::string>{"a.rez", "f.txt"}));
  }
}

// Root may write any file, so it saves a read-only archive, which keeps its
// owner, group and mode.
TEST(SavePermissions, RootSavesAnotherUsersReadOnlyArchiveAndKeepsItTheirs) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  const TempDir dir;
  const std::string archive = dir / "a.rez";
  WriteFileBytes(archive, BuildRez(SampleTree()));
  WriteFileText(dir / "f.txt", "new file");
  ASSERT_EQ(::chown(archive.c_str(), user->uid, user->gid), 0);
  ASSERT_EQ(::chmod(archive.c_str(), 0444), 0);

  const CliResult r = RunCli({"add", archive, dir / "f.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ListedPaths(archive).size(), 5u);
  struct stat status {};
  ASSERT_EQ(::stat(archive.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user->uid);
  EXPECT_EQ(status.st_gid, user->gid);
  EXPECT_EQ(status.st_mode & 07777, 0444u);
}

// An extraction that could write nothing exits 2 wherever the folder that
// refused it is: DEST itself or a folder below it.
TEST(SavePermissions, AnExtractionThatWroteNothingExitsTwoWhereverTheRefusal) {
  QUARRY_SKIP_WITHOUT_UNPRIVILEGED_USER(user);
  QUARRY_SKIP_UNLESS_CLI_RUNS_AS(*user);
  struct Case {
    const char* label;
    std::vector<std::string> readOnly;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"DEST", {""}, {}, 2},
      {"a folder below DEST", {"textures", "sounds"}, {"textures/", "sounds/"}, 2},
      {"a folder below DEST, other files written", {"sounds"}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir dir;
    const std::string archive = SampleInOpenFolder(dir);
    const std::string dest = dir / "out";
    for (const std::string& folder : c.readOnly) {
      const std::string path = folder.empty() ? dest : dest + "/" + folder;
      std::filesystem::create_directories(path);
      ASSERT_EQ(::chmod(path.c_str(), 0555), 0);
    }
    if (!c.readOnly.front().empty()) ASSERT_EQ(::chmod(dest.c_str(), 0777), 0);
    std::vector<std::string> args = {"extract", archive, dest};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCliAs(*user, args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(std::strerror(EACCES)), std::string::npos) << r.err;
  }
}

#endif

}  // namespace
}  // namespace quarry::test
