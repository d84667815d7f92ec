#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <climits>

#include "archive/document_messages.h"
#include "support/fake_views.h"
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "transfer/transfer_messages.h"

namespace quarry::test {
namespace {

class Import : public ::testing::Test {
 protected:
  // Writes a disk file (and the folders above it) under the temporary folder.
  std::string Disk(const std::string& relative, const std::string& text = "x") {
    for (size_t from = 0, slash; (slash = relative.find('/', from)) != std::string::npos; from = slash + 1) {
      MakeFolder(dir / relative.substr(0, slash));
    }
    WriteFileText(dir / relative, text);
    return dir / relative;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < f.doc.m_fileCount; ++i) names.push_back(LastPathComponent(f.doc.m_files[i].name));
    return names;
  }
  std::vector<std::pair<std::string, int>> Folders() const {
    std::vector<std::pair<std::string, int>> folders;
    for (int i = 0; i < f.doc.m_folderCount; ++i) folders.push_back({f.doc.m_folders[i].name, f.doc.m_folders[i].parent});
    return folders;
  }
  TempDir dir;
  DocFixture f;
};

TEST_F(Import, AFolderTreeImportShowsProgressThroughEveryFile) {
  const std::string top = Disk("Pack/top.dat");
  const std::string deep = Disk("Pack/Inner/deep.dat");
  f.settings.AddSubFolders = 0;
  ASSERT_TRUE(f.doc.InsertDiskFolder(dir / "Pack", 0));
  EXPECT_EQ(f.ui.progress, (std::vector<std::string>{"begin Inserting files", deep, top, "end"}));
}

TEST_F(Import, AddFilesAppendsPendingEntriesFromTheFileStatus) {
  const std::string sky = Disk("data/sky.dtx", "0123456789");
  utimbuf times{1234567, 987654321};
  ASSERT_EQ(::utime(sky.c_str(), &times), 0);
  f.doc.m_files[0].name = "loaded.DTX";
  f.doc.m_files[0].offset = 171;
  f.doc.m_fileCount = 1;

  EXPECT_TRUE(f.doc.AddFiles({sky}, 0));
  ASSERT_EQ(f.doc.m_fileCount, 2);
  const FileEntry& e = f.doc.m_files[1];
  EXPECT_EQ(e.folder, 0);
  EXPECT_EQ(e.size, 10u);
  EXPECT_EQ(e.time, 987654321);
  EXPECT_EQ(e.offset, 0u);
  EXPECT_EQ(e.name, sky);
  EXPECT_EQ(e.diskPath, sky);
  EXPECT_EQ(e.type, "dtx");
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_FALSE(f.doc.IsModified());  // the caller marks the document
}

TEST_F(Import, TypeCodeIsTheTextAfterTheLastDotOfTheFilesOwnName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"my.dir/readme", ""},   {"my.dir/SKY.DTX", "DTX"}, {"my.dir/a.tar.gz", "gz"},
      {"my.dir/trailing.", ""}, {"my.dir/.rc", "rc"}, {"my.dir/photo.jpeg", "jpeg"},
  };
  for (const auto& [relative, type] : cases) {
    SCOPED_TRACE(relative);
    const int before = f.doc.m_fileCount;
    ASSERT_TRUE(f.doc.AddFiles({Disk(relative)}, 0));
    ASSERT_EQ(f.doc.m_fileCount, before + 1);
    EXPECT_EQ(f.doc.m_files[before].type, type);
  }
}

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture g;
    g.doc.InsertFolder("one", 0);
    g.doc.InsertFolder("two", 1);
    for (const auto& [folder, id] : c.existing) {
      FileEntry& e = g.doc.m_files[g.doc.m_fileCount++];
      e.folder = folder, e.id = id, e.offset = 171, e.name = "n.DTX";
    }
    const int first = g.doc.m_fileCount;
    // The same file twice: two entries of one name with consecutive IDs.
    ASSERT_TRUE(g.doc.AddFiles({file, file}, 1));
    ASSERT_EQ(g.doc.m_fileCount, first + 2);
    EXPECT_EQ(g.doc.m_files[first].id, c.expected[0]);
    EXPECT_EQ(g.doc.m_files[first + 1].id, c.expected[1]);
    EXPECT_EQ(g.doc.m_files[first + 1].name, g.doc.m_files[first].name);
  }
}

