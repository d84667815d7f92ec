// create, add, extract and repack, run through the built binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/cli_runner.h"
#include "transfer/transfer_messages.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;

// Moves files between disk and archive with create, add, extract and repack, and checks the exit
// status, the messages, the archive's listing and the tree left on disk. Tests that need disk
// input call MakeDiskTree first; others start from the sample archive or build one with awkward
// names. The statuses tested follow one scheme: 0 when the command did its work, 1 when it skipped
// something but kept the rest, and 2 when it refused and changed nothing.
class TransferCommands : public CliTest {
 protected:
  // src/a.dtx, src/sub/b.wav, src/sub/deeper/c.txt and a loose file.
  void MakeDiskTree() {
    std::filesystem::create_directories(dir / "src/sub/deeper");
    WriteFileText(dir / "src/a.dtx", "AAA");
    WriteFileText(dir / "src/sub/b.wav", "BB");
    WriteFileText(dir / "src/sub/deeper/c.txt", "C");
    WriteFileText(dir / "loose.ltb", "LOOSE");
  }
};

TEST_F(TransferCommands, CreateInsertsByTheFlagsAndExtractGivesTheTreeBack) {
  MakeDiskTree();
  struct Case {
    Paths flags;
    Paths listed;
  };
  // By default a selected folder goes in under its own name, while --start=selected puts its
  // contents at the root. With --sub-folders=never the selected folder's own files still go in, so
  // src/a.dtx stays and src/sub is left out.
  const std::vector<Case> cases = {
      {{}, {"loose.ltb", "src/a.dtx", "src/sub/b.wav", "src/sub/deeper/c.txt"}},
      {{"--sub-folders=never"}, {"loose.ltb", "src/a.dtx"}},
      {{"--start=selected"}, {"a.dtx", "loose.ltb", "sub/b.wav", "sub/deeper/c.txt"}},
      {{"--start=selected", "--sub-folders=never"}, {"a.dtx", "loose.ltb"}},
  };
  for (const Case& c : cases) {
    // The same path serves each case, so a later create must replace the earlier archive; leftover
    // entries would show up in the listing.
    const std::string archive = dir / "out.rez";
    Paths args = {"create", archive};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.push_back(dir / "src/");  // a trailing separator still names the folder "src"
    args.push_back(dir / "loose.ltb");
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ListedPaths(archive), c.listed) << ::testing::PrintToString(c.flags);
  }

  // The last archive made holds everything: extract it and compare contents.
  ASSERT_EQ(RunCli({"create", dir / "out.rez", dir / "src", dir / "loose.ltb"}).status, 0);
  const CliResult x = RunCli({"extract", dir / "out.rez", dir / "dest"});
  EXPECT_EQ(x.status, 0) << x.err;
  // ListTree marks folders with a trailing slash, so this checks the folders as well as the files.
  EXPECT_EQ(ListTree(dir / "dest"), (Paths{"loose.ltb", "src/", "src/a.dtx", "src/sub/", "src/sub/b.wav",
                                           "src/sub/deeper/", "src/sub/deeper/c.txt"}));
  EXPECT_EQ(ReadFileText(dir / "dest/src/sub/deeper/c.txt"), "C");
  EXPECT_EQ(ReadFileText(dir / "dest/loose.ltb"), "LOOSE");
}

