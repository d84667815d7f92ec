/*
 * Checks how the folder and file tables keep their numbering while entries come and go. A folder's
 * place in its table is its identity: sub-folders name their parent by it and files name their
 * folder by it, so each insert or delete has to renumber those references along with the move. The
 * tests build a small tree through the operations themselves, change it, then compare names,
 * parents and file folders with the expected tables. Others cover new documents, lookup, undo, the
 * modified marker, the return of a deleted top folder and the notices to the views.
 */
#include <gtest/gtest.h>

#include <functional>

#include "archive/name_rules.h"
#include "support/fake_views.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// The type stays empty and no file is opened, as these tests concern positions only. Given a bare
// name, the path and the name are the same.
FileEntry Pending(const std::string& name) {
  FileEntry f;
  f.name = NameFromDiskPath(name).name;
  f.diskPath = name;
  f.size = 1;
  return f;
}

// Builds root(0) > A(1) > B(2), root > C(3), with one file in each folder.
void BuildTree(CQuarryDoc& doc) {
  // A new folder goes directly after its parent: C first, so that A and B come before it.
  ASSERT_EQ(doc.InsertFolder("C", 0).index, 1);
  // Pushes C from 1 to 2, and B below pushes it on to 3, which gives the order root, A, B, C.
  ASSERT_EQ(doc.InsertFolder("A", 0).index, 1);
  ASSERT_EQ(doc.InsertFolder("B", 1).index, 2);
  const std::pair<const char*, int> files[] = {{"root.dtx", 0}, {"a.dtx", 1}, {"b.dtx", 2}, {"c.dtx", 3}};
  // Inserted one by one in folder order, so at first the file in slot i lies in folder i. The
  // tests use this to tell which file followed which folder.
  for (const auto& [name, folder] : files) ASSERT_EQ(doc.InsertFiles({Pending(name)}, folder).kind, Outcome::kDone);
}

std::vector<std::string> FileNames(const CQuarryDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.FileCount(); ++i) names.push_back(doc.Files()[i].name);
  return names;
}

// Gives the parent's slot along with the name, so one comparison catches a wrong order as well as
// a reference that was not renumbered.
std::vector<std::pair<std::string, int>> Folders(const CQuarryDoc& doc) {
  std::vector<std::pair<std::string, int>> folders;
  for (const FolderEntry& folder : doc.Folders()) folders.emplace_back(folder.name, folder.parent);
  return folders;
}

std::vector<int> FileFolders(const CQuarryDoc& doc) {
  std::vector<int> folders;
  for (const FileEntry& file : doc.Files()) folders.push_back(file.folder);
  return folders;
}

// A new document already has its top folder, whose parent is -1, and counts as unmodified with
// nothing to undo.
TEST(Slots, NewDocumentHoldsTheUntitledRootAndDefaultHeader) {
  DocFixture f;
  EXPECT_EQ(f.doc.FolderCount(), 1);
  EXPECT_EQ(f.doc.FileCount(), 0);
  EXPECT_EQ(f.doc.Folders()[0].name, "Untitled");
  EXPECT_EQ(f.doc.Folders()[0].parent, -1);
  EXPECT_EQ(f.doc.GetTitle(), "Untitled");
  EXPECT_FALSE(f.doc.IsModified());
  EXPECT_TRUE(f.doc.ArchivePath().empty());
  const ArchiveHeader& h = f.doc.Header();
  EXPECT_EQ(h.reserved0, 1u);
  EXPECT_EQ(h.maxFolderNameLen, 255u);
  EXPECT_EQ(h.maxFileNameLen, 255u);
  EXPECT_EQ(h.reservedByte40, 1);
  EXPECT_NE(h.createTime, 0);
  EXPECT_FALSE(f.doc.CanUndo());
  EXPECT_FALSE(f.doc.CanRedo());
}

TEST(Slots, DeletingFilesKeepsTheOrderOfTheRest) {
  DocFixture f;
  ASSERT_EQ(f.doc.InsertFiles({Pending("F1"), Pending("gone"), Pending("F2"), Pending("F3")}, 0).kind,
            Outcome::kDone);
  f.doc.DeleteFiles({1});
  EXPECT_EQ(f.doc.FileCount(), 3);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"F1", "F2", "F3"}));
}

