#include <gtest/gtest.h>

#include "support/fake_views.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

FileEntry File(const std::string& name, int folder, uint32_t offset = 200) {
  FileEntry f;
  f.name = name;
  f.folder = folder;
  f.offset = offset;
  f.size = 1;
  return f;
}

// Builds root(0) > A(1) > B(2), root > C(3), with files in each folder.
void BuildTree(CQuarryDoc& doc) {
  doc.m_folders[1].name = "A", doc.m_folders[1].parent = 0;
  doc.m_folders[2].name = "B", doc.m_folders[2].parent = 1;
  doc.m_folders[3].name = "C", doc.m_folders[3].parent = 0;
  doc.m_folderCount = 4;
  doc.m_files[0] = File("root.dtx", 0);
  doc.m_files[1] = File("a.dtx", 1);
  doc.m_files[2] = File("b.dtx", 2);
  doc.m_files[3] = File("c.dtx", 3);
  doc.m_fileCount = 4;
}

std::vector<std::string> FileNames(const CQuarryDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.m_fileCount; ++i) names.push_back(doc.m_files[i].name);
  return names;
}

TEST(Slots, NewDocumentHoldsTheUntitledRootAndDefaultHeader) {
  DocFixture f;
  EXPECT_EQ(f.doc.m_folderCount, 1);
  EXPECT_EQ(f.doc.m_fileCount, 0);
  EXPECT_EQ(f.doc.m_folders[0].name, "Untitled");
  EXPECT_EQ(f.doc.m_folders[0].parent, -1);
  EXPECT_EQ(f.doc.m_folders[0].treeItem, TVI_ROOT);
  EXPECT_EQ(f.doc.GetTitle(), "Untitled");
  EXPECT_FALSE(f.doc.IsModified());
  EXPECT_TRUE(f.doc.m_archivePath.empty());
  const ArchiveHeader& h = f.doc.m_header;
  EXPECT_EQ(h.reserved0, 1u);
  EXPECT_EQ(h.maxFolderNameLen, 255u);
  EXPECT_EQ(h.maxFileNameLen, 255u);
  EXPECT_EQ(h.reservedByte40, 1);
  EXPECT_NE(h.createTime, 0);
  EXPECT_EQ(f.doc.m_savedFolderCount, 1);
  EXPECT_EQ(f.doc.m_savedFolders[0].name, "Untitled");
}

TEST(Slots, CompactionKeepsOrderOfUsedSlots) {
  DocFixture f;
  f.doc.m_files[0] = File("F1", 0);
  f.doc.m_files[2] = File("F2", 0);
  f.doc.m_files[3] = File("F3", 0);
  f.doc.m_fileCount = 4;
  EXPECT_EQ(f.doc.CompactTable(false), 3);
  EXPECT_EQ(f.doc.m_fileCount, 3);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"F1", "F2", "F3"}));
  EXPECT_TRUE(f.doc.IsSlotEmpty(false, 3));
}

TEST(Slots, RecountOfAFullTableLeavesTheCount) {
  DocFixture f;
  for (int i = 0; i < kMaxFolders; ++i) f.doc.m_folders[i].name = "x";
  f.doc.m_folderCount = 7;
  EXPECT_EQ(f.doc.RecountTable(true), kMaxFolders);
  EXPECT_EQ(f.doc.m_folderCount, 7);
  for (int i = 0; i < kMaxFiles; ++i) f.doc.m_files[i].id = 1;
  f.doc.m_fileCount = 9;
  EXPECT_EQ(f.doc.RecountTable(false), kMaxFiles);
  EXPECT_EQ(f.doc.m_fileCount, 9);
}

TEST(Slots, DeletingAFolderRemovesItsTreeAndRenumbersTheRest) {
  DocFixture f;
  BuildTree(f.doc);
  f.doc.m_folders[1].treeItem = 11;
  f.doc.DeleteFolder(11);
  EXPECT_EQ(f.doc.m_folderCount, 2);
  EXPECT_EQ(f.doc.m_folders[1].name, "C");
  EXPECT_EQ(f.doc.m_folders[1].parent, 0);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"root.dtx", "c.dtx"}));
  EXPECT_EQ(f.doc.m_files[1].folder, 1);  // followed C from slot 3 to slot 1
}

TEST(Slots, DeletingTheRootEmptiesBothTables) {
  DocFixture f;
  BuildTree(f.doc);
  f.doc.DeleteFolder(TVI_ROOT);
  EXPECT_EQ(f.doc.m_folderCount, 0);
  EXPECT_EQ(f.doc.m_fileCount, 0);
  for (int i = 0; i < kMaxFolders; ++i) ASSERT_TRUE(f.doc.IsSlotEmpty(true, i));
  // A lookup on the emptied table must not recurse forever.
  f.doc.DeleteFolder(0);
  EXPECT_EQ(f.doc.m_folderCount, 0);
}

TEST(Slots, DeleteFilesClearsTheGivenSlotsThenCompacts) {
  DocFixture f;
  BuildTree(f.doc);
  const int doomed[] = {3, 1};
  f.doc.DeleteFiles(doomed, 2);
  EXPECT_EQ(FileNames(f.doc), (std::vector<std::string>{"root.dtx", "b.dtx"}));
}

TEST(Slots, InsertFolderUnderTheLastFolderMovesNothing) {
  DocFixture f;
  BuildTree(f.doc);
  const int k = f.doc.InsertFolder("D", 3);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(f.doc.m_folderCount, 5);
  EXPECT_EQ(f.doc.m_folders[4].parent, 3);
  EXPECT_EQ(f.doc.m_folders[3].name, "C");
  EXPECT_NE(f.doc.m_folders[4].time, 0);
}

