// Exit statuses that follow from what the commands' operations did, archives
// beyond the sizes of the old fixed tables, and paths as `list` prints them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;
using Outcomes = CliTest;

// The file's identity: a save replaces the archive with a new file.
uint64_t InodeOf(const std::string& path) { return FileIdentity(path); }

TEST_F(Outcomes, StatusComesFromWhatWasDoneAndNothingDoneWritesNothing) {
  WriteFileText(dir / "good.dtx", "good");
  WriteFileText(dir / "other.dat", "other");
  const std::string refused = MakeFileNoArchiveTakes(dir.path()).path;
  // "ARCHIVE" stands for the path filled in at run time. Status 0 means that all was done, 1 that
  // a part was refused and 2 that nothing was done; a rename to the same name succeeds without a
  // save.
  struct Case {
    Paths args;
    int status;
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {{"add", "ARCHIVE", dir / "good.dtx"}, 0, true},
      {{"add", "ARCHIVE", dir / "other.dat", refused}, 1, true},
      {{"add", "ARCHIVE", refused}, 2, false},
      {{"add", "ARCHIVE", refused, refused}, 2, false},
      {{"rename", "ARCHIVE", "readme.TXT", "readme.TXT"}, 0, false},
      {{"rename", "ARCHIVE", "readme.TXT", "sounds"}, 2, false},
      {{"rename", "ARCHIVE", "readme.TXT", "readme"}, 0, true},
      {{"rm", "ARCHIVE", "sounds/boom.WAV"}, 0, true},
      {{"mkdir", "ARCHIVE", "textures"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Asked for in each case, so the bytes and identity noted below are those just before this
    // run.
    const std::string archive = Sample();
    const Bytes before = ReadFileBytes(archive);
    const uint64_t inode = InodeOf(archive);
    Paths args = c.args;
    args[1] = archive;
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Something is written to standard error exactly when the status is not 0.
    EXPECT_EQ(r.err.empty(), c.status == 0) << r.err;
    // Checked in both directions: a change must put a new file in place, and a command that did
    // nothing must leave the old one.
    EXPECT_EQ(InodeOf(archive) != inode, c.rewritten);
    // The identity alone would miss a write into the same file, so the bytes are compared too.
    if (!c.rewritten) {
      EXPECT_EQ(ReadFileBytes(archive), before);
    }
  }

  // A create that could take nothing makes no archive.
  const CliResult r = RunCli({"create", dir / "none.rez", refused});
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.rez"));
}

TEST_F(Outcomes, ArchivesBeyondTheOldTableSizesGoInAndComeBack) {
  // 300 folders in three levels and 10200 files: more than 255 and 10000.
  constexpr int kFolders = 300;
  constexpr int kPerFolder = 34;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = dir / ("src/g" + std::to_string(f % 10) + "/h" + std::to_string(f));
    std::filesystem::create_directories(folder);
    // The contents f * 100 + i are different for each file, as i stays below 100, so files that
    // were mixed up would show.
    for (int i = 0; i < kPerFolder; ++i) WriteFileText(folder + "/f" + std::to_string(i) + ".dat", std::to_string(f * 100 + i));
  }
  const std::string archive = dir / "big.rez";
  const CliResult made = RunCli({"create", archive, dir / "src"});
  ASSERT_EQ(made.status, 0) << made.err;
  const CliResult info = RunCli({"info", archive});
  // 300 h folders, 10 g folders, src and the root make 312; 300 * 34 gives the 10200 files.
  EXPECT_NE(info.out.find("folders: 312\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("files: 10200\n"), std::string::npos) << info.out;
  EXPECT_EQ(ListedPaths(archive).size(), 10200u);

  const CliResult x = RunCli({"extract", archive, dir / "dest"});
  ASSERT_EQ(x.status, 0) << x.err;
  // Folder 297 lies in g7, as 297 % 10 is 7, and its file 33 holds 297 * 100 + 33 = 29733.
  EXPECT_EQ(ReadFileText(dir / "dest/src/g7/h297/f33.dat"), "29733");
  EXPECT_EQ(ListTree(dir / "dest/src").size(), ListTree(dir / "src").size());
}

TEST_F(Outcomes, PathsThroughNamesThatAreNotUtf8AreTypedAsListShowsThem) {
#ifdef _WIN32
  // Windows names are text: the folder lands under the name it is shown by.
  const std::string onDisk = "caf\xc3\xa9/";
#else
  // Elsewhere a name is plain bytes, and the folder is made with the stored byte, not with the
  // UTF-8 form that list shows.
  const std::string onDisk = "caf\xe9/";
#endif
  TestFolder root;
  root.folders = {{"caf\xe9", 0, {}, {{"menu", "TXT", "du jour", 0, 1}, {"carte", "TXT", "vins", 0, 2}}}};
  const std::string archive = Archive(BuildRez(root));
  const Paths listed = ListedPaths(archive);
  ASSERT_EQ(listed, (Paths{"caf\xc3\xa9/carte.TXT", "caf\xc3\xa9/menu.TXT"}));

  // listed[1] is menu.TXT, given just as it was printed; the command has to find the stored name
  // from it and extract that file alone.
  const CliResult x = RunCli({"extract", archive, dir / "dest", listed[1]});
  EXPECT_EQ(x.status, 0) << x.err;
  EXPECT_EQ(ListTree(dir / "dest"), (Paths{onDisk, onDisk + "menu.TXT"}));
  EXPECT_EQ(RunCli({"rm", archive, listed[0]}).status, 0);
  EXPECT_EQ(ListedPaths(archive), (Paths{"caf\xc3\xa9/menu.TXT"}));
}

TEST_F(Outcomes, AProjectFolderPlantedAsALinkTakesNothingOutside) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  const std::string archive = Sample();
  std::filesystem::create_directories(dir / "dest");
  std::filesystem::create_directories(dir / "outside");
  // With --project the files go into a folder named after the archive, here `sample`, which now
  // leads out of the destination.
  std::filesystem::create_symlink(dir / "outside", dir / "dest/sample");
  const CliResult r = RunCli({"extract", archive, dir / "dest", "--project"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  // Matches the start only, as the system's reason follows. The / binds before the +, so the text
  // ": " is joined to the end of the path.
  EXPECT_EQ(r.err.rfind("quarry-cli: " + archive + ": Can't open the extraction folder " + dir / "dest/sample: ", 0), 0u) << r.err;
  EXPECT_EQ(ListTree(dir / "outside"), Paths{});
}

TEST_F(Outcomes, VerifyOfAnEmptyArchiveFindsNoProblem) {
  const std::string archive = Archive(BuildRez(TestFolder{}));
  // With no entries at all the archive is 171 bytes long, the position where info says the
  // contents of the sample begin.
  ASSERT_EQ(ReadFileBytes(archive).size(), 171u);
  const CliResult r = RunCli({"verify", archive});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("no problems"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quarry::test
