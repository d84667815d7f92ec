// add and create over names the archive holds already: replaced, one line
// each, or kept with --keep-existing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;

// Puts files into an archive, or takes them out, where the name is already in use, then checks
// three things: the exit status, the lines on standard error and whose contents survived. By
// default the newcomer replaces the old file with status 0, and with --keep-existing the old one
// stays and status 1 tells that something was left out. The helpers look at the result through
// list and extract, so a test sees the archive as a user would. Tests that loop over cases set up
// the old state again in each round where an earlier one could have changed it.
class ReplaceOnInsert : public CliTest {
 protected:
  // A line of standard error about the sample archive.
  std::string Said(const std::string& text) const { return "quarry-cli: " + dir / "sample.rez" + ": " + text; }
  // The line `list` prints for one archive path, without its offset.
  std::string ListedLine(const std::string& archive, const std::string& path) {
    for (const std::string& line : Lines(RunCli({"list", archive}).out)) {
      // The tab after the path keeps "a.TXT" from matching a longer name that starts the same way.
      // The offset is the last column and is cut off because it may move when the archive is
      // saved.
      if (line.rfind(path + "\t", 0) == 0) return line.substr(0, line.rfind('\t'));
    }
    // An entry that is not listed gives an empty string, which fails the callers' prefix check.
    return std::string();
  }
  std::string Extracted(const std::string& archive, const std::string& path) {
    // Clears what an earlier call extracted, so that old contents can't be read as the new result.
    std::filesystem::remove_all(dir / "x");
    EXPECT_EQ(RunCli({"extract", "--flat", archive, dir / "x", path}).status, 0);
    // With --flat the file lands directly in the folder, so only the last part of the archive path
    // is used.
    return ReadFileText(dir / ("x/" + std::filesystem::path(path).filename().string()));
  }
};