TEST_F(Import, FilesThatDoNotFitAreSkippedWithAMessageAndTheRestGoIn) {
  const std::string longName = dir / (std::string(256, 'n') + ".dtx");
  const std::string longType = Disk("notes.markdown");
  const std::string missing = dir / "missing.dtx";
  MakeFolder(dir / "folder.dtx");
  const std::string huge = Disk("huge.dtx");
  ASSERT_EQ(::truncate(huge.c_str(), 4294967296), 0);  // sparse: one byte more than a size can say
  const std::string good = Disk("good.dtx");
  ASSERT_TRUE(f.doc.AddFiles({longName, longType, missing, dir / "folder.dtx", huge, good}, 0));
  EXPECT_EQ(Names(), std::vector<std::string>{"good.dtx"});
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{
                              "Cannot add '" + longName + "': its name is longer than 255 bytes.\nSkipping!",
                              "Cannot add '" + longType + "': its type code 'markdown' is longer than 4 bytes.\nSkipping!",
                              "Cannot add '" + missing + "': it is not a readable file.\nSkipping!",
                              "Cannot add '" + dir / "folder.dtx" + "': it is not a readable file.\nSkipping!",
                              "Cannot add '" + huge + "': an archive entry holds at most 4294967295 bytes.\nSkipping!",
                          }));
}

TEST_F(Import, StopsAtTheFileLimitAndKeepsWhatItAdded) {
  for (int i = 0; i < kMaxFiles - 1; ++i) {
    FileEntry& e = f.doc.m_files[i];
    e.name = "n.DTX", e.offset = 171, e.id = i + 1;
  }
  f.doc.m_fileCount = kMaxFiles - 1;
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  const std::string a = Disk("a.dtx"), b = Disk("b.dtx"), c = Disk("c.dtx");

  EXPECT_FALSE(f.doc.AddFiles({a, b, c}, 0));
  EXPECT_EQ(f.doc.m_fileCount, kMaxFiles);
  EXPECT_EQ(f.doc.m_files[kMaxFiles - 1].name, a);
  EXPECT_EQ(f.ui.Texts(),
            std::vector<std::string>{"Cannot add '" + b + "': an archive holds at most 10000 files."});
  EXPECT_EQ(list.shown, std::vector<HTREEITEM>{TVI_ROOT});  // the list still shows what was added
}

TEST_F(Import, TheListShowsTheTargetFolderAfterEveryCallAlsoAnEmptyOne) {
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  const int maps = f.doc.InsertFolder("maps", 0);
  f.doc.AddFiles({Disk("a.dtx")}, maps);
  f.doc.AddFiles({}, 0);
  EXPECT_EQ(list.shown, (std::vector<HTREEITEM>{f.doc.m_folders[maps].treeItem, TVI_ROOT}));
}

TEST_F(Import, AnEmptyFolderTableGetsItsTopFolderBack) {
  const std::string file = Disk("a.dtx");
  const std::string tree = Disk("tree/b.dtx");
  for (bool asTree : {false, true}) {
    SCOPED_TRACE(asTree);
    DocFixture g;
    g.doc.DeleteFolderTree(0);
    g.doc.CompactTable(true);
    ASSERT_EQ(g.doc.m_folderCount, 0);
    g.settings.CreateRootFolder = 2;
    ASSERT_TRUE(asTree ? g.doc.InsertDiskFolder(dir / "tree", 0) : g.doc.AddFiles({file}, 0));
    ASSERT_EQ(g.doc.m_folderCount, 1);
    EXPECT_EQ(g.doc.m_folders[0].name, "Untitled");
    EXPECT_EQ(g.doc.m_folders[0].parent, -1);
    ASSERT_EQ(g.doc.m_fileCount, 1);
    EXPECT_EQ(g.doc.m_files[0].folder, 0);
  }
}

