// mkdir, rm, rename and cp, run through the built binary.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;
using EditCommands = CliTest;

// Returns the folder table in the order list gives it, with the top folder at index 0; a folder's
// parent is an index into this same array. The exit status is not looked at, but output that is
// not JSON makes parse throw, which fails the calling test.
nlohmann::json Folders(const std::string& archive) {
  return nlohmann::json::parse(RunCli({"list", archive, "--json"}).out).at("folders");
}

TEST_F(EditCommands, MkdirMakesAnEmptyFolderUnderItsParent) {
  const std::string archive = Sample();
  // One path is nested and bare, the other has a slash at both ends; both forms must be accepted.
  for (const char* path : {"textures/walls/new", "/top/"}) {
    const CliResult r = RunCli({"mkdir", archive, path});
    EXPECT_EQ(r.status, 0) << path << r.err;
  }
  const nlohmann::json folders = Folders(archive);
  // The sample has four folders counting the top one (top, textures, walls, sounds), and the two
  // new ones make six.
  ASSERT_EQ(folders.size(), 6u);
  const auto named = [&](const std::string& name) {
    for (const auto& f : folders) {
      if (f.at("name") == name) return f;
    }
    // A null value stands for a folder not found; calling at() on it throws, so a missing folder
    // fails the test.
    return nlohmann::json();
  };
  EXPECT_EQ(folders[named("new").at("parent").get<int>()].at("name"), "walls");
  EXPECT_EQ(named("top").at("parent"), 0);
  EXPECT_EQ(ListedPaths(archive).size(), 4u);
}

