// Insert and Extract through the window's commands, and the whole round of a
// typical session: open, insert, rename, delete, save, reopen, extract.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "support/file_faults.h"
#include "transfer/transfer_messages.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/frame/edit_messages.h"
#include "ui/dialogs/problems_dlg.h"
#include "ui/dialogs/replace_dlg.h"
#include "ui/common/wx_text.h"
#include "platform/text/text_format.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;
using Outline = std::vector<std::string>;

// Drives Insert and Extract through the main window with scripted pickers and answers, then checks
// the document, the views, the messages and the files on disk. StartOn opens a small archive, the
// test writes disk files and queues choices in m_ui, and the active pane decides what a command
// works on: 0 is the tree, 1 the list. Run sends the command. The last test takes one archive
// through inserting, renaming, deleting, saving, reopening and extracting, and compares the bytes.
TestFile File(const std::string& name, const std::string& contents) { return {name, "DAT", contents, 0, 1}; }

// In the document the top folder is 0, Maps 1 and Sounds 2; the tests select folders by these
// numbers. Maps holds a.DAT with "alpha" and b.DAT with "beta", and Sounds is empty.
TestFolder SmallTree() {
  TestFolder root;
  root.folders = {{"Maps", 0, {}, {File("a", "alpha"), File("b", "beta")}}, {"Sounds", 0, {}, {}}};
  return root;
}

class TransferCommandsTest : public EditorTest {
 protected:
  // Messages from starting are cleared, so a test sees just those of its own commands. A failed
  // ASSERT leaves this helper only; the test itself goes on.
  void StartOn(const TestFolder& root) {
    ASSERT_TRUE(Start({m_archive = WriteArchive("game.rez", root)}));
    m_ui.Clear();
  }
  // Makes the parent folders too, so a nested path can be given at once, and returns the full path
  // for the pickers.
  std::string Disk(const std::string& relative, const std::string& text) {
    const std::string path = m_home / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileText(path, text);
    return path;
  }
  TransferSettings& Settings() { return App().Settings(); }
  // Inserting folders can change their numbers, so later steps look a folder up by name. A missing
  // name is reported as a failure and the selection stays as it was.
  void SelectFolderNamed(const std::string& name) {
    for (int f = 0; f < Doc().FolderCount(); ++f) {
      if (Doc().Folders()[f].name == name) return SelectFolder(f);
    }
    ADD_FAILURE() << "no folder " << name;
  }
  // The archive opened last by StartOn, kept so that a test can open it again after saving.
  std::string m_archive;
};

TEST_F(TransferCommandsTest, InsertWithTheListActiveAddsThePickedFilesToTheSelectedFolder) {
  StartOn(SmallTree());
  const std::string one = Disk("one.wav", "1");
  const std::string two = Disk("two.dtx", "22");
  Frame().SetActivePane(1);

  struct Case {
    int selected;  // -1: no folder selected
    int target;
  };
  // Both rounds work on the same document but fill different folders, so the second meets no name
  // that is already taken. Without a selection the files go to the top folder.
  for (const Case& c : {Case{2, 2}, Case{-1, 0}}) {
    SCOPED_TRACE(c.selected);
    if (c.selected >= 0) SelectFolder(c.selected);
    else Tree().Unselect();
    m_ui.openChoices = {std::vector<std::string>{one, two}};
    Frame().ExecuteCommand(cmd::kInsert);
    EXPECT_EQ(FileNames(c.target), (Names{"one.wav", "two.dtx"}));
    // The top folder's sub-folders come first.
    std::vector<Names> rows;
    if (c.target == 0) rows = {{"Maps", "", "Folder"}, {"Sounds", "", "Folder"}};
    rows.insert(rows.end(), {{"one.wav", "1 byte", "Wave File"}, {"two.dtx", "2 bytes", "Texture"}});
    // Three columns are compared: name, size and type.
    EXPECT_EQ(ListRows(3), rows);
    Flush();
  }
  ASSERT_EQ(m_ui.openRequests.size(), 2u);
  EXPECT_EQ(m_ui.openRequests[0].filter, msg::kInsertFilter);
  EXPECT_TRUE(m_ui.openRequests[0].multiSelect);
  EXPECT_TRUE(m_ui.openRequests[0].mustExist);
  EXPECT_EQ(Doc().GetTitle(), "game.rez *");
}