// Names with no dot, a leading dot, a long extension, a trailing dot and
// ordinary ones, through create, list, extract and rm.
TEST_F(TransferCommands, EveryKindOfNameComesBackAsItWentIn) {
  // disk is the name written before create, listed the name expected from list and extract, and
  // type the type column of list. They differ where a dot starts no type: README.Debian has an
  // empty type, while a.tar.gz has gz.
  const struct {
    const char *disk, *listed, *type;
  } cases[] = {
      {"Abidjan", "Abidjan", ""},
      {"vector", "vector", ""},
      {".hidden", ".hidden", ""},
      {"README.Debian", "README.Debian", ""},
      {"index.theme", "index.theme", ""},
      {".rc.d", ".rc.d", "d"},
      {"trail.", "trail", ""},  // one name with "trail"
      {"sky.DTX", "sky.DTX", "DTX"},
      {"a.tar.gz", "a.tar.gz", "gz"},
      {"photo.jpeg", "photo.jpeg", "jpeg"},
  };
  std::filesystem::create_directories(dir / "src");
  Paths expectedTree = {"src/"};
  std::vector<std::pair<std::string, std::string>> expectedList;
  for (const auto& c : cases) {
    // The contents record the name on disk, so after extraction they show which source file ended
    // up under each listed name, even for "trail.", which comes back as "trail".
    WriteFileText(dir / ("src/" + std::string(c.disk)), std::string("contents of ") + c.disk);
    expectedTree.push_back(std::string("src/") + c.listed);
    expectedList.emplace_back(std::string("src/") + c.listed, c.type);
  }
  std::sort(expectedTree.begin(), expectedTree.end());
  std::sort(expectedList.begin(), expectedList.end());
  const std::string archive = dir / "names.rez";
  const CliResult made = RunCli({"create", archive, dir / "src"});
  ASSERT_EQ(made.status, 0) << made.err;

  const CliResult list = RunCli({"list", archive});
  std::vector<std::pair<std::string, std::string>> listed;
  for (const std::string& line : Lines(list.out)) {
    // name, size and type hold the positions of the first, second and third tab. The type column
    // is therefore the text between the second and third, and is empty when those two are
    // adjacent.
    const size_t name = line.find('\t'), size = line.find('\t', name + 1), type = line.find('\t', size + 1);
    listed.emplace_back(line.substr(0, name), line.substr(size + 1, type - size - 1));
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expectedList);

  ASSERT_EQ(RunCli({"extract", archive, dir / "dest"}).status, 0);
  EXPECT_EQ(ListTree(dir / "dest"), expectedTree);
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFileText(dir / ("dest/src/" + std::string(c.listed))), std::string("contents of ") + c.disk) << c.disk;
  }

  // A name without a type is found as listed, and as it was listed before, with a dot after it.
  for (const char* path : {"src/Abidjan", "src/vector.", "src/trail"}) {
    const CliResult rm = RunCli({"rm", archive, path});
    EXPECT_EQ(rm.status, 0) << path << ": " << rm.err;
  }
  // The extra dot is accepted only after a name without a type. sky.DTX has one, so this path
  // finds nothing and removes nothing.
  EXPECT_EQ(RunCli({"rm", archive, "src/sky.DTX."}).status, 2);
  // The three paths removed in the loop are gone and the refused one is not: ten names less three
  // leaves seven.
  EXPECT_EQ(ListedPaths(archive).size(), std::size(cases) - 3);
}

TEST_F(TransferCommands, CreateReportsASkippedFileAndKeepsTheOthers) {
  const RefusedDiskFile refused = MakeFileNoArchiveTakes(dir.path());
  WriteFileText(dir / "good.dtx", "y");
  const CliResult r = RunCli({"create", dir / "out.rez", refused.path, dir / "good.dtx"});
  // One file was skipped and one stored, so the status is 1, neither full success nor refusal.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Can't add '" + refused.path + "': " + refused.reason), std::string::npos) << r.err;
  EXPECT_EQ(ListedPaths(dir / "out.rez"), (Paths{"good.dtx"}));
}

TEST_F(TransferCommands, CreateWithNothingToPutInWritesTheEmptyArchive) {
  std::filesystem::create_directories(dir / "empty");
  std::filesystem::create_directories(dir / "only-folders/sub");
  WriteFileText(dir / "only-folders/sub/deep.dat", "deep");
  // The first folder is truly empty. The second has a file only two levels down, which
  // --sub-folders=never leaves out, so it must give the same empty archive.
  const std::vector<Paths> cases = {
      {"--start=selected", dir / "empty"},
      {"--start=selected", "--sub-folders=never", dir / "only-folders"},
  };
  for (const Paths& flags : cases) {
    SCOPED_TRACE(::testing::PrintToString(flags));
    const std::string archive = Archive(BuildRez(SampleTree()), "out.rez");  // replaced, whatever it held
    Paths args = {"create", archive};
    args.insert(args.end(), flags.begin(), flags.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFileBytes(archive).size(), 171u);
    const CliResult info = RunCli({"info", archive});
    // The root counts as a folder, so an archive without entries still reports one.
    EXPECT_NE(info.out.find("folders: 1\nfiles: 0\n"), std::string::npos) << info.out;
  }
}

