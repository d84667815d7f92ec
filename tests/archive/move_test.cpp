// Moving files and folder trees to another folder, and new contents for a
// file: each one step that keeps IDs and contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "archive/contents_overlaps.h"
#include "archive/store_fixture.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

using Paths = std::vector<std::string>;

// Climbs from the folder to its ancestors, putting each name in front: folder 2 gives "/Walls",
// then "/Art/Walls". Index 0, the top folder, gives an empty path, and so does a negative index.
// The climb ends only because each parent chain leads down to 0, which ExpectWellFormed checks.
std::string FolderPath(const CQuarryDoc& doc, int folder) {
  std::string path;
  for (int f = folder; f > 0; f = doc.Folders()[f].parent) path = "/" + doc.Folders()[f].name + path;
  return path;
}

// Every folder and file by its path with its ID, sorted: what a move must keep.
Paths Listing(const CQuarryDoc& doc) {
  Paths listing;
  // Starts at 1, as the top folder has no path of its own. The closing slash tells a folder from a
  // file of the same name.
  for (int f = 1; f < doc.FolderCount(); ++f) listing.push_back(FolderPath(doc, f) + "/");
  for (const FileEntry& file : doc.Files()) {
    listing.push_back(FolderPath(doc, file.folder) + "/" + file.name + " #" + std::to_string(file.id));
  }
  // Sorting takes table order out of the comparison, so a move may renumber folders and files.
  // Expected lists must be in byte order: capitals come before small letters, so "/Art/Walls/"
  // stands before "/Art/sky.DTX".
  std::sort(listing.begin(), listing.end());
  return listing;
}

// Every folder after its parent, every file in a folder that exists.
void ExpectWellFormed(const CQuarryDoc& doc) {
  // A parent strictly below its child also rules out cycles. Folder 0 is left out, having no
  // parent to come after.
  for (int f = 1; f < doc.FolderCount(); ++f) EXPECT_LT(doc.Folders()[f].parent, f) << f;
  for (const FileEntry& file : doc.Files()) {
    EXPECT_GE(file.folder, 0);
    EXPECT_LT(file.folder, doc.FolderCount());
  }
}

// Gives each test an archive with files 11 to 14 in an open document. Both Art and Sound hold a
// sky.DTX, with different IDs and contents, so that moving or copying one to the other's folder
// meets a taken name. Tests that loop call SetUp again to write the archive anew and reopen it.
class Moves : public ::testing::Test {
 protected:
  // 1 Art (2 Walls), 3 Sound, 4 Maps.
  void SetUp() override {
    TestFolder root;
    root.folders = {
        {"Art", 0, {{"Walls", 0, {}, {{"brick", "DTX", "BRICK", 0, 11}}}}, {{"sky", "DTX", "SKY", 0, 12}}},
        {"Sound", 0, {}, {{"boom", "WAV", "BOOM", 0, 13}, {"sky", "DTX", "OTHER", 0, 14}}},
        {"Maps", 0, {}, {}},
    };
    WriteFileBytes(dir / "moves.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "moves.rez"));
    // Pins the numbering the layout above relies on: Walls, inside Art, comes before Sound.
    ASSERT_EQ(FolderPath(f.doc, 2), "/Art/Walls");
  }
  // Finds a folder's index by path, in the fixture's document unless another is given, or -1 if
  // there is none. Moves renumber folders, so look an index up again after each edit instead of
  // keeping it.
  int Folder(const std::string& path, const CQuarryDoc* doc = nullptr) const {
    if (!doc) doc = &f.doc;
    // Unlike Listing this starts at 0, so an empty path finds the top folder.
    for (int i = 0; i < doc->FolderCount(); ++i) {
      if (FolderPath(*doc, i) == path) return i;
    }
    return -1;
  }
  // Returns an index into Files(), not the file's ID. The name includes the type, as in
  // "boom.WAV".
  int FileIn(const std::string& folder, const std::string& name) const {
    return f.doc.FindFile(Folder(folder), name);
  }
  // Declared before the document so that it is destroyed after it.
  TempDir dir;
  DocFixture f;
};

TEST_F(Moves, AFolderTreeMovesWholeAndComesBackWithUndo) {
  const TableState before = CaptureState(f.doc);
  // Art is folder 1 and Maps folder 4, so Art and Walls must get places behind Maps for parents to
  // stay first.
  const Outcome outcome = f.doc.MoveFolder(Folder("/Art"), Folder("/Maps"));
  ASSERT_EQ(outcome.kind, Outcome::kDone);
  // The outcome carries the folder's new index, as the one passed in no longer holds after the
  // renumbering.
  EXPECT_EQ(FolderPath(f.doc, outcome.index), "/Maps/Art");
  EXPECT_EQ(Listing(f.doc), (Paths{"/Maps/", "/Maps/Art/", "/Maps/Art/Walls/", "/Maps/Art/Walls/brick.DTX #11",
                                   "/Maps/Art/sky.DTX #12", "/Sound/", "/Sound/boom.WAV #13", "/Sound/sky.DTX #14"}));
  ExpectWellFormed(f.doc);
  EXPECT_EQ(f.doc.UndoName(), "Move Folder");
  EXPECT_TRUE(f.doc.IsModified());
  const TableState after = CaptureState(f.doc);

  f.doc.Undo();
  // Compares the tables themselves, not the sorted listing, so Undo must restore the order too.
  EXPECT_EQ(f.doc.Folders(), before.folders);
  EXPECT_EQ(f.doc.Files(), before.files);
  EXPECT_FALSE(f.doc.IsModified());
  f.doc.Redo();
  EXPECT_EQ(f.doc.Folders(), after.folders);
  EXPECT_EQ(f.doc.Files(), after.files);

  // Saved and loaded again, the moved tree holds the same contents.
  ASSERT_TRUE(f.doc.SaveAs(dir / "moved.rez").Succeeded());
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "moved.rez"));
  EXPECT_EQ(Listing(reloaded.doc), Listing(f.doc));
}