// Goes through every second slot of a large table in one call. Slots 0, 2 up to 10000 are 5001
// files, so 5000 stay, and slot n then holds f(2n + 1): slot 4999 has f9999.
TEST(Slots, TheFileTableGrowsAndShrinksWithItsCount) {
  DocFixture f;
  std::vector<FileEntry> entries;
  for (int i = 0; i < 10001; ++i) entries.push_back(Pending("f" + std::to_string(i)));
  ASSERT_EQ(f.doc.InsertFiles(entries, 0).kind, Outcome::kDone);
  ASSERT_EQ(f.doc.FileCount(), 10001);
  EXPECT_EQ(f.doc.Files()[10000].name, "f10000");
  std::vector<int> even;
  for (int i = 0; i < 10001; i += 2) even.push_back(i);
  f.doc.DeleteFiles(even);
  ASSERT_EQ(f.doc.FileCount(), 5000);
  EXPECT_EQ(f.doc.Files()[0].name, "f1");
  EXPECT_EQ(f.doc.Files()[4999].name, "f9999");
}

TEST(Slots, DeletingAFolderRemovesItsTreeAndRenumbersTheRest) {
  DocFixture f;
  // A fatal assertion inside a helper leaves only the helper. This wrapper ends the test too, so
  // it does not go on with half a tree.
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  FakeTree tree;
  // Attached after the tree is built, so that the delete's notice is the only one recorded.
  f.doc.AddView(&tree);
  EXPECT_EQ(f.doc.DeleteFolder(1).kind, Outcome::kDone);
  EXPECT_EQ(f.doc.FolderCount(), 2);
  EXPECT_EQ(f.doc.Folders()[1].name, "C");
  EXPECT_EQ(f.doc.Folders()[1].parent, 0);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"root.dtx", "c.dtx"}));
  EXPECT_EQ(f.doc.Files()[1].folder, 1);  // followed C from slot 3 to slot 1
  // The removed slots are reported as they were before the delete, the folder first and then its
  // sub-folder.
  EXPECT_EQ(tree.removed, (std::vector<std::vector<int>>{{1, 2}}));
}

TEST(Slots, DeletingAFolderRemovesSubFoldersAtEveryDepth) {
  DocFixture f;
  // root > keep, root > top > mid > low > lowest, and a sibling of mid.
  ASSERT_EQ(f.doc.InsertFolder("keep", 0).index, 1);
  // Each insert lands directly after its parent and moves what follows. The final order is root,
  // top, mid, low, lowest, side, keep, so the delete must take slots 1 to 5 and bring keep from 6
  // down to 1.
  ASSERT_EQ(f.doc.InsertFolder("top", 0).index, 1);
  ASSERT_EQ(f.doc.InsertFolder("side", 1).index, 2);
  ASSERT_EQ(f.doc.InsertFolder("mid", 1).index, 2);
  ASSERT_EQ(f.doc.InsertFolder("low", 2).index, 3);
  ASSERT_EQ(f.doc.InsertFolder("lowest", 3).index, 4);
  for (int folder = 0; folder < f.doc.FolderCount(); ++folder) {
    // One file in each folder, named after it, shows which files went with the removed folders.
    ASSERT_EQ(f.doc.InsertFiles({Pending(f.doc.Folders()[folder].name + ".dtx")}, folder).kind, Outcome::kDone);
  }
  f.doc.DeleteFolder(1);
  EXPECT_EQ(Folders(f.doc), (std::vector<std::pair<std::string, int>>{{"Untitled", -1}, {"keep", 0}}));
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"Untitled.dtx", "keep.dtx"}));
  EXPECT_EQ(FileFolders(f.doc), (std::vector<int>{0, 1}));
}

// The top folder may be deleted like any other. It leaves a document without folders, and a second
// delete at 0 is refused because that slot no longer exists.
TEST(Slots, DeletingTheRootEmptiesBothTables) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  EXPECT_EQ(f.doc.DeleteFolder(0).kind, Outcome::kDone);
  EXPECT_EQ(f.doc.FolderCount(), 0);
  EXPECT_EQ(f.doc.FileCount(), 0);
  // Nothing is left to delete.
  EXPECT_EQ(f.doc.DeleteFolder(0).kind, Outcome::kRefused);
  EXPECT_EQ(f.doc.FolderCount(), 0);
}

TEST(Slots, DeleteFilesTakesTheGivenSlotsInAnyOrder) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  // Both numbers refer to the table before the call: 3 is c.dtx and 1 is a.dtx. Neither shifts
  // because the other is removed.
  f.doc.DeleteFiles({3, 1});
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"root.dtx", "b.dtx"}));
}