TEST(Slots, InsertFolderUnderTheRootMovesEveryOtherFolderUp) {
  DocFixture f;
  BuildTree(f.doc);
  EXPECT_EQ(f.doc.InsertFolder("N", 0), 1);
  EXPECT_EQ(f.doc.m_folders[1].name, "N");
  EXPECT_EQ(f.doc.m_folders[2].name, "A");
  EXPECT_EQ(f.doc.m_folders[3].name, "B");
  EXPECT_EQ(f.doc.m_folders[3].parent, 2);
  EXPECT_EQ(f.doc.m_folders[4].name, "C");
  EXPECT_EQ(f.doc.m_files[1].folder, 2);  // a.dtx followed A
  EXPECT_EQ(f.doc.m_files[2].folder, 3);
  EXPECT_EQ(f.doc.m_files[3].folder, 4);
}

TEST(Slots, InsertFolderUnderAMiddleFolderRenumbersOnlyWhatMoves) {
  DocFixture f;
  BuildTree(f.doc);
  EXPECT_EQ(f.doc.InsertFolder("N", 1), 2);
  std::vector<std::pair<std::string, int>> folders;
  for (int i = 0; i < f.doc.m_folderCount; ++i) folders.emplace_back(f.doc.m_folders[i].name, f.doc.m_folders[i].parent);
  EXPECT_EQ(folders, (std::vector<std::pair<std::string, int>>{
                         {"Untitled", -1}, {"A", 0}, {"N", 1}, {"B", 1}, {"C", 0}}));
  std::vector<int> fileFolders;
  for (int i = 0; i < f.doc.m_fileCount; ++i) fileFolders.push_back(f.doc.m_files[i].folder);
  EXPECT_EQ(fileFolders, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_TRUE(f.doc.IsSlotEmpty(true, 5));
}

TEST(Slots, InsertFolderRefusesAFullTable) {
  DocFixture f;
  for (int i = 1; i < kMaxFolders; ++i) f.doc.m_folders[i].name = "x", f.doc.m_folders[i].parent = 0;
  f.doc.m_folderCount = kMaxFolders;
  EXPECT_EQ(f.doc.InsertFolder("more", 0), -1);
  EXPECT_EQ(f.ui.Texts(),
            std::vector<std::string>{"Cannot add the folder 'more': an archive holds at most 255 folders."});
  EXPECT_EQ(f.doc.m_folderCount, kMaxFolders);
}

TEST(Slots, FindFilePrefersExactNamesThenLastComponents) {
  DocFixture f;
  f.doc.m_files[0] = File("/data/sky.dtx", 3, 0);
  f.doc.m_files[1] = File("/other/sea.dtx", 2, 0);
  f.doc.m_files[2] = File("sky.dtx", 3);
  f.doc.m_fileCount = 3;
  EXPECT_EQ(f.doc.FindFile(3, "sky.dtx"), 2);     // exact match wins over an earlier path
  EXPECT_EQ(f.doc.FindFile(3, "/data/sky.dtx"), 0);
  EXPECT_EQ(f.doc.FindFile(2, "sea.dtx"), 1);     // second pass
  EXPECT_EQ(f.doc.FindFile(3, "sea.dtx"), -1);    // belongs to another folder
  EXPECT_EQ(f.doc.FindFile(3, "SKY.DTX"), -1);    // case-sensitive
}

TEST(Slots, SnapshotRestoreGivesBackTablesAndCounts) {
  DocFixture f;
  BuildTree(f.doc);
  f.doc.TakeSnapshot();
  const TableState before = CaptureState(f.doc);
  f.doc.InsertFolder("N", 0);
  const int doomed[] = {0};
  f.doc.DeleteFiles(doomed, 1);
  f.doc.RestoreSnapshot();
  EXPECT_EQ(CaptureState(f.doc), before);
}

TEST(Slots, MarkModifiedAddsTheMarkerOnce) {
  DocFixture f;
  f.doc.MarkModified();
  f.doc.MarkModified();
  EXPECT_EQ(f.doc.GetTitle(), "Untitled *");
  EXPECT_TRUE(f.doc.IsModified());
}

TEST(Slots, RecreateTopFolderOnlyWhenTheTableIsEmpty) {
  DocFixture f;
  EXPECT_FALSE(f.doc.RecreateTopFolder());
  f.doc.DeleteFolder(TVI_ROOT);
  EXPECT_TRUE(f.doc.RecreateTopFolder());
  EXPECT_EQ(f.doc.m_folderCount, 1);
  EXPECT_EQ(f.doc.m_folders[0].name, "Untitled");
  EXPECT_EQ(f.doc.m_folders[0].parent, -1);
  EXPECT_EQ(f.doc.m_folders[0].treeItem, TVI_ROOT);
}

TEST(Slots, InsertFolderAddsATreeItemUnderTheParentsItem) {
  DocFixture f;
  FakeTree tree;
  f.doc.AddView(&tree);
  f.doc.m_folders[0].treeItem = 500;
  const int k = f.doc.InsertFolder("maps", 0);
  ASSERT_EQ(tree.inserted.size(), 1u);
  EXPECT_EQ(tree.inserted[0], (std::pair<std::string, HTREEITEM>{"maps", 500}));
  EXPECT_EQ(f.doc.m_folders[k].treeItem, 1001u);
  EXPECT_EQ(tree.expanded, std::vector<HTREEITEM>{500});
}

}  // namespace
}  // namespace quarry::test