TEST_F(TransferCommandsTest, FilesInsertedWithNoFolderSelectedCanBeDeletedFromTheList) {
  StartOn(SmallTree());
  const std::string one = Disk("one.wav", "1");
  // Nothing selected, as when the control has selected its hidden root.
  Tree().Unselect();
  Flush();
  ASSERT_EQ(Tree().GetSelectedFolder(), -1);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{one}};
  Run(cmd::kInsert);
  ASSERT_EQ(FileNames(0), Names{"one.wav"});
  // The insert selected the folder it filled; the delete below then works on that folder's list.
  EXPECT_EQ(Tree().GetSelectedFolder(), 0);

  SelectRows({RowNamed("one.wav")});
  Run(cmd::kDelete);
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"Maps"}, {"Sounds"}}));
  EXPECT_TRUE(FileNames(0).empty());
}

TEST_F(TransferCommandsTest, CancelledPickersInsertNothing) {
  for (int pane : {0, 1}) {
    SCOPED_TRACE(pane);
    StartOn(SmallTree());
    SelectFolder(1);
    Frame().SetActivePane(pane);
    // nullopt is a file picker that was cancelled. The folder picker has nothing queued, which
    // counts as a cancel as well.
    m_ui.openChoices = {std::nullopt};
    const TableState before = CaptureState(Doc());
    Run(cmd::kInsert);
    EXPECT_TRUE(StateEquals(before, Doc()));
    // The tree asks for a disk folder and the list for files, one picker a round and never both.
    EXPECT_EQ(m_ui.folderTitles.size(), pane == 0 ? 1u : 0u);
    EXPECT_EQ(m_ui.openRequests.size(), pane == 1 ? 1u : 0u);
    CloseFrame(true);
  }
}

TEST_F(TransferCommandsTest, ProblemsOfOneInsertAreShownTogether) {
  StartOn(SmallTree());
  const std::string good = Disk("good.dat", "good");
  // These paths are never written, so reading each of them fails with ENOENT.
  const Names missing{m_home / "gone1.dat", m_home / "gone2.dat", m_home / "gone3.dat"};
  SelectFolder(2);
  Frame().SetActivePane(1);
  // The readable file stands between missing ones, which shows that a failure does not end the
  // insert.
  m_ui.openChoices = {std::vector<std::string>{missing[0], good, missing[1], missing[2]}};
  Run(cmd::kInsert);
  // One list of the three, not three boxes; the readable file went in.
  EXPECT_EQ(m_ui.problemLists, 1);
  Names expected;
  for (const std::string& path : missing) expected.push_back(Format(msg::kCannotAdd, path.c_str(), std::strerror(ENOENT)));
  EXPECT_EQ(m_ui.Texts(), expected);
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"good.dat"}}));

  // The editor's list dialog holds every problem.
  CProblemsDlg dialog(&Frame(), expected, false);
  // The dialog is built but not shown, and its text is read straight from the control.
  const std::string text = FromWx(dialog.Text()->GetValue());
  for (const std::string& problem : expected) EXPECT_NE(text.find(problem), std::string::npos) << problem;
}

TEST_F(TransferCommandsTest, InsertWithTheTreeActiveAddsADiskFolderAndSelectsIt) {
  StartOn(SmallTree());
  Disk("Pack/top.dat", "top");
  Disk("Pack/Inner/deep.dat", "deep");
  // Both settings ask, an out-of-range value included; Yes to sub-folders, No to the selected folder.
  Settings().AddSubFolders = SubFolderChoice::kUnchosen;
  Settings().CreateRootFolder = StartFolderChoice::kAsk;
  SelectFolder(2);
  Frame().SetActivePane(0);
  m_ui.folderChoices = {m_home / "Pack"};
  // The answers are taken in the order of the questions: Yes includes the sub-folders, No makes a
  // new folder instead of filling the selected one.
  m_ui.answers = {IDYES, IDNO};
  Run(cmd::kInsert);

  EXPECT_EQ(m_ui.folderTitles, Names{msg::kSelectInsertFolder});
  EXPECT_EQ(m_ui.Texts(), (Names{"Include Any Existing SubFolders?", "Start in Selected Folder (YES) or New Folder (NO)?"}));
  // The three folders of the archive plus Pack and Inner, which take the next free numbers, 3 and
  // 4.
  ASSERT_EQ(Doc().FolderCount(), 5);
  EXPECT_EQ(Doc().Folders()[3].name, "Pack");
  EXPECT_EQ(Doc().Folders()[4].name, "Inner");
  // The new folder is selected, and the list shows its files.
  EXPECT_EQ(Tree().GetSelectedFolder(), 3);
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"Inner"}, {"top.dat"}}));
  EXPECT_EQ(FileNames(4), Names{"deep.dat"});
  EXPECT_EQ(Doc().GetTitle(), "game.rez *");
}

