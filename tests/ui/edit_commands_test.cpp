// Delete, Rename, Insert Empty Folder and Undo through the window's commands,
// with the real tree and list controls.
#include "ui/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/edit_messages.h"
#include "ui/tree_item_ids.h"
#include "ui/wx_text.h"

namespace quarry::test {
namespace {

using Outline = std::vector<std::string>;
using Names = std::vector<std::string>;

TestFile File(const std::string& name, const std::string& contents) { return {name, "DAT", contents, 0, 1}; }

// Folder 1 "Maps" with five files, folder 2 "Sounds" with "Deep" (3) below it.
TestFolder EditTree() {
  TestFolder root;
  root.files = {File("readme", "top")};
  root.folders = {
      {"Maps", 0, {}, {File("a", "1"), File("b", "22"), File("c", "333"), File("d", "4444"), File("e", "5")}},
      {"Sounds", 0, {{"Deep", 0, {}, {File("echo", "ee")}}}, {File("boom", "bb")}},
  };
  return root;
}

class EditCommandsTest : public EditorTest {
 protected:
  void StartOnTree() {
    ASSERT_TRUE(Start({m_archive = WriteArchive("edit.rez", EditTree())}));
    m_ui.Clear();
  }
  bool Modified() { return Doc().GetTitle() == "edit.rez *" && Doc().IsModified(); }
  std::string m_archive;
};

TEST_F(EditCommandsTest, DeleteInTheListRemovesTheSelectedFilesOnceConfirmed) {
  StartOnTree();
  SelectFolder(1);
  Frame().SetActivePane(1);
  const Names others = FileNames(2);

  // Cancel first: nothing changes, the title included.
  SelectRows({0, 2, 4});
  m_ui.answers = {IDCANCEL};
  const TableState before = CaptureState(Doc());
  Run(cmd::kDelete);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmDeleteFiles});
  EXPECT_TRUE(StateEquals(before, Doc()));
  EXPECT_EQ(List().GetItemCount(), 5);

  m_ui.Clear();
  Run(cmd::kDelete);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmDeleteFiles});
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"b.DAT"}, {"d.DAT"}}));
  EXPECT_EQ(FileNames(1), (Names{"b.DAT", "d.DAT"}));
  EXPECT_EQ(FileNames(2), others);
  EXPECT_EQ(Doc().m_fileCount, 5);
  EXPECT_TRUE(Modified());
}

TEST_F(EditCommandsTest, DeleteWithNothingSelectedChangesNothing) {
  for (int pane : {0, 1}) {
    SCOPED_TRACE(pane);
    StartOnTree();
    SelectFolder(1);
    SelectRows({});
    Frame().SetActivePane(pane);
    // The control selects an item again once it is idle.
    if (pane == 0) Tree().Unselect();
    const TableState before = CaptureState(Doc());
    Run(cmd::kDelete);
    EXPECT_EQ(m_ui.Texts(), Names{msg::kNoSelection});
    EXPECT_TRUE(StateEquals(before, Doc()));
    CloseFrame(true);
  }
}

TEST_F(EditCommandsTest, DeleteInTheTreeRemovesTheFolderWithEverythingBelowIt) {
  StartOnTree();
  SelectFolder(2);
  Frame().SetActivePane(0);
  m_ui.answers = {IDCANCEL};
  Run(cmd::kDelete);
  EXPECT_EQ(TreeOutline().size(), 4u);
  EXPECT_FALSE(Doc().IsModified());

  Run(cmd::kDelete);
  EXPECT_EQ(m_ui.Texts(), (Names{msg::kConfirmDeleteFolder, msg::kConfirmDeleteFolder}));
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  Maps"}));
  ASSERT_EQ(Doc().m_folderCount, 2);
  EXPECT_EQ(FileNames(0), Names{"readme.DAT"});
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_EQ(Doc().m_fileCount, 6);
  // The remaining folders keep their items.
  EXPECT_EQ(FromWx(Tree().GetItemText(ToTreeItemId(Doc().m_folders[1].treeItem))), "Maps");
  EXPECT_TRUE(Modified());
}

TEST_F(EditCommandsTest, DeletingTheTopFolderEmptiesEverythingAndANewFolderBringsItBack) {
  StartOnTree();
  SelectFolder(0);
  Frame().SetActivePane(0);
  Run(cmd::kDelete);
  EXPECT_EQ(Doc().m_folderCount, 0);
  EXPECT_EQ(Doc().m_fileCount, 0);
  EXPECT_TRUE(TreeOutline().empty());
  EXPECT_EQ(List().GetItemCount(), 0);

  Run(cmd::kInsertEmptyFolder);
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  New Folder"}));
  ASSERT_EQ(Doc().m_folderCount, 2);
  EXPECT_EQ(Doc().m_folders[0].parent, -1);
  EXPECT_EQ(Doc().m_folders[1].parent, 0);
  EXPECT_EQ(Tree().GetSelectedHandle(), Doc().m_folders[1].treeItem);
  FinishTreeEdit("Levels");
  EXPECT_EQ(Doc().m_folders[1].name, "Levels");
}

