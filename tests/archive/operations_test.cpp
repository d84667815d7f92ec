/*
 * Drives the editing operations of an archive document and checks three things: the outcome each
 * returns, the folder and file tables it leaves, and what it tells the views. The fixture writes a
 * small sample archive into a temporary directory and opens it before each test body. Folders and
 * files are named by table index, so an earlier insert can change what a later index means. An
 * outcome carries a kind, problem texts and an index; a separate function turns it into something
 * shown. Tests of saving load the result into a second document, so they check the written file
 * and not the tables in memory.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <tuple>

#include "archive/name_rules.h"
#include "archive/store_fixture.h"
#include "support/fake_views.h"

namespace quarry::test {
namespace {

// Builds an entry that is still to be read from disk. The name comes from the path, but the type
// does not: it stays "DTX" unless the caller passes another. The folder is left alone, since
// InsertFiles sets it. Nothing is opened here, so paths such as "/disk/a.DTX" need not exist until
// a save.
FileEntry Pending(const std::string& path, const std::string& type = "DTX", uint32_t size = 1) {
  FileEntry entry;
  entry.name = NameFromDiskPath(path).name;
  entry.diskPath = path;
  entry.type = type;
  entry.size = size;
  return entry;
}

// The save sample: folders 0 root, 1 textures, 2 walls, 3 empty; files
// 0 stone (walls), 1 brick, 2 moss (textures), 3 readme, 4 tree.ABC (root).
class Operations : public ::testing::Test {
 protected:
  // Each test gets its own copy of the sample, so a test may save over in.rez. The fatal assertion
  // keeps the test body from running on a document that failed to load.
  void SetUp() override {
    WriteFileBytes(dir / "in.rez", BuildRez(SaveSampleTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
  }
  // Declared before the document because members are destroyed in reverse order: the document goes
  // first, while the directory object still lives.
  TempDir dir;
  DocFixture f;
};

// One table covers the outcomes of insert, rename and delete. A row gives the call, the expected
// kind, the exact problem texts and whether the document may differ afterwards.
TEST_F(Operations, EachEndsInTheOutcomeItsInputCalls) {
  // The two sides of the length limit: 255 bytes is accepted and 256 refused. Both strings are
  // captured by reference in the case lambdas, so they must outlive the table.
  const std::string longest(255, 'n');
  const std::string tooLong(256, 'n');
  const std::string ruleTooLong = "a name in an archive holds at most 255 bytes";
  // The name is put into the message as given, so a caller must pass it as it is displayed. For
  // the bytes a, NUL, b the expected text has a backslash and a zero in place of the NUL.
  const auto newFolder = [](const std::string& name, const std::string& reason) {
    return "Cannot make a folder named '" + name + "': " + reason + ".";
  };
  const auto rename = [](const std::string& name, const std::string& reason) {
    return "Cannot rename to '" + name + "': " + reason + ".\nThe old name stays.";
  };
  const std::string noFolder = "There is no such folder in the archive.";
  const std::string noFile = "There is no such file in the archive.";
  // Only the last part of the path counts against the limit. Here that is 256 letters plus ".DTX",
  // 260 bytes, whatever the length of the directory before it.
  const std::string longPath = "/disk/" + tooLong + ".DTX";
  const std::string nameTooLong = "Can't add '" + longPath + "': its name is longer than 255 bytes (skipped)";
  // Where only "/" separates, the backslash belongs to the file name itself, so the name is
  // x\y.DTX and breaks the rule on names.
  const std::string backslash = "Can't add '/disk/x\\y.DTX': a name cannot hold '\\' (skipped)";
#ifdef _WIN32
  // There "\\" separates: the file is y.DTX in the folder x.
  const std::vector<std::string> someRefused = {nameTooLong};
#else
  // The texts stand in the order in which the entries are given to InsertFiles, because the lists
  // are compared element by element.
  const std::vector<std::string> someRefused = {nameTooLong, backslash};
#endif

  // Kept apart from the outcome's kind because kDone does not imply a change: renaming a file to
  // its own name, or deleting only indexes that do not exist, is done and leaves the document as
  // it was.
  enum Effect { kChanges, kNoChange };
  struct Case {
    const char* label;
    // Takes the document as a parameter, so the rows can be built once and each run on a freshly
    // opened document.
    std::function<Outcome(CQuarryDoc&)> run;
    Outcome::Kind kind;
    std::vector<std::string> problems;
    Effect effect;
  };
  // Folders run from 0 to 3 and files from 0 to 4, so 4 and 5 are the first indexes past the end
  // and -1 lies before the start. Names clash only within one folder, across files and folders
  // alike, and by exact case: BRICK.DTX may stand beside brick.DTX. The NUL row gives its length,
  // 3, because a plain literal would end at the NUL. An insert is refused when no entry gets in,
  // and done with problems when at least one does.
  const Case cases[] = {
      {"new folder", [](CQuarryDoc& d) { return d.InsertFolder("new", 1); }, Outcome::kDone, {}, kChanges},
      {"new folder of 255 bytes", [&](CQuarryDoc& d) { return d.InsertFolder(longest, 1); }, Outcome::kDone, {},
       kChanges},
      {"new folder named as a sibling", [](CQuarryDoc& d) { return d.InsertFolder("walls", 1); }, Outcome::kRefused,
       {newFolder("walls", "its folder holds a folder of that name")}, kNoChange},
      {"new folder named as a folder elsewhere", [](CQuarryDoc& d) { return d.InsertFolder("walls", 3); },
       Outcome::kDone, {}, kChanges},
      {"new folder, empty name", [](CQuarryDoc& d) { return d.InsertFolder("", 0); }, Outcome::kRefused,
       {newFolder("", "a name cannot be empty")}, kNoChange},
      {"new folder, slash", [](CQuarryDoc& d) { return d.InsertFolder("a/b", 0); }, Outcome::kRefused,
       {newFolder("a/b", "a name cannot hold '/'")}, kNoChange},
      {"new folder of 256 bytes", [&](CQuarryDoc& d) { return d.InsertFolder(tooLong, 0); }, Outcome::kRefused,
       {newFolder(tooLong, ruleTooLong)}, kNoChange},
      {"new folder named as a file beside it", [](CQuarryDoc& d) { return d.InsertFolder("brick.DTX", 1); },
       Outcome::kRefused, {newFolder("brick.DTX", "its folder holds a file of that name")}, kNoChange},
      {"new folder named as a file of another case", [](CQuarryDoc& d) { return d.InsertFolder("BRICK.DTX", 1); },
       Outcome::kDone, {}, kChanges},
      {"new folder '.'", [](CQuarryDoc& d) { return d.InsertFolder(".", 0); }, Outcome::kRefused,
       {newFolder(".", "a name cannot be '.' or '..'")}, kNoChange},
      {"new folder '..'", [](CQuarryDoc& d) { return d.InsertFolder("..", 0); }, Outcome::kRefused,
       {newFolder("..", "a name cannot be '.' or '..'")}, kNoChange},
      {"new folder, backslash", [](CQuarryDoc& d) { return d.InsertFolder("a\\b", 0); }, Outcome::kRefused,
       {newFolder("a\\b", "a name cannot hold '\\'")}, kNoChange},
      {"new folder, NUL", [](CQuarryDoc& d) { return d.InsertFolder(std::string("a\0b", 3), 0); }, Outcome::kRefused,
       {newFolder("a\\0b", "a name cannot hold a NUL byte")}, kNoChange},
      {"new folder, control character", [](CQuarryDoc& d) { return d.InsertFolder("a\x1b[2Jb", 0); },
       Outcome::kRefused, {newFolder("a\\x1b[2Jb", "a name cannot hold a control character")}, kNoChange},
      {"new folder in no folder", [](CQuarryDoc& d) { return d.InsertFolder("x", 4); }, Outcome::kRefused,
       {noFolder}, kNoChange},
      {"new folder under -1", [](CQuarryDoc& d) { return d.InsertFolder("x", -1); }, Outcome::kRefused, {noFolder},
       kNoChange},

      {"rename file", [](CQuarryDoc& d) { return d.RenameFile(1, "block.DTX"); }, Outcome::kDone, {}, kChanges},
      {"rename file as one in another folder", [](CQuarryDoc& d) { return d.RenameFile(1, "stone.DTX"); },
       Outcome::kDone, {}, kChanges},
      {"rename file to its own name", [](CQuarryDoc& d) { return d.RenameFile(1, "brick.DTX"); }, Outcome::kDone,
       {}, kNoChange},
      {"rename file to a taken name", [](CQuarryDoc& d) { return d.RenameFile(1, "moss.DTX"); }, Outcome::kRefused,
       {rename("moss.DTX", "its folder holds a file of that name")}, kNoChange},
      {"rename file, empty name", [](CQuarryDoc& d) { return d.RenameFile(1, ""); }, Outcome::kRefused,
       {rename("", "a name cannot be empty")}, kNoChange},
      {"rename file, slash", [](CQuarryDoc& d) { return d.RenameFile(1, "a/b.DTX"); }, Outcome::kRefused,
       {rename("a/b.DTX", "a name cannot hold '/'")}, kNoChange},
      {"rename file to 256 bytes", [&](CQuarryDoc& d) { return d.RenameFile(1, tooLong); }, Outcome::kRefused,
       {rename(tooLong, ruleTooLong)}, kNoChange},
      {"rename file as its folder's sub-folder", [](CQuarryDoc& d) { return d.RenameFile(1, "walls"); },
       Outcome::kRefused, {rename("walls", "its folder holds a folder of that name")}, kNoChange},
      {"rename file, '..'", [](CQuarryDoc& d) { return d.RenameFile(1, ".."); }, Outcome::kRefused,
       {rename("..", "a name cannot be '.' or '..'")}, kNoChange},
      {"rename file, '...', which keeps its trailing dot", [](CQuarryDoc& d) { return d.RenameFile(1, "..."); },
       Outcome::kDone, {}, kChanges},
      {"rename file, backslash", [](CQuarryDoc& d) { return d.RenameFile(1, "back\\slash.txt"); },
       Outcome::kRefused, {rename("back\\slash.txt", "a name cannot hold '\\'")}, kNoChange},
      {"rename file, tab", [](CQuarryDoc& d) { return d.RenameFile(1, "a\tb.DTX"); }, Outcome::kRefused,
       {rename("a\\tb.DTX", "a name cannot hold a control character")}, kNoChange},
      {"rename file to its name with a trailing dot", [](CQuarryDoc& d) { return d.RenameFile(3, "readme."); },
       Outcome::kDone, {}, kNoChange},
      {"rename file as a file that differs by a trailing dot", [](CQuarryDoc& d) {
         // The trailing dot is dropped before names are compared, so this asks for "readme", which
         // file 3 holds in the same folder, the root. The message still quotes the name as typed.
         return d.RenameFile(4, "readme.");
       },
       Outcome::kRefused, {rename("readme.", "its folder holds a file of that name")}, kNoChange},
      {"rename no file", [](CQuarryDoc& d) { return d.RenameFile(5, "x"); }, Outcome::kRefused, {noFile},
       kNoChange},
      {"rename file -1", [](CQuarryDoc& d) { return d.RenameFile(-1, "x"); }, Outcome::kRefused, {noFile},
       kNoChange},

      {"rename folder", [](CQuarryDoc& d) { return d.RenameFolder(2, "stones"); }, Outcome::kDone, {}, kChanges},
      {"rename folder as one elsewhere", [](CQuarryDoc& d) { return d.RenameFolder(2, "empty"); }, Outcome::kDone,
       {}, kChanges},
      {"rename folder to its own name", [](CQuarryDoc& d) { return d.RenameFolder(3, "empty"); }, Outcome::kDone,
       {}, kNoChange},
      {"rename folder to a taken name", [](CQuarryDoc& d) { return d.RenameFolder(3, "textures"); },
       Outcome::kRefused, {rename("textures", "its folder holds a folder of that name")}, kNoChange},
      {"rename folder, empty name", [](CQuarryDoc& d) { return d.RenameFolder(3, ""); }, Outcome::kRefused,
       {rename("", "a name cannot be empty")}, kNoChange},
      {"rename folder, slash", [](CQuarryDoc& d) { return d.RenameFolder(3, "/"); }, Outcome::kRefused,
       {rename("/", "a name cannot hold '/'")}, kNoChange},
      {"rename folder to 256 bytes", [&](CQuarryDoc& d) { return d.RenameFolder(3, tooLong); }, Outcome::kRefused,
       {rename(tooLong, ruleTooLong)}, kNoChange},
      {"rename folder as a file beside it", [](CQuarryDoc& d) { return d.RenameFolder(3, "readme"); },
       Outcome::kRefused, {rename("readme", "its folder holds a file of that name")}, kNoChange},
      {"rename folder, '.'", [](CQuarryDoc& d) { return d.RenameFolder(3, "."); }, Outcome::kRefused,
       {rename(".", "a name cannot be '.' or '..'")}, kNoChange},
      {"rename folder, 'a/b'", [](CQuarryDoc& d) { return d.RenameFolder(3, "a/b"); }, Outcome::kRefused,
       {rename("a/b", "a name cannot hold '/'")}, kNoChange},
      {"rename no folder", [](CQuarryDoc& d) { return d.RenameFolder(4, "x"); }, Outcome::kRefused, {noFolder},
       kNoChange},

      {"delete folder", [](CQuarryDoc& d) { return d.DeleteFolder(3); }, Outcome::kDone, {}, kChanges},
      {"delete folder -1", [](CQuarryDoc& d) { return d.DeleteFolder(-1); }, Outcome::kRefused, {noFolder},
       kNoChange},
      {"delete no folder", [](CQuarryDoc& d) { return d.DeleteFolder(4); }, Outcome::kRefused, {noFolder},
       kNoChange},
      {"delete files", [](CQuarryDoc& d) { return d.DeleteFiles({2, 0}); }, Outcome::kDone, {}, kChanges},
      {"delete no files", [](CQuarryDoc& d) { return d.DeleteFiles({-1, 5}); }, Outcome::kDone, {}, kNoChange},

      {"insert files", [](CQuarryDoc& d) { return d.InsertFiles({Pending("/disk/a.DTX")}, 1); }, Outcome::kDone, {},
       kChanges},
      {"insert files, some refused",
       [&](CQuarryDoc& d) {
         // The refused entries stand between two good ones, so stopping at the first refusal would
         // lose b.DTX. Where the backslash separates, the third entry is good too and only the
         // long name is reported.
         return d.InsertFiles({Pending("/disk/a.DTX"), Pending(longPath), Pending("/disk/x\\y.DTX"),
                               Pending("/disk/b.DTX")},
                              1);
       },
       Outcome::kDoneWithProblems, someRefused, kChanges},
      {"insert files, a control character",
       [](CQuarryDoc& d) { return d.InsertFiles({Pending("/disk/a\rb.DTX")}, 1); }, Outcome::kRefused,
       {"Can't add '/disk/a\\rb.DTX': a name cannot hold a control character (skipped)"}, kNoChange},
      {"insert files, a name that is '..'", [](CQuarryDoc& d) { return d.InsertFiles({Pending("/disk/..")}, 1); },
       Outcome::kRefused, {"Can't add '/disk/..': a name cannot be '.' or '..' (skipped)"}, kNoChange},
      {"insert files, all refused", [&](CQuarryDoc& d) { return d.InsertFiles({Pending(longPath)}, 1); },
       Outcome::kRefused, {nameTooLong}, kNoChange},
      {"insert nothing", [](CQuarryDoc& d) { return d.InsertFiles({}, 1); }, Outcome::kDone, {}, kNoChange},
      {"insert tree, some refused",
       [&](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, {Pending(longPath), Pending("/d/t.DTX")}}, 1, false); },
       Outcome::kDoneWithProblems, {nameTooLong}, kChanges},
      {"insert tree into a folder, all refused",
       [&](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, {Pending(longPath)}}, 1, true); }, Outcome::kRefused,
       {nameTooLong}, kNoChange},
  };
  // The rows do not build on each other: each starts from the file on disk, which no row saves
  // over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Opening again drops the edits of the row before. Without it the indexes in the table would
    // no longer mean the sample's folders and files.
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    // Must come after the open and before the run, since it is the state that a row without effect
    // has to give back.
    const TableState before = CaptureState(f.doc);
    const Outcome outcome = c.run(f.doc);
    EXPECT_EQ(outcome.kind, c.kind);
    // Compares whole texts, so a change of wording in the operations has to be made in this table
    // as well.
    EXPECT_EQ(outcome.problems, c.problems);
    if (c.effect == kNoChange) {
      EXPECT_TRUE(StateEquals(before, f.doc));
    } else {
      // A change must show in three places at once: the modified flag, the marker behind the title
      // and an undo step.
      EXPECT_TRUE(f.doc.IsModified());
      EXPECT_EQ(f.doc.GetTitle(), "in.rez *");
      EXPECT_TRUE(f.doc.CanUndo());
    }
    // The operations report; they never show anything themselves.
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

// A refused entry leaves no gap. The sample holds files 0 to 4, so the three accepted ones take 5,
// 6 and 7 in the order given.
TEST_F(Operations, AnInsertWithRefusedEntriesKeepsTheOthersInOrder) {
  // 300 letters and the four of ".DTX" make a name of 304 bytes, past the limit of 255.
  const std::string longPath = "/disk/" + std::string(300, 'n') + ".DTX";
  const Outcome outcome = f.doc.InsertFiles(
      {Pending("/disk/a.DTX"), Pending(longPath), Pending("/disk/b.DTX"), Pending("/disk/c.DTX")}, 1);
  EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"stone.DTX", "brick.DTX", "moss.DTX", "readme",
                                                        "tree.ABC", "a.DTX", "b.DTX", "c.DTX"}));
  for (int i = 5; i < 8; ++i) EXPECT_EQ(f.doc.Files()[i].folder, 1) << i;
  // The undo text counts the entries that went in, 3, and not the 4 that were passed.
  EXPECT_EQ(f.doc.UndoName(), "Insert 3 Files");
}

// A pending entry is known by the name the list shows, the last part of its path.
// The name and type a file gets from the name it is given, as import and rename give it.
TEST(NameRules, ANameGivesItsTypeByItsLastDot) {
  // One trailing dot is dropped, so "x.." becomes "x.", but "..." keeps all three because dropping
  // one would leave "..", a name the archive refuses. The type is judged from the name as given:
  // "a.DTX." is stored as "a.DTX" with no type, as nothing follows its last dot. A dot at the very
  // start gives no type either. Among these rows endings of up to four letters, such as jpeg,
  // count as types, while the five of "theme" do not.
  const struct {
    const char *given, *name, *type;
  } cases[] = {
      {"sky.DTX", "sky.DTX", "DTX"},   {"a.tar.gz", "a.tar.gz", "gz"},     {"photo.jpeg", "photo.jpeg", "jpeg"},
      {"Abidjan", "Abidjan", ""},      {".hidden", ".hidden", ""},         {".rc.d", ".rc.d", "d"},
      {"index.theme", "index.theme", ""}, {"x.", "x", ""},                  {"x..", "x.", ""},
      {"a.DTX.", "a.DTX", ""},         {"...", "...", ""},                 {"", "", ""},
      {"....", "...", ""},             {"..", "..", ""},                   {".", ".", ""},
  };
  for (const auto& c : cases) {
    // Naming does not judge: an empty name, "." and ".." come back unchanged here, and it is the
    // operations that refuse them.
    const EntryNaming naming = NameFileEntry(c.given);
    EXPECT_EQ(naming.name, c.name) << c.given;
    EXPECT_EQ(naming.type, c.type) << c.given;
  }
}

// A renamed file is known by its new name and typed by it, as an imported
// file of that name would be; the save stores it so, and a load gives it back.
TEST_F(Operations, ARenameTakesItsTypeFromTheNewName) {
  // The first column is what the user types and the second what is stored. They differ only for
  // "trail.", which loses its dot.
  const struct {
    const char *typed, *name, *type;
  } cases[] = {
      {"hull2.texture", "hull2.texture", ""}, {"newname.txt", "newname.txt", "txt"}, {"Zurich", "Zurich", ""},
      {".hidden", ".hidden", ""},             {"trail.", "trail", ""},               {"a.tar.gz", "a.tar.gz", "gz"},
      {"photo.jpeg", "photo.jpeg", "jpeg"},   {"README.Debian", "README.Debian", ""},
  };
  // Each round checks the rename twice, first in the open document and then after a save and a
  // load, so a type that lived only in memory would be caught.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    ASSERT_EQ(f.doc.RenameFile(1, c.typed).kind, Outcome::kDone);
    EXPECT_EQ(f.doc.Files()[1].name, c.name);
    EXPECT_EQ(f.doc.Files()[1].type, c.type);
    // The two numbers differ in meaning: the argument is the folder, textures, and the result is
    // the file's index, which a rename does not move.
    EXPECT_EQ(f.doc.FindFile(1, c.name), 1);
    ASSERT_TRUE(f.doc.DoFileSave());
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    // Looked up by name because a load lists files folder by folder, so the renamed file need not
    // have index 1 any more.
    const int file = f.doc.FindFile(1, c.name);
    // A failed search gives -1, which must not reach the index below.
    ASSERT_GE(file, 0);
    EXPECT_EQ(f.doc.Files()[file].type, c.type);
    // The save above replaced the sample with one that holds the renamed file. Writing the sample
    // again lets the next round start with brick.DTX at index 1.
    WriteFileBytes(dir / "in.rez", BuildRez(SaveSampleTree()));
  }
}

// Insert Empty Folder's name: the first that neither a folder nor a file of the parent has.
TEST_F(Operations, ANewFolderNameIsOneTheFolderHoldsNeitherAsFileNorAsFolder) {
  // The wanted name is returned as it is while it is free. Otherwise numbers are tried from 2
  // upwards: the new folder takes the plain name, the renamed file takes "(2)", and so "(3)" is
  // left.
  EXPECT_EQ(UnusedFolderName(f.doc, 1, "New Folder"), "New Folder");
  ASSERT_EQ(f.doc.InsertFolder("New Folder", 1).kind, Outcome::kDone);
  EXPECT_EQ(UnusedFolderName(f.doc, 1, "New Folder"), "New Folder (2)");
  // File 1 lies in folder 1, so this takes the next candidate with a file. A search through the
  // folders alone would offer "(2)" again, and InsertFolder would then refuse it.
  ASSERT_EQ(f.doc.RenameFile(1, "New Folder (2)").kind, Outcome::kDone);
  EXPECT_EQ(UnusedFolderName(f.doc, 1, "New Folder"), "New Folder (3)");
  // Only the given parent matters: the root holds no such name, although its sub-folder does.
  EXPECT_EQ(UnusedFolderName(f.doc, 0, "New Folder"), "New Folder");
}

// The inserted entry gets index 5, after the sample's five files, in the same folder as file 1. It
// takes part in name clashes before it has ever been saved.
TEST_F(Operations, ARenameMayNotTakeTheShownNameOfAPendingEntry) {
  ASSERT_EQ(f.doc.InsertFiles({Pending("/disk/sky.DTX")}, 1).kind, Outcome::kDone);
  // Taken after the insert, so the comparisons below cover the renames alone. The insert itself is
  // already an undoable change.
  const TableState before = CaptureState(f.doc);
  const Outcome taken = f.doc.RenameFile(1, "sky.DTX");
  EXPECT_EQ(taken.kind, Outcome::kRefused);
  EXPECT_EQ(taken.problems, std::vector<std::string>{"Cannot rename to 'sky.DTX': its folder holds a file of that "
                                                     "name.\nThe old name stays."});
  EXPECT_TRUE(StateEquals(before, f.doc));
  // Its own shown name is no change; another takes its disk file along.
  EXPECT_EQ(f.doc.RenameFile(5, "sky.DTX").kind, Outcome::kDone);
  // Compares with the same snapshot as above, so neither the refused rename nor the one to its own
  // name may leave an undo step that alters the state.
  EXPECT_TRUE(StateEquals(before, f.doc));
  ASSERT_EQ(f.doc.RenameFile(5, "cloud.DTX").kind, Outcome::kDone);
  EXPECT_EQ(f.doc.Files()[5].name, "cloud.DTX");
  // A rename changes the name in the archive only. The path must stay, since it tells where the
  // contents are to be read from.
  EXPECT_EQ(f.doc.Files()[5].diskPath, "/disk/sky.DTX");
  EXPECT_EQ(f.doc.Files()[5].type, "DTX");
}

// Checks the notices sent to the views and not the tables. The lists are compared whole, so an
// extra or repeated notice fails just as a lacking one does.
TEST_F(Operations, TheViewsAreToldWhatChanged) {
  struct Case {
    const char* label;
    std::function<Outcome(CQuarryDoc&)> run;
    // Pairs of first index and number of folders. Inserting T with its sub-folder U under folder 1
    // is one notice, {2, 2}, and not two.
    std::vector<std::pair<int, int>> inserted;
    // One inner list for each delete, with the indexes the folders had before it: deleting folder
    // 1 also takes its sub-folder, so it gives {1, 2}.
    std::vector<std::vector<int>> removed;
    std::vector<int> renamed;
    // Folders whose file list has to be filled again, because files were put straight into them.
    // Files that arrive inside a new folder give no such notice.
    std::vector<int> filled;
  };
  const Case cases[] = {
      {"insert folder", [](CQuarryDoc& d) { return d.InsertFolder("n", 1); }, {{2, 1}}, {}, {}, {}},
      {"insert files", [](CQuarryDoc& d) { return d.InsertFiles({Pending("/d/x.DTX")}, 3); }, {}, {}, {}, {3}},
      {"insert tree", [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {{"U", {}, {}}}, {}}, 1, false); },
       {{2, 2}}, {}, {}, {}},
      {"insert tree into a folder",
       [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {{"U", {}, {}}}, {Pending("/d/x.DTX")}}, 3, true); },
       {{4, 1}}, {}, {}, {3}},
      {"insert files of a tree into a folder",
       [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, {Pending("/d/x.DTX")}}, 2, true); }, {}, {}, {}, {2}},
      {"delete folder", [](CQuarryDoc& d) { return d.DeleteFolder(1); }, {}, {{1, 2}}, {}, {}},
      {"delete top folder", [](CQuarryDoc& d) { return d.DeleteFolder(0); }, {}, {{0, 1, 2, 3}}, {}, {}},
      {"rename folder", [](CQuarryDoc& d) { return d.RenameFolder(3, "e"); }, {}, {}, {3}, {}},
      {"refused rename", [](CQuarryDoc& d) { return d.RenameFolder(3, ""); }, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new document and new views for each row, because the fakes collect notices and would carry
    // them over.
    DocFixture g;
    FakeTree tree;
    FakeList list;
    // Attached before the open, so the exact comparisons below also require that loading leaves no
    // entries in these lists.
    g.doc.AddView(&tree);
    g.doc.AddView(&list);
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    // The outcome is dropped on purpose: one row is a refused rename, whose point is that the
    // views hear nothing.
    c.run(g.doc);
    EXPECT_EQ(tree.inserted, c.inserted);
    EXPECT_EQ(tree.removed, c.removed);
    EXPECT_EQ(tree.renamed, c.renamed);
    EXPECT_EQ(list.filledFolders, c.filled);
  }
}

// NewFolderTree as a disk folder gives it: a sub-folder with its own files
// and sub-folders, inserted in one step, the later met sub-folder first.
TEST_F(Operations, AFolderTreeGoesInRightAfterItsParent) {
  // Read as name, sub-folders, files: N holds A and B, A holds A1, and there is a file in A1, in B
  // and in N itself.
  NewFolderTree tree{"N", {{"A", {{"A1", {}, {Pending("/d/x.DTX")}}}, {}}, {"B", {}, {Pending("/d/b.DTX")}}},
                     {Pending("/d/n.DTX")}};
  const Outcome outcome = f.doc.InsertFolderTree(tree, 1, false);
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  // The index is that of the tree's top folder, directly after its parent, folder 1.
  EXPECT_EQ(outcome.index, 2);
  std::vector<std::pair<std::string, int>> folders;
  for (const FolderEntry& folder : f.doc.Folders()) folders.emplace_back(folder.name, folder.parent);
  // Each sub-folder goes directly after its parent, so B, met after A, ends up in front of it.
  // Four folders came in ahead of walls, which moves from 2 to 6, and empty moves from 3 to 7.
  EXPECT_EQ(folders, (std::vector<std::pair<std::string, int>>{
                         {"in.rez", -1}, {"textures", 0}, {"N", 1}, {"B", 2}, {"A", 2}, {"A1", 4}, {"walls", 1},
                         {"empty", 0}}));
  // The old entries followed walls and empty; the new ones are in their folders.
  std::vector<std::pair<std::string, int>> files;
  for (const FileEntry& file : f.doc.Files()) files.emplace_back(file.name, file.folder);
  // Files are appended and not sorted in: those of the sub-folders come before the folder's own,
  // and A's before B's, unlike the order of the folders. stone.DTX keeps its index while its
  // folder number follows walls from 2 to 6.
  EXPECT_EQ(files, (std::vector<std::pair<std::string, int>>{{"stone.DTX", 6},
                                                             {"brick.DTX", 1},
                                                             {"moss.DTX", 1},
                                                             {"readme", 0},
                                                             {"tree.ABC", 0},
                                                             {"x.DTX", 5},
                                                             {"b.DTX", 3},
                                                             {"n.DTX", 2}}));
  // The whole tree is one undo step, whatever number of folders and files it brings.
  EXPECT_EQ(f.doc.UndoName(), "Insert Folder");
}

// The kind picks the icon, an error for a refusal and a warning for skipped entries. The number of
// problems picks the form, a message box for one and a single list for more.
TEST(OutcomeReport, OneProblemIsAMessageBoxAndSeveralAreOneList) {
  const auto outcome = [](Outcome::Kind kind, std::vector<std::string> problems) {
    Outcome o;
    o.kind = kind;
    o.problems = std::move(problems);
    return o;
  };
  struct Case {
    const char* label;
    Outcome outcome;
    // How many lists must be shown. It stays 0 for a single problem, which goes into a message box
    // instead.
    int lists;
    unsigned type;
  };
  const Case cases[] = {
      {"done", outcome(Outcome::kDone, {}), 0, 0},
      {"cancelled", Outcome::Cancelled(), 0, 0},
      {"one refusal", Outcome::Refused("no"), 0, MB_OK | MB_ICONERROR},
      {"one skipped", outcome(Outcome::kDoneWithProblems, {"skipped"}), 0, MB_OK | MB_ICONWARNING},
      {"two skipped", outcome(Outcome::kDoneWithProblems, {"one", "two"}), 1, MB_OK | MB_ICONWARNING},
      {"two reasons", outcome(Outcome::kRefused, {"one", "two"}), 1, MB_OK | MB_ICONERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CScriptedUiServices ui;
    ReportOutcome(ui, c.outcome);
    // This check shows that every problem reached the user, in order. The loop over the shown
    // items below could not tell, as it passes when nothing was shown.
    EXPECT_EQ(ui.Texts(), c.outcome.problems);
    EXPECT_EQ(ui.problemLists, c.lists);
    for (const CScriptedUiServices::Shown& shown : ui.shown) EXPECT_EQ(shown.type, c.type);
  }
}

// A pending file that has vanished does not make the save fail: it is left out and reported, and
// the save still returns true.
TEST_F(Operations, ASaveThatLeavesOutTwoEntriesShowsThemInOneList) {
  // Only the path is recorded and no file is written there, so the save finds nothing to read.
  // here.DTX between the two does exist and must still be stored.
  AddPending(f.doc, 1, dir / "gone1.DTX", "DTX", 3);
  AddDiskFile(f.doc, 1, dir / "here.DTX", "here", "DTX");
  AddPending(f.doc, 2, dir / "gone2.DTX", "DTX", 3);
  EXPECT_TRUE(f.doc.DoFileSave());
  EXPECT_EQ(f.ui.problemLists, 1);
  // The system's own text for a missing file differs between platforms, so it is asked for and not
  // written out.
  const std::string reason = std::string(": ") + std::strerror(ENOENT);
  // The slash binds tighter than the plus, so each path is joined first and then put between the
  // two texts.
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{"Can't add " + dir / "gone1.DTX" + reason,
                                                    "Can't add " + dir / "gone2.DTX" + reason}));
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "in.rez"));
  // Five files of the sample and here.DTX make 6. Counting in a second document tells what was
  // written, not what the first one still holds.
  EXPECT_EQ(reloaded.doc.FileCount(), 6);
}

// A name of exactly the longest length a record holds goes through an
// operation, a save and a load unchanged.
TEST_F(Operations, NamesOf255BytesAreSavedAndLoadedBack) {
  // The file name adds up to the limit as well: 251 letters and the four of ".DTX" are 255 bytes.
  const std::string folderName(255, 'd');
  const std::string fileName = std::string(251, 'f') + ".DTX";
  ASSERT_EQ(f.doc.RenameFolder(2, folderName).kind, Outcome::kDone);
  // The same name is allowed again because its parent is folder 3 and not folder 1. The new folder
  // becomes index 4.
  ASSERT_EQ(f.doc.InsertFolder(folderName, 3).kind, Outcome::kDone);
  ASSERT_EQ(f.doc.RenameFile(1, fileName).kind, Outcome::kDone);
  ASSERT_EQ(f.doc.SaveAs(dir / "long.rez").kind, Outcome::kDone);
  // The header counts the bytes of the longest name alone; a terminator would make it 256.
  EXPECT_EQ(f.doc.Header().maxFolderNameLen, 255u);
  EXPECT_EQ(f.doc.Header().maxFileNameLen, 255u);

  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "long.rez"));
  ASSERT_EQ(reloaded.doc.FolderCount(), 5);
  EXPECT_EQ(reloaded.doc.Folders()[2].name, folderName);
  EXPECT_EQ(reloaded.doc.Folders()[4].name, folderName);
  EXPECT_EQ(reloaded.doc.Folders()[4].parent, 3);
  ASSERT_GE(reloaded.doc.FindFile(1, fileName), 0);
  // The contents must come along when a renamed file is copied into another archive, so the bytes
  // are compared as well as the name.
  EXPECT_EQ(StoredContents(reloaded.doc, reloaded.doc.FindFile(1, fileName)), "0123456789");
}

// Far past the 255 folders and 10000 files the old tables held: a tree made
// by the operations, saved and loaded again, comes back entry for entry.
TEST_F(Operations, ATreeBeyondTheOldLimitsIsSavedAndLoadedBack) {
  // Starts from a new, untitled document and not from the sample, so the counts below include just
  // its root.
  DocFixture g;
  const int kSources = 7;
  std::vector<std::string> contents;
  for (int s = 0; s < kSources; ++s) {
    // The sources differ in text and in length, from 10 bytes for source 0 to 16 for source 6. An
    // entry that was given its neighbour's offset or size therefore cannot pass.
    contents.push_back("contents " + std::to_string(s) + std::string(s, '+'));
    WriteFileText(dir / ("src" + std::to_string(s)), contents.back());
  }
  // root > 10 > 5 > 5: 310 folders below the root.
  for (int a = 0; a < 10; ++a) {
    // A new folder goes directly after its parent, so each one under the root gets index 1 and
    // pushes the earlier ones up. The index stays valid for the inner loops because they insert
    // only behind it.
    const int ia = g.doc.InsertFolder("a" + std::to_string(a), 0).index;
    ASSERT_EQ(ia, 1);
    for (int b = 0; b < 5; ++b) {
      const int ib = g.doc.InsertFolder("b" + std::to_string(b), ia).index;
      ASSERT_EQ(ib, ia + 1);
      for (int c = 0; c < 5; ++c) ASSERT_EQ(g.doc.InsertFolder("c" + std::to_string(c), ib).index, ib + 1);
    }
  }
  // 10 + 50 + 250 folders and the root.
  ASSERT_EQ(g.doc.FolderCount(), 311);
  // 35 files in each of the first 300 folders, each a copy of one of the sources.
  int k = 0;
  // 300 times 35 gives 10500 files. The last 11 folders get none, so empty folders have to survive
  // the save too.
  for (int folder = 0; folder < 300; ++folder) {
    std::vector<FileEntry> entries;
    for (int n = 0; n < 35; ++n, ++k) {
      // k runs on across the folders and picks the source: file 36 is the second in folder 1 and
      // copies source 1, as 36 % 7 is 1.
      FileEntry entry = Pending(dir / ("src" + std::to_string(k % kSources)), "DAT",
                                static_cast<uint32_t>(contents[k % kSources].size()));
      // Replaces the name taken from the path. Each source is used five times in a folder, so the
      // names would otherwise repeat.
      entry.name = "n" + std::to_string(k) + ".DAT";
      // Serves as a key that goes through the archive: it is unique, so it fixes the sort order
      // below, and modulo the number of sources it tells which contents to expect.
      entry.time = k;
      entries.push_back(std::move(entry));
    }
    ASSERT_EQ(g.doc.InsertFiles(std::move(entries), folder).kind, Outcome::kDone);
  }
  ASSERT_EQ(g.doc.FileCount(), 10500);

  ASSERT_EQ(g.doc.SaveAs(dir / "big.rez").kind, Outcome::kDone);
  // The save reports entries it leaves out, so an empty list here means that no source was
  // skipped.
  EXPECT_TRUE(g.ui.shown.empty());
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "big.rez"));
  EXPECT_TRUE(reloaded.ui.shown.empty());
  // The folders load depth first, the order the operations keep them in.
  EXPECT_EQ(reloaded.doc.Folders(), g.doc.Folders());
  // The files load folder by folder: the same entries in another order.
  const auto sorted = [](std::vector<FileEntry> files) {
    // No two entries share a time, so the order is fully determined and both lists can be compared
    // entry by entry.
    std::sort(files.begin(), files.end(), [](const FileEntry& x, const FileEntry& y) {
      return std::tie(x.folder, x.time) < std::tie(y.folder, y.time);
    });
    return files;
  };
  const std::vector<FileEntry> files = sorted(reloaded.doc.Files());
  // The first document's entries are read after its save, so by then they must equal what a load
  // gives, including where each one is stored.
  ASSERT_EQ(files, sorted(g.doc.Files()));
  const Bytes bytes = ReadFileBytes(dir / "big.rez");
  // Checks the offsets against the raw file, without the document's own reading code. The first
  // mismatch ends the test and spares thousands of repeated failures.
  for (const FileEntry& entry : files) {
    ASSERT_EQ(std::string(bytes.begin() + entry.offset, bytes.begin() + entry.offset + entry.size),
              contents[entry.time % kSources])
        << entry.name;
  }
}

}  // namespace
}  // namespace quarry::test