TEST_F(TransferCommandsTest, InsertingNamesTheFolderHoldsAsksForEachAndKeepsOneRowPerName) {
  StartOn(SmallTree());
  const std::string a = Disk("new/a.DAT", "NEW A");
  const std::string b = Disk("new/b.DAT", "NEW B");
  const std::string c = Disk("new/c.DAT", "NEW C");
  SelectFolder(1);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{a, b, c}};
  // Two answers are enough for three files, because Maps has no c.DAT and nothing is asked about
  // it.
  m_ui.replaceAnswers = {ReplaceAnswer::kReplace, ReplaceAnswer::kSkip};
  Run(cmd::kInsert);
  EXPECT_EQ(m_ui.Texts(), (Names{Format(msg::kAlreadyExistsIn, "a.DAT", "Maps"), Format(msg::kAlreadyExistsIn, "b.DAT", "Maps")}));
  // Neither answer is a problem to show.
  EXPECT_EQ(m_ui.problemLists, 0);
  // The size of b.DAT shows that it was kept: "beta" has 4 bytes, "NEW B" has 5. For a.DAT it
  // shows nothing, as "alpha" and "NEW A" both have 5, so the disk path below decides.
  EXPECT_EQ(ListRows(2), (std::vector<Names>{{"a.DAT", "5 bytes"}, {"b.DAT", "4 bytes"}, {"c.DAT", "5 bytes"}}));
  EXPECT_EQ(Doc().Files()[Doc().FindFile(1, "a.DAT")].diskPath, a);
  // A file that still comes from the archive has no disk path; an inserted one points to its
  // source until it is saved.
  EXPECT_TRUE(Doc().Files()[Doc().FindFile(1, "b.DAT")].diskPath.empty());

  // Cancel leaves everything as it was; Skip All asks no more and keeps the
  // rest of the folder's files out, merged into the folder of its name.
  Disk("Maps/a.DAT", "A AGAIN");
  Disk("Maps/b.DAT", "B AGAIN");
  Disk("Maps/d.DAT", "NEW D");
  Settings().AddSubFolders = SubFolderChoice::kInclude;
  Settings().CreateRootFolder = StartFolderChoice::kNewFolder;
  Frame().SetActivePane(0);
  const TableState before = CaptureState(Doc());
  // Cancel goes first because it changes nothing, so Skip All starts from the same document.
  for (ReplaceAnswer answer : {ReplaceAnswer::kCancel, ReplaceAnswer::kSkipAll}) {
    SCOPED_TRACE(static_cast<int>(answer));
    m_ui.Clear();
    SelectFolder(0);
    m_ui.folderChoices = {m_home / "Maps"};
    m_ui.replaceAnswers = {answer};
    Run(cmd::kInsert);
    // One question in either round: Cancel ends the insert, and Skip All settles b.DAT without
    // asking.
    EXPECT_EQ(m_ui.Texts(), Names{Format(msg::kAlreadyExistsIn, "a.DAT", "Maps")});
  }
  EXPECT_EQ(TreeOutline(), (Outline{"game.rez+", "  Maps", "  Sounds"}));
  // The disk folder went into the Maps that was already there, so that one is selected and no
  // second Maps appears in the tree.
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"a.DAT"}, {"b.DAT"}, {"c.DAT"}, {"d.DAT"}}));
  // Only d.DAT was new.
  EXPECT_EQ(Doc().FileCount(), static_cast<int>(before.files.size()) + 1);
}

TEST_F(TransferCommandsTest, ExtractWithNothingSelectedWritesNothing) {
  for (int pane : {0, 1}) {
    SCOPED_TRACE(pane);
    StartOn(SmallTree());
    SelectFolder(1);
    // A selected folder does not count while the list is active: there the rows decide, and none
    // is selected. For the tree the folder itself is unselected below.
    SelectRows({});
    Frame().SetActivePane(pane);
    if (pane == 0) Tree().Unselect();
    Run(cmd::kExtract);
    EXPECT_EQ(m_ui.Texts(), Names{msg::kSelectToExtract});
    EXPECT_TRUE(m_ui.folderTitles.empty());
    CloseFrame(true);
  }
}

