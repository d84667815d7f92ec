// Delete, Rename, Insert Empty Folder and Undo through the window's commands,
// with the real tree and list controls.
#include <wx/menu.h>

#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/frame/edit_messages.h"
#include "ui/common/wx_text.h"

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
  EXPECT_EQ(List().RowCount(), 5);

  m_ui.Clear();
  Run(cmd::kDelete);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmDeleteFiles});
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"b.DAT"}, {"d.DAT"}}));
  EXPECT_EQ(FileNames(1), (Names{"b.DAT", "d.DAT"}));
  EXPECT_EQ(FileNames(2), others);
  EXPECT_EQ(Doc().FileCount(), 5);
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
  ASSERT_EQ(Doc().FolderCount(), 2);
  EXPECT_EQ(FileNames(0), Names{"readme.DAT"});
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_EQ(Doc().FileCount(), 6);
  // The remaining folders keep their items.
  EXPECT_EQ(FromWx(Tree().GetItemText(Tree().ItemOfFolder(1))), "Maps");
  EXPECT_TRUE(Modified());
}

TEST_F(EditCommandsTest, DeletingTheTopFolderEmptiesEverythingAndANewFolderBringsItBack) {
  StartOnTree();
  SelectFolder(0);
  Frame().SetActivePane(0);
  Run(cmd::kDelete);
  EXPECT_EQ(Doc().FolderCount(), 0);
  EXPECT_EQ(Doc().FileCount(), 0);
  EXPECT_TRUE(TreeOutline().empty());
  EXPECT_EQ(List().RowCount(), 0);

  Run(cmd::kInsertEmptyFolder);
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  New Folder"}));
  ASSERT_EQ(Doc().FolderCount(), 2);
  EXPECT_EQ(Doc().Folders()[0].parent, -1);
  EXPECT_EQ(Doc().Folders()[1].parent, 0);
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  FinishTreeEdit("Levels");
  EXPECT_EQ(Doc().Folders()[1].name, "Levels");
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
    EXPECT_EQ(Doc().Folders()[added].name, "New Folder");
    EXPECT_EQ(Doc().Folders()[added].parent, c.parent);
    EXPECT_EQ(Tree().GetSelectedFolder(), added);
    EXPECT_NE(Tree().GetEditControl(), nullptr);
    EXPECT_TRUE(Modified());
    // Cancelling the edit keeps the name.
    FinishTreeEdit("ignored", true);
    EXPECT_EQ(TreeOutline(), c.outline);
    EXPECT_EQ(Doc().Folders()[added].name, "New Folder");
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
      {"", false, "Maps", "Maps", true},
      {"a/b", false, "Maps", "Maps", true},
      {"Sounds", false, "Maps", "Maps", true},
      {"Maps", false, "Maps", "Maps", false},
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
    // Starting an edit changes nothing; only a new name does.
    EXPECT_FALSE(Doc().IsModified());
    FinishTreeEdit(c.typed, c.cancel);
    EXPECT_EQ(Doc().Folders()[1].name, c.stored);
    EXPECT_EQ(Modified(), c.stored != "Maps");
    EXPECT_EQ(FromWx(Tree().GetItemText(Tree().ItemOfFolder(1))), c.shown);
    EXPECT_EQ(m_ui.shown.size(), c.refused ? 1u : 0u);
    CloseFrame(true);
  }
}

TEST_F(EditCommandsTest, AClickOnTheSelectedFolderDoesNotOpenItsNameButF2Does) {
  StartOnTree();
  SelectFolder(0);
  Frame().SetActivePane(0);
  const wxTreeItemId top = Tree().ItemOfFolder(0);
  // What the control does when the selected item is clicked again.
  Tree().EditLabel(top);
  Flush();
  EXPECT_EQ(Tree().GetEditControl(), nullptr);
  Tree().SetFocus();
  PressKey(&Tree(), WXK_F2);
  ASSERT_NE(Tree().GetEditControl(), nullptr);
  FinishTreeEdit("Top");
  EXPECT_EQ(Doc().Folders()[0].name, "Top");
}

TEST_F(EditCommandsTest, RenameInTheTreeWithNoFolderSelectedDoesNothing) {
  StartOnTree();
  // Nothing selected, as when the control has made its hidden root the selection.
  Tree().Unselect();
  Flush();
  Frame().SetActivePane(0);
  ASSERT_EQ(Tree().GetSelectedFolder(), -1);
  Run(cmd::kRename);
  EXPECT_EQ(Tree().GetEditControl(), nullptr);
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().GetTitle(), "edit.rez");
}

TEST_F(EditCommandsTest, RenameInTheListTakesTheTypeFromTheNewName) {
  StartOnTree();
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({3, 1});
  Run(cmd::kRename);
  FinishListEdit("b.wav");
  // The lowest selected row is the one renamed.
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.wav", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_EQ(ListRows(3)[1], (Names{"b.wav", "2 bytes", "Wave File"}));
  EXPECT_EQ(Doc().Files()[Doc().FindFile(1, "b.wav")].type, "wav");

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
        Tree().StartRename(Tree().ItemOfFolder(1));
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
  EXPECT_EQ(Doc().Folders()[1].name, "Levels");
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
  EXPECT_EQ(Doc().Folders()[1].name, "Levels");
}

