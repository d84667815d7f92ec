/*
 * Checks the copies of archive entries that are made on disk to be handed to another program. The
 * fixture builds a small archive, opens it in the document and gives the exporter that document,
 * the folder for the copies and a recording user interface. The tests look entries up by name,
 * export them, and then compare the returned outcome and paths with what is really on disk.
 */
#include <gtest/gtest.h>
#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "transfer/desktop_export.h"
#include "transfer/importer.h"

namespace quarry::test {
namespace {

class DesktopExport : public ::testing::Test {
 public:
  void SetUp() override {
    // The user's settings must not steer a hand-over.
    f.settings.ExtractDefault = 0;
    f.settings.ExtractFolder = 1;
    f.settings.ProjectFolder = 1;
    TestFolder root;
    TestFolder textures{"textures", 0, {}, {{"brick", "DTX", "0123456789"}}};
    textures.folders.push_back({"walls", 0, {}, {{"stone", "DTX", "abc"}}});
    root.folders.push_back(textures);
    root.files.push_back({"readme", "TXT", "hello"});
    WriteFileBytes(dir / "sample.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "sample.rez"));
  }
  int File(const std::string& name) const { return FileNamed(f.doc, name); }
  int Folder(const std::string& name) const { return FolderNamed(f.doc, name); }

  // `exporter` is built from `f` and `folder`, and members are built in the order they are
  // declared, so it has to stay below them.
  TempDir dir;
  DocFixture f;
  CDesktopExportFolder folder;
  CDesktopExport exporter{f.doc, folder, f.ui};
};

TEST_F(DesktopExport, FilesGoUnderTheirShownNamesAndHoldTheirBytes) {
  WriteFileText(dir / "new.txt", "pending bytes");
  // The new entry is added but not saved, so its bytes are not in sample.rez and the copy has to
  // come from the file on disk.
  ASSERT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "new.txt"}, Folder("walls")).Succeeded());
  const ExportedCopies copies = exporter.ExportFiles({File("stone.DTX"), File("new.txt"), File("readme.TXT")});
  EXPECT_EQ(copies.outcome.kind, Outcome::kDone);
  ASSERT_EQ(copies.paths.size(), 3u);
  const std::string where = ParentPath(copies.paths[0]);
  EXPECT_EQ(ParentPath(where), folder.Path());
  EXPECT_EQ(ListTree(where), (std::vector<std::string>{"new.txt", "readme.TXT", "stone.DTX"}));
  EXPECT_EQ(ReadFileText(PathUnder(where, "stone.DTX")), "abc");
  EXPECT_EQ(ReadFileText(PathUnder(where, "new.txt")), "pending bytes");
  EXPECT_EQ(ReadFileText(PathUnder(where, "readme.TXT")), "hello");
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_TRUE(f.ui.folderTitles.empty());

  // A second hand-over of the same file never meets the first.
  const ExportedCopies again = exporter.ExportFiles({File("stone.DTX")});
  ASSERT_EQ(again.paths.size(), 1u);
  EXPECT_NE(ParentPath(again.paths[0]), where);
}

TEST_F(DesktopExport, AFolderGoesWithItsTree) {
  const ExportedCopies copies = exporter.ExportFolder(Folder("textures"));
  EXPECT_EQ(copies.outcome.kind, Outcome::kDone);
  ASSERT_EQ(copies.paths.size(), 1u);
  EXPECT_EQ(LastPathComponent(copies.paths[0]), "textures");
  EXPECT_EQ(ListTree(copies.paths[0]), (std::vector<std::string>{"brick.DTX", "walls/", "walls/stone.DTX"}));
  EXPECT_EQ(ReadFileText(PathUnder(copies.paths[0], "brick.DTX")), "0123456789");
}

TEST_F(DesktopExport, AGoneArchiveIsRefusedAndNothingIsOffered) {
  // The document keeps its entry tables after the archive is removed, so the lookup still finds
  // readme.TXT and the refusal comes from the export itself.
  RemoveFile(dir / "sample.rez");
  const ExportedCopies gone = exporter.ExportFiles({File("readme.TXT")});
  EXPECT_EQ(gone.outcome.kind, Outcome::kRefused);
  EXPECT_TRUE(gone.paths.empty());
}

}  // namespace
}  // namespace quarry::test