TEST_F(TransferCommands, AddInsertsIntoTheNamedFolder) {
  MakeDiskTree();
  const std::string archive = Sample();
  // The loose file lands directly in textures/walls, while the disk folder src/sub arrives there
  // as "sub" with its own subfolder.
  const CliResult r = RunCli({"add", archive, "--to=textures/walls", dir / "loose.ltb", dir / "src/sub"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ListedPaths(archive),
            (Paths{"readme.TXT", "sounds/boom.WAV", "textures/sky.DTX", "textures/walls/brick.DTX",
                   "textures/walls/loose.ltb", "textures/walls/sub/b.wav", "textures/walls/sub/deeper/c.txt"}));
  // The contents already in the archive survive the save.
  ASSERT_EQ(RunCli({"extract", archive, dir / "dest", "textures/walls/brick.DTX"}).status, 0);
  EXPECT_EQ(ReadFileText(dir / "dest/textures/walls/brick.DTX"), "BRICK");
}

TEST_F(TransferCommands, ExtractFollowsTheFolderRules) {
  const std::string archive = Sample();
  const Paths everything = {"readme.TXT",       "sounds/",          "sounds/boom.WAV", "textures/",
                            "textures/sky.DTX", "textures/walls/", "textures/walls/brick.DTX"};
  struct Case {
    Paths args;
    Paths tree;
  };
  Paths inProject;
  for (const std::string& p : everything) inProject.push_back("sample/" + p);
  // The project folder itself goes in front, because the expected list must be in the sorted order
  // ListTree gives.
  inProject.insert(inProject.begin(), "sample/");
  // --strip-components drops leading parts of the archive path, and an entry with no part left is
  // not written, without an error. With 1, readme.TXT disappears and textures/sky.DTX becomes
  // sky.DTX; with 2, textures/walls/brick.DTX becomes brick.DTX and textures/sky.DTX disappears.
  const std::vector<Case> cases = {
      {{}, everything},
      {{"/"}, everything},
      {{"--flat"}, {"boom.WAV", "brick.DTX", "readme.TXT", "sky.DTX"}},
      {{"--project"}, inProject},
      {{"textures/walls/brick.DTX"}, {"textures/", "textures/walls/", "textures/walls/brick.DTX"}},
      {{"--flat", "textures/walls/brick.DTX"}, {"brick.DTX"}},
      {{"textures/walls"}, {"textures/", "textures/walls/", "textures/walls/brick.DTX"}},
      {{"textures/sky.DTX", "sounds/boom.WAV"}, {"sounds/", "sounds/boom.WAV", "textures/", "textures/sky.DTX"}},
      // A folder and a file named together land at their archive paths alike.
      {{"textures/walls", "sounds/boom.WAV", "textures/walls/brick.DTX", "textures/"},
       {"sounds/", "sounds/boom.WAV", "textures/", "textures/sky.DTX", "textures/walls/", "textures/walls/brick.DTX"}},
      {{"--strip-components=1", "textures/walls"}, {"walls/", "walls/brick.DTX"}},
      {{"--strip-components=1"}, {"boom.WAV", "sky.DTX", "walls/", "walls/brick.DTX"}},
      {{"--strip-components=2", "textures/walls/brick.DTX", "textures/sky.DTX"}, {"brick.DTX"}},
      {{"--strip-components=1", "--project"}, {"sample/", "sample/boom.WAV", "sample/sky.DTX", "sample/walls/",
                                               "sample/walls/brick.DTX"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own folder, numbered by its place in the table. The content checks after
    // the loop rely on this: dest0 is the plain extraction and dest2 the --flat one, so new cases
    // belong after those.
    const std::string dest = dir / ("dest" + std::to_string(n++));
    Paths args = {"extract", archive, dest};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ListTree(dest), c.tree) << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(ReadFileText(dir / "dest0/textures/walls/brick.DTX"), "BRICK");
  EXPECT_EQ(ReadFileText(dir / "dest2/sky.DTX"), "SKYSKY");
}

TEST_F(TransferCommands, ExtractKeepsHostileNamesInsideTheDestination) {
  // The names are stored in the archive as they stand. Joined to the destination unchecked,
  // "../up.DTX" would land in outer and "../../evil.DTX" in the test's own folder.
  TestFolder root{"", 0, {{"..", 0, {}, {{"up", "DTX", "U", 0, 1}}}},
                  {{"../../evil", "DTX", "E", 0, 2}, {"fine", "TXT", "F", 0, 3}}};
  const std::string archive = Archive(BuildRez(root));
  // Two levels deep, so that either escape would still land inside the temporary folder, where the
  // tree checks below can see it.
  const std::string dest = dir / "outer/dest";
  std::filesystem::create_directories(dest);
  const CliResult r = RunCli({"extract", archive, dest});
  EXPECT_EQ(r.status, 1);
  // One message each: the folder ".." is skipped with everything in it.
  const std::string said = "quarry-cli: " + archive + ": ";
  // up.DTX gets no line of its own, since the message for its folder covers it.
  EXPECT_EQ(Lines(r.err), (Paths{said + "Can't extract the folder '..' into " + dest +
                                     ": the name cannot be a folder name on disk (skipped with everything in it)",
                                 said + "Can't create the output file " + JoinPath(dest, "../../evil.DTX") + ": " +
                                     msg::kNoFileName + " (skipped)"}));
  EXPECT_EQ(ListTree(dir / "outer"), (Paths{"dest/", "dest/fine.TXT"}));
  // Counts the whole temporary folder, so an evil.DTX written beside the archive would make the
  // sum one too large.
  EXPECT_EQ(ListTree(dir.path()).size(), ListTree(dir / "outer").size() + 2);  // outer/ and the archive
}

TEST_F(TransferCommands, RepackRewritesTheSameEntries) {
  const std::string archive = Sample();
  const Bytes before = ReadFileBytes(archive);
  const CliResult copy = RunCli({"repack", archive, dir / "copy.rez"});
  EXPECT_EQ(copy.status, 0) << copy.err;
  // With a second path, repack only reads the source, which must stay identical. The next call
  // names no target and rewrites the archive itself.
  EXPECT_EQ(ReadFileBytes(archive), before);
  const CliResult self = RunCli({"repack", archive});
  EXPECT_EQ(self.status, 0) << self.err;
  for (const std::string& path : {archive, dir / "copy.rez"}) {
    EXPECT_EQ(ListedPaths(path), ListedPaths(dir / "copy.rez"));
    EXPECT_EQ(ListedPaths(path).size(), 4u);
  }
  ASSERT_EQ(RunCli({"extract", archive, dir / "dest"}).status, 0);
  EXPECT_EQ(ReadFileText(dir / "dest/sounds/boom.WAV"), "BOOM!");
}

TEST_F(TransferCommands, NothingIsDoneForBadPathsOrRefusedArchives) {
  WriteFileText(dir / "file.dtx", "x");
  const std::string archive = Sample();
  Bytes refusedBytes = BuildRez(SampleTree());
  // Flipping every bit of the fourth byte is sure to change it, whatever value it had, and makes
  // the commands refuse the archive.
  refusedBytes[3] ^= 0xFF;
  const std::string refused = Archive(refusedBytes, "refused.rez");
  // Some cases mix good and bad input: create is given an existing file as well as a missing one
  // and must still write no archive. "sounds/walls" joins two folder names that exist in the
  // sample, but walls lies under textures.
  const std::vector<Paths> cases = {
      {"create", dir / "new.rez", dir / "file.dtx", dir / "missing"},
      {"add", archive, dir / "missing"},
      {"add", archive, "--to=nowhere", dir / "file.dtx"},
      {"add", archive, "--to=readme.TXT", dir / "file.dtx"},
      {"extract", archive, dir / "dest", "textures/nothing.DTX"},
      {"extract", archive, dir / "dest", "sounds/walls"},
      {"add", refused, dir / "file.dtx"},
      {"extract", refused, dir / "dest"},
      {"repack", refused},
      {"repack", refused, dir / "new.rez"},
      {"create", dir / "new.rez", "--start=elsewhere", dir / "file.dtx"},
  };
  const Bytes before = ReadFileBytes(archive);
  for (const Paths& args : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err, "") << ::testing::PrintToString(args);
  }
  // Compared once after the loop, since no case may change either archive; a refused command must
  // not leave a new archive or destination folder behind either.
  EXPECT_EQ(ReadFileBytes(archive), before);
  EXPECT_EQ(ReadFileBytes(refused), refusedBytes);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.rez"));
  EXPECT_FALSE(std::filesystem::exists(dir / "dest"));
}

}  // namespace
}  // namespace quarry::test