TEST_F(Import, TreeImportPutsLaterSubFoldersFirstAndFilesAfterSubFolders) {
  Disk("N/A/A1/x.dtx");
  Disk("N/A/a1.dtx");
  Disk("N/B/b.dtx");
  Disk("N/n.dtx");
  f.doc.InsertFolder("existing", 0);

  ASSERT_TRUE(f.doc.AddFolderTree(dir / "N", 0, true, true));
  EXPECT_EQ(Folders(), (std::vector<std::pair<std::string, int>>{
                           {"Untitled", -1}, {"N", 0}, {"B", 1}, {"A", 1}, {"A1", 3}, {"existing", 0}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"x.dtx", "a1.dtx", "b.dtx", "n.dtx"}));
  std::vector<int> folderOfFile;
  for (int i = 0; i < f.doc.m_fileCount; ++i) folderOfFile.push_back(f.doc.m_files[i].folder);
  EXPECT_EQ(folderOfFile, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(f.doc.m_files[0].name, dir / "N/A/A1/x.dtx");
}

TEST_F(Import, TreeImportWithoutSubFoldersOrIntoTheSelectedFolder) {
  Disk("N/A/a1.dtx");
  Disk("N/n.dtx");
  Disk("Only/Sub/s.dtx");
  struct Case {
    std::string path;
    bool include;
    int createRootFolder;
    std::vector<std::pair<std::string, int>> folders;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {dir / "N", false, 1, {{"Untitled", -1}, {"N", 0}}, {"n.dtx"}},
      {dir / "Only", false, 1, {{"Untitled", -1}, {"Only", 0}}, {}},
      {dir / "N", true, 2, {{"Untitled", -1}, {"A", 0}}, {"a1.dtx", "n.dtx"}},
      {dir / "N/", true, 1, {{"Untitled", -1}, {"N", 0}, {"A", 1}}, {"a1.dtx", "n.dtx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.include ? " with sub-folders" : "") + " rule " + std::to_string(c.createRootFolder));
    DocFixture g;
    g.settings.CreateRootFolder = c.createRootFolder;
    ASSERT_TRUE(g.doc.AddFolderTree(c.path, 0, c.include, true));
    std::vector<std::pair<std::string, int>> folders;
    for (int i = 0; i < g.doc.m_folderCount; ++i) folders.push_back({g.doc.m_folders[i].name, g.doc.m_folders[i].parent});
    EXPECT_EQ(folders, c.folders);
    std::vector<std::string> files;
    for (int i = 0; i < g.doc.m_fileCount; ++i) files.push_back(LastPathComponent(g.doc.m_files[i].name));
    EXPECT_EQ(files, c.files);
    EXPECT_TRUE(g.ui.shown.empty());
  }
}

TEST_F(Import, SettingsDecideOrAskInOrderSubFoldersThenStartFolder) {
  Disk("N/A/a1.dtx");
  Disk("N/n.dtx");
  const std::string sub = msg::kIncludeSubFolders, start = msg::kStartInSelectedFolder;
  struct Case {
    int addSubFolders, createRootFolder;
    std::vector<int> answers;
    std::vector<std::string> questions;
    bool included, newFolder;
  };
  const std::vector<Case> cases = {
      {0, 1, {}, {}, true, true},
      {2, 2, {}, {}, false, false},
      {1, 1, {IDNO}, {sub}, false, true},
      {0, 0, {IDYES}, {start}, true, false},
      {1, 0, {IDYES, IDYES}, {sub, start}, true, false},
      {1, 0, {IDNO, IDNO}, {sub, start}, false, true},
      {-1, 3, {IDYES, IDNO}, {sub, start}, true, true},  // outside 0 to 2: ask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.addSubFolders << "/" << c.createRootFolder);
    DocFixture g;
    g.settings.AddSubFolders = c.addSubFolders;
    g.settings.CreateRootFolder = c.createRootFolder;
    g.ui.answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_TRUE(g.doc.InsertDiskFolder(dir / "N", 0));
    EXPECT_EQ(g.ui.Texts(), c.questions);
    for (const auto& shown : g.ui.shown) EXPECT_EQ(shown.type & MB_BUTTONMASK, MB_YESNO);
    bool hasN = false, hasA = false;
    for (int i = 0; i < g.doc.m_folderCount; ++i) {
      hasN |= g.doc.m_folders[i].name == "N";
      hasA |= g.doc.m_folders[i].name == "A";
    }
    EXPECT_EQ(hasN, c.newFolder);
    EXPECT_EQ(hasA, c.included);
  }
}

TEST_F(Import, FolderEntriesGoInByteOrderAndAllOfThem) {
  std::vector<std::string> expected;
  for (const char* name : {"b.dtx", "B.dtx", "a.dtx", "_.dtx"}) Disk(std::string("many/") + name);
  for (int i = 0; i < 300; ++i) Disk("many/f" + std::to_string(1000 + i) + ".dtx");
  expected = {"B.dtx", "_.dtx", "a.dtx", "b.dtx"};
  for (int i = 0; i < 300; ++i) expected.push_back("f" + std::to_string(1000 + i) + ".dtx");
  ASSERT_TRUE(f.doc.AddFolderTree(dir / "many", 0, true, true));
  EXPECT_EQ(Names(), expected);
}

TEST_F(Import, LinksToFoldersAreNotFollowedLinksToFilesAreFiles) {
  const std::string target = Disk("outside/target.dtx", "target!");
  Disk("tree/sub/s.dtx");
  ASSERT_EQ(::symlink((dir / "tree").c_str(), (dir / "tree/sub/loop").c_str()), 0);
  ASSERT_EQ(::symlink("..", (dir / "tree/sub/up").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/folderlink").c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), (dir / "tree/filelink.dtx").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "tree/dangling.dtx").c_str()), 0);

  ASSERT_TRUE(f.doc.AddFolderTree(dir / "tree", 0, true, true));
  EXPECT_EQ(Folders(), (std::vector<std::pair<std::string, int>>{{"Untitled", -1}, {"tree", 0}, {"sub", 1}}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"s.dtx", "filelink.dtx"}));
  EXPECT_EQ(f.doc.m_files[1].diskPath, dir / "tree/filelink.dtx");
  EXPECT_EQ(f.doc.m_files[1].size, 7u);
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Cannot add '" + dir / "tree/dangling.dtx" +
                                                   "': it is not a readable file.\nSkipping!"});
}

TEST_F(Import, StopsAtTheFolderLimitAndKeepsWhatItAdded) {
  for (int i = 1; i < kMaxFolders - 2; ++i) {
    f.doc.m_folders[i].name = "f";
    f.doc.m_folders[i].parent = 0;
  }
  f.doc.m_folderCount = kMaxFolders - 2;
  Disk("N/A/a.dtx");
  Disk("N/B/b.dtx");
  Disk("N/n.dtx");

  EXPECT_FALSE(f.doc.AddFolderTree(dir / "N", 0, true, true));
  EXPECT_EQ(f.doc.m_folderCount, kMaxFolders);
  EXPECT_EQ(f.doc.m_folders[1].name, "N");
  EXPECT_EQ(f.doc.m_folders[2].name, "A");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.dtx"});
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{"Cannot add the folder 'B': an archive holds at most 255 folders."});
}

TEST_F(Import, AFolderThatCannotBeReadIsReportedAndNothingIsAdded) {
  f.settings.CreateRootFolder = 0;
  EXPECT_TRUE(f.doc.InsertDiskFolder(dir / "missing", 0));
  EXPECT_EQ(f.doc.m_folderCount, 1);
  EXPECT_EQ(f.ui.Texts(), (std::vector<std::string>{"Cannot read the folder: " + dir / "missing" + "\nSkipping!"}));
}

TEST_F(Import, NewFoldersAppearInTheTreeAndTheListShowsEachFolderAsItFills) {
  Disk("N/A/a.dtx");
  Disk("N/n.dtx");
  FakeTree tree;
  FakeList list;
  f.doc.AddView(&tree);
  f.doc.AddView(&list);
  ASSERT_TRUE(f.doc.AddFolderTree(dir / "N", 0, true, true));
  ASSERT_EQ(tree.inserted.size(), 2u);
  EXPECT_EQ(tree.inserted[0], (std::pair<std::string, HTREEITEM>{"N", TVI_ROOT}));
  EXPECT_EQ(tree.inserted[1], (std::pair<std::string, HTREEITEM>{"A", 1001}));
  EXPECT_EQ(list.shown, (std::vector<HTREEITEM>{1002, 1001}));
}

}  // namespace
}  // namespace quarry::test