TEST_F(ReplaceOnInsert, AddReplacesAFileOfItsNameOrKeepsIt) {
  std::filesystem::create_directories(dir / "new");
  const std::string brick = dir / "new/brick.DTX";
  const std::string extra = dir / "new/extra.dtx";
  WriteFileText(brick, "NEW BRICK");
  WriteFileText(extra, "EXTRA");
  struct Case {
    Paths flags;
    int status;
    Paths err;
    std::string brick;      // its contents after the add
    std::string brickLine;  // path, size, type, ID, time
  };
  // "NEW BRICK" is 9 bytes and "BRICK" is 5, so the size column alone tells which one is stored;
  // ID 7 stays in both cases. The first line ends at the tab before the time, which comes from the
  // disk file and can't be known here. Adding extra.dtx clashes with nothing, so it gives no line
  // and is added in both cases.
  const std::vector<Case> cases = {
      {{}, 0, {Said("Replaced 'brick.DTX' in 'walls' with '" + brick + "'.")}, "NEW BRICK",
       "textures/walls/brick.DTX\t9\tDTX\t7\t"},
      {{"--keep-existing"}, 1, {Said("Kept 'brick.DTX' in 'walls'; '" + brick + "' was not added.")}, "BRICK",
       "textures/walls/brick.DTX\t5\tDTX\t7\t1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    const std::string archive = Sample();
    Paths args = {"add", archive, "--to=textures/walls"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.insert(args.end(), {brick, extra});
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Lines(r.err), c.err);
    EXPECT_EQ(ListedPaths(archive), (Paths{"readme.TXT", "sounds/boom.WAV", "textures/sky.DTX",
                                           "textures/walls/brick.DTX", "textures/walls/extra.dtx"}));
    // A replaced entry keeps its ID and takes the disk file's size and time.
    EXPECT_EQ(ListedLine(archive, "textures/walls/brick.DTX").rfind(c.brickLine, 0), 0u)
        << ListedLine(archive, "textures/walls/brick.DTX");
    EXPECT_EQ(Extracted(archive, "textures/walls/brick.DTX"), c.brick);
  }
}

TEST_F(ReplaceOnInsert, KeepingEverythingLeavesTheArchiveAsItWas) {
  const std::string archive = Sample();
  const Bytes before = ReadFileBytes(archive);
  WriteFileText(dir / "readme.TXT", "other");
  const CliResult r = RunCli({"add", "--keep-existing", archive, dir / "readme.TXT"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  // With its only input kept out, add has nothing to store, and the archive must stay the same
  // byte for byte.
  EXPECT_EQ(ReadFileBytes(archive), before);
}

TEST_F(ReplaceOnInsert, TwoDiskFilesOfOneNameAreAClash) {
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b");
  WriteFileText(dir / "a/x.txt", "FIRST");
  WriteFileText(dir / "b/x.txt", "SECOND");
  struct Case {
    Paths flags;
    int status;
    std::string kept;
  };
  // The first input stays whatever the flags say: they decide only about entries from before.
  for (const Case& c : {Case{{}, 1, "FIRST"}, Case{{"--keep-existing"}, 1, "FIRST"}}) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    // The second round creates over the out.rez of the first. That must give no message of its
    // own, since one line is expected in each round.
    const std::string archive = dir / "out.rez";
    Paths args = {"create", archive};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.insert(args.end(), {dir / "a/x.txt", dir / "b/x.txt"});
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(ListedPaths(archive), (Paths{"x.txt"}));
    EXPECT_EQ(Extracted(archive, "x.txt"), c.kept);
  }
}

TEST_F(ReplaceOnInsert, ADiskFolderGoesIntoTheArchiveFolderOfItsName) {
  std::filesystem::create_directories(dir / "textures/walls");
  WriteFileText(dir / "textures/walls/brick.DTX", "NEW BRICK");
  WriteFileText(dir / "textures/walls/mortar.dtx", "MORTAR");
  WriteFileText(dir / "textures/top.dtx", "TOP");
  const std::string archive = Sample();
  const CliResult r = RunCli({"add", archive, dir / "textures"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Three files go in but only brick.DTX was there before, so only it gets a line.
  EXPECT_EQ(Lines(r.err), Paths{Said("Replaced 'brick.DTX' in 'walls' with '" + dir / "textures/walls/brick.DTX" + "'.")});
  EXPECT_EQ(ListedPaths(archive),
            (Paths{"readme.TXT", "sounds/boom.WAV", "textures/sky.DTX", "textures/top.dtx", "textures/walls/brick.DTX",
                   "textures/walls/mortar.dtx"}));
  const CliResult info = RunCli({"info", archive});
  // The root, textures, walls and sounds make 4, as before the add. A second "textures" beside the
  // first would raise the count.
  EXPECT_NE(info.out.find("folders: 4\n"), std::string::npos) << info.out;
  EXPECT_EQ(Extracted(archive, "textures/walls/brick.DTX"), "NEW BRICK");
}

TEST_F(ReplaceOnInsert, ExtractReplacesWhatIsOnDiskOrKeepsIt) {
  const std::string archive = Sample();
  struct Case {
    Paths flags;
    int status;
    Paths err;
    std::string readme;
  };
  const std::string readme = dir / "dest/readme.TXT";
  // Replacing a file on disk is silent, unlike replacing an entry with add; only a file that was
  // kept gets a line.
  const std::vector<Case> cases = {
      {{}, 0, {}, "read me"},
      {{"--keep-existing"}, 1, {Said("Kept '" + readme + "' as it was; it exists already.")}, "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    // Starts each round with "mine" as the only file in the destination, or the first round's
    // output would make every file exist already in the second.
    std::filesystem::remove_all(dir / "dest");
    std::filesystem::create_directories(dir / "dest");
    WriteFileText(readme, "mine");
    Paths args = {"extract", archive, dir / "dest"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Lines(r.err), c.err);
    EXPECT_EQ(ReadFileText(readme), c.readme);
    // The other files are written either way.
    EXPECT_EQ(ReadFileText(dir / "dest/sounds/boom.WAV"), "BOOM!");
  }
}

TEST_F(ReplaceOnInsert, ADestinationThatCannotBeMadeSaysWhy) {
  const std::string archive = Sample();
  WriteFileText(dir / "file", "in the way");
  // "file" is a regular file, so no folder can be made below it and the system answers ENOTDIR.
  const CliResult r = RunCli({"extract", archive, dir / "file/dest"});
  EXPECT_EQ(r.status, 2);
  // The message starts with the destination and not the archive, because that is the path at
  // fault.
  EXPECT_EQ(Lines(r.err),
            Paths{"quarry-cli: " + dir / "file/dest" + ": cannot make the destination folder: " + std::strerror(ENOTDIR)});
}

}  // namespace
}  // namespace quarry::test