TEST_F(EditCommandsTest, InsertEmptyFolderGoesUnderTheSelectedFolderInEditMode) {
  struct Case {
    int selected;  // -1: nothing selected
    int parent;
    Outline outline;
  };
  const Case cases[] = {
      {-1, 0, {"edit.rez+", "  Maps", "  Sounds", "    Deep", "  New Folder"}},
      {2, 2, {"edit.rez+", "  Maps", "  Sounds+", "    Deep", "    New Folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    StartOnTree();
    if (c.selected >= 0) SelectFolder(c.selected);
    else Tree().Unselect();
    Run(cmd::kInsertEmptyFolder);
    const int added = c.parent + 1;
    EXPECT_EQ(Doc().m_folders[added].name, "New Folder");
    EXPECT_EQ(Doc().m_folders[added].parent, c.parent);
    EXPECT_EQ(Tree().GetSelectedHandle(), Doc().m_folders[added].treeItem);
    EXPECT_NE(Tree().GetEditControl(), nullptr);
    EXPECT_TRUE(Modified());
    // Cancelling the edit keeps the name.
    FinishTreeEdit("ignored", true);
    EXPECT_EQ(TreeOutline(), c.outline);
    EXPECT_EQ(Doc().m_folders[added].name, "New Folder");
    CloseFrame(true);
  }
}

TEST_F(EditCommandsTest, RenameInTheTreeStoresWhatWasTyped) {
  struct Case {
    std::string typed;
    bool cancel;
    std::string stored;
    std::string shown;
    bool refused;
  };
  const std::string tooLong(256, 'x');
  const Case cases[] = {
      {"Levels", false, "Levels", "Levels", false},
      {"", false, "", "", false},
      {"Levels", true, "Maps", "Maps", false},
      {"Caf\xc3\xa9", false, "Caf\xc3\xa9", "Caf\xc3\xa9", false},
      {std::string(255, 'y'), false, std::string(255, 'y'), std::string(255, 'y'), false},
      {tooLong, false, "Maps", "Maps", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.size());
    StartOnTree();
    SelectFolder(1);
    Frame().SetActivePane(0);
    Run(cmd::kRename);
    // The command marks the document when the edit starts, whatever comes of it.
    EXPECT_TRUE(Modified());
    FinishTreeEdit(c.typed, c.cancel);
    EXPECT_EQ(Doc().m_folders[1].name, c.stored);
    EXPECT_EQ(FromWx(Tree().GetItemText(ToTreeItemId(Doc().m_folders[1].treeItem))), c.shown);
    EXPECT_EQ(m_ui.shown.size(), c.refused ? 1u : 0u);
    CloseFrame(true);
  }
}

TEST_F(EditCommandsTest, RenameInTheTreeWithNoFolderSelectedDoesNothing) {
  StartOnTree();
  // Nothing selected yet: the control has made its hidden root the selection.
  Frame().SetActivePane(0);
  ASSERT_EQ(Tree().GetSelectedHandle(), 0u);
  Run(cmd::kRename);
  EXPECT_EQ(Tree().GetEditControl(), nullptr);
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().GetTitle(), "edit.rez");
}

TEST_F(EditCommandsTest, RenameInTheListChangesTheNameOnlyAndKeepsTheType) {
  StartOnTree();
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({3, 1});
  Run(cmd::kRename);
  FinishListEdit("b.wav");
  // The lowest selected row is the one renamed.
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.wav", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_EQ(ListRows(3)[1], (Names{"b.wav", "0 Kb", "Game Data"}));
  EXPECT_EQ(Doc().m_files[Doc().FindFile(1, "b.wav")].type, "DAT");

  // Nothing selected: no edit starts.
  SelectRows({});
  Run(cmd::kRename);
  EXPECT_EQ(List().GetEditControl(), nullptr);
}

TEST_F(EditCommandsTest, AnEditStartedInTheControlMarksTheDocumentWhenCommitted) {
  struct Case {
    bool cancel;
    bool modified;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    for (int pane : {0, 1}) {
      SCOPED_TRACE(pane);
      StartOnTree();
      SelectFolder(1);
      if (pane == 0) {
        Tree().EditLabel(ToTreeItemId(Doc().m_folders[1].treeItem));
        FinishTreeEdit("Levels", c.cancel);
      } else {
        List().EditLabel(0);
        FinishListEdit("z.DAT", c.cancel);
      }
      EXPECT_EQ(Doc().IsModified(), c.modified);
      EXPECT_EQ(Doc().GetTitle(), c.modified ? "edit.rez *" : "edit.rez");
      CloseFrame(true);
    }
  }
}

TEST_F(EditCommandsTest, ACommandCommitsARunningEditFirst) {
  StartOnTree();
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({0});
  Run(cmd::kRename);
  List().GetEditControl()->SetValue("first.DAT");
  // Undo right away, as Ctrl+Z in the edit field does: the rename is committed, then undone.
  Run(cmd::kEditUndo);
  EXPECT_EQ(List().GetEditControl(), nullptr);
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT", "c.DAT", "d.DAT", "e.DAT"}));

  SelectFolder(1);
  Frame().SetActivePane(0);
  Run(cmd::kRename);
  Tree().GetEditControl()->SetValue("Levels");
  Run(cmd::kFileSave);
  EXPECT_EQ(Tree().GetEditControl(), nullptr);
  ASSERT_TRUE(App().OpenArchive(m_archive));
  EXPECT_EQ(Doc().m_folders[1].name, "Levels");
}

TEST_F(EditCommandsTest, ClosingCommitsARunningEditBeforeTheSavePrompt) {
  StartOnTree();
  SelectFolder(1);
  Frame().SetActivePane(0);
  Run(cmd::kRename);
  Tree().GetEditControl()->SetValue("Levels");
  m_ui.answers = {IDYES};
  ASSERT_TRUE(CloseFrame());
  ASSERT_TRUE(Start({m_archive}));
  EXPECT_EQ(Doc().m_folders[1].name, "Levels");
}

TEST_F(EditCommandsTest, UndoReturnsToTheLastSaveAndEmptiesTheList) {
  StartOnTree();
  const TableState loaded = CaptureState(Doc());
  const std::string disk = m_home / "extra.dat";
  WriteFileText(disk, "extra");

  // Insert into the list, delete a folder, rename a file; Cancel keeps all of it.
  SelectFolder(1);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{disk}};
  Run(cmd::kInsert);
  SelectRows({0});
  Run(cmd::kDelete);
  SelectFolder(2);
  Frame().SetActivePane(0);
  Run(cmd::kDelete);
  ASSERT_EQ(Doc().m_folderCount, 2);
  m_ui.answers = {IDCANCEL};
  Run(cmd::kEditUndo);
  EXPECT_EQ(Doc().m_folderCount, 2);

  m_ui.Clear();
  Run(cmd::kEditUndo);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmUndo});
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  Maps", "  Sounds", "    Deep"}));
  EXPECT_EQ(List().GetItemCount(), 0);
  // The deleted entries are back with their offsets; the inserted one is gone.
  TableState now = CaptureState(Doc());
  for (size_t i = 0; i < now.folders.size(); ++i) now.folders[i].treeItem = loaded.folders[i].treeItem;
  now.title = loaded.title;
  now.modified = loaded.modified;
  EXPECT_EQ(now, loaded);
  // The title keeps its marker.
  EXPECT_TRUE(Modified());
}