TEST_F(EditCommandsTest, UndoAllChangesReturnsToTheLastSaveAndShowsTheFolderAgain) {
  StartOnTree();
  const TableState loaded = CaptureState(Doc());
  const std::string disk = m_home / "extra.dat";
  WriteFileText(disk, "extra");

  // Insert into the list, delete a file, delete a folder; Cancel keeps all of it.
  SelectFolder(1);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{disk}};
  Run(cmd::kInsert);
  SelectRows({0});
  Run(cmd::kDelete);
  SelectFolder(2);
  Frame().SetActivePane(0);
  Run(cmd::kDelete);
  ASSERT_EQ(Doc().FolderCount(), 2);
  m_ui.answers = {IDCANCEL};
  Run(cmd::kUndoAllChanges);
  EXPECT_EQ(Doc().FolderCount(), 2);

  m_ui.Clear();
  Run(cmd::kUndoAllChanges);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmUndo});
  // The folder deleted comes back in sight, its parent open.
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  Maps", "  Sounds+", "    Deep"}));
  // The folder selected before, the one beside the deleted one, with its files as they were.
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(List().RowCount(), 5);
  // The deleted entries are back with their offsets, the inserted one is
  // gone, and nothing is changed any more: no marker, no close prompt.
  const TableState now = CaptureState(Doc());
  EXPECT_EQ(now.folders, loaded.folders);
  EXPECT_EQ(now.files, loaded.files);
  EXPECT_EQ(Doc().GetTitle(), "edit.rez");
  EXPECT_FALSE(Doc().IsModified());
  // Every step can be made again.
  EXPECT_EQ(Doc().RedoName(), "Insert File");
}

TEST_F(EditCommandsTest, ASaveKeepsTheStepsAndUndoAllGoesBackToIt) {
  StartOnTree();
  const auto enabled = [this](int command) {
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return Frame().GetMenuBar()->IsEnabled(cmd::WxId(command));
  };
  EXPECT_FALSE(enabled(cmd::kUndoAllChanges));
  SelectFolder(1);
  Frame().SetActivePane(0);
  Run(cmd::kRename);
  FinishTreeEdit("Levels");
  Run(cmd::kFileSave);
  ASSERT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().UndoName(), "Rename");
  EXPECT_FALSE(enabled(cmd::kUndoAllChanges));

  // Past the save the document is changed again; Undo All comes back to it.
  Run(cmd::kEditUndo);
  EXPECT_EQ(Doc().Folders()[1].name, "Maps");
  EXPECT_TRUE(Modified());
  ASSERT_TRUE(enabled(cmd::kUndoAllChanges));
  m_ui.Clear();
  m_ui.answers = {IDOK};
  Run(cmd::kUndoAllChanges);
  EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmUndo});
  EXPECT_EQ(Doc().Folders()[1].name, "Levels");
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().GetTitle(), "edit.rez");
  EXPECT_FALSE(enabled(cmd::kUndoAllChanges));
}

TEST_F(EditCommandsTest, TheSelectionStaysOrGoesToTheNeighbourAfterDeleteUndoAndRedo) {
  StartOnTree();
  const auto selectedNames = [this] {
    Names names;
    for (long row : List().SelectedRows()) names.push_back(FromWx(List().CellText(row, 0)));
    return names;
  };
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({RowNamed("b.DAT"), RowNamed("c.DAT")});
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  EXPECT_EQ(selectedNames(), Names{"d.DAT"});  // the row that took their place
  SelectRows({RowNamed("e.DAT")});
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  EXPECT_EQ(selectedNames(), Names{"d.DAT"});  // the last row went: the one before it

  // Undo and Redo keep the folder and the files selected, wherever they are now.
  SelectRows({RowNamed("a.DAT"), RowNamed("d.DAT")});
  Run(cmd::kEditUndo);
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(selectedNames(), (Names{"a.DAT", "d.DAT"}));
  Run(cmd::kEditRedo);
  EXPECT_EQ(selectedNames(), (Names{"a.DAT", "d.DAT"}));

  // A folder deleted in the tree hands the selection to the one beside it.
  SelectFolder(1);
  Frame().SetActivePane(0);
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  ASSERT_GE(Tree().GetSelectedFolder(), 0);
  EXPECT_EQ(Doc().Folders()[Tree().GetSelectedFolder()].name, "Sounds");
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"Deep"}, {"boom.DAT"}}));
}