TEST_F(TransferCommandsTest, ExtractCopiesTheSelectedRowsOrTheConfirmedFolder) {
  TestFolder root = SmallTree();
  // This list holds just the sub-folders, so index 1 is Sounds, which is folder 2 in the document.
  root.folders[1].files = {File("boom", "bang")};
  StartOn(root);
  // With these settings the files go to DefaultFolder without a picker. ProjectFolder 0 leaves out
  // an outer folder named after the archive, and ExtractFolder 1 writes the folder names, as in
  // Maps/b.DAT.
  Settings().ExtractDefault = 1;
  Settings().ProjectFolder = 0;
  Settings().ExtractFolder = 1;

  // The list: only the selected row.
  TempDir rows;
  Settings().DefaultFolder = rows.path();
  SelectFolder(1);
  Frame().SetActivePane(1);
  // Maps has no sub-folders, so row 1 is its second file, b.DAT.
  SelectRows({1});
  Run(cmd::kExtract);
  EXPECT_EQ(ListTree(rows.path()), (Names{"Maps/", "Maps/b.DAT"}));
  EXPECT_EQ(ReadFileText(rows / "Maps/b.DAT"), "beta");

  // The tree: No writes nothing, Yes the whole top folder.
  struct Case {
    int answer;
    Names written;
  };
  const Case cases[] = {
      {IDNO, {}},
      {IDYES, {"Maps/", "Maps/a.DAT", "Maps/b.DAT", "Sounds/", "Sounds/boom.DAT"}},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so that files from one answer cannot be taken for those of
    // another.
    TempDir out;
    Settings().DefaultFolder = out.path();
    SelectFolder(0);
    Frame().SetActivePane(0);
    m_ui.Clear();
    m_ui.answers = {c.answer};
    Run(cmd::kExtract);
    EXPECT_EQ(m_ui.Texts(), Names{msg::kConfirmExtractFolder});
    EXPECT_EQ(ListTree(out.path()), c.written);
  }
  // Extracting reads the document and must not leave it marked as modified.
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(TransferCommandsTest, ExtractAsksBeforeReplacingAFileOnDiskAndTheAnswersHoldForTheCommand) {
  StartOn(SmallTree());
  Settings().ExtractDefault = 1;
  Settings().ProjectFolder = 0;
  Settings().ExtractFolder = 1;
  TempDir out;
  Settings().DefaultFolder = out.path();
  const std::string a = out / "Maps/a.DAT";
  const std::string b = out / "Maps/b.DAT";
  struct Case {
    std::deque<ReplaceAnswer> answers;
    // The files that a question is expected for, in order; an answer for all, or Cancel, leaves
    // only the first.
    Names asked;
    std::string a, b;
  };
  // The texts tell which file won: "edited" is the one on disk, while "alpha" and "beta" come from
  // the archive. In the first case a.DAT is skipped and b.DAT replaced, each by its own answer.
  const std::vector<Case> cases = {
      {{ReplaceAnswer::kSkip, ReplaceAnswer::kReplace}, {a, b}, "edited a", "beta"},
      {{ReplaceAnswer::kReplaceAll}, {a}, "alpha", "beta"},
      {{ReplaceAnswer::kSkipAll}, {a}, "edited a", "edited b"},
      {{ReplaceAnswer::kCancel}, {a}, "edited a", "edited b"},
  };
  std::filesystem::create_directories(out / "Maps");
  for (const Case& c : cases) {
    // The round before may have replaced these files, so both are written again.
    WriteFileText(a, "edited a");
    WriteFileText(b, "edited b");
    SelectFolder(1);
    Frame().SetActivePane(1);
    SelectRows({0, 1});
    m_ui.Clear();
    m_ui.replaceAnswers = c.answers;
    Run(cmd::kExtract);
    Names questions;
    for (const std::string& path : c.asked) questions.push_back(Format(msg::kReplaceOutput, path.c_str()));
    // The questions and nothing else: a kept file is no problem to show;
    // a Cancel says that nothing was written.
    if (c.answers.back() == ReplaceAnswer::kCancel) questions.push_back(msg::kExtractionStoppedEmpty);
    EXPECT_EQ(m_ui.Texts(), questions);
    EXPECT_EQ(ReadFileText(a), c.a);
    EXPECT_EQ(ReadFileText(b), c.b);
  }
}

TEST_F(TransferCommandsTest, ADestinationThatTakesNothingGivesOneMessage) {
  StartOn(SmallTree());
  Settings().ExtractDefault = 1;
  Settings().ProjectFolder = 0;
  TempDir out;
  Settings().DefaultFolder = out.path();
  // With 1 the first thing to be made is a folder, with 0 a file, and the message has to name the
  // right one.
  for (int extractFolder : {1, 0}) {
    SCOPED_TRACE(extractFolder);
    Settings().ExtractFolder = extractFolder;
    SelectFolder(0);
    Frame().SetActivePane(0);
    m_ui.Clear();
    m_ui.answers = {IDYES};
    // The archive and the destination open; nothing can be made in it.
    fault::ResetCounts();
    // Counting starts at the reset above, so opens 1 and 2 succeed and the third fails. Without
    // the reset the second round would count on from the first.
    fault::Arm(fault::FileOp::Open, 3, EROFS, true);
    Run(cmd::kExtract);
    fault::Disarm();
    const std::string what = extractFolder == 1 ? "folder" : "file";
    // Several files are due, yet after the confirmation there is a single message and not one for
    // each file.
    EXPECT_EQ(m_ui.Texts(), (Names{msg::kConfirmExtractFolder, "Could not create a " + what + " in '" + out.path() +
                                                                   "': " + std::strerror(EROFS)}));
    EXPECT_EQ(ListTree(out.path()), Names{});
  }
}

TEST_F(TransferCommandsTest, TheReplaceDialogAnswersByItsButtons) {
  StartOn(SmallTree());
  // In a wx label a single & marks an access key and is not shown, so the name tests that the
  // dialog keeps it in the question.
  const std::string question = Format(msg::kAlreadyExistsIn, "salt & pepper.DAT", "Maps");
  const Names labels = {"Replace", "Skip", "Replace All", "Skip All", "Cancel"};
  // Same order as the labels; the loop uses one index for label, button and answer.
  const ReplaceAnswer answers[] = {ReplaceAnswer::kReplace, ReplaceAnswer::kSkip, ReplaceAnswer::kReplaceAll,
                                   ReplaceAnswer::kSkipAll, ReplaceAnswer::kCancel};
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    CReplaceDlg dialog(&Frame(), question);
    EXPECT_EQ(FromWx(dialog.Question()->GetLabelText()), question);
    // ASSERT, because the lines below index the buttons by i.
    ASSERT_EQ(dialog.Buttons().size(), labels.size());
    EXPECT_EQ(FromWx(dialog.Buttons()[i]->GetLabelText()), labels[i]);
    // Closed without a button, it answers Cancel.
    EXPECT_EQ(dialog.Answer(), ReplaceAnswer::kCancel);
    // The dialog is not shown, so the click is made by hand and sent to the button; a command
    // event passes on to the parent if the button does not handle it.
    wxCommandEvent click(wxEVT_BUTTON, dialog.Buttons()[i]->GetId());
    click.SetEventObject(dialog.Buttons()[i]);
    dialog.Buttons()[i]->ProcessWindowEvent(click);
    EXPECT_EQ(dialog.Answer(), answers[i]);
  }
  // Escape presses the button of wx's cancel id.
  CReplaceDlg dialog(&Frame(), question);
  EXPECT_EQ(dialog.Buttons().back()->GetId(), wxID_CANCEL);
  // Enter presses the default button, Replace.
  EXPECT_EQ(dialog.GetDefaultItem(), dialog.Buttons().front());
}