TEST(Slots, InsertFolderUnderTheLastFolderMovesNothing) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  // Folder 3 is the last, so the place after it is the end of the table and no reference needs
  // renumbering.
  const int k = f.doc.InsertFolder("D", 3).index;
  EXPECT_EQ(k, 4);
  EXPECT_EQ(f.doc.FolderCount(), 5);
  EXPECT_EQ(f.doc.Folders()[4].parent, 3);
  EXPECT_EQ(f.doc.Folders()[3].name, "C");
  EXPECT_NE(f.doc.Folders()[4].time, 0);
}

TEST(Slots, InsertFolderUnderTheRootMovesEveryOtherFolderUp) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  EXPECT_EQ(f.doc.InsertFolder("N", 0).index, 1);
  EXPECT_EQ(f.doc.Folders()[1].name, "N");
  EXPECT_EQ(f.doc.Folders()[2].name, "A");
  EXPECT_EQ(f.doc.Folders()[3].name, "B");
  // B's parent is A, which moved from 1 to 2, so the parent number must move with it.
  EXPECT_EQ(f.doc.Folders()[3].parent, 2);
  EXPECT_EQ(f.doc.Folders()[4].name, "C");
  EXPECT_EQ(f.doc.Files()[1].folder, 2);  // a.dtx followed A
  EXPECT_EQ(f.doc.Files()[2].folder, 3);
  EXPECT_EQ(f.doc.Files()[3].folder, 4);
}

TEST(Slots, InsertFolderUnderAMiddleFolderRenumbersOnlyWhatMoves) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  EXPECT_EQ(f.doc.InsertFolder("N", 1).index, 2);
  EXPECT_EQ(Folders(f.doc), (std::vector<std::pair<std::string, int>>{
                                {"Untitled", -1}, {"A", 0}, {"N", 1}, {"B", 1}, {"C", 0}}));
  // Only slots from 2 upwards move: b.dtx and c.dtx go to 3 and 4, while a.dtx stays in folder 1,
  // since A did not move.
  EXPECT_EQ(FileFolders(f.doc), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(f.doc.FolderCount(), 5);
}

TEST(Slots, InsertFolderGoesPastTheOldLimitOf255Folders) {
  DocFixture f;
  // 254 inserts and the root make 255 folders, so the next insert is the one that goes past that
  // number.
  for (int i = 1; i < 255; ++i) ASSERT_EQ(f.doc.InsertFolder("x" + std::to_string(i), 0).kind, Outcome::kDone);
  ASSERT_EQ(f.doc.FolderCount(), 255);
  const Outcome more = f.doc.InsertFolder("more", 0);
  EXPECT_EQ(more.kind, Outcome::kDone);
  EXPECT_EQ(more.index, 1);
  EXPECT_TRUE(more.problems.empty());
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(f.doc.FolderCount(), 256);
  EXPECT_EQ(f.doc.InsertFolder("deeper", 255).index, 256);
  EXPECT_EQ(f.doc.Folders()[256].parent, 255);
  // x1 was inserted first, and every later insert under the root pushed it one slot further. It is
  // therefore the last of the root's folders and the parent of "deeper".
  EXPECT_EQ(f.doc.Folders()[255].name, "x1");
}

TEST(Slots, FindFileFindsTheFirstEntryOfTheNameInTheFolder) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  ASSERT_EQ(f.doc.InsertFiles({Pending("/data/sky.dtx")}, 3).kind, Outcome::kDone);
  ASSERT_EQ(f.doc.InsertFiles({Pending("/other/sea.dtx")}, 2).kind, Outcome::kDone);
  // A second sky.dtx in the same folder is accepted, unlike a rename to a taken name. It gets slot
  // 6, and the search must still return slot 4.
  ASSERT_EQ(f.doc.InsertFiles({Pending("sky.dtx")}, 3).kind, Outcome::kDone);
  EXPECT_EQ(f.doc.FindFile(3, "sky.dtx"), 4);        // pending entries go by their own name
  EXPECT_EQ(f.doc.FindFile(3, "/data/sky.dtx"), -1);  // not by their disk path
  EXPECT_EQ(f.doc.FindFile(2, "sea.dtx"), 5);
  EXPECT_EQ(f.doc.FindFile(3, "sea.dtx"), -1);    // belongs to another folder
  EXPECT_EQ(f.doc.FindFile(3, "SKY.DTX"), -1);    // case-sensitive
}

