/*
 * Runs the importer on real files, folders and links in a temporary folder and checks what reaches
 * the document. Typically a test writes disk content, puts its choices and scripted answers into a
 * DocFixture, runs one import, and then compares the Outcome, the tables, the undo state and what
 * the UI and views recorded. Settings and answers have to be in place before the import starts,
 * because it reads them as it runs. Folders are named by their index in the folder table, so the
 * expected lists check order as well as content. One test stands apart and checks only how stored
 * numbers turn into setting choices.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "archive/document_messages.h"
#include "big_disk_tree.h"
#include "support/fake_views.h"
#include "platform/clock.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "platform/folder_handle.h"
#include "support/test_support.h"
#include "transfer/importer.h"
#include "transfer/transfer_messages.h"

namespace quarry::test {
namespace {

// A new importer is built for the one call, so nothing it holds carries over to the next;
// document, settings and UI live in the fixture and do. `folder` is an index into the folder
// table.
Outcome AddFiles(DocFixture& d, const std::vector<std::string>& paths, int folder) {
  return CImporter(d.doc, d.settings, d.ui).AddFiles(paths, folder);
}

// `target` is the index of the folder the insert starts in. Whether the disk folder gets an entry
// of its own there is decided by CreateRootFolder in the fixture's settings, or by a scripted
// answer.
Outcome InsertDiskFolder(DocFixture& d, const std::string& path, int target) {
  return CImporter(d.doc, d.settings, d.ui).InsertDiskFolder(path, target);
}

// The tests compare whole problem texts, so this wording must match the importer's to the letter.
// It is the text expected when a folder is passed where a file belongs.
std::string NotAFile(const std::string& path) {
  return "Can't add '" + path + "': it is not a readable file (skipped)";
}
// The reason is taken from strerror at run time because its wording differs between platforms; a
// literal text would tie the tests to one of them.
std::string CannotAdd(const std::string& path, int error) {
  return "Can't add '" + path + "': " + std::strerror(error) + " (skipped)";
}

std::string DanglingLink(const std::string& path) {
  return "Can't add '" + path + "': it is a symbolic link to nothing (skipped)";
}

// Expected only for links met inside a tree whose sub-folders are included. A link to a folder
// that is itself the path to insert is followed instead.
std::string FolderLink(const std::string& path) {
  return "Skipped '" + path + "': it is a symbolic link to a folder, and links inside a folder are not followed";
}

// GoogleTest makes a new object of this class for each test, so no disk file or table entry passes
// from one test to another. `f` is declared after `dir` and is therefore destroyed first, while
// the temporary folder object still exists.
class Import : public ::testing::Test {
 protected:
  // Opens an archive written from `root`, as a user would have loaded it.
  void Load(DocFixture& d, const TestFolder& root, const std::string& name = "loaded.rez") {
    // A failed assertion in here leaves only Load, not the calling test, which then goes on with
    // whatever document it has. Clearing the UI last means that later checks of `shown` see only
    // what the import itself put up. A test that loads several archives passes a different name
    // for each.
    WriteFileBytes(dir / name, BuildRez(root));
    ASSERT_TRUE(d.doc.OpenDocumentFile(dir / name));
    d.ui.Clear();
  }
  // Writes a disk file (and the folders above it) under the temporary folder.
  std::string Disk(const std::string& relative, const std::string& text = "x") {
    // Makes the folders from the outside in: for "N/A/A1/x.dtx" it makes "N", "N/A" and "N/A/A1",
    // moving `from` past each slash it found. The result of MakeFolder is not checked, since a
    // second file in the same folder asks for a folder that is already there.
    for (size_t from = 0, slash; (slash = relative.find('/', from)) != std::string::npos; from = slash + 1) {
      MakeFolder(dir / relative.substr(0, slash));
    }
    WriteFileText(dir / relative, text);
    return dir / relative;
  }
  // Reads only `f`. Tests that make their own DocFixture have to collect the names themselves.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < f.doc.FileCount(); ++i) names.push_back(LastPathComponent(f.doc.Files()[i].name));
    return names;
  }
  // Pairs each name with the index of its parent, in table order. The top folder has parent -1,
  // and a wrong position shows up as a wrong parent too.
  std::vector<std::pair<std::string, int>> Folders() const {
    std::vector<std::pair<std::string, int>> folders;
    for (int i = 0; i < f.doc.FolderCount(); ++i) folders.push_back({f.doc.Folders()[i].name, f.doc.Folders()[i].parent});
    return folders;
  }
  TempDir dir;
  DocFixture f;
};

TEST_F(Import, AFolderTreeImportShowsProgressThroughEveryFile) {
  const std::string top = Disk("Pack/top.dat");
  const std::string deep = Disk("Pack/Inner/deep.dat");
  f.settings.AddSubFolders = SubFolderChoice::kInclude;
  ASSERT_TRUE(InsertDiskFolder(f, dir / "Pack", 0).Succeeded());
  // The files of a sub-folder come before those of the folder that holds it, so deep.dat is
  // stepped before top.dat although it lies deeper.
  EXPECT_EQ(f.ui.progress, (std::vector<std::string>{"begin Inserting files", deep, top, "end"}));
}

// The statuses of a tree's files are read while it is listed, on the
// workers, before the walk that builds the entries begins: a file that grows
// after that is taken at the size it had (a save then reports it changed).
TEST_F(Import, AFolderTreeIsTakenAsItWasListed) {
  Disk("Pack/a.dat");
  Disk("Pack/b.dat");
  // At the first progress step this UI writes to whichever of the two files is not the current
  // one, so the file that grows is one the walk has still to reach. `other` holds the folder of
  // both files.
  class CGrowingUi : public CScriptedUiServices {
   public:
    bool StepProgress(const std::string& item, uint64_t bytes) override {
      if (steps == 0) WriteFileText(LastPathComponent(item) == "a.dat" ? other + "/b.dat" : other + "/a.dat", "grown");
      return CScriptedUiServices::StepProgress(item, bytes);
    }
    std::string other;
  } ui;
  ui.other = dir / "Pack";
  f.settings.AddSubFolders = SubFolderChoice::kInclude;
  // The importer is built directly here because the helper would pass the fixture's own UI, and
  // nothing would grow.
  ASSERT_TRUE(CImporter(f.doc, f.settings, ui).InsertDiskFolder(dir / "Pack", 0).Succeeded());
  ASSERT_EQ(f.doc.FileCount(), 2);
  // Disk() wrote "x", one byte, and the growth writes "grown", five bytes. A size of 5 would mean
  // that the status was read again during the walk.
  for (const FileEntry& entry : f.doc.Files()) EXPECT_EQ(entry.size, 1u) << entry.name;
}

// The cancel comes at the second file, when the first has already had its step. Comparing the
// whole state shows that this first file is not left behind in the tables.
TEST_F(Import, CancelledInsertsTakeNothingIn) {
  const std::string a = Disk("Pack/a.dat");
  const std::string b = Disk("Pack/Inner/b.dat");
  f.settings.AddSubFolders = SubFolderChoice::kInclude;
  const TableState before = CaptureState(f.doc);
  // Stopped at the second file, of a tree and of a list of files alike.
  f.ui.stopAtStep = 2;
  EXPECT_EQ(InsertDiskFolder(f, dir / "Pack", 0).kind, Outcome::kCancelled);
  EXPECT_TRUE(StateEquals(before, f.doc));
  f.ui.Clear();
  // The second run must stop as well, so it relies on stopAtStep still being in force after
  // Clear().
  EXPECT_EQ(AddFiles(f, {a, b}, 0).kind, Outcome::kCancelled);
  EXPECT_TRUE(StateEquals(before, f.doc));
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(Import, AddFilesAppendsPendingEntriesFromTheFileStatus) {
  const std::string sky = Disk("data/sky.dtx", "0123456789");
  // The first member is the access time, the second the modification time. They differ so that an
  // entry which took the wrong one would fail the time check below.
  utimbuf times{1234567, 987654321};
  ASSERT_EQ(::utime(sky.c_str(), &times), 0);
  TestFolder root;
  // One file is loaded beforehand so that the new entry has to come after it, at index 1.
  root.files.push_back({"loaded", "DTX", "abc", 0, 1});
  Load(f, root);

  const Outcome outcome = AddFiles(f, {sky}, 0);
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_TRUE(outcome.problems.empty());
  ASSERT_EQ(f.doc.FileCount(), 2);
  const FileEntry& e = f.doc.Files()[1];
  EXPECT_EQ(e.folder, 0);
  EXPECT_EQ(e.size, 10u);
  EXPECT_EQ(e.time, 987654321);
  // A pending entry has no place in an archive yet: its offset is 0 and diskPath says where the
  // contents are to be read from.
  EXPECT_EQ(e.offset, 0u);
  EXPECT_EQ(e.name, "sky.dtx");
  EXPECT_EQ(e.diskPath, sky);
  EXPECT_EQ(e.type, "dtx");
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_TRUE(f.doc.IsModified());  // the operation marks the document itself
}

TEST_F(Import, TypeCodeIsTheTextAfterTheLastDotOfTheFilesOwnName) {
  // The dot in "my.dir" must not count, so "readme" has no type. Nothing follows the dot in
  // "trailing.", and the leading dot of ".rc" starts a name, not a type. The letters keep their
  // case. Four letters, as in "jpeg", are still a type, while the eight of "markdown" are too many
  // and leave it empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"my.dir/readme", ""},   {"my.dir/SKY.DTX", "DTX"}, {"my.dir/a.tar.gz", "gz"},
      {"my.dir/trailing.", ""}, {"my.dir/.rc", ""}, {"my.dir/photo.jpeg", "jpeg"},
      {"my.dir/notes.markdown", ""},
  };
  for (const auto& [relative, type] : cases) {
    SCOPED_TRACE(relative);
    // The cases share one document, so the entry to check is the one at the index that was the
    // count before the call.
    const int before = f.doc.FileCount();
    ASSERT_TRUE(AddFiles(f, {Disk(relative)}, 0).Succeeded());
    ASSERT_EQ(f.doc.FileCount(), before + 1);
    EXPECT_EQ(f.doc.Files()[before].type, type);
  }
}

// A trailing dot is dropped unless that would leave no name: "..." stays
// whole and comes back whole from the archive.
TEST_F(Import, ANameOfDotsIsStoredAndLoadedAsItsTrailingDotRuleGivesIt) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows drops the trailing dots of a file name, so no such disk file can be made";
#endif
  // Exactly one dot goes: "x.." becomes "x.", not "x", and "...." becomes "...". Taking one from
  // "..." would leave "..", which is no file name, so it stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one/...", "..."}, {"two/....", "..."}, {"three/x.", "x"}, {"four/x..", "x."}, {"five/.rc.", ".rc"},
  };
  for (const auto& [relative, name] : cases) {
    SCOPED_TRACE(relative);
    DocFixture g;
    const Outcome outcome = AddFiles(g, {Disk(relative)}, 0);
    EXPECT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{});
    ASSERT_EQ(g.doc.FileCount(), 1);
    EXPECT_EQ(g.doc.Files()[0].name, name);
    // Saving and loading again checks that the stored name is not shortened a second time: "x."
    // must not come back as "x". The archive is written anew in each round.
    ASSERT_TRUE(g.doc.SaveAs(dir / "dots.rez").Succeeded());
    DocFixture h;
    ASSERT_TRUE(h.doc.OpenDocumentFile(dir / "dots.rez"));
    ASSERT_EQ(h.doc.FileCount(), 1);
    EXPECT_EQ(h.doc.Files()[0].name, name);
  }
}

// A new file gets the largest ID of its own folder plus one. When that largest ID is not above 0,
// or has no successor in 32 bits, counting starts at 10000000. With 42 and 7 in folder 1 the new
// IDs are 43 and 44, and the 900 and 5000 of other folders do not matter. Read as unsigned, -1
// would beat 3; the expected 4 shows that the comparison is signed.
TEST_F(Import, IdsCountUpPerFolderFromTheLargest) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int32_t>> existing;  // folder, id
    std::vector<int32_t> expected;                  // IDs of two files added to folder 1
  };
  const std::vector<Case> cases = {
      {"empty table", {}, {10000000, 10000001}},
      {"largest of the folder", {{1, 42}, {1, 7}, {2, 900}, {0, 5000}}, {43, 44}},
      {"no ID above 0", {{1, 0}, {1, -5}}, {10000000, 10000001}},
      {"compared signed", {{1, -1}, {1, 3}}, {4, 5}},
      {"no successor", {{1, INT32_MAX}}, {10000000, 10000001}},
  };
  const std::string file = Disk("a.dtx");
  const std::string other = Disk("b.dtx");
  int archive = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture g;
    // Folder 1 "one" under the root, folder 2 "two" under it.
    TestFolder root, one{"one", 0, {}, {}}, two{"two", 0, {}, {}};
    // Indexed by the folder number of a case: 0 is the root, 1 is "one", 2 is "two". These are the
    // indexes the folders get in the loaded table, which the asserts after loading confirm.
    std::vector<TestFile>* holders[] = {&root.files, &one.files, &two.files};
    int stored = 0;
    for (const auto& [folder, id] : c.existing) {
      holders[folder]->push_back({"n" + std::to_string(stored++), "DTX", "", 0, id});
    }
    // push_back copies, so the files must already be in their folders, and "two" must go into
    // "one" before "one" goes into the root. In any other order the archive would lack part of the
    // tree.
    one.folders.push_back(two);
    root.folders.push_back(one);
    Load(g, root, "ids" + std::to_string(archive++) + ".rez");
    ASSERT_EQ(g.doc.FolderCount(), 3);
    ASSERT_EQ(g.doc.Folders()[2].name, "two");
    const int first = g.doc.FileCount();
    // Two files in one call show that the second ID counts on from the first new one and not again
    // from the loaded files.
    ASSERT_TRUE(AddFiles(g, {file, other}, 1).Succeeded());
    ASSERT_EQ(g.doc.FileCount(), first + 2);
    EXPECT_EQ(g.doc.Files()[first].id, c.expected[0]);
    EXPECT_EQ(g.doc.Files()[first + 1].id, c.expected[1]);
  }
}

TEST_F(Import, FilesThatDoNotFitAreSkippedWithAProblemEachAndTheRestGoIn) {
  // A name longer than the file system allows cannot be on disk at all.
  const std::string longName = dir / (std::string(256, 'n') + ".dtx");
  const std::string missing = dir / "missing.dtx";
  MakeFolder(dir / "folder.dtx");
  const std::string huge = Disk("huge.dtx");
  // Sparse: one byte more than a size can say.
  std::filesystem::resize_file(DiskPath(huge), 4294967296);
  const std::string good = Disk("good.dtx");
  std::vector<std::string> paths = {longName, missing, dir / "folder.dtx", huge, good};
  // What the disk status shows comes first, then what the names show.
  std::vector<std::string> problems = {
      CannotAdd(longName, ENAMETOOLONG),
      CannotAdd(missing, ENOENT),
      NotAFile(dir / "folder.dtx"),
      "Can't add '" + huge + "': an archive entry holds at most 4294967295 bytes (skipped)",
  };
#ifndef _WIN32
  // There a backslash separates folders.
  const std::string backslash = Disk("back\\slash.dtx");
  // The path goes in second but its problem is expected last. Problems found from the disk status
  // are reported for the whole list before those found from the names, so the list of problems
  // does not follow the order of the paths.
  paths.insert(paths.begin() + 1, backslash);
  problems.push_back("Can't add '" + backslash + "': a name cannot hold '\\' (skipped)");
#endif
  const Outcome outcome = AddFiles(f, paths, 0);
  EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
  EXPECT_EQ(Names(), std::vector<std::string>{"good.dtx"});
  EXPECT_EQ(outcome.problems, problems);
  EXPECT_TRUE(f.ui.shown.empty());
}

TEST_F(Import, FilesThatCannotGoInGiveOneOutcomeWithAProblemEachAndNoMessageBox) {
  const std::string missing = dir / "missing.dtx";
  MakeFolder(dir / "folder.dtx");
  const std::string good = Disk("good.dtx");
  Disk("mixed/c.dtx");
  // Which file is refused, and why, depends on the platform, so the helper hands back both the
  // path and the reason for the expected text.
  const RefusedDiskFile refused = MakeFileNoArchiveTakes(dir / "mixed");
  const std::vector<std::string> unreadable = {CannotAdd(missing, ENOENT), NotAFile(dir / "folder.dtx")};
  std::vector<std::string> mixedProblems = {"Can't add '" + refused.path + "': " + refused.reason + " (skipped)"};
  // `folders` and `files` are the table sizes after the run. The top folder counts, so 1 means
  // that no folder was added.
  struct Case {
    const char* what;
    std::function<Outcome(DocFixture&)> run;
    Outcome::Kind kind;
    std::vector<std::string> problems;
    int folders, files;
  };
  std::vector<Case> cases = {
      {"files, none readable", [&](DocFixture& d) { return AddFiles(d, {missing, dir / "folder.dtx"}, 0); },
       Outcome::kRefused, unreadable, 1, 0},
      {"files, one readable", [&](DocFixture& d) { return AddFiles(d, {missing, good, dir / "folder.dtx"}, 0); },
       Outcome::kDoneWithProblems, unreadable, 1, 1},
  };
  // The link cases join the table only where links can be made; the other cases run everywhere.
  if (CanMakeSymbolicLinks()) {
    MakeFolder(dir / "dead");
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dead/a.dtx").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "dead/b.dtx").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "mixed/a.dtx").c_str()), 0);
    const std::vector<std::string> deadLinks = {DanglingLink(dir / "dead/a.dtx"), DanglingLink(dir / "dead/b.dtx")};
    // No file can go in, but the new folder "dead" does. That is a change, so the outcome is done
    // with problems and there is a step to undo.
    cases.push_back({"folder of dead links, as a new folder",
                     [&](DocFixture& d) {
                       d.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
                       return InsertDiskFolder(d, dir / "dead", 0);
                     },
                     Outcome::kDoneWithProblems, deadLinks, 2, 0});
    // The same folder without an entry of its own brings in nothing at all, so the import is
    // refused.
    cases.push_back({"folder of dead links, into the selected folder",
                     [&](DocFixture& d) {
                       d.settings.CreateRootFolder = StartFolderChoice::kSelectedFolder;
                       return InsertDiskFolder(d, dir / "dead", 0);
                     },
                     Outcome::kRefused, deadLinks, 1, 0});
    // What the disk status shows comes first.
    mixedProblems.insert(mixedProblems.begin(), DanglingLink(dir / "mixed/a.dtx"));
  }
  // This case copies mixedProblems, so it has to be added after the block above has put the dead
  // link's text in front.
  cases.push_back({"folder of a file no archive takes and a good file, and a dead link where links can be made",
                   [&](DocFixture& d) {
                     d.settings.CreateRootFolder = StartFolderChoice::kSelectedFolder;
                     return InsertDiskFolder(d, dir / "mixed", 0);
                   },
                   Outcome::kDoneWithProblems, mixedProblems, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture g;
    const Outcome outcome = c.run(g);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.problems, c.problems);
    // The importer only returns its problems. Neither a message box nor a problem list may come
    // from it, or the user would be told twice once the caller shows the outcome.
    EXPECT_TRUE(g.ui.shown.empty());
    EXPECT_EQ(g.ui.problemLists, 0);
    EXPECT_EQ(g.doc.FolderCount(), c.folders);
    EXPECT_EQ(g.doc.FileCount(), c.files);
    // A refused import leaves no step to undo and the document as it was.
    EXPECT_EQ(g.doc.CanUndo(), c.kind != Outcome::kRefused);
    EXPECT_EQ(g.doc.IsModified(), c.kind != Outcome::kRefused);
  }
}

TEST_F(Import, AddFilesGoesOnPastTenThousandFiles) {
  TestFolder root;
  // The IDs run from 1 to 9999, so the three files added below get 10000 to 10002 and their
  // indexes are 9999 to 10001.
  for (int i = 0; i < 9999; ++i) root.files.push_back({"n" + std::to_string(i), "DTX", "", 0, i + 1});
  Load(f, root);
  ASSERT_EQ(f.doc.FileCount(), 9999);
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  const std::string a = Disk("a.dtx"), b = Disk("b.dtx"), c = Disk("c.dtx");

  const Outcome outcome = AddFiles(f, {a, b, c}, 0);
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_TRUE(outcome.problems.empty());
  ASSERT_EQ(f.doc.FileCount(), 10002);
  EXPECT_EQ(f.doc.Files()[9999].name, "a.dtx");
  EXPECT_EQ(f.doc.Files()[10001].diskPath, c);
  EXPECT_EQ(f.doc.Files()[10001].id, 10002);
  EXPECT_EQ(f.doc.UndoName(), "Insert 3 Files");
  EXPECT_TRUE(f.ui.shown.empty());
  // Three files went into one folder, and the list is told once for the folder, not once per file.
  EXPECT_EQ(list.filledFolders, std::vector<int>{0});
}

// Showing the target folder is the editor's part; the list hears of new files only.
TEST_F(Import, TheListHearsOfTheTargetFolderOnlyWhenFilesCameIn) {
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  const int maps = f.doc.InsertFolder("maps", 0).index;
  ASSERT_EQ(maps, 1);
  AddFiles(f, {Disk("a.dtx")}, maps);
  // An import of no files must not make the list fill again, so folder 0 does not appear in the
  // expected result.
  AddFiles(f, {}, 0);
  EXPECT_EQ(list.filledFolders, std::vector<int>{maps});
}

// Deleting folder 0 leaves a document without folders, and the import still names 0 as its target.
// It has to make a top folder first, or the new file would point to a folder that does not exist.
TEST_F(Import, AnEmptyFolderTableGetsItsTopFolderBack) {
  const std::string file = Disk("a.dtx");
  const std::string tree = Disk("tree/b.dtx");
  for (bool asTree : {false, true}) {
    SCOPED_TRACE(asTree);
    DocFixture g;
    ASSERT_TRUE(g.doc.DeleteFolder(0).Succeeded());
    ASSERT_EQ(g.doc.FolderCount(), 0);
    g.settings.CreateRootFolder = StartFolderChoice::kSelectedFolder;
    // With kSelectedFolder the disk folder "tree" gets no entry of its own, so both ways of
    // importing end in the same tables: one folder and one file.
    ASSERT_TRUE((asTree ? InsertDiskFolder(g, dir / "tree", 0) : AddFiles(g, {file}, 0)).Succeeded());
    ASSERT_EQ(g.doc.FolderCount(), 1);
    EXPECT_EQ(g.doc.Folders()[0].name, "Untitled");
    EXPECT_EQ(g.doc.Folders()[0].parent, -1);
    ASSERT_EQ(g.doc.FileCount(), 1);
    EXPECT_EQ(g.doc.Files()[0].folder, 0);
  }
}

TEST_F(Import, TreeImportPutsLaterSubFoldersFirstAndFilesAfterSubFolders) {
  Disk("N/A/A1/x.dtx");
  Disk("N/A/a1.dtx");
  Disk("N/B/b.dtx");
  Disk("N/n.dtx");
  f.doc.InsertFolder("existing", 0);

  ASSERT_TRUE(InsertDiskFolder(f, dir / "N", 0).Succeeded());
  // A new folder goes directly behind its parent, ahead of the siblings already there. A goes in
  // first and B then lands in front of it, so B is 2, A is 3 and A1 is 4, while "existing" moves
  // from 1 to 5.
  EXPECT_EQ(Folders(), (std::vector<std::pair<std::string, int>>{
                           {"Untitled", -1}, {"N", 0}, {"B", 1}, {"A", 1}, {"A1", 3}, {"existing", 0}}));
  // Files are appended in the order of the walk, which finishes a folder's sub-folders before its
  // own files. Sub-folders are walked in name order here, so A's files come before B's although B
  // stands first in the folder table.
  ASSERT_EQ(Names(), (std::vector<std::string>{"x.dtx", "a1.dtx", "b.dtx", "n.dtx"}));
  std::vector<int> folderOfFile;
  for (int i = 0; i < f.doc.FileCount(); ++i) folderOfFile.push_back(f.doc.Files()[i].folder);
  // These are the final folder indexes. If a file kept the index its folder had before B went in,
  // a1.dtx would say 2 and show up in B.
  EXPECT_EQ(folderOfFile, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(f.doc.Files()[0].diskPath, dir / "N/A/A1/x.dtx");
}

TEST_F(Import, TreeImportWithoutSubFoldersOrIntoTheSelectedFolder) {
  Disk("N/A/a1.dtx");
  Disk("N/n.dtx");
  Disk("Only/Sub/s.dtx");
  struct Case {
    std::string path;
    bool include;
    StartFolderChoice createRootFolder;
    std::vector<std::pair<std::string, int>> folders;
    std::vector<std::string> files;
    std::string undo;  // the one step the import made
  };
  // "Only" has no files of its own, yet its folder is made even without sub-folders. The trailing
  // slash of "N/" must not lead to an empty folder name. The step is called "Insert Folder" when
  // the disk folder gets an entry, and is named after the files when they go into the selected
  // folder, even though A is made there too.
  const std::vector<Case> cases = {
      {dir / "N", false, StartFolderChoice::kNewFolder, {{"Untitled", -1}, {"N", 0}}, {"n.dtx"}, "Insert Folder"},
      {dir / "Only", false, StartFolderChoice::kNewFolder, {{"Untitled", -1}, {"Only", 0}}, {}, "Insert Folder"},
      {dir / "N", true, StartFolderChoice::kSelectedFolder, {{"Untitled", -1}, {"A", 0}}, {"a1.dtx", "n.dtx"}, "Insert 2 Files"},
      {dir / "N/", true, StartFolderChoice::kNewFolder, {{"Untitled", -1}, {"N", 0}, {"A", 1}}, {"a1.dtx", "n.dtx"}, "Insert Folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.include ? " with sub-folders" : "") + " rule " + std::to_string(NumberOfChoice(c.createRootFolder)));
    DocFixture g;
    g.settings.AddSubFolders = c.include ? SubFolderChoice::kInclude : SubFolderChoice::kNever;
    g.settings.CreateRootFolder = c.createRootFolder;
    ASSERT_TRUE(InsertDiskFolder(g, c.path, 0).Succeeded());
    std::vector<std::pair<std::string, int>> folders;
    for (int i = 0; i < g.doc.FolderCount(); ++i) folders.push_back({g.doc.Folders()[i].name, g.doc.Folders()[i].parent});
    EXPECT_EQ(folders, c.folders);
    std::vector<std::string> files;
    for (int i = 0; i < g.doc.FileCount(); ++i) files.push_back(LastPathComponent(g.doc.Files()[i].name));
    EXPECT_EQ(files, c.files);
    EXPECT_TRUE(g.ui.shown.empty());
    EXPECT_EQ(g.doc.UndoName(), c.undo);
    // One Undo has to empty the history, which proves that folders and files went in as a single
    // step.
    g.doc.Undo();
    EXPECT_FALSE(g.doc.CanUndo());
  }
}

// A folder brought in from the disk keeps its disk folder's time; one made
// in the archive, and the folder an insert goes into, keep theirs.
TEST_F(Import, DiskFoldersKeepTheirTimesAndFoldersMadeHereTakeTheCurrentTime) {
  Disk("N/A/a.dtx");
  Disk("N/n.dtx");
  MakeFolder(dir / "N/B");
  const std::vector<std::pair<std::string, int32_t>> times = {{"N/A", 111111111}, {"N/B", 222222222}, {"N", 333333333}};
  // The times are set only after the contents exist, because making a file or folder inside a
  // folder changes that folder's modification time.
  for (const auto& [folder, time] : times) {
    CFolderHandle handle;
    ASSERT_TRUE(handle.Open(dir / folder)) << folder;
    ASSERT_TRUE(handle.SetModifiedTime(time)) << folder;
  }
  using Times = std::vector<std::pair<std::string, int32_t>>;
  struct Case {
    StartFolderChoice createRootFolder;
    Times expected;  // the folders below the top folder, in table order
  };
  // B comes before A because later sub-folders go first, and "made" ends up last because the
  // imported folders go in ahead of it. Its 0 only holds the place, as the real time is not known
  // beforehand.
  const std::vector<Case> cases = {
      {StartFolderChoice::kNewFolder, {{"N", 333333333}, {"B", 222222222}, {"A", 111111111}, {"made", 0}}},
      {StartFolderChoice::kSelectedFolder, {{"B", 222222222}, {"A", 111111111}, {"made", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NumberOfChoice(c.createRootFolder));
    DocFixture g;
    g.settings.CreateRootFolder = c.createRootFolder;
    const int32_t topTime = g.doc.Folders()[0].time;
    // The clock is read before and after "made" is created, so its time can be checked against a
    // range and a second that ticks over in between does no harm.
    const int32_t before = CurrentTime();
    ASSERT_TRUE(g.doc.InsertFolder("made", 0).Succeeded());
    const int32_t after = CurrentTime();
    ASSERT_TRUE(InsertDiskFolder(g, dir / "N", 0).Succeeded());
    EXPECT_EQ(g.doc.Folders()[0].time, topTime);
    Times got;
    for (int i = 1; i < g.doc.FolderCount(); ++i) got.emplace_back(g.doc.Folders()[i].name, g.doc.Folders()[i].time);
    ASSERT_EQ(got.size(), c.expected.size());
    // The size check above guarantees that "made" is the last entry. Once its time has been
    // checked it is set to 0, and the whole list can be compared at once.
    const int32_t made = got.back().second;
    EXPECT_TRUE(made >= before && made <= after) << made;
    got.back().second = 0;
    EXPECT_EQ(got, c.expected);
  }
}

// The profile's numbers become choices and back; a number no box offers is no choice.
TEST(TransferSettings, ProfileNumbersBecomeChoicesAndBack) {
  // The same number means different things to the two settings: 0 is "include" for sub-folders but
  // "ask" for the start folder. A number outside 0 to 2 becomes kUnchosen and is stored again as
  // -1, so 3 does not come back as 3.
  struct Case {
    int number;
    SubFolderChoice subFolders;
    StartFolderChoice start;
    int storedAgain;
  };
  const Case cases[] = {
      {0, SubFolderChoice::kInclude, StartFolderChoice::kAsk, 0},
      {1, SubFolderChoice::kAsk, StartFolderChoice::kNewFolder, 1},
      {2, SubFolderChoice::kNever, StartFolderChoice::kSelectedFolder, 2},
      {-1, SubFolderChoice::kUnchosen, StartFolderChoice::kUnchosen, -1},
      {3, SubFolderChoice::kUnchosen, StartFolderChoice::kUnchosen, -1},
      {INT_MIN, SubFolderChoice::kUnchosen, StartFolderChoice::kUnchosen, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ChoiceFromNumber<SubFolderChoice>(c.number), c.subFolders);
    EXPECT_EQ(ChoiceFromNumber<StartFolderChoice>(c.number), c.start);
    EXPECT_EQ(NumberOfChoice(c.subFolders), c.storedAgain);
    EXPECT_EQ(NumberOfChoice(c.start), c.storedAgain);
  }
}

TEST_F(Import, SettingsDecideOrAskInOrderSubFoldersThenStartFolder) {
  Disk("N/A/a1.dtx");
  Disk("N/n.dtx");
  const std::string sub = msg::kIncludeSubFolders, start = msg::kStartInSelectedFolder;
  struct Case {
    SubFolderChoice addSubFolders;
    StartFolderChoice createRootFolder;
    std::vector<int> answers;
    std::vector<std::string> questions;
    bool included, newFolder;
  };
  // Yes to the second question means starting in the selected folder, so `newFolder` is the
  // opposite of that answer. kUnchosen leads to the same questions as kAsk. A choice that is
  // already set leaves its question out, and the remaining answer then belongs to the other
  // question.
  const std::vector<Case> cases = {
      {SubFolderChoice::kInclude, StartFolderChoice::kNewFolder, {}, {}, true, true},
      {SubFolderChoice::kNever, StartFolderChoice::kSelectedFolder, {}, {}, false, false},
      {SubFolderChoice::kAsk, StartFolderChoice::kNewFolder, {IDNO}, {sub}, false, true},
      {SubFolderChoice::kInclude, StartFolderChoice::kAsk, {IDYES}, {start}, true, false},
      {SubFolderChoice::kAsk, StartFolderChoice::kAsk, {IDYES, IDYES}, {sub, start}, true, false},
      {SubFolderChoice::kAsk, StartFolderChoice::kAsk, {IDNO, IDNO}, {sub, start}, false, true},
      {SubFolderChoice::kUnchosen, StartFolderChoice::kUnchosen, {IDYES, IDNO}, {sub, start}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << NumberOfChoice(c.addSubFolders) << "/" << NumberOfChoice(c.createRootFolder));
    DocFixture g;
    g.settings.AddSubFolders = c.addSubFolders;
    g.settings.CreateRootFolder = c.createRootFolder;
    g.ui.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(InsertDiskFolder(g, dir / "N", 0).Succeeded());
    EXPECT_EQ(g.ui.Texts(), c.questions);
    // The type also carries bits for things such as the icon; the mask leaves just the buttons to
    // compare.
    for (const auto& shown : g.ui.shown) EXPECT_EQ(shown.type & MB_BUTTONMASK, MB_YESNO);
    // The folder names tell which choices took effect: N is in the table only if the disk folder
    // got its own entry, and A only if sub-folders were included.
    bool hasN = false, hasA = false;
    for (int i = 0; i < g.doc.FolderCount(); ++i) {
      hasN |= g.doc.Folders()[i].name == "N";
      hasA |= g.doc.Folders()[i].name == "A";
    }
    EXPECT_EQ(hasN, c.newFolder);
    EXPECT_EQ(hasA, c.included);
  }
}

TEST_F(Import, FolderEntriesGoInByteOrderAndAllOfThem) {
  std::vector<std::string> expected;
  // The files are made out of order, so a listing that merely kept the order of creation would
  // fail. In byte order capitals come before the underscore and the underscore before small
  // letters.
  for (const char* name : {"b.dtx", "B.dtx", "a.dtx", "_.dtx"}) Disk(std::string("many/") + name);
  // Starting at 1000 gives the numbers the same width, f1000 to f1299, so that byte order and
  // counting order agree.
  for (int i = 0; i < 300; ++i) Disk("many/f" + std::to_string(1000 + i) + ".dtx");
#ifdef _WIN32
  // Names differing only in case are one file there: the first name stays.
  expected = {"_.dtx", "a.dtx", "b.dtx"};
#else
  expected = {"B.dtx", "_.dtx", "a.dtx", "b.dtx"};
#endif
  for (int i = 0; i < 300; ++i) expected.push_back("f" + std::to_string(1000 + i) + ".dtx");
  ASSERT_TRUE(InsertDiskFolder(f, dir / "many", 0).Succeeded());
  EXPECT_EQ(Names(), expected);
}

// Followed, a link to a sibling folder would bring that folder's file in twice.
TEST_F(Import, ALinkToAFolderInsideATreeIsSkippedWithAMessageNamingIt) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  Disk("sib/a/one.dtx");
  // The link's text is relative to the folder that holds it, so "a" leads from sib/b to sib/a.
  ASSERT_EQ(::symlink("a", (dir / "sib/b").c_str()), 0);
  DocFixture g;
  g.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
  const Outcome outcome = InsertDiskFolder(g, dir / "sib", 0);
  EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
  EXPECT_EQ(outcome.problems, std::vector<std::string>{FolderLink(dir / "sib/b")});
  ASSERT_EQ(g.doc.FileCount(), 1);
  EXPECT_EQ(g.doc.Files()[0].diskPath, dir / "sib/a/one.dtx");
  // The top folder, "sib" and "a". The link "b" must not leave an empty folder behind.
  EXPECT_EQ(g.doc.FolderCount(), 3);
}

// Links to files are followed; links to folders are followed when named
// directly and skipped with a message inside a tree; dangling links are
// skipped with a message.
TEST_F(Import, LinksFollowTheRuleOfCpDashH) {
  QUARRY_SKIP_WITHOUT_SYMBOLIC_LINKS();
  const std::string target = Disk("outside/target.dtx", "target!");
  Disk("tree/sub/s.dtx");
  // This link and the next one, "up", both lead back to "tree" from inside it. Following either
  // would never come to an end.
  ASSERT_EQ(::symlink((dir / "tree").c_str(), (dir / "tree/sub/loop").c_str()), 0);
  ASSERT_EQ(::symlink("..", (dir / "tree/sub/up").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/folderlink").c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), (dir / "tree/filelink.dtx").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "tree/dangling.dtx").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "outsidelink").c_str()), 0);
  using FolderList = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* what;
    std::function<Outcome(DocFixture&)> run;
    Outcome::Kind kind;
    std::vector<std::string> problems;
    FolderList folders;
    std::vector<std::string> files;
  };
  // A folder's own problems are listed before those of its sub-folders, so the two links in "tree"
  // precede those in "tree/sub". Files go the other way round, with s.dtx of the sub-folder first.
  // An entry takes its name from the link, not from the link's target.
  const std::vector<Case> cases = {
      {"a tree with links of every kind",
       [&](DocFixture& d) { return InsertDiskFolder(d, dir / "tree", 0); },
       Outcome::kDoneWithProblems,
       {DanglingLink(dir / "tree/dangling.dtx"), FolderLink(dir / "tree/folderlink"), FolderLink(dir / "tree/sub/loop"),
        FolderLink(dir / "tree/sub/up")},
       {{"Untitled", -1}, {"tree", 0}, {"sub", 1}},
       {"s.dtx", "filelink.dtx"}},
      {"the same tree without its sub-folders: no folder is followed, none is reported",
       [&](DocFixture& d) {
         d.settings.AddSubFolders = SubFolderChoice::kNever;
         return InsertDiskFolder(d, dir / "tree", 0);
       },
       Outcome::kDoneWithProblems, {DanglingLink(dir / "tree/dangling.dtx")}, {{"Untitled", -1}, {"tree", 0}},
       {"filelink.dtx"}},
      {"a link to a folder named directly",
       [&](DocFixture& d) { return InsertDiskFolder(d, dir / "outsidelink", 0); }, Outcome::kDone, {},
       {{"Untitled", -1}, {"outsidelink", 0}}, {"target.dtx"}},
      {"links to files and a dangling link named directly",
       [&](DocFixture& d) { return AddFiles(d, {dir / "tree/filelink.dtx", dir / "tree/dangling.dtx"}, 0); },
       Outcome::kDoneWithProblems, {DanglingLink(dir / "tree/dangling.dtx")}, {{"Untitled", -1}}, {"filelink.dtx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture g;
    // Set before the case runs, so that a case may still change the settings for itself.
    g.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
    const Outcome outcome = c.run(g);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.problems, c.problems);
    FolderList folders;
    for (const FolderEntry& folder : g.doc.Folders()) folders.emplace_back(folder.name, folder.parent);
    EXPECT_EQ(folders, c.folders);
    std::vector<std::string> files;
    for (const FileEntry& file : g.doc.Files()) files.push_back(file.name);
    EXPECT_EQ(files, c.files);
    for (const FileEntry& file : g.doc.Files()) {
      if (file.name != "s.dtx") EXPECT_EQ(file.size, 7u) << file.diskPath;  // the target's contents
    }
    EXPECT_TRUE(g.ui.shown.empty());
  }
}

// A disk folder whose name no archive folder may have is left out with its tree.
TEST_F(Import, ASubFolderWhoseNameBreaksARuleIsLeftOutWithItsTree) {
  // `name` is the name on the disk and `shown` the one in the message. They differ for the tab,
  // which the message writes as a backslash and a "t".
  struct Bad {
    std::string name, shown, rule;  // shown: with its control characters written out
  };
  // In byte order, as the folder is read.
#ifdef _WIN32
  // Windows takes a backslash for a separator and no control character in a
  // name, but may hold names the archive cannot: more than 255 bytes of
  // UTF-8 (not under Wine, whose disks are Linux's).
  std::string accents;
  // Each round adds two bytes, so 130 rounds give 260 bytes of UTF-8, over the 255 an archive name
  // holds, but only 130 UTF-16 units, which Windows can accept.
  for (int i = 0; i < 130; ++i) accents += "\xc3\xa9";
  std::vector<Bad> bad;
  // If the system refuses to make the folder, `bad` stays empty and the test expects an import
  // without problems.
  if (MakeFolder(dir / "top") && MakeFolder(dir / ("top/" + accents))) {
    bad.push_back({accents, accents, "a name in an archive holds at most 255 bytes"});
  }
#else
  const std::vector<Bad> bad = {{"back\\slash", "back\\slash", "a name cannot hold '\\'"},
                                {"tab\there", "tab\\there", "a name cannot hold a control character"}};
#endif
  const auto refused = [](const std::string& path, const Bad& b) {
    return "Can't add the folder '" + path + "': " + b.rule + " (skipped)";
  };
  std::vector<std::string> problems;
  for (const Bad& b : bad) {
    Disk("top/" + b.name + "/inner.dtx");
    problems.push_back(refused(dir / ("top/" + b.shown), b));
  }
  Disk("top/good/inner.dtx");
  DocFixture g;
  g.settings.CreateRootFolder = StartFolderChoice::kNewFolder;
  const Outcome outcome = InsertDiskFolder(g, dir / "top", 0);
  EXPECT_EQ(outcome.kind, problems.empty() ? Outcome::kDone : Outcome::kDoneWithProblems);
  EXPECT_EQ(outcome.problems, problems);
  // The top folder, "top" and "good", whether or not there was a bad folder beside them.
  EXPECT_EQ(g.doc.FolderCount(), 3);
  EXPECT_EQ(g.doc.FileCount(), 1);

  // Named directly, such a folder goes into the selected folder, but gets no folder of its own.
  if (bad.empty()) return;
  const std::string named = dir / ("top/" + bad[0].name);
  // The name matters only when the folder needs an entry of its own. With a new folder nothing is
  // left to add and the import is refused; in the selected folder the name is never stored, so
  // inner.dtx goes in.
  for (StartFolderChoice createRoot : {StartFolderChoice::kNewFolder, StartFolderChoice::kSelectedFolder}) {
    SCOPED_TRACE(NumberOfChoice(createRoot));
    DocFixture h;
    h.settings.CreateRootFolder = createRoot;
    const Outcome direct = InsertDiskFolder(h, named, 0);
    if (createRoot == StartFolderChoice::kNewFolder) {
      EXPECT_EQ(direct.kind, Outcome::kRefused);
      EXPECT_EQ(direct.problems, std::vector<std::string>{refused(named, bad[0])});
      EXPECT_EQ(h.doc.FolderCount(), 1);
    } else {
      EXPECT_EQ(direct.kind, Outcome::kDone);
      EXPECT_EQ(h.doc.FileCount(), 1);
    }
  }
}

// The folder path of a table entry below the top folder: "Big/g10/s10".
std::string FolderPath(const CQuarryDoc& doc, int folder) {
  std::string path;
  // Climbs from the folder towards the top and puts each parent's name in front: "s10", then
  // "g10/s10", then "Big/g10/s10". It stops at index 0, so the top folder's name is left out and
  // the path of folder 0 itself is empty.
  for (; folder > 0; folder = doc.Folders()[folder].parent) {
    path = path.empty() ? doc.Folders()[folder].name : doc.Folders()[folder].name + "/" + path;
  }
  return path;
}

TEST_F(Import, ATreeBeyondTwoHundredFiftyFiveFoldersAndTenThousandFilesGoesInWholeAsOneStep) {
  TestFolder root;
  root.folders.push_back({"existing", 0, {}, {{"kept", "DTX", "old", 0, 1}}});
  Load(f, root);
  MakeFolder(dir / "disk");
  const BigDiskTree big = WriteBigDiskTree(dir / "disk");
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  const std::vector<FolderEntry> foldersBefore = f.doc.Folders();
  const std::vector<FileEntry> filesBefore = f.doc.Files();

  const Outcome outcome = InsertDiskFolder(f, dir / "disk/Big", 0);
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_TRUE(outcome.problems.empty());
  EXPECT_TRUE(f.ui.shown.empty());
  const int newFolders = static_cast<int>(big.folders.size());
  // The 2 stands for the top folder and "existing"; the 1 in the next check is the loaded file.
  ASSERT_EQ(f.doc.FolderCount(), 2 + newFolders);
  ASSERT_EQ(f.doc.FileCount(), 1 + static_cast<int>(big.files.size()));
  // The tree gets a single notice for the whole block, which starts at index 1 and has no gaps.
  EXPECT_EQ(tree.inserted, (std::vector<std::pair<int, int>>{{1, newFolders}}));
  // The list hears of the new files, the tree's top first; the editor shows it.
  ASSERT_FALSE(list.filledFolders.empty());
  EXPECT_EQ(list.filledFolders.front(), 1);
  EXPECT_EQ(outcome.index, 1);

  // Every disk folder and file once, each file in the folder of its path.
  std::vector<std::string> folders, files;
  for (int i = 1; i < f.doc.FolderCount(); ++i) {
    if (f.doc.Folders()[i].name != "existing") folders.push_back(FolderPath(f.doc, i));
  }
  for (int i = 0; i < f.doc.FileCount(); ++i) {
    const FileEntry& e = f.doc.Files()[i];
    // Only files that came from the disk are pending, which leaves out the loaded one.
    if (!e.IsPending()) continue;
    files.push_back(FolderPath(f.doc, e.folder) + "/" + e.name);
    EXPECT_EQ(e.diskPath, PathUnder(dir / "disk", files.back()));
  }
  std::vector<std::string> expectedFolders = big.folders, expectedFiles = big.files;
  // Sorting both sides leaves the order out of this comparison, but a path that is missing or
  // comes twice still makes the lists differ.
  for (auto* paths : {&folders, &files, &expectedFolders, &expectedFiles}) std::sort(paths->begin(), paths->end());
  EXPECT_TRUE(folders == expectedFolders);
  EXPECT_TRUE(files == expectedFiles);
  EXPECT_EQ(f.doc.Files()[0].name, "kept.DTX");
  // "existing" was folder 1 before the import and now stands behind the whole new block. The
  // loaded file's folder index has to move with it.
  EXPECT_EQ(FolderPath(f.doc, f.doc.Files()[0].folder), "existing");

  // One step takes all of it back, and makes exactly the same tables again.
  const std::vector<FolderEntry> foldersAfter = f.doc.Folders();
  const std::vector<FileEntry> filesAfter = f.doc.Files();
  EXPECT_EQ(f.doc.UndoName(), "Insert Folder");
  f.doc.Undo();
  EXPECT_TRUE(f.doc.Folders() == foldersBefore);
  EXPECT_TRUE(f.doc.Files() == filesBefore);
  EXPECT_FALSE(f.doc.CanUndo());
  // Undoing the only step brings back the state that was loaded, so the document no longer counts
  // as modified; Redo makes it modified again.
  EXPECT_FALSE(f.doc.IsModified());
  f.doc.Redo();
  EXPECT_TRUE(f.doc.Folders() == foldersAfter);
  EXPECT_TRUE(f.doc.Files() == filesAfter);
  EXPECT_FALSE(f.doc.CanRedo());
  EXPECT_TRUE(f.doc.IsModified());
}

TEST_F(Import, AFolderThatCannotBeReadIsReportedAndNothingIsAdded) {
  f.settings.CreateRootFolder = StartFolderChoice::kAsk;
  const Outcome outcome = InsertDiskFolder(f, dir / "missing", 0);
  EXPECT_EQ(outcome.kind, Outcome::kRefused);
  // The slash binds tighter than the plus, so the colon and space after "missing" are joined to
  // the path first and the expected text comes out right.
  EXPECT_EQ(outcome.problems, (std::vector<std::string>{"Can't read the folder " + dir / "missing: " + std::strerror(ENOENT) + " (skipped)"}));
  EXPECT_EQ(f.doc.FolderCount(), 1);
  EXPECT_FALSE(f.doc.CanUndo());
  EXPECT_TRUE(f.ui.shown.empty());  // not even the question where to start
}

TEST_F(Import, NewFoldersAppearInTheTreeAtOnceAndTheListShowsWhereTheFilesWent) {
  Disk("N/A/a.dtx");
  Disk("N/n.dtx");
  // `inserted` holds the first index and the number of new folders for each notice to the tree,
  // `filled` the folders the list was told to fill.
  struct Case {
    StartFolderChoice createRootFolder;
    std::vector<std::pair<int, int>> inserted;  // first, count
    std::vector<int> filled;
  };
  const std::vector<Case> cases = {
      {StartFolderChoice::kNewFolder, {{1, 2}}, {1, 2}},       // N and A
      {StartFolderChoice::kSelectedFolder, {{1, 1}}, {0, 1}},  // A only, n.dtx into the top folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NumberOfChoice(c.createRootFolder));
    DocFixture g;
    g.settings.CreateRootFolder = c.createRootFolder;
    FakeTree tree;
    FakeList list;
    g.doc.AddView(&tree);
    g.doc.AddView(&list);
    ASSERT_TRUE(InsertDiskFolder(g, dir / "N", 0).Succeeded());
    EXPECT_EQ(tree.inserted, c.inserted);
    // The list hears of the folders from the top down, 1 before 2, although the file of the deeper
    // folder comes first in the file table.
    EXPECT_EQ(list.filledFolders, c.filled);
  }
}

}  // namespace
}  // namespace quarry::test
