/*
 * Tests the round trip of an entry handed to other programs as a file on disk. Open writes the
 * copy out, a write to the path it returns plays the other program's edit, and CheckForChanges
 * asks whether to take that edit into the archive. Answers are queued in f.ui before the check,
 * and the questions shown are read from it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "transfer/importer.h"
#include "transfer/opened_copies.h"
#include "transfer/preview_source.h"

namespace quarry::test {
namespace {

class OpenedCopies : public ::testing::Test {
 public:
  void SetUp() override {
    TestFolder root;
    root.folders.push_back({"textures", 0, {}, {{"brick", "DTX", "old brick", 0, 41}, {"stone", "DTX", "stone", 0, 42}}});
    root.files.push_back({"readme", "TXT", "hello"});
    WriteFileBytes(dir / "sample.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "sample.rez"));
    f.ui.Clear();
  }
  // Looks the entry up by name at each call, so it still works when an edit, a deletion or an undo
  // has shifted the indices. Contents past 1000 bytes would be cut.
  std::string Contents(const std::string& name) {
    CPreviewSource source(f.doc, FileNamed(f.doc, name));
    return std::string(source.Prefix(1000));
  }
  std::string Question(const std::string& name) {
    return "'" + name + "' was changed by another program. Update it in the archive?";
  }

  // copies is built from the members above it, so it has to come last; it is then also the first
  // to be destroyed.
  TempDir dir;
  DocFixture f;
  CDesktopExportFolder folder;
  COpenedCopies copies{f.doc, folder, f.settings, f.ui};
};

TEST_F(OpenedCopies, AChangedCopyUpdatesTheEntryInOneStepOnYes) {
  const std::string path = copies.Open(FileNamed(f.doc, "brick.DTX"));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(LastPathComponent(path), "brick.DTX");
  EXPECT_EQ(ReadFileText(path), "old brick");
  EXPECT_EQ(copies.Folders(), std::vector<std::string>{ParentPath(path)});
  EXPECT_FALSE(copies.CheckForChanges());
  EXPECT_TRUE(f.ui.shown.empty());

  WriteFileText(path, "new brick, longer");
  f.ui.answers = {IDYES};
  EXPECT_TRUE(copies.CheckForChanges());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{Question("brick.DTX")});
  // The replacement may have moved the entry, so its index is fetched anew. Id 41 and the folder
  // show that it is still the same entry with new bytes.
  const int brick = FileNamed(f.doc, "brick.DTX");
  ASSERT_GE(brick, 0);
  EXPECT_EQ(Contents("brick.DTX"), "new brick, longer");
  EXPECT_EQ(f.doc.Files()[brick].id, 41);
  EXPECT_EQ(f.doc.Folders()[f.doc.Files()[brick].folder].name, "textures");
  EXPECT_TRUE(f.doc.IsModified());
  EXPECT_EQ(f.doc.UndoName(), "Replace File");

  // What the entry took stays as it was when the user said Yes.
  f.ui.Clear();
  WriteFileText(path, "third");
  f.ui.answers = {IDNO};
  EXPECT_FALSE(copies.CheckForChanges());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{Question("brick.DTX")});
  EXPECT_EQ(Contents("brick.DTX"), "new brick, longer");
  // Not asked again about the same change.
  f.ui.Clear();
  EXPECT_FALSE(copies.CheckForChanges());
  EXPECT_TRUE(f.ui.shown.empty());

  // One undo reaches the unmodified state, so the Yes made a single step and the No none.
  f.doc.Undo();
  EXPECT_EQ(Contents("brick.DTX"), "old brick");
  EXPECT_FALSE(f.doc.IsModified());
}

TEST_F(OpenedCopies, TheEntryIsFoundAgainAfterOtherChangesAndAGoneOneIsNotAskedAbout) {
  const std::string stone = copies.Open(FileNamed(f.doc, "stone.DTX"));
  const std::string readme = copies.Open(FileNamed(f.doc, "readme.TXT"));
  ASSERT_FALSE(stone.empty());
  ASSERT_FALSE(readme.empty());
  // Each index is fetched right before its deletion, since the first deletion may shift the second
  // entry. Two copies change below, but one queued Yes is enough, because readme has no entry left
  // to update.
  ASSERT_TRUE(f.doc.DeleteFiles({FileNamed(f.doc, "brick.DTX")}).Succeeded());
  ASSERT_TRUE(f.doc.DeleteFiles({FileNamed(f.doc, "readme.TXT")}).Succeeded());
  WriteFileText(stone, "new stone");
  WriteFileText(readme, "new readme");
  f.ui.Clear();
  f.ui.answers = {IDYES};
  EXPECT_TRUE(copies.CheckForChanges());
  EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{Question("stone.DTX")});
  EXPECT_EQ(Contents("stone.DTX"), "new stone");
}

TEST_F(OpenedCopies, ACopyOfAnotherArchiveIsNotAskedAbout) {
  const std::string path = copies.Open(FileNamed(f.doc, "readme.TXT"));
  // The second archive has an entry of the same name, so matching the copy by name alone would
  // offer to overwrite the wrong one.
  WriteFileBytes(dir / "other.rez", BuildRez(TestFolder{"", 0, {}, {{"readme", "TXT", "other"}}}));
  ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "other.rez"));
  WriteFileText(path, "changed");
  f.ui.Clear();
  EXPECT_FALSE(copies.CheckForChanges());
  EXPECT_TRUE(f.ui.shown.empty());
  EXPECT_EQ(Contents("readme.TXT"), "other");
}

}  // namespace
}  // namespace quarry::test
