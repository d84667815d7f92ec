/*
 * Tests the undo and redo history of a document and the notices its changes send to the views.
 * Most tests run operations on a small archive, keep copies of the folder and file tables, and
 * require Undo and Redo to give back exactly those copies, with the title, the modified flag and
 * the step names to match. Saves, loads and new archives move the state that counts as unmodified,
 * so they are mixed in between steps. The Notices tests compare what a recording view hears, and
 * the last test covers the index arithmetic alone.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

#include "archive/store_fixture.h"
#include "support/fake_views.h"

namespace quarry::test {
namespace {

// An entry that still points to a disk file. No file is made at the path, so the tests that use it
// do not save the entry.
FileEntry Pending(const std::string& path) {
  FileEntry entry;
  entry.name = NameFromDiskPath(path).name;
  entry.diskPath = path;
  entry.type = "DTX";
  entry.size = 1;
  return entry;
}

// The names begin at p0 in each call, so two calls into one folder offer the same names again.
std::vector<FileEntry> PendingFiles(int count) {
  std::vector<FileEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(Pending("/disk/p" + std::to_string(i) + ".DTX"));
  return entries;
}

// The save sample: folders 0 root, 1 textures, 2 walls, 3 empty; files
// 0 stone (walls), 1 brick, 2 moss (textures), 3 readme, 4 tree.ABC (root).
class History : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(archive(), BuildRez(SaveSampleTree())); }
  std::string archive() const { return dir / "in.rez"; }
  // Gives each case a document of its own, loaded from the file, with no steps behind it.
  std::unique_ptr<DocFixture> Open() {
    auto g = std::make_unique<DocFixture>();
    EXPECT_TRUE(g->doc.OpenDocumentFile(archive()));
    return g;
  }
  TempDir dir;
};

// Copies of both tables, which stay as they were while the document goes on changing.
struct Tables {
  std::vector<FolderEntry> folders;
  std::vector<FileEntry> files;
  bool operator==(const Tables&) const = default;
};

Tables TablesOf(const CQuarryDoc& doc) { return {doc.Folders(), doc.Files()}; }

// GoogleTest calls this when a comparison fails; the counts stand in for a dump of two whole
// tables.
void PrintTo(const Tables& tables, std::ostream* out) {
  *out << tables.folders.size() << " folders, " << tables.files.size() << " files";
}

TEST_F(History, EveryOperationIsUndoneAndRedoneExactly) {
  struct Case {
    const char* label;
    std::function<Outcome(CQuarryDoc&)> run;
    std::string name;
    // The folders Undo and Redo give to show.
    int undoShows;
    int redoShows;
  };
  // An inserted folder takes the slot after its parent: below 1 it becomes 2, which Redo shows,
  // while Undo shows the parent. A deletion is the reverse, and without the top folder nothing is
  // left to show, hence -1. Deleting files 4, 0 and 2 shows folder 2, that of file 0, the lowest
  // index and not the first one given. The tree put into folder 3 makes no top folder, so its step
  // is named after its 1 + 2 files.
  const Case cases[] = {
      {"insert folder", [](CQuarryDoc& d) { return d.InsertFolder("new", 1); }, "Insert Folder", 1, 2},
      {"insert 12 files", [](CQuarryDoc& d) { return d.InsertFiles(PendingFiles(12), 2); }, "Insert 12 Files", 2, 2},
      {"insert one file", [](CQuarryDoc& d) { return d.InsertFiles(PendingFiles(1), 0); }, "Insert File", 0, 0},
      {"insert folder tree",
       [](CQuarryDoc& d) {
         return d.InsertFolderTree({"T", {{"U", {}, PendingFiles(2)}, {"V", {}, {}}}, PendingFiles(1)}, 1, false);
       },
       "Insert Folder", 1, 2},
      {"insert folder tree into a folder",
       [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {{"U", {}, PendingFiles(1)}}, PendingFiles(2)}, 3, true); },
       "Insert 3 Files", 3, 3},
      {"delete 3 files", [](CQuarryDoc& d) { return d.DeleteFiles({4, 0, 2}); }, "Delete 3 Files", 2, 2},
      {"delete one file", [](CQuarryDoc& d) { return d.DeleteFiles({3}); }, "Delete File", 0, 0},
      {"delete folder tree", [](CQuarryDoc& d) { return d.DeleteFolder(1); }, "Delete Folder", 1, 0},
      {"delete top folder", [](CQuarryDoc& d) { return d.DeleteFolder(0); }, "Delete Folder", 0, -1},
      {"rename file", [](CQuarryDoc& d) { return d.RenameFile(1, "block.DTX"); }, "Rename", 1, 1},
      {"rename folder", [](CQuarryDoc& d) { return d.RenameFolder(2, "stones"); }, "Rename", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto g = Open();
    CQuarryDoc& doc = g->doc;
    FakeTree tree;
    // Added after the load, so that `updates` counts only what the steps tell.
    doc.AddView(&tree);
    const Tables before = TablesOf(doc);
    ASSERT_EQ(c.run(doc).kind, Outcome::kDone);
    const Tables after = TablesOf(doc);
    // Without a change the comparisons below would pass even if Undo did nothing.
    ASSERT_NE(after, before);
    EXPECT_EQ(doc.UndoName(), c.name);
    EXPECT_EQ(doc.RedoName(), "");

    // Twice there and back: a step made again can be taken back again.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_EQ(doc.Undo(), c.undoShows);
      EXPECT_EQ(TablesOf(doc), before);
      EXPECT_FALSE(doc.IsModified());
      EXPECT_EQ(doc.GetTitle(), "in.rez");
      EXPECT_FALSE(doc.CanUndo());
      EXPECT_EQ(doc.RedoName(), c.name);

      EXPECT_EQ(doc.Redo(), c.redoShows);
      EXPECT_EQ(TablesOf(doc), after);
      EXPECT_TRUE(doc.IsModified());
      EXPECT_EQ(doc.GetTitle(), "in.rez *");
      EXPECT_FALSE(doc.CanRedo());
      EXPECT_EQ(doc.UndoName(), c.name);
    }
    // Told change by change, never rebuilt.
    EXPECT_EQ(tree.updates, 0);
  }
}

// The top folder an insert brings back belongs to the insert's step.
TEST_F(History, UndoOfAnInsertIntoAnEmptiedTableTakesTheTopFolderAway) {
  const std::vector<std::function<Outcome(CQuarryDoc&)>> inserts = {
      [](CQuarryDoc& d) { return d.InsertFolder("maps", 0); },
      [](CQuarryDoc& d) { return d.InsertFiles(PendingFiles(2), 0); },
      [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, PendingFiles(1)}, 0, false); },
  };
  for (size_t i = 0; i < inserts.size(); ++i) {
    SCOPED_TRACE(i);
    auto g = Open();
    CQuarryDoc& doc = g->doc;
    doc.DeleteFolder(0);
    // Makes the empty tables the saved state, so that undoing the insert must also clear the
    // modified flag.
    ASSERT_EQ(doc.SaveAs(dir / "empty.rez").kind, Outcome::kDone);
    ASSERT_EQ(doc.FolderCount(), 0);
    ASSERT_EQ(inserts[i](doc).kind, Outcome::kDone);
    const Tables after = TablesOf(doc);
    EXPECT_EQ(after.folders.front().name, "empty.rez");
    doc.Undo();
    // Both tables are empty again: had the top folder been a step of its own, one Undo would leave
    // it standing.
    EXPECT_EQ(TablesOf(doc), Tables{});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "empty.rez");
    doc.Redo();
    EXPECT_EQ(TablesOf(doc), after);
  }
}

TEST_F(History, ANewOperationAfterAnUndoDropsTheStepsThatCouldBeRedone) {
  auto g = Open();
  CQuarryDoc& doc = g->doc;
  const Tables loaded = TablesOf(doc);
  doc.InsertFolder("a", 0);
  doc.InsertFolder("b", 0);
  doc.Undo();
  ASSERT_TRUE(doc.CanRedo());
  // Takes the place of the undone insert of "b", which can then no longer be redone; the insert of
  // "a" stays below it.
  doc.RenameFile(0, "pebble.DTX");
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.RedoName(), "");
  const TableState state = CaptureState(doc);
  // With nothing to redo, the call gives -1 and leaves tables, title and flag alone. Undo does the
  // same at the start of the history, below.
  EXPECT_EQ(doc.Redo(), -1);
  EXPECT_TRUE(StateEquals(state, doc));
  EXPECT_EQ(doc.UndoName(), "Rename");
  doc.Undo();
  EXPECT_EQ(doc.UndoName(), "Insert Folder");
  doc.Undo();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(TablesOf(doc), loaded);
  EXPECT_EQ(doc.Undo(), -1);
  EXPECT_EQ(TablesOf(doc), loaded);
}

TEST_F(History, TheMarkerFollowsTheWayToTheSavedState) {
  auto g = Open();
  CQuarryDoc& doc = g->doc;
  doc.InsertFolder("a", 0);
  doc.RenameFolder(1, "b");
  EXPECT_EQ(doc.GetTitle(), "in.rez *");
  doc.Undo();
  // One of two steps is still in place, so the document differs from the file. Only the second
  // Undo reaches the saved state.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "in.rez *");
  doc.Undo();
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "in.rez");
  doc.Redo();
  doc.Redo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "in.rez *");
}

// Load and new each begin the history again: nothing before them can be
// taken back or made again, and they are the state the marker leaves at.
TEST_F(History, LoadAndNewEachStartTheHistoryAgain) {
  struct Case {
    const char* label;
    std::function<bool(CQuarryDoc&)> reset;
    std::string title;
  };
  const Case cases[] = {
      {"load", [&](CQuarryDoc& d) { return d.OpenDocumentFile(archive()); }, "in.rez"},
      {"new", [](CQuarryDoc& d) { return d.OnNewDocument(); }, "Untitled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileBytes(archive(), BuildRez(SaveSampleTree()));
    auto g = Open();
    CQuarryDoc& doc = g->doc;
    doc.InsertFolder("a", 0);
    doc.InsertFolder("b", 0);
    doc.Undo();
    // There must be a step on each side, or the reset would have nothing to clear.
    ASSERT_TRUE(doc.CanUndo() && doc.CanRedo());

    ASSERT_TRUE(c.reset(doc));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.UndoName(), "");
    EXPECT_EQ(doc.RedoName(), "");
    const TableState reset = CaptureState(doc);
    EXPECT_FALSE(reset.modified);
    EXPECT_EQ(reset.title, c.title);
    EXPECT_EQ(doc.Undo(), -1);
    EXPECT_EQ(doc.Redo(), -1);
    // Already at the unmodified state, so nothing may move.
    doc.UndoAllChanges();
    EXPECT_TRUE(StateEquals(reset, doc));

    // A first step after the reset and its Undo show that the unmodified state is now the one just
    // loaded or made, not that of the earlier archive.
    doc.RenameFolder(0, "top");
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), c.title);
    EXPECT_EQ(TablesOf(doc), (Tables{reset.folders, reset.files}));
  }
}

// A save keeps the steps: taken back, they make the document modified again
// and give entries whose offsets hold their bytes in the archive as it now
// is. A save that rewrites the archive keeps no bytes of a deleted entry,
// so the step that would bring it back goes, with the steps before it.
TEST_F(History, StepsBeforeASaveAreTakenBackOntoTheSavedArchive) {
  struct Case {
    const char* label;
    std::function<Outcome(CQuarryDoc&)> save;
    // Whether the contents of the deleted readme are still in the file after the save. Only then
    // can its deletion be undone.
    bool bytesKept;
  };
  const Case cases[] = {
      {"quick save", [](CQuarryDoc& d) { return d.Save(); }, true},
      {"full save", [](CQuarryDoc& d) { return d.SaveWhole(); }, false},
      {"save as", [&](CQuarryDoc& d) { return d.SaveAs(dir / "copy.rez"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Large contents, so that the quick save is not turned into a compacting one.
    TestFolder tree = SaveSampleTree();
    tree.files.push_back({"big", "DAT", std::string(4096, 'b'), 105, 10});
    WriteFileBytes(archive(), BuildRez(tree));
    auto g = Open();
    CQuarryDoc& doc = g->doc;
    // Copies, since the entries in the tables change or go with the steps below.
    const FileEntry stone = doc.Files()[0];
    const FileEntry readme = doc.Files()[3];
    ASSERT_EQ(doc.DeleteFiles({3}).kind, Outcome::kDone);  // readme, "hello"
    ASSERT_EQ(doc.RenameFile(0, "pebble.DTX").kind, Outcome::kDone);  // stone, "abc"
    // A real file this time, because the save has to read it. With this insert and its rename,
    // four steps lie before the save.
    const int fresh = AddDiskFile(doc, 2, dir / "fresh.DTX", "fresh!!", "DTX");
    ASSERT_EQ(doc.RenameFile(fresh, "newer.DTX").kind, Outcome::kDone);

    ASSERT_EQ(c.save(doc).kind, Outcome::kDone);
    const Tables saved = TablesOf(doc);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndoAllChanges());
    if (c.bytesKept) {
      const Bytes bytes = ReadFileBytes(doc.ArchivePath());
      // The offset noted before the deletion must still lead to the old bytes: the quick save may
      // not write over them.
      ASSERT_EQ(std::string(bytes.begin() + readme.offset, bytes.begin() + readme.offset + 5), "hello");
    }
    // The pending entry's rename taken back: the entry is the one saved.
    ASSERT_EQ(doc.UndoName(), "Rename");
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), LastPathComponent(doc.ArchivePath()) + " *");
    EXPECT_TRUE(doc.CanUndoAllChanges());
    EXPECT_EQ(doc.Files()[fresh].name, "fresh.DTX");
    // Undo may change the name only. If it put back the entry as it was before the save, the entry
    // would point to the disk file again instead of its place in the archive.
    EXPECT_FALSE(doc.Files()[fresh].IsPending());
    EXPECT_EQ(StoredContents(doc, fresh), "fresh!!");
    doc.Redo();
    // Redo is back at the state that was saved, so the flag goes, although the history has moved.
    EXPECT_FALSE(doc.IsModified());
    doc.Undo();
    doc.Undo();  // the insert
    ASSERT_EQ(doc.UndoName(), "Rename");
    doc.Undo();
    EXPECT_EQ(doc.Files()[0].name, stone.name);
    EXPECT_EQ(StoredContents(doc, 0), "abc");
    // Three of the four steps are undone. The fourth, the deletion, is left only if the save kept
    // its bytes.
    EXPECT_EQ(doc.CanUndo(), c.bytesKept);
    if (c.bytesKept) {
      doc.Undo();
      EXPECT_EQ(doc.Files()[3].name, readme.name);
      EXPECT_EQ(StoredContents(doc, 3), "hello");
    }
    // Undo All goes forward to the save that was taken back.
    doc.UndoAllChanges();
    EXPECT_EQ(TablesOf(doc), saved);
    EXPECT_FALSE(doc.IsModified());
    // The save came after the last step, so going forward to it leaves nothing to redo.
    EXPECT_FALSE(doc.CanRedo());
  }
}

TEST_F(History, UndoAllChangesGoesBackToTheSavedStateAndKeepsEveryStep) {
  auto g = Open();
  CQuarryDoc& doc = g->doc;
  // Entry i holds the tables after i steps; entry 0 is the archive as loaded.
  std::vector<Tables> states = {TablesOf(doc)};
  const std::vector<std::function<Outcome(CQuarryDoc&)>> steps = {
      [](CQuarryDoc& d) { return d.InsertFolder("new", 2); },
      [](CQuarryDoc& d) { return d.InsertFiles(PendingFiles(3), 3); },
      [](CQuarryDoc& d) { return d.RenameFile(0, "pebble.DTX"); },
      [](CQuarryDoc& d) { return d.DeleteFolder(1); },
  };
  for (const auto& step : steps) {
    ASSERT_EQ(step(doc).kind, Outcome::kDone);
    states.push_back(TablesOf(doc));
  }
  doc.UndoAllChanges();
  EXPECT_EQ(TablesOf(doc), states.front());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "in.rez");
  EXPECT_FALSE(doc.CanUndo());
  // The first step is the next to redo, so all four were kept and only taken back.
  EXPECT_EQ(doc.RedoName(), "Insert Folder");
  for (size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(doc.CanRedo());
    doc.Redo();
    EXPECT_EQ(TablesOf(doc), states[i]);
    EXPECT_TRUE(doc.IsModified());
  }
  EXPECT_FALSE(doc.CanRedo());
}

// Every folder's parent stands before it, and every file is in a folder.
bool ReferencesHold(const CQuarryDoc& doc) {
  for (int i = 0; i < doc.FolderCount(); ++i) {
    const int parent = doc.Folders()[i].parent;
    // The top folder is the one with parent -1; any other must name a smaller index, which also
    // rules out circles.
    if (i == 0 ? parent != -1 : parent < 0 || parent >= i) return false;
  }
  return std::all_of(doc.Files().begin(), doc.Files().end(),
                     [&](const FileEntry& file) { return file.folder >= 0 && file.folder < doc.FolderCount(); });
}

// A long run of mixed operations, each step taken back and made again in
// turn: every index a later step moved must come back to where it was.
TEST_F(History, AMixOfOperationsIsUndoneAndRedoneStepByStep) {
  auto g = Open();
  CQuarryDoc& doc = g->doc;
  // A fixed seed, so that a failing run can be repeated with the same build.
  std::minstd_rand random(20240517);
  const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  std::vector<Tables> states = {TablesOf(doc)};
  int names = 0;
  const auto name = [&] { return "x" + std::to_string(++names); };
  for (int n = 0; n < 400; ++n) {
    // At least 1, since pick divides by the count and the tables can become empty.
    const int folders = std::max(doc.FolderCount(), 1);
    const int files = std::max(doc.FileCount(), 1);
    switch (pick(8)) {
      case 0: doc.InsertFolder(name(), pick(folders)); break;
      case 1: doc.InsertFiles(PendingFiles(1 + pick(4)), pick(folders)); break;
      case 2:
        doc.InsertFolderTree({name(), {{name(), {}, PendingFiles(pick(3))}, {name(), {}, {}}}, PendingFiles(pick(3))},
                             pick(folders), pick(2) == 1);
        break;
      // The three picks may be the same file, so the deletion also meets repeated indexes.
      case 3: doc.DeleteFiles({pick(files), pick(files), pick(files)}); break;
      // The top folder only now and then, so that the tables stay full.
      case 4: doc.DeleteFolder(pick(20) == 0 ? 0 : 1 + pick(folders)); break;
      case 5: doc.RenameFile(pick(files), name() + ".DTX"); break;
      case 6: doc.RenameFolder(pick(folders), name()); break;
      case 7: doc.InsertFiles(PendingFiles(1), pick(folders)); break;
    }
    ASSERT_TRUE(ReferencesHold(doc)) << n;
    // An operation that changes nothing adds no state. As each Undo below must reach the state
    // before, such an operation must not have recorded a step either.
    if (TablesOf(doc) != states.back()) states.push_back(TablesOf(doc));
  }
  // Makes sure that enough of the 400 operations took effect for the walk back to mean something.
  ASSERT_GT(states.size(), 200u);
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.CanUndo()) << i;
    doc.Undo();
    ASSERT_EQ(TablesOf(doc), states[i - 1]) << i;
  }
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(doc.CanRedo()) << i;
    doc.Redo();
    ASSERT_EQ(TablesOf(doc), states[i]) << i;
  }
  EXPECT_FALSE(doc.CanRedo());
}

// An entry the save left out is in no saved file: no state the history
// reaches is the saved one, so the marker stays.
TEST_F(History, AfterASaveThatLeftAnEntryOutTheDocumentStaysModified) {
  auto g = Open();
  CQuarryDoc& doc = g->doc;
  AddDiskFile(doc, 1, dir / "here.DTX", "here", "DTX");
  // No file exists at this path, so the save goes through without the entry and reports it as a
  // problem.
  AddPending(doc, 1, dir / "gone.DTX", "DTX", 4);
  const Outcome saved = doc.SaveAs(dir / "out.rez");
  EXPECT_EQ(saved.kind, Outcome::kDoneWithProblems);
  // The / binds tighter than the +, so the colon is joined to the file name as part of the path
  // text.
  EXPECT_EQ(saved.problems, std::vector<std::string>{"Can't add " + dir / "gone.DTX: " + std::strerror(ENOENT)});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "out.rez *");
  EXPECT_FALSE(doc.CanUndoAllChanges());
  // There is no saved state to go to, so this changes nothing, and the rename undone below returns
  // to a state that is still modified.
  doc.UndoAllChanges();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "out.rez *");
  doc.RenameFolder(1, "renamed");
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "out.rez *");
}

// A step keeps what it changed, not the tables: renaming one entry of a
// large archive a hundred times holds a hundred entries, not a hundred tables.
TEST_F(History, StepsOfARenameHoldTheOneEntryTheyChanged) {
  constexpr int kFiles = 20000;
  TestFolder root;
  for (int i = 0; i < kFiles; ++i) root.files.push_back({"f" + std::to_string(i), "DTX", "", i, i});
  WriteFileBytes(dir / "many.rez", BuildRez(root));
  DocFixture g;
  CQuarryDoc& doc = g.doc;
  ASSERT_TRUE(doc.OpenDocumentFile(dir / "many.rez"));
  // In the middle, with entries on both sides that a step must leave alone.
  const int file = kFiles / 2;
  const std::string original = doc.Files()[file].name;
  for (int n = 0; n < 100; ++n) ASSERT_EQ(doc.RenameFile(file, "n" + std::to_string(n) + ".DTX").kind, Outcome::kDone);

  // Marks set behind the history's back: a step that put back more than its
  // one entry would wipe them.
  TableBuilder(doc).File(0).time = -1;
  TableBuilder(doc).File(doc.FileCount() - 1).time = -2;
  std::vector<FileEntry> expected = doc.Files();
  // A hundred undos: the first turns n99 into n98, and the last, at -1, brings back the loaded
  // name.
  for (int n = 98; n >= -1; --n) {
    doc.Undo();
    expected[file].name = n >= 0 ? "n" + std::to_string(n) + ".DTX" : original;
    ASSERT_EQ(doc.Files(), expected) << n;
  }
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
  for (int n = 0; n < 100; ++n) doc.Redo();
  expected[file].name = "n99.DTX";
  EXPECT_EQ(doc.Files(), expected);
}

using Lines = std::vector<std::string>;

// What a view hears, on the save sample.
class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "in.rez", BuildRez(SaveSampleTree()));
    f.doc.AddView(&view);
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    ASSERT_EQ(view.Take(), Lines{"replaced"});
  }
  TempDir dir;
  DocFixture f;
  RecordingView view;
};

TEST_F(Notices, EveryOperationItsUndoAndItsRedoTellTheViewsWhatChanged) {
  struct Case {
    const char* label;
    std::function<Outcome(CQuarryDoc&)> run;
    // Expected twice: from the operation itself and from its Redo.
    Lines made;
    Lines undone;
  };
  // The sample has files 0 to 4, so new ones are 5 and up. Folders are told before the files that
  // go into them, and files before the folders they leave, so that a view can follow line by line.
  // The folders of a files line are sorted, not paired with the files: 4 is in folder 0 and 1 in
  // folder 1. A moved folder is told as taken out and put in: without folder 2, its new parent 3
  // becomes 2, and the folder returns as 3.
  const Case cases[] = {
      {"insert a disk folder",
       [](CQuarryDoc& d) {
         return d.InsertFolderTree({"T", {{"U", {}, {Pending("/d/u.DTX")}}}, {Pending("/d/t.DTX")}}, 1, false);
       },
       {"folders+ 2 3", "files+ 5 6 in 2 3", "done"},
       {"files- 5 6 from 2 3", "folders- 2 3", "done"}},
      {"insert files into a folder", [](CQuarryDoc& d) { return d.InsertFiles({Pending("/d/x.DTX")}, 3); },
       {"files+ 5 in 3", "done"}, {"files- 5 from 3", "done"}},
      {"insert a folder", [](CQuarryDoc& d) { return d.InsertFolder("new", 3); }, {"folders+ 4", "done"},
       {"folders- 4", "done"}},
      {"delete files", [](CQuarryDoc& d) { return d.DeleteFiles({4, 1}); }, {"files- 1 4 from 0 1", "done"},
       {"files+ 1 4 in 0 1", "done"}},
      {"delete a folder tree", [](CQuarryDoc& d) { return d.DeleteFolder(1); },
       {"files- 0 1 2 from 1 2", "folders- 1 2", "done"}, {"folders+ 1 2", "files+ 0 1 2 in 1 2", "done"}},
      {"rename a file", [](CQuarryDoc& d) { return d.RenameFile(3, "notes"); }, {"file~ 3 from 0 to 0", "done"},
       {"file~ 3 from 0 to 0", "done"}},
      {"move a file", [](CQuarryDoc& d) { return d.MoveFiles({3}, 3); }, {"file~ 3 from 0 to 3", "done"},
       {"file~ 3 from 3 to 0", "done"}},
      {"rename a folder", [](CQuarryDoc& d) { return d.RenameFolder(3, "full"); }, {"folder~ 3", "done"},
       {"folder~ 3", "done"}},
      {"move a folder", [](CQuarryDoc& d) { return d.MoveFolder(2, 3); },
       {"files- 0 from 2", "folders- 2", "folders+ 3", "files+ 0 in 3", "done"},
       {"files- 0 from 3", "folders- 3", "folders+ 2", "files+ 0 in 2", "done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocFixture g;
    RecordingView recorder;
    g.doc.AddView(&recorder);
    ASSERT_TRUE(g.doc.OpenDocumentFile(dir / "in.rez"));
    recorder.Take();
    ASSERT_TRUE(c.run(g.doc).Succeeded());
    EXPECT_EQ(recorder.Take(), c.made);
    g.doc.Undo();
    EXPECT_EQ(recorder.Take(), c.undone);
    g.doc.Redo();
    EXPECT_EQ(recorder.Take(), c.made);
  }
}

TEST_F(Notices, UndoAllChangesTellsEveryStepTakenBackAsOneWhole) {
  ASSERT_TRUE(f.doc.RenameFolder(3, "full").Succeeded());
  ASSERT_TRUE(f.doc.DeleteFiles({3}).Succeeded());
  view.Take();
  f.doc.UndoAllChanges();
  // The last step comes back first, and one "done" closes both.
  EXPECT_EQ(view.Take(), (Lines{"files+ 3 in 0", "folder~ 3", "done"}));
}

TEST_F(Notices, ARefusedOperationTellsNothing) {
  EXPECT_FALSE(f.doc.RenameFolder(3, "").Succeeded());
  // Folder 2 lies inside folder 1, so the move would put a folder below itself.
  EXPECT_FALSE(f.doc.MoveFolder(1, 2).Succeeded());
  EXPECT_TRUE(view.Take().empty());
}

TEST_F(Notices, SavesAndNewArchivesAreTold) {
  ASSERT_TRUE(f.doc.SaveAs(dir / "copy.rez").Succeeded());
  // Saving under another name changes the top folder's entry as well, and the views hear of that
  // before "stored".
  EXPECT_EQ(view.Take(), (Lines{"folder~ 0", "stored", "done"}));
  ASSERT_TRUE(f.doc.OnNewDocument());
  EXPECT_EQ(view.Take(), Lines{"replaced"});
}

TEST(IndexShifts, FollowInsertsAndRemovals) {
  struct Case {
    std::vector<int> indexes;
    int index;
    int afterInsert;
    int afterRemove;
  };
  // Inserted indexes are places in the finished table, taken in ascending order: with 1 and 3,
  // index 2 first moves to 3 and then, as 3 is taken too, to 4. Removed ones are places in the old
  // table: of 1 and 3 only 1 lies before 2, which gives 1. An index that is itself removed gives
  // -1, and -1 stays -1.
  const Case cases[] = {
      {{}, 3, 3, 3},       {{0}, 3, 4, 2},     {{3}, 3, 4, -1},  {{4, 5}, 3, 3, 3},
      {{1, 3}, 2, 4, 1},   {{0, 1, 2}, 2, 5, -1}, {{2}, -1, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexAfterInsert(c.indexes, c.index), c.afterInsert) << c.index;
    EXPECT_EQ(IndexAfterRemove(c.indexes, c.index), c.afterRemove) << c.index;
  }
}

}  // namespace
}  // namespace quarry::test
