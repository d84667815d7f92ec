// create, add and repack copy on several threads what one thread copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "platform/file_system.h"

namespace quarry::test {
namespace {

// Runs create, add and repack once with one thread and once with eight over the same disk tree,
// then compares the two sets of archives byte for byte. MakeTree has to run first in a test, since
// the commands read the tree and extra.DAT from the fixture's temporary folder. A second test
// holds the accepted range of --jobs at both ends.
class SaveJobs : public ::testing::Test {
 protected:
  // Folders of disk files of many sizes, some empty.
  void MakeTree() {
    ASSERT_TRUE(MakeFolder(dir / "tree"));
    for (int f = 0; f < 6; ++f) {
      const std::string folder = dir / ("tree/d" + std::to_string(f));
      ASSERT_TRUE(MakeFolder(folder));
      for (int i = 0; i < 50; ++i) {
        // The size follows from i alone: f0.TXT is empty, f1.TXT has 131 bytes and f49.TXT has
        // 6419. The letter follows from the folder, so contents copied under a wrong folder's
        // entry change the archive's bytes.
        WriteFileText(folder + "/f" + std::to_string(i) + ".TXT", std::string(static_cast<size_t>(i * 131 % 7000), static_cast<char>('a' + f)));
      }
    }
    WriteFileText(dir / "extra.DAT", std::string(300000, 'e'));
  }
  TempDir dir;
};

TEST_F(SaveJobs, EachCommandWritesTheArchiveOneThreadWrites) {
  MakeTree();
  Bytes added[2];
  Bytes written[2];
  const char* jobs[2] = {"1", "8"};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(jobs[run]);
    const std::string archive = dir / ("a" + std::string(jobs[run]) + ".rez");
    const std::string copy = dir / ("c" + std::string(jobs[run]) + ".rez");
    // The order matters: add changes the archive that create has just made, and repack reads the
    // result to write the copy.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"create", "--jobs", jobs[run], archive, dir / "tree"},
          std::vector<std::string>{"add", "--full", "--jobs", jobs[run], archive, dir / "extra.DAT"},
          std::vector<std::string>{"repack", "--jobs", jobs[run], archive, copy}}) {
      SCOPED_TRACE(args.front());
      const CliResult r = RunCli(args);
      EXPECT_EQ(r.status, 0) << r.err;
    }
    added[run] = ReadFileBytes(archive);
    written[run] = ReadFileBytes(copy);
    // The header's creation time (bytes 147 to 150) is the clock's, which
    // may have moved on between the runs.
    for (Bytes* bytes : {&added[run], &written[run]}) {
      // The fill below touches indexes 147 to 150, so a shorter file must end the test here.
      ASSERT_GT(bytes->size(), 151u);
      std::fill(bytes->begin() + 147, bytes->begin() + 151, 0);
    }
  }
  EXPECT_TRUE(added[1] == added[0]);
  EXPECT_TRUE(written[1] == written[0]);
  // Two equally truncated archives would pass the comparisons above; this also demands more bytes
  // than extra.DAT alone holds.
  EXPECT_GT(written[0].size(), 300000u);
}

TEST_F(SaveJobs, ANumberOfThreadsOutsideOneToSixteenIsRefused) {
  MakeTree();
  for (const char* command : {"create", "add", "repack"}) {
    for (const char* jobs : {"0", "17"}) {
      SCOPED_TRACE(std::string(command) + " " + jobs);
      // a.rez does not exist, yet add and repack must complain about --jobs, so the range is
      // checked before the archive is looked for.
      const CliResult r = RunCli({command, "--jobs", jobs, dir / "a.rez", dir / "extra.DAT"});
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("--jobs: Value " + std::string(jobs) + " not in range 1 to 16"), std::string::npos) << r.err;
      EXPECT_FALSE(FileExists(dir / "a.rez"));
    }
  }
}

}  // namespace
}  // namespace quarry::test