TEST_F(EditCommandsTest, UndoAndRedoTakeOneStepAndNameIt) {
  StartOnTree();
  const auto item = [this](int command) {
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return Frame().GetMenuBar()->FindItem(cmd::WxId(command));
  };
  ASSERT_FALSE(item(cmd::kEditUndo)->IsEnabled());
  ASSERT_FALSE(item(cmd::kEditRedo)->IsEnabled());

  // Rename a file, then delete two files of another folder.
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({0});
  Run(cmd::kRename);
  FinishListEdit("first.DAT");
  SelectFolder(2);
  SelectFolder(1);
  SelectRows({RowNamed("d.DAT"), RowNamed("e.DAT")});
  Run(cmd::kDelete);
  EXPECT_EQ(FileNames(1), (Names{"first.DAT", "b.DAT", "c.DAT"}));
  EXPECT_EQ(item(cmd::kEditUndo)->GetItemLabelText(), "Undo Delete 2 Files");
  EXPECT_EQ(item(cmd::kEditUndo)->GetHelp(), "Undo Delete 2 Files");

  // Undo takes back the deletion alone and shows the folder it happened in.
  Run(cmd::kEditUndo);
  EXPECT_EQ(FileNames(1), (Names{"first.DAT", "b.DAT", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(ListRows(1).size(), 5u);
  EXPECT_EQ(item(cmd::kEditUndo)->GetItemLabelText(), "Undo Rename");
  EXPECT_EQ(item(cmd::kEditRedo)->GetItemLabelText(), "Redo Delete 2 Files");
  EXPECT_TRUE(Modified());

  // Back at the loaded state nothing is changed; Redo changes it again.
  Run(cmd::kEditUndo);
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT", "c.DAT", "d.DAT", "e.DAT"}));
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Doc().GetTitle(), "edit.rez");
  EXPECT_FALSE(item(cmd::kEditUndo)->IsEnabled());
  Run(cmd::kEditRedo);
  EXPECT_EQ(FileNames(1)[0], "first.DAT");
  EXPECT_TRUE(Modified());

  // A new step drops the one that could have been made again.
  SelectFolder(0);
  Frame().SetActivePane(0);
  Run(cmd::kInsertEmptyFolder);
  FinishTreeEdit("Levels");
  EXPECT_FALSE(item(cmd::kEditRedo)->IsEnabled());
  EXPECT_EQ(item(cmd::kEditUndo)->GetItemLabelText(), "Undo Rename");
  Run(cmd::kEditUndo);
  Run(cmd::kEditUndo);
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  Maps", "  Sounds", "    Deep"}));
}

TEST_F(EditCommandsTest, ASecondEmptyFolderGetsANameOfItsOwn) {
  StartOnTree();
  SelectFolder(1);
  Run(cmd::kInsertEmptyFolder);
  FinishTreeEdit("", true);
  SelectFolder(1);
  Run(cmd::kInsertEmptyFolder);
  FinishTreeEdit("", true);
  EXPECT_EQ(TreeOutline(), (Outline{"edit.rez+", "  Maps+", "    New Folder", "    New Folder (2)", "  Sounds", "    Deep"}));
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
  // Only an archive written elsewhere holds one name twice in a folder.
  TestFolder root;
  TestFolder sounds{"Sounds", 0, {}, {File("boom", "bb")}};
  for (int i = 0; i < 4; ++i) sounds.files.push_back({"twin", "DAT", "twin", 0, 10 + i});
  root.folders = {sounds};
  ASSERT_TRUE(Start({WriteArchive("twins.rez", root)}));
  m_ui.Clear();
  SelectFolder(1);
  Frame().SetActivePane(1);
  ASSERT_EQ(ListRows(1), (std::vector<Names>{{"boom.DAT"}, {"twin.DAT"}, {"twin.DAT"}, {"twin.DAT"}, {"twin.DAT"}}));

  // Each row stands for its own entry: the rows of one name come in table order.
  const auto ids = [this] {
    std::vector<int32_t> found;
    for (long row = 0; row < List().RowCount(); ++row) found.push_back(Doc().Files()[List().FileOfRow(row)].id);
    return found;
  };
  ASSERT_EQ(ids(), (std::vector<int32_t>{Doc().Files()[Doc().FindFile(1, "boom.DAT")].id, 10, 11, 12, 13}));
  SelectRows({2});
  Run(cmd::kDelete);
  ASSERT_EQ(FileNames(1), (Names{"boom.DAT", "twin.DAT", "twin.DAT", "twin.DAT"}));
  EXPECT_EQ(ids(), (std::vector<int32_t>{Doc().Files()[Doc().FindFile(1, "boom.DAT")].id, 10, 12, 13}));
  // A rename of the third row renames the third entry, not the first of its name.
  SelectRows({3});
  Run(cmd::kRename);
  FinishListEdit("single.DAT");
  EXPECT_EQ(Doc().Files()[Doc().FindFile(1, "single.DAT")].id, 13);
  SelectFolder(0);
  SelectFolder(1);

  // Rows of one name delete their own entries: the list and the table agree.
  ASSERT_EQ(ListRows(1), (std::vector<Names>{{"boom.DAT"}, {"single.DAT"}, {"twin.DAT"}, {"twin.DAT"}}));
  SelectRows({2, 3});
  Run(cmd::kDelete);
  EXPECT_EQ(List().RowCount(), 2);
  EXPECT_EQ(FileNames(1), (Names{"boom.DAT", "single.DAT"}));
}

}  // namespace
}  // namespace quarry::test