TEST_F(Moves, AFolderMovesUnderAFolderBeforeItInTheTable) {
  // The opposite case to Art into Maps: the new parent, Walls at 2, already stands before Sound at
  // 3.
  ASSERT_EQ(f.doc.MoveFolder(Folder("/Sound"), Folder("/Art/Walls")).kind, Outcome::kDone);
  EXPECT_EQ(Listing(f.doc), (Paths{"/Art/", "/Art/Walls/", "/Art/Walls/Sound/", "/Art/Walls/Sound/boom.WAV #13",
                                   "/Art/Walls/Sound/sky.DTX #14", "/Art/Walls/brick.DTX #11", "/Art/sky.DTX #12",
                                   "/Maps/"}));
  ExpectWellFormed(f.doc);
}

TEST_F(Moves, AMoveThatCannotBeIsRefusedAndChangesNothing) {
  struct Case {
    const char* folder;
    const char* parent;
  };
  // Into itself, below itself, the top folder, beside a folder of its name, and beside a file of its name.
  ASSERT_TRUE(f.doc.InsertFolder("Walls", Folder("/Maps")).Succeeded());
  // The new name drops the type, so the file in Sound is called just "Maps" and can clash with a
  // folder of that name.
  ASSERT_TRUE(f.doc.RenameFile(FileIn("/Sound", "boom.WAV"), "Maps").Succeeded());
  ASSERT_TRUE(f.doc.InsertFolder("Maps", Folder("/Art")).Succeeded());
  // Taken after the three preparing edits, so each refusal is measured against the prepared
  // document.
  const TableState before = CaptureState(f.doc);
  // Each path here must exist. A misspelt one would become -1 and could be refused for another
  // reason than the one meant.
  for (const Case& c : {Case{"/Art", "/Art"}, Case{"/Art", "/Art/Walls"}, Case{"", "/Maps"},
                        Case{"/Art/Walls", "/Maps"}, Case{"/Art/Maps", "/Sound"}}) {
    SCOPED_TRACE(std::string(c.folder) + " into " + c.parent);
    const Outcome outcome = f.doc.MoveFolder(Folder(c.folder), Folder(c.parent));
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems.size(), 1u);
    EXPECT_TRUE(StateEquals(before, f.doc));
  }
  // Where it already is, nothing happens.
  EXPECT_EQ(f.doc.MoveFolder(Folder("/Art/Walls"), Folder("/Art")).kind, Outcome::kDone);
  EXPECT_TRUE(StateEquals(before, f.doc));
}