TEST(Slots, UndoAllChangesGivesBackTheLoadedTables) {
  TempDir dir;
  TestFolder root;
  root.folders.push_back({"A", 1, {{"B", 2, {}, {{"b", "DTX", "bb", 3, 4}}}}, {{"a", "DTX", "a", 5, 6}}});
  root.files.push_back({"r", "DTX", "r", 7, 8});
  WriteFileBytes(dir / "in.rez", BuildRez(root));
  DocFixture f;
  ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
  // The snapshot also holds the names of the undo and redo steps, which is why it has to be
  // adjusted before the comparison.
  TableState before = CaptureState(f.doc);
  f.doc.InsertFolder("N", 0);
  f.doc.DeleteFiles({0});
  f.doc.UndoAllChanges();
  // Undone steps can be redone, so the tables return but the redo name does not go back to empty.
  // The next step to redo is the one made first, the folder insert.
  before.redo = "Insert Folder";
  EXPECT_EQ(CaptureState(f.doc), before);
}

// A second call must leave the title alone and not append another star.
TEST(Slots, MarkModifiedAddsTheMarkerOnce) {
  DocFixture f;
  f.doc.MarkModified();
  f.doc.MarkModified();
  EXPECT_EQ(f.doc.GetTitle(), "Untitled *");
  EXPECT_TRUE(f.doc.IsModified());
}

// Every insert into an emptied folder table brings the top folder back
// first, named as a new or loaded root would be.
TEST(Slots, AfterTheRootIsDeletedAnInsertBringsTheTopFolderBack) {
  // Each row passes folder 7, which does not exist. With folders present that is refused, but in
  // an empty table the returning top folder takes its place.
  struct Case {
    const char* label;
    std::function<Outcome(CQuarryDoc&)> insert;
    std::vector<std::pair<std::string, int>> folders;
    int files;
  };
  const Case cases[] = {
      {"folder", [](CQuarryDoc& d) { return d.InsertFolder("maps", 7); }, {{"Untitled", -1}, {"maps", 0}}, 0},
      {"files", [](CQuarryDoc& d) { return d.InsertFiles({Pending("x.dtx")}, 7); }, {{"Untitled", -1}}, 1},
      {"folder tree", [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, {Pending("t.dtx")}}, 7, false); },
       {{"Untitled", -1}, {"T", 0}}, 1},
      {"tree into the parent",
       [](CQuarryDoc& d) { return d.InsertFolderTree({"T", {}, {Pending("t.dtx")}}, 7, true); },
       {{"Untitled", -1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DocFixture f;
    ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
    f.doc.DeleteFolder(0);
    FakeTree tree;
    // Attached after the delete, so the first notice recorded comes from the insert.
    f.doc.AddView(&tree);
    EXPECT_EQ(c.insert(f.doc).kind, Outcome::kDone);
    EXPECT_EQ(Folders(f.doc), c.folders);
    // Expects each file in the last folder of the row: folder 1 when T is made, folder 0 when the
    // files go into the top folder itself. The first row has no files, which gives an empty list.
    EXPECT_EQ(FileFolders(f.doc), std::vector<int>(c.files, c.folders.size() - 1));
    ASSERT_FALSE(tree.inserted.empty());
    // The views must hear of the top folder before anything else, since what follows hangs below
    // it.
    EXPECT_EQ(tree.inserted.front(), (std::pair<int, int>{0, 1}));
  }
}

TEST(Slots, TheTopFolderComesBackUnderTheArchivesName) {
  TempDir dir;
  WriteFileBytes(dir / "named.rez", BuildRez(TestFolder{}));
  DocFixture f;
  ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "named.rez"));
  f.doc.DeleteFolder(0);
  // The index is 1 and not 0 because the top folder comes back first and takes slot 0, named after
  // the file that is open.
  ASSERT_EQ(f.doc.InsertFolder("maps", 0).index, 1);
  EXPECT_EQ(Folders(f.doc), (std::vector<std::pair<std::string, int>>{{"named.rez", -1}, {"maps", 0}}));
}

TEST(Slots, InsertFolderTellsTheTreeWhereTheNewFolderIs) {
  DocFixture f;
  ASSERT_NO_FATAL_FAILURE(BuildTree(f.doc));
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  EXPECT_EQ(f.doc.InsertFolder("maps", 1).index, 2);
  EXPECT_EQ(tree.inserted, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_TRUE(tree.removed.empty());
  EXPECT_TRUE(tree.renamed.empty());
  // The inserted folder is addressed by its new slot at once, and filling it concerns the list
  // view and not the tree.
  ASSERT_EQ(f.doc.InsertFiles({Pending("x.dtx")}, 2).kind, Outcome::kDone);
  EXPECT_EQ(list.filledFolders, std::vector<int>{2});
  f.doc.RenameFolder(2, "worlds");
  EXPECT_EQ(tree.renamed, std::vector<int>{2});
}

}  // namespace
}  // namespace quarry::test