TEST_F(EditCommandsTest, RowsOfNamesThatAreNotUtf8FindTheirEntries) {
  TestFolder root;
  root.folders = {{"Old", 0, {}, {File("caf\xe9", "1"), File("na\xefve", "2"), File("plain", "3")}}};
  ASSERT_TRUE(Start({WriteArchive("edit.rez", root)}));
  SelectFolder(1);
  Frame().SetActivePane(1);
  ASSERT_EQ(ListRows(1), (std::vector<Names>{{"caf\xc3\xa9.DAT"}, {"na\xc3\xafve.DAT"}, {"plain.DAT"}}));

  SelectRows({1});
  Run(cmd::kDelete);
  EXPECT_EQ(FileNames(1), (Names{"caf\xe9.DAT", "plain.DAT"}));
  SelectRows({0});
  Run(cmd::kRename);
  FinishListEdit("caf\xc3\xa9 au lait.DAT");
  // What the user typed is stored as UTF-8.
  EXPECT_EQ(FileNames(1), (Names{"caf\xc3\xa9 au lait.DAT", "plain.DAT"}));
}

TEST_F(EditCommandsTest, RowsOfTheSameNameStandForDistinctEntries) {
  StartOnTree();
  const std::string disk = m_home / "twin.dat";
  WriteFileText(disk, "twin");
  SelectFolder(2);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{disk, disk, disk}};
  Run(cmd::kInsert);
  ASSERT_EQ(ListRows(1), (std::vector<Names>{{"boom.DAT"}, {"twin.dat"}, {"twin.dat"}, {"twin.dat"}}));
  const int first = Doc().FindFile(2, "twin.dat");
  const int32_t secondId = Doc().m_files[first + 1].id;

  // One row alone stands for the first entry of its name.
  SelectRows({2});
  Run(cmd::kDelete);
  ASSERT_EQ(FileNames(2), (Names{"boom.DAT", disk, disk}));
  EXPECT_EQ(Doc().m_files[Doc().FindFile(2, "twin.dat")].id, secondId);

  // Two rows of one name delete two entries: the list and the table agree.
  SelectRows({1, 2});
  Run(cmd::kDelete);
  EXPECT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(FileNames(2), (Names{"boom.DAT"}));
}

}  // namespace
}  // namespace quarry::test