TEST_F(Moves, FilesMoveUnlessTheirNameIsTakenThere) {
  const TableState before = CaptureState(f.doc);
  // Three files from two folders, of which only sky.DTX finds its name taken in Art. The other two
  // still move, hence kDoneWithProblems.
  const Outcome outcome =
      f.doc.MoveFiles({FileIn("/Sound", "boom.WAV"), FileIn("/Sound", "sky.DTX"), FileIn("/Art/Walls", "brick.DTX")},
                      Folder("/Art"));
  EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
  EXPECT_EQ(outcome.problems,
            Paths{"Cannot move 'sky.DTX' into 'Art': that folder holds a file of that name."});
  EXPECT_EQ(Listing(f.doc), (Paths{"/Art/", "/Art/Walls/", "/Art/boom.WAV #13", "/Art/brick.DTX #11",
                                   "/Art/sky.DTX #12", "/Maps/", "/Sound/", "/Sound/sky.DTX #14"}));
  // Counts the files that moved, two, not the three asked for.
  EXPECT_EQ(f.doc.UndoName(), "Move 2 Files");
  f.doc.Undo();
  EXPECT_EQ(f.doc.Files(), before.files);

  // Nor beside a folder of its name.
  ASSERT_TRUE(f.doc.InsertFolder("boom.WAV", Folder("/Maps")).Succeeded());
  // Files and folders share one set of names within a folder, so a folder called "boom.WAV" blocks
  // the file.
  const Outcome besideFolder = f.doc.MoveFiles({FileIn("/Sound", "boom.WAV")}, Folder("/Maps"));
  EXPECT_EQ(besideFolder.kind, Outcome::kRefused);
  EXPECT_EQ(besideFolder.problems, Paths{"Cannot move 'boom.WAV' into 'Maps': that folder holds a folder of that name."});
  // Takes back the inserted folder: the refused move left no step of its own to undo.
  f.doc.Undo();

  // Nothing that could move is a refusal, and changes nothing.
  const TableState undone = CaptureState(f.doc);
  EXPECT_EQ(f.doc.MoveFiles({FileIn("/Sound", "sky.DTX")}, Folder("/Art")).kind, Outcome::kRefused);
  // A target of -1, which Folder gives for an unknown path, is refused too.
  EXPECT_EQ(f.doc.MoveFiles({FileIn("/Sound", "sky.DTX")}, -1).kind, Outcome::kRefused);
  EXPECT_TRUE(StateEquals(undone, f.doc));
}

TEST_F(Moves, NewContentsKeepTheEntryAndSaveFromTheDisk) {
  const int boom = FileIn("/Sound", "boom.WAV");
  FileEntry replacement;
  WriteFileText(dir / "louder.wav", "LOUDER BOOM");
  // The length of "LOUDER BOOM", which must match the file on disk.
  replacement.size = 11;
  replacement.time = 1300000000;
  replacement.diskPath = dir / "louder.wav";
  // A copy, not a reference, since the entry in the table is about to change.
  const FileEntry old = f.doc.Files()[boom];
  ASSERT_EQ(f.doc.ReplaceFileContents(boom, replacement).kind, Outcome::kDone);
  // The index still holds, as a replacement keeps its place in the table.
  const FileEntry& now = f.doc.Files()[boom];
  EXPECT_EQ(now.name, old.name);
  EXPECT_EQ(now.id, old.id);
  EXPECT_EQ(now.type, old.type);
  EXPECT_EQ(now.size, 11u);
  EXPECT_TRUE(now.IsPending());
  EXPECT_EQ(f.doc.UndoName(), "Replace File");

  f.doc.Undo();
  EXPECT_EQ(f.doc.Files()[boom], old);
  // The redone entry must still know its disk path, as the save takes the new bytes from there.
  f.doc.Redo();
  ASSERT_TRUE(f.doc.Save().Succeeded());
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "moves.rez"));
  const FileEntry& saved = reloaded.doc.Files()[reloaded.doc.FindFile(Folder("/Sound", &reloaded.doc), "boom.WAV")];
  const Bytes bytes = ReadFileBytes(dir / "moves.rez");
  // Reads the raw archive at the saved offset and size, so the check doesn't depend on the
  // document's own reading of contents.
  EXPECT_EQ(std::string(bytes.begin() + saved.offset, bytes.begin() + saved.offset + saved.size), "LOUDER BOOM");
  EXPECT_EQ(saved.id, old.id);
}