TEST_F(EditCommands, RmDeletesFilesAndWholeFolders) {
  const std::string archive = Sample();
  // brick.DTX is named both by itself and through its folder walls; such an overlap must count as
  // success, not as a missing path.
  const CliResult r = RunCli({"rm", archive, "textures/sky.DTX", "textures/walls", "textures/walls/brick.DTX"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ListedPaths(archive), (Paths{"readme.TXT", "sounds/boom.WAV"}));
  // Only walls is gone from the four folders: textures stays although it no longer holds any file.
  EXPECT_EQ(Folders(archive).size(), 3u);
  ASSERT_EQ(RunCli({"extract", archive, dir / "dest"}).status, 0);
  EXPECT_EQ(ReadFileText(dir / "dest/sounds/boom.WAV"), "BOOM!");
  EXPECT_EQ(ReadFileText(dir / "dest/readme.TXT"), "read me");

  // Deleting the top folder, asked for with --all, empties the archive; a new folder brings it back.
  EXPECT_EQ(RunCli({"rm", "--all", archive, "/"}).status, 0);
  // ListedPaths also gives an empty list when the command fails, so the mkdir and the folder count
  // that follow show that the emptied archive still loads.
  EXPECT_EQ(ListedPaths(archive), Paths{});
  EXPECT_EQ(RunCli({"mkdir", archive, "again"}).status, 0);
  EXPECT_EQ(Folders(archive).size(), 2u);
}

TEST_F(EditCommands, RmOfSeveralFoldersDeletesExactlyThoseNamed) {
  // Sibling and nested folders named in an order that is not the table's:
  // deleting one must not shift another still to go onto its neighbour.
  const auto folder = [](const std::string& name, std::vector<TestFolder> folders = {}) {
    // Every folder holds one file named after it, so the listed paths tell exactly which folders
    // survived.
    return TestFolder{name, 0, std::move(folders), {{name + "-file", "DAT", name, 0, 0}}};
  };
  TestFolder root;
  root.folders = {folder("a", {folder("a1"), folder("a2")}), folder("b", {folder("b1")}), folder("c"),
                  folder("d", {folder("d1")})};
  const std::string archive = Archive(BuildRez(root));
  // Counted depth-first from the top folder at 0, a2 is 3 and b is 4; with a2 gone, 4 would be b1.
  // The list also names b1 before its parent b, so b1 is covered twice.
  const CliResult r = RunCli({"rm", archive, "c", "b/b1", "a/a2", "b/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ListedPaths(archive), (Paths{"a/a-file.DAT", "a/a1/a1-file.DAT", "d/d-file.DAT", "d/d1/d1-file.DAT"}));
  Paths folders;
  for (const auto& f : Folders(archive)) folders.push_back(f.at("name"));
  // The top folder goes by the archive's file name, and the survivors keep their order.
  EXPECT_EQ(folders, (Paths{"sample.rez", "a", "a1", "d", "d1"}));
}

TEST_F(EditCommands, RenameChangesTheNameAndKeepsTheRest) {
  const std::string archive = Sample();
  // The new name is a bare name, not a path: the folder stays under textures, and the path of
  // brick.DTX changes along with it.
  EXPECT_EQ(RunCli({"rename", archive, "textures/walls", "stone"}).status, 0);
  EXPECT_EQ(RunCli({"rename", archive, "sounds/boom.WAV", "bang.WAV"}).status, 0);
  EXPECT_EQ(ListedPaths(archive), (Paths{"readme.TXT", "sounds/bang.WAV", "textures/sky.DTX",
                                         "textures/stone/brick.DTX"}));
  ASSERT_EQ(RunCli({"extract", archive, dir / "dest", "sounds/bang.WAV"}).status, 0);
  EXPECT_EQ(ReadFileText(dir / "dest/sounds/bang.WAV"), "BOOM!");
}

TEST_F(EditCommands, CpCopiesFilesAndFoldersWithTheirContentsAndNewIds) {
  const std::string archive = Sample();
  // The last word is the destination and those before it are sources. One refused source does not
  // undo the others: two are copied and the status is 1, for work partly done.
  const CliResult r = RunCli({"cp", archive, "readme.TXT", "textures/walls", "sounds/boom.WAV", "sounds"});
  EXPECT_EQ(r.status, 1) << r.err;  // boom.WAV is there already
  EXPECT_EQ(r.err, "quarry-cli: " + archive +
                       ": Cannot copy 'boom.WAV' into 'sounds': that folder holds a file of that name.\n");
  EXPECT_EQ(ListedPaths(archive), (Paths{"readme.TXT", "sounds/boom.WAV", "sounds/readme.TXT",
                                         "sounds/walls/brick.DTX", "textures/sky.DTX", "textures/walls/brick.DTX"}));
  ASSERT_EQ(RunCli({"extract", archive, dir / "dest"}).status, 0);
  EXPECT_EQ(ReadFileText(dir / "dest/sounds/readme.TXT"), "read me");
  EXPECT_EQ(ReadFileText(dir / "dest/sounds/walls/brick.DTX"), ReadFileText(dir / "dest/textures/walls/brick.DTX"));
  // Each copy has bytes of its own.
  EXPECT_EQ(RunCli({"verify", archive}).status, 0);
  const nlohmann::json files = nlohmann::json::parse(RunCli({"list", archive, "--json"}).out).at("files");
  std::map<std::string, int64_t> ids;
  for (const auto& file : files) ids[file.at("path").get<std::string>()] = file.at("id").get<int64_t>();
  // Were the copy missing from the list, at() would throw instead of comparing a default ID of 0.
  EXPECT_NE(ids.at("sounds/readme.TXT"), ids.at("readme.TXT"));
}

// The line names the archive once; a folder named like the archive file,
// in a text about something else, keeps its name.
TEST_F(EditCommands, AFolderNamedLikeTheArchiveFileKeepsItsNameInMessages) {
  const std::string archive = Archive(ReadFileBytes(Sample()), "sounds");
  const CliResult r = RunCli({"cp", archive, "sounds/boom.WAV", "sounds"});
  // The same clash as in the test above gives 2 here, not 1, because the only source was refused
  // and nothing was done.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quarry-cli: " + archive +
                       ": Cannot copy 'boom.WAV' into 'sounds': that folder holds a file of that name.\n");
}

TEST_F(EditCommands, RefusalsLeaveTheArchiveAsItWas) {
  const std::string archive = Sample();
  Bytes refusedBytes = BuildRez(SampleTree());
  Put32(refusedBytes, kHeaderPosition + 8, 100000);  // root block past the end
  const std::string refused = Archive(refusedBytes, "refused.rez");
  const std::string longName(256, 'n');
  // The first four cases fail on loading the damaged archive, the others on their arguments. In
  // the rm cases that pair a good path with a bad one, nothing may be deleted, whereas cp carries
  // out the sources it can.
  const std::vector<Paths> cases = {
      {"mkdir", refused, "new"},
      {"rm", refused, "readme.TXT"},
      {"rename", refused, "readme.TXT", "x"},
      {"cp", refused, "readme.TXT", "sounds"},
      {"mkdir", archive, "nowhere/new"},
      {"mkdir", archive, "textures"},
      {"mkdir", archive, "/"},
      {"mkdir", archive, longName},
      {"rm", archive, "readme.TXT", "missing.TXT"},
      {"rm", archive, "sounds/boom.WAV/"},
      // An empty word or the top folder would empty the archive: only with --all.
      {"rm", archive, ""},
      {"rm", archive, "/"},
      {"rm", archive, "//"},
      {"rm", archive, "sounds/boom.WAV", ""},
      {"rename", archive, "readme.TXT", longName},
      {"rename", archive, "readme.TXT", "a/b"},
      {"rename", archive, "readme.TXT", ""},
      {"rename", archive, "textures", "sounds"},
      {"rename", archive, "missing", "x"},
      {"rename", archive, "/", "x"},
      {"cp", archive, "readme.TXT"},
      {"cp", archive, "readme.TXT", "nowhere"},
      {"cp", archive, "readme.TXT", "sounds/boom.WAV"},
      {"cp", archive, "missing", "sounds"},
      {"cp", archive, "readme.TXT", "/"},
      {"cp", archive, "textures", "textures/walls"},
      {"cp", archive, "/", "sounds"},
  };
  // All the cases on the good archive share this one file without rebuilding it, so it is compared
  // after each command, and a change shows up at the case that made it.
  const Bytes before = ReadFileBytes(archive);
  for (const Paths& args : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err, "") << ::testing::PrintToString(args);
    EXPECT_EQ(ReadFileBytes(archive), before) << ::testing::PrintToString(args);
  }
  // The damaged archive must not be rewritten either; one comparison after the loop covers its
  // four cases.
  EXPECT_EQ(ReadFileBytes(refused), refusedBytes);
  // A name of exactly 255 bytes fits.
  EXPECT_EQ(RunCli({"rename", archive, "readme.TXT", std::string(255, 'n')}).status, 0);
}

}  // namespace
}  // namespace quarry::test