TEST_F(TransferCommandsTest, KeysAndDoubleClicksRunInsertAndExtract) {
  StartOn(SmallTree());
  SelectFolder(1);
  Frame().SetActivePane(0);
  // One No for each Extract below. The Insert key takes none, as its folder picker is cancelled
  // before any question.
  m_ui.answers = {IDNO, IDNO};
  PressKey(&Tree(), WXK_INSERT);
  Frame().OnPaneDoubleClick();
  PressKey(&Tree(), WXK_RETURN);
  EXPECT_EQ(m_ui.folderTitles, Names{msg::kSelectInsertFolder});
  EXPECT_EQ(m_ui.Texts(), (Names{msg::kConfirmExtractFolder, msg::kConfirmExtractFolder}));
}

TEST_F(TransferCommandsTest, ASessionThroughTheWindowKeepsEveryFileByteForByte) {
  StartOn(SmallTree());
  std::string bytes;
  // 7 and 256 share no factor, so i * 7 runs through all 256 byte values, zero and line ends
  // included. A step that treated the contents as text would show in the comparison.
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 7));
  const std::string sky = Disk("in/sky.dtx", bytes);
  const std::string gone = Disk("in/gone.dat", "to be deleted");
  // Starts 100 bytes further on, so hull.dat differs from sky.dtx and a mix-up of the two would be
  // seen.
  Disk("tree/Ships/hull.dat", bytes.substr(100));
  Disk("tree/Ships/Parts/mast.dat", "mast");
  Disk("tree/flag.dat", "flag");
  Settings().AddSubFolders = SubFolderChoice::kInclude;
  Settings().CreateRootFolder = StartFolderChoice::kNewFolder;

  // Disk files into Sounds.
  SelectFolder(2);
  Frame().SetActivePane(1);
  m_ui.openChoices = {std::vector<std::string>{sky, gone}};
  Run(cmd::kInsert);
  // A disk folder tree under the top folder.
  SelectFolder(0);
  Frame().SetActivePane(0);
  m_ui.folderChoices = {m_home / "tree"};
  Run(cmd::kInsert);
  // The insert selects the new folder, which confirms that the disk folder arrived under its own
  // name.
  ASSERT_EQ(FromWx(Tree().GetItemText(Tree().GetSelection())), "tree");
  // Rename the pending sky.dtx; delete gone.dat and the loaded a.DAT.
  SelectFolderNamed("Sounds");
  Frame().SetActivePane(1);
  SelectRows({RowNamed("sky.dtx")});
  Run(cmd::kRename);
  // The rename command only opens the edit in the list; this enters the new name. The file is not
  // saved yet, so its bytes still come from sky.dtx on disk.
  FinishListEdit("night.dtx");
  SelectRows({RowNamed("gone.dat")});
  // No answers are queued in this test, and the scripted default lets each confirmed command go
  // ahead.
  Run(cmd::kDelete);
  SelectFolderNamed("Maps");
  // Row 0 of Maps is a.DAT, which came with the archive.
  SelectRows({0});
  Run(cmd::kDelete);

  Run(cmd::kFileSave);
  EXPECT_EQ(Doc().GetTitle(), "game.rez");
  // Reads the saved file again, so what is extracted below comes from the archive and not from the
  // disk files inserted above.
  ASSERT_TRUE(App().OpenArchive(m_archive));
  Flush();
  // The archive opened again keeps the folders that were open.
  EXPECT_EQ(TreeOutline(), (Outline{"game.rez+", "  Maps", "  Sounds", "  tree+", "    Ships+", "      Parts"}));

  TempDir out;
  Settings().ExtractDefault = 1;
  // This time the output goes into an outer folder named after the archive, game/.
  Settings().ProjectFolder = 1;
  Settings().ExtractFolder = 1;
  Settings().DefaultFolder = out.path();
  SelectFolder(0);
  Frame().SetActivePane(0);
  Run(cmd::kExtract);
  EXPECT_EQ(ListTree(out.path()),
            (Names{"game/", "game/Maps/", "game/Maps/b.DAT", "game/Sounds/", "game/Sounds/night.dtx", "game/tree/",
                   "game/tree/Ships/", "game/tree/Ships/Parts/", "game/tree/Ships/Parts/mast.dat",
                   "game/tree/Ships/hull.dat", "game/tree/flag.dat"}));
  // The inserted file is compared with its source on disk, under its new name; the rename must not
  // touch the bytes.
  EXPECT_EQ(ReadFileBytes(out / "game/Sounds/night.dtx"), ReadFileBytes(sky));
  EXPECT_EQ(ReadFileBytes(out / "game/tree/Ships/hull.dat"), ReadFileBytes(m_home / "tree/Ships/hull.dat"));
  EXPECT_EQ(ReadFileText(out / "game/tree/Ships/Parts/mast.dat"), "mast");
  EXPECT_EQ(ReadFileText(out / "game/tree/flag.dat"), "flag");
  // b.DAT was never edited, so this checks that the save carried over an untouched file.
  EXPECT_EQ(ReadFileText(out / "game/Maps/b.DAT"), "beta");
  // Nothing went wrong on the way: the three confirmations were all that showed.
  EXPECT_EQ(m_ui.Texts(), (Names{msg::kConfirmDeleteFiles, msg::kConfirmDeleteFiles, msg::kConfirmExtractFolder}));
}

}  // namespace
}  // namespace quarry::test