// Copies in the archive: one step each, new IDs, the originals' bytes until
// a save, quick or full, writes bytes of their own.
TEST_F(Moves, CopiesAreOneStepWithNewIdsAndGetBytesOfTheirOwnAtTheSave) {
  for (const bool quick : {true, false}) {
    SCOPED_TRACE(quick ? "quick save" : "full save");
    // The first round saves into moves.rez, so the second needs the archive written anew.
    SetUp();
    const TableState before = CaptureState(f.doc);
    const Paths original = Listing(f.doc);
    Outcome outcome = f.doc.CopyFiles({FileIn("/Sound", "boom.WAV"), FileIn("/Sound", "sky.DTX")}, Folder("/Art"));
    EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
    EXPECT_EQ(outcome.problems, Paths{"Cannot copy 'sky.DTX' into 'Art': that folder holds a file of that name."});
    // Singular, because only boom.WAV was copied.
    EXPECT_EQ(f.doc.UndoName(), "Copy File");
    f.doc.Undo();
    EXPECT_EQ(f.doc.Files(), before.files);
    // Puts boom.WAV back into Art, so the folder copy below also copies a file that is itself an
    // unsaved copy.
    f.doc.Redo();
    outcome = f.doc.CopyFolder(Folder("/Art"), Folder("/Maps"));
    ASSERT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(FolderPath(f.doc, outcome.index), "/Maps/Art");
    EXPECT_EQ(f.doc.UndoName(), "Copy Folder");
    ExpectWellFormed(f.doc);
    // IDs as an insert gives them: after the largest of the folder, from the first in a new one.
    const Paths copied{"/Art/", "/Art/Walls/", "/Art/Walls/brick.DTX #11", "/Art/boom.WAV #13",
                       "/Art/sky.DTX #12", "/Maps/", "/Maps/Art/", "/Maps/Art/Walls/",
                       "/Maps/Art/Walls/brick.DTX #10000000", "/Maps/Art/boom.WAV #10000001",
                       "/Maps/Art/sky.DTX #10000000", "/Sound/", "/Sound/boom.WAV #13", "/Sound/sky.DTX #14"};
    EXPECT_EQ(Listing(f.doc), copied);
    EXPECT_EQ(StoredContents(f.doc, FileIn("/Maps/Art", "boom.WAV")), "BOOM");
    // Bytes shared by a copy and its original before a save don't count as an overlap.
    EXPECT_EQ(FindContentsOverlaps(f.doc, 1).count, 0u);

    f.doc.SetSaveChangesOnly(quick);
    ASSERT_TRUE(f.doc.Save().Succeeded());
    DocFixture reloaded;
    ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "moves.rez"));
    EXPECT_EQ(Listing(reloaded.doc), copied);
    // Read back from the file, entries still sharing bytes would show up here.
    EXPECT_EQ(FindContentsOverlaps(reloaded.doc, 1).count, 0u);
    for (const char* folder : {"/Art", "/Maps/Art"}) {
      SCOPED_TRACE(folder);
      const auto contents = [&](const char* name) {
        return StoredContents(reloaded.doc, reloaded.doc.FindFile(Folder(folder, &reloaded.doc), name));
      };
      EXPECT_EQ(contents("boom.WAV"), "BOOM");
      EXPECT_EQ(contents("sky.DTX"), "SKY");
    }
    // Undone past the save and saved again, the copies go and the rest stays.
    f.doc.Undo();
    // Two steps to take back, the folder copy and then the file copy; saving keeps the undo
    // history.
    f.doc.Undo();
    ASSERT_TRUE(f.doc.Save().Succeeded());
    DocFixture undone;
    ASSERT_TRUE(undone.doc.OpenDocumentFile(dir / "moves.rez"));
    EXPECT_EQ(Listing(undone.doc), original);
    EXPECT_EQ(FindContentsOverlaps(undone.doc, 1).count, 0u);
  }
}

// A save of the changes appends a copy's bytes from its original's, which
// stay in the file even when the original is deleted before the save.
TEST_F(Moves, ASaveOfTheChangesGivesACopyBytesOfItsOwnInTheSameFile) {
  const std::string archive = dir / "moves.rez";
  // Large enough that a directory written anew stays within the unused bytes a save of the changes allows.
  AddDiskFile(f.doc, 0, dir / "large.DAT", std::string(100000, 'x'), "DAT");
  ASSERT_EQ(f.doc.SaveWhole().kind, Outcome::kDone);
  // Identity and length are taken after the whole save, as the marks the quick save is measured
  // against.
  const uint64_t inode = FileIdentity(archive);
  const uint64_t length = ReadFileBytes(archive).size();
  ASSERT_EQ(f.doc.CopyFiles({FileIn("/Sound", "boom.WAV")}, Folder("/Art")).kind, Outcome::kDone);
  // Leaves the copy as the only entry that still needs the original's bytes.
  ASSERT_EQ(f.doc.DeleteFiles({FileIn("/Sound", "boom.WAV")}).kind, Outcome::kDone);
  f.doc.SetSaveChangesOnly(true);
  ASSERT_EQ(f.doc.Save().kind, Outcome::kDone);
  // The same identity means the archive was extended in place, not replaced by a new file.
  EXPECT_EQ(FileIdentity(archive), inode);
  const int copy = FileIn("/Art", "boom.WAV");
  // An offset at or past the old length puts the copy in the appended part, away from the
  // original's bytes.
  EXPECT_GE(f.doc.Files()[copy].offset, length);
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(archive));
  EXPECT_EQ(StoredContents(reloaded.doc, reloaded.doc.FindFile(Folder("/Art", &reloaded.doc), "boom.WAV")), "BOOM");
  EXPECT_EQ(reloaded.doc.FindFile(Folder("/Sound", &reloaded.doc), "boom.WAV"), -1);
  EXPECT_EQ(FindContentsOverlaps(reloaded.doc, 1).count, 0u);
}

