// How the commands that change an archive save it: only the changes, or
// whole with --full and for repack.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using SaveInPlace = CliTest;

TEST_F(SaveInPlace, ChangesGoAfterTheArchiveUnlessTheWholeIsAskedFor) {
  TestFolder root = SampleTree();
  root.files.push_back({"big", "DAT", std::string(20000, 'x'), 7, 70});
  const std::string archive = Archive(BuildRez(root));
  WriteFileText(dir / "ten.DAT", "0123456789");
  struct Case {
    std::vector<std::string> args;
    bool inPlace;
  };
  const std::vector<Case> cases = {
      {{"rename", archive, "big.DAT", "large.DAT"}, true},
      {{"mkdir", archive, "new"}, true},
      {{"add", archive, dir / "ten.DAT"}, true},
      {{"rename", archive, "large.DAT", "big.DAT", "--full"}, false},
      {{"--full", "rm", archive, "new"}, false},
      {{"rename", archive, "big.DAT", "large.DAT"}, true},
      // A rewrite gives the compact layout: the bytes a save in place left unused go.
      {{"repack", archive}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const uint64_t inode = FileIdentity(archive);
    const uint64_t length = ReadFileBytes(archive).size();
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FileIdentity(archive) == inode, c.inPlace);
    if (c.inPlace) {
      EXPECT_GT(ReadFileBytes(archive).size(), length);
    }
    // The bytes left unused are no problem of the archive.
    EXPECT_EQ(RunCli({"verify", archive}).status, 0);
  }
  const std::vector<std::string> listed = ListedPaths(archive);
  for (const char* path : {"large.DAT", "ten.DAT"}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;
  }
  const CliResult copy = RunCli({"repack", archive, dir / "copy.rez"});
  ASSERT_EQ(copy.status, 0) << copy.err;
  // Each rewrite turns each folder's file order round; the length is the compact one all the same.
  EXPECT_EQ(ReadFileBytes(archive).size(), ReadFileBytes(dir / "copy.rez").size());
  EXPECT_EQ(RunCli({"verify", archive}).status, 0);
}

}  // namespace
}  // namespace quarry::test