TEST_F(Moves, ACopyThatCannotBeIsRefusedAndChangesNothing) {
  const TableState before = CaptureState(f.doc);
  // The last case copies Art into the folder it is already in. A move there does nothing and
  // succeeds, but a copy would need the same name twice.
  const std::pair<const char*, const char*> cases[] = {{"/Art", "/Art"}, {"/Art", "/Art/Walls"}, {"/Art", ""}};
  for (const auto& [folder, parent] : cases) {
    SCOPED_TRACE(std::string(folder) + " into " + parent);
    const Outcome outcome = f.doc.CopyFolder(Folder(folder), Folder(parent));
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems.size(), 1u);
    EXPECT_TRUE(StateEquals(before, f.doc));
  }
  EXPECT_EQ(f.doc.CopyFiles({FileIn("/Sound", "sky.DTX")}, Folder("/Sound")).kind, Outcome::kRefused);
  EXPECT_TRUE(StateEquals(before, f.doc));
}

// A selection of files and folders from several places: one step, whose
// Undo gives back the tables as they were.
TEST_F(Moves, FilesAndFoldersTogetherAreOneStep) {
  struct Case {
    // Serves as both the trace label and the expected undo name.
    const char* step;
    std::function<Outcome(std::vector<int>, std::vector<int>, int)> run;
    Paths after;
  };
  // Walls and Sound land directly in Maps, without Art's path. In the copy, each folder counts IDs
  // on its own, so sky.DTX in Maps, brick.DTX and boom.WAV all get 10000000.
  const std::vector<Case> cases{
      {"Delete", [this](auto files, auto folders, int) { return f.doc.DeleteEntries(files, folders); },
       {"/Art/", "/Maps/"}},
      {"Move", [this](auto files, auto folders, int into) { return f.doc.MoveEntries(files, folders, into); },
       {"/Art/", "/Maps/", "/Maps/Sound/", "/Maps/Sound/boom.WAV #13", "/Maps/Sound/sky.DTX #14", "/Maps/Walls/",
        "/Maps/Walls/brick.DTX #11", "/Maps/sky.DTX #12"}},
      {"Copy", [this](auto files, auto folders, int into) { return f.doc.CopyEntries(files, folders, into); },
       {"/Art/", "/Art/Walls/", "/Art/Walls/brick.DTX #11", "/Art/sky.DTX #12", "/Maps/", "/Maps/Sound/",
        "/Maps/Sound/boom.WAV #10000000", "/Maps/Sound/sky.DTX #10000001", "/Maps/Walls/",
        "/Maps/Walls/brick.DTX #10000000", "/Maps/sky.DTX #10000000", "/Sound/", "/Sound/boom.WAV #13",
        "/Sound/sky.DTX #14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SetUp();
    const TableState before = CaptureState(f.doc);
    // All indices are looked up before the edit runs, so they refer to the unchanged tables. The
    // edit itself must cope with places shifting as it works through the selection.
    const Outcome outcome = c.run({FileIn("/Art", "sky.DTX")}, {Folder("/Art/Walls"), Folder("/Sound")}, Folder("/Maps"));
    EXPECT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(outcome.problems, Paths{});
    EXPECT_EQ(Listing(f.doc), c.after);
    ExpectWellFormed(f.doc);
    EXPECT_EQ(f.doc.UndoName(), c.step);
    f.doc.Undo();
    EXPECT_EQ(f.doc.Folders(), before.folders);
    EXPECT_EQ(f.doc.Files(), before.files);
    EXPECT_FALSE(f.doc.IsModified());
    // Nothing left to undo proves that the whole selection was a single step.
    EXPECT_FALSE(f.doc.CanUndo());
    f.doc.Redo();
    EXPECT_EQ(Listing(f.doc), c.after);
  }
}

}  // namespace
}  // namespace quarry::test
