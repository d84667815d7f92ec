// Drags, drops and the clipboard: disk files dropped on the tree or the
// list, the file list a drag or Copy offers, Paste, Cut and Paste, and
// entries moved or copied between folders.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "archive/document_messages.h"
#include "transfer/preview_source.h"
#include "ui/desktop/clipboard_formats.h"
#include "ui/frame/command_ids.h"
#include "ui/desktop/drag_source.h"
#include "ui/desktop/drop_target.h"
#include "ui/frame/edit_messages.h"
#include "ui/editor_fixture.h"
#include "ui/desktop/entry_transfers.h"
#include "ui/list/file_icon_grid.h"
#include "ui/list/file_list_data.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

// Each entry is a DAT with a given ID, so that a test can follow it by that ID when a move changes
// its folder.
TestFile File(const std::string& name, const std::string& contents, int32_t id) {
  return {name, "DAT", contents, 0, id};
}

// 0 the top folder, 1 Maps with 2 Deep below it, 3 Sounds.
TestFolder Tree3() {
  // The contents differ from file to file, so bytes read back show which of the 4 entries they
  // came from.
  TestFolder root;
  TestFolder maps{"Maps", 0, {{"Deep", 0, {}, {File("d", "delta", 7)}}}, {File("a", "alpha", 5), File("b", "beta", 6)}};
  root.folders = {maps, {"Sounds", 0, {}, {File("s", "sigma", 9)}}};
  return root;
}

class DesktopTransfersTest : public EditorTest {
 protected:
  // The tests address folders by index, so the numbering is checked first. The clipboard outlives
  // a test and is therefore emptied, and the tree is opened fully because PointOf needs the item
  // to be showing.
  void SetUp() override {
    ASSERT_TRUE(Start({m_archive = WriteArchive("game.rez", Tree3())}));
    ASSERT_EQ(Doc().FolderCount(), 4);
    ASSERT_EQ(Doc().Folders()[2].name, "Deep");
    m_ui.Clear();
    wxTheClipboard->Clear();
    Tree().ExpandAll();
  }
  // Searches the whole document, not one folder, and takes the first match. The result is a
  // position in the file table, so it holds only until that table changes. A missing name fails
  // the test and gives -1.
  int FileIndex(const std::string& name) {
    for (int i = 0; i < Doc().FileCount(); ++i) {
      if (Doc().Files()[i].name == name) return i;
    }
    ADD_FAILURE() << "no file " << name;
    return -1;
  }
  // Creates the parent folders that are missing, so "Pack/Inner/deep.dat" needs no preparation,
  // and returns the full path to hand to a drop or the clipboard.
  std::string Disk(const std::string& relative, const std::string& text) {
    const std::string path = m_home / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileText(path, text);
    return path;
  }
  // The middle of a folder's label in the tree.
  wxPoint PointOf(int folder) {
    wxRect rect;
    // The last argument asks for the label alone, not the whole row. An item inside a closed
    // folder has no rectangle. The point returned is in the tree's client coordinates.
    EXPECT_TRUE(Tree().GetBoundingRect(Tree().ItemOfFolder(folder), rect, true));
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  }
  // Handing paths or entries straight to a pane's drop target tests what a drop does without
  // moving the mouse.
  CPaneDropTarget& TreeTarget() { return static_cast<CPaneDropTarget&>(*Tree().GetDropTarget()); }
  CPaneDropTarget& ListTarget() { return static_cast<CPaneDropTarget&>(*List().GetDropTarget()); }
  // Adding, moving or removing folders can shift their indexes, so the tests look a folder up
  // again by name after such a change. -1 means there is none of that name.
  int FolderNamed(const std::string& name) {
    for (int f = 0; f < Doc().FolderCount(); ++f) {
      if (Doc().Folders()[f].name == name) return f;
    }
    return -1;
  }
  // Follows the document's file table, not the order of arrival: after a.DAT and b.DAT move to
  // Sounds the IDs read 5, 6, 9, though 9 was there first.
  std::vector<int32_t> Ids(int folder) {
    std::vector<int32_t> ids;
    for (const FileEntry& file : Doc().Files()) {
      if (file.folder == folder) ids.push_back(file.id);
    }
    return ids;
  }
  void SelectNamedRows(const Names& names) {
    std::vector<long> rows;
    for (const std::string& name : names) rows.push_back(RowNamed(name));
    SelectRows(rows);
  }
  // Lets the clipboard's answer about its formats arrive.
  void RefreshClipboardFormats() {
    Frame().ClipboardFormats().Refresh();
    // Twenty rounds of 5 ms give the answer at least 100 ms, with events handled between the
    // waits.
    for (int i = 0; i < 20; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    Flush();
  }
  // Presses the left button at `from`, walks to `to` and lets go there, with
  // Ctrl held when asked. The drag runs a loop of its own until the drop, so
  // the mouse is walked from a timer inside a running event loop.
  // With `via`, the mouse rests there for a second on the way.
  void DragWithMouse(const wxPoint& from, const wxPoint& to, bool ctrl, std::optional<wxPoint> via = std::nullopt) {
    wxUIActionSimulator mouse;
    // The whole gesture is laid out as steps first and played by timers later. The steps capture
    // locals by reference, which holds because the loop runs to its end inside this method.
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { mouse.MouseMove(from); });
    steps.push_back([&] { mouse.MouseDown(); });
    // A hand starts a drag with a few small moves over what it pressed on.
    for (int i = 1; i <= 4; ++i) steps.push_back([&, i] { mouse.MouseMove(from + wxPoint(2 * i, 0)); });
    // Multiplying before dividing makes the eighth move land exactly on `to`.
    for (int i = 1; i <= 8; ++i) steps.push_back([&, i] { mouse.MouseMove(from + (to - from) * i / 8); });
    if (via) {
      // 25 moves at 40 ms each make up the second. The pointer swings by one pixel, so that the
      // place under the drag keeps getting moves.
      for (int i = 0; i < 25; ++i) steps.push_back([&, i] { mouse.MouseMove(*via + wxPoint(i % 2, 0)); });
      steps.push_back([&] { mouse.MouseMove(to); });
    }
    // Ctrl goes down once the drag is under way, so the press on the item is a plain one. It is
    // released after the button, so it is still held at the drop.
    if (ctrl) steps.push_back([&] { mouse.KeyDown(WXK_CONTROL); });
    // One more move after Ctrl went down, so that the target hears of the pointer again with the
    // key held.
    steps.push_back([&] { mouse.MouseMove(to + wxPoint(1, 0)); });
    steps.push_back([&] { mouse.MouseUp(); });
    if (ctrl) steps.push_back([&] { mouse.KeyUp(WXK_CONTROL); });
    // Each step has a timer of its own and starts the next one first: the
    // step whose move starts the drag returns only once the drop is over.
    wxGUIEventLoop loop;
    // A handler adds the next timer while its own is still running. Holding pointers keeps the
    // timers in place when the vector grows, and they live until the loop has ended.
    std::vector<std::unique_ptr<wxTimer>> timers;
    std::function<void(size_t)> schedule = [&](size_t step) {
      timers.push_back(std::make_unique<wxTimer>());
      timers.back()->Bind(wxEVT_TIMER, [&, step](wxTimerEvent&) {
        // The index one past the last step stands for the end: its timer leaves the loop instead
        // of playing a step.
        if (step < steps.size()) {
          schedule(step + 1);
          steps[step]();
        } else {
          loop.ScheduleExit();
        }
      });
      // Steps are 40 ms apart, and the 400 ms before the exit leave time for the drop to be
      // carried out. Without Ctrl and `via` there are 16 steps, about 640 ms of movement.
      timers.back()->StartOnce(step < steps.size() ? 40 : 400);
    };
    schedule(0);
    loop.Run();
    Flush();
  }
  bool Enabled(int command) {
    // Runs the update handlers now instead of waiting for idle time, so that the menu and the
    // toolbar show the current state. The two must agree, and the menu's state is returned.
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    const bool menu = Frame().GetMenuBar()->IsEnabled(cmd::WxId(command));
    EXPECT_EQ(Frame().GetToolBar()->GetToolEnabled(cmd::WxId(command)), menu) << command;
    return menu;
  }
  std::string m_archive;
};

TEST_F(DesktopTransfersTest, DiskFilesDroppedOnAFolderOfTheTreeOrOnTheListGoIntoThatFolder) {
  const std::string one = Disk("drop/one.wav", "1");
  const std::string two = Disk("drop/two.dtx", "22");
  struct Case {
    const char* where;
    bool onTree;
    int folder;  // of the tree item dropped on
    int target;
  };
  for (const Case& c : {Case{"Deep in the tree", true, 2, 2}, Case{"the list showing Sounds", false, -1, 3}}) {
    SCOPED_TRACE(c.where);
    // New entries are added at the end of the file table, so the old count is the index of the
    // first one.
    const size_t before = Doc().Files().size();
    // Sounds is selected before both drops. The one on Deep must change the selection to 2, the
    // one on the list must leave it at 3.
    SelectFolder(3);
    if (c.onTree) {
      TreeTarget().DeliverPaths(PointOf(c.folder), {one, two});
    } else {
      ListTarget().DeliverPaths(wxPoint(5, 5), {one, two});
    }
    ASSERT_EQ(Doc().Files().size(), before + 2);
    EXPECT_EQ(Doc().Files()[before].folder, c.target);
    EXPECT_EQ(Doc().Files()[before].name, "one.wav");
    EXPECT_EQ(Doc().Files()[before + 1].name, "two.dtx");
    // The list shows the folder that took them.
    EXPECT_EQ(Tree().GetSelectedFolder(), c.target);
    EXPECT_NE(RowNamed("two.dtx"), -1);
  }
  EXPECT_EQ(m_ui.Texts(), Names{});
  EXPECT_EQ(Doc().GetTitle(), "game.rez *");
}

TEST_F(DesktopTransfersTest, ADroppedDiskFolderFollowsTheInsertSettingsAndANameTakenAsksToReplace) {
  Disk("Pack/top.dat", "top");
  Disk("Pack/Inner/deep.dat", "deep");
  App().Settings().AddSubFolders = SubFolderChoice::kUnchosen;
  App().Settings().CreateRootFolder = StartFolderChoice::kAsk;
  // The first answer includes the subfolders. The second chooses a new folder, which is why Pack
  // itself appears below Sounds instead of its files going straight into Sounds.
  m_ui.answers = {IDYES, IDNO};
  TreeTarget().DeliverPaths(PointOf(3), {m_home / "Pack"});
  EXPECT_EQ(m_ui.Texts(), (Names{"Include Any Existing SubFolders?", "Start in Selected Folder (YES) or New Folder (NO)?"}));
  const int pack = FolderNamed("Pack");
  ASSERT_GE(pack, 0);
  EXPECT_EQ(Doc().Folders()[pack].parent, 3);
  EXPECT_EQ(FileNames(pack), Names{"top.dat"});
  EXPECT_GE(FolderNamed("Inner"), 0);

  // A file of a name the folder holds asks the replace question; Skip keeps the entry.
  m_ui.Clear();
  const std::string a = Disk("other/a.DAT", "new a");
  m_ui.replaceAnswers = {ReplaceAnswer::kSkip};
  // Index 1 is still Maps here, as Pack was added below Sounds, which comes after it.
  TreeTarget().DeliverPaths(PointOf(1), {a});
  ASSERT_EQ(m_ui.shown.size(), 1u);
  EXPECT_EQ(m_ui.shown[0].type, CScriptedUiServices::kReplaceQuestion);
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT"}));
}

TEST_F(DesktopTransfersTest, ADroppedArchiveOpensWhenNothingIsOpenAndIsInsertedIntoAnOpenOne) {
  const std::string other = WriteArchive("other.REZ", Tree3());
  // Into an open archive it goes as a file.
  ListTarget().DeliverPaths(wxPoint(5, 5), {other});
  EXPECT_EQ(Doc().ArchivePath(), m_archive);
  EXPECT_EQ(FileNames(0), Names{"other.REZ"});

  // With nothing open it is opened, from the list as from the tree.
  for (bool onTree : {false, true}) {
    SCOPED_TRACE(onTree);
    m_ui.answers = {IDNO};  // do not save the changes
    // New leaves a document without a path. In that state a dropped archive is opened rather than
    // inserted.
    Run(cmd::kFileNew);
    ASSERT_TRUE(Doc().ArchivePath().empty());
    if (onTree) {
      TreeTarget().DeliverPaths(wxPoint(1, 1), {other});
    } else {
      ListTarget().DeliverPaths(wxPoint(1, 1), {other});
    }
    EXPECT_EQ(Doc().ArchivePath(), other);
    EXPECT_FALSE(Doc().IsModified());
  }
}

TEST_F(DesktopTransfersTest, AFileThatIsNoArchiveDroppedOutsideThePanesGoesIntoTheFolderShown) {
  const std::string texture = Disk("wall.dtx", "pixels");
  SelectFolder(3);
  wxArrayString names;
  names.Add(ToWx(texture));
  // The frame's own target is called directly, as for a drop that misses both panes. The folder
  // selected in the tree decides where the file goes.
  static_cast<wxFileDropTarget*>(Frame().GetDropTarget())->OnDropFiles(0, 0, names);
  Flush();
  EXPECT_EQ(m_ui.Texts(), Names{});
  EXPECT_EQ(Doc().ArchivePath(), m_archive);
  EXPECT_EQ(FileNames(3), (Names{"s.DAT", "wall.dtx"}));
}

TEST_F(DesktopTransfersTest, ADragOffersCopiesOfTheEntriesThatHoldTheirBytes) {
  struct Case {
    const char* what;
    DraggedEntries entries;
    // For a folder the path starts at the folder offered, as in "Deep/d.DAT". For single files it
    // stays empty, and only the contents are compared.
    std::vector<std::pair<std::string, std::string>> files;  // relative to the offered path, and contents
  };
  DraggedEntries files;
  files.files = {FileIndex("a.DAT"), FileIndex("b.DAT")};
  DraggedEntries folder;
  folder.folders = {1};
  for (Case& c : std::vector<Case>{{"two files", files, {{"", "alpha"}, {"", "beta"}}},
                                   {"a folder", folder, {{"a.DAT", "alpha"}, {"Deep/d.DAT", "delta"}}}}) {
    SCOPED_TRACE(c.what);
    // Export makes the copies on disk, so it comes before NewData, whose file names are then
    // expected to lead to them.
    ASSERT_TRUE(Frame().Transfers().Export(c.entries));
    std::unique_ptr<wxDataObject> data(CEntryDrag::NewData(c.entries));
    wxFileDataObject offered;
    // The names pass through the raw format, as they would to another program: the size is asked
    // for, the bytes are copied out, and a plain wxFileDataObject parses them.
    const size_t size = data->GetDataSize(wxDF_FILENAME);
    ASSERT_GT(size, 0u);
    std::vector<char> bytes(size);
    ASSERT_TRUE(data->GetDataHere(wxDF_FILENAME, bytes.data()));
    ASSERT_TRUE(offered.SetData(wxDF_FILENAME, size, bytes.data()));
    Names paths;
    for (const wxString& name : offered.GetFilenames()) paths.push_back(FromWx(name));
    if (!c.entries.folders.empty()) {
      ASSERT_EQ(paths.size(), 1u);
      EXPECT_EQ(std::filesystem::path(paths[0]).filename(), "Maps");
      for (const auto& [relative, contents] : c.files) EXPECT_EQ(ReadFileText(paths[0] + "/" + relative), contents);
    } else {
      ASSERT_EQ(paths.size(), 2u);
      Names contents;
      for (const std::string& path : paths) contents.push_back(ReadFileText(path));
      // Sorted because the test does not fix the order in which the files are offered.
      std::sort(contents.begin(), contents.end());
      EXPECT_EQ(contents, (Names{"alpha", "beta"}));
    }
    // Nowhere but in the private folder.
    for (const std::string& path : paths) EXPECT_EQ(path.rfind(Frame().Transfers().ExportFolder().Path(), 0), 0u) << path;
  }
}

TEST_F(DesktopTransfersTest, CopyPutsTheSelectedFilesOnTheClipboardAsAFileList) {
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectNamedRows({"b.DAT"});
  Run(cmd::kEditCopy);
  const Names paths = ClipboardFileList();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(std::filesystem::path(paths[0]).filename(), "b.DAT");
  EXPECT_EQ(ReadFileText(paths[0]), "beta");

  // The tree's selected folder goes with its tree.
  Frame().SetActivePane(0);
  SelectFolder(2);
  Run(cmd::kEditCopy);
  const Names folder = ClipboardFileList();
  ASSERT_EQ(folder.size(), 1u);
  // The list names just the folder Deep. Its file is found below that path because the copy
  // includes what the folder holds.
  EXPECT_EQ(ReadFileText(folder[0] + "/d.DAT"), "delta");
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DesktopTransfersTest, PasteInsertsAFileListFromTheClipboardIntoTheFolderShown) {
  const std::string one = Disk("fm/one.txt", "1");
  Disk("fm/Box/inside.txt", "in");
  // With both choices made beforehand nothing has to be asked, which the empty list of texts at
  // the end confirms.
  App().Settings().AddSubFolders = SubFolderChoice::kInclude;
  App().Settings().CreateRootFolder = StartFolderChoice::kNewFolder;
  // As a file manager copies them.
  {
    // The locker opens the clipboard and closes it at the end of the block, before the editor uses
    // it. SetData takes over the object, so it is not deleted here.
    wxClipboardLocker open;
    auto* files = new wxFileDataObject;
    files->AddFile(ToWx(one));
    files->AddFile(ToWx(m_home / "fm/Box"));
    ASSERT_TRUE(wxTheClipboard->SetData(files));
  }
  SelectFolder(3);
  Frame().SetActivePane(1);
  // Whether Paste is enabled depends on the formats the clipboard was last known to offer, so they
  // are read again first.
  RefreshClipboardFormats();
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  Run(cmd::kEditPaste);
  EXPECT_EQ(FileNames(3), (Names{"s.DAT", "one.txt"}));
  const int box = FolderNamed("Box");
  ASSERT_GE(box, 0);
  EXPECT_EQ(Doc().Folders()[box].parent, 3);
  EXPECT_EQ(FileNames(box), Names{"inside.txt"});
  EXPECT_EQ(m_ui.Texts(), Names{});
}

TEST_F(DesktopTransfersTest, CutThenPasteMovesTheEntriesInOneStepKeepingTheirIds) {
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectNamedRows({"a.DAT", "b.DAT"});
  Run(cmd::kEditCut);
  // Nothing moves before the Paste.
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{5, 6}));
  SelectFolder(3);
  RefreshClipboardFormats();
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  Run(cmd::kEditPaste);
  EXPECT_EQ(Ids(1), std::vector<int32_t>{});
  EXPECT_EQ(Ids(3), (std::vector<int32_t>{5, 6, 9}));
  EXPECT_EQ(ListRows(1), (std::vector<Names>{{"a.DAT"}, {"b.DAT"}, {"s.DAT"}}));
  EXPECT_EQ(Doc().UndoName(), "Move 2 Files");
  // The Cut is used up: a second Paste moves nothing.
  RefreshClipboardFormats();
  EXPECT_FALSE(Enabled(cmd::kEditPaste));

  Run(cmd::kEditUndo);
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(Ids(3), std::vector<int32_t>{9});
  // One Undo took both files back and nothing is left to undo, so the Paste was a single step.
  EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(DesktopTransfersTest, APasteUsesUpItsCutEvenAfterTheMoveIsUndone) {
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectNamedRows({"a.DAT", "b.DAT"});
  Run(cmd::kEditCut);
  SelectFolder(3);
  Run(cmd::kEditPaste);
  ASSERT_EQ(Ids(3), (std::vector<int32_t>{5, 6, 9}));
  Run(cmd::kEditUndo);
  ASSERT_EQ(Ids(1), (std::vector<int32_t>{5, 6}));
  // As in a file manager, the files cut once move once.
  SelectFolder(3);
  // The files are back in Maps, yet the earlier Cut no longer counts: this Paste moves nothing and
  // records no step.
  Run(cmd::kEditPaste);
  EXPECT_EQ(Ids(1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(Ids(3), std::vector<int32_t>{9});
  EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(DesktopTransfersTest, CutFilesAreFoundAfterASaveAndOtherChangesMovedThem) {
  const std::string added = Disk("new.txt", "fresh");
  SelectFolder(3);
  ListTarget().DeliverPaths(wxPoint(5, 5), {added});
  SelectFolder(3);
  Frame().SetActivePane(1);
  // The Cut holds one entry whose contents are still a file on disk and one already stored in the
  // archive. Both must be found again after the save.
  SelectNamedRows({"new.txt", "s.DAT"});
  Run(cmd::kEditCut);
  // The save writes the pending file into the archive and moves every offset;
  // a new folder before Sounds shifts its index.
  ASSERT_TRUE(Doc().DoFileSave());
  ASSERT_TRUE(Doc().InsertFolder("Aaa", 0).Succeeded());
  // Maps is looked up by name because indexes may have shifted. The Cut, made before the save,
  // must likewise still lead to its two entries.
  SelectFolder(FolderNamed("Maps"));
  Run(cmd::kEditPaste);
  EXPECT_EQ(FileNames(FolderNamed("Maps")), (Names{"a.DAT", "b.DAT", "s.DAT", "new.txt"}));
  EXPECT_EQ(FileNames(FolderNamed("Sounds")), Names{});
}

TEST_F(DesktopTransfersTest, ACutFolderMovesWithItsTreeAndACopyElsewhereReplacesTheCut) {
  Frame().SetActivePane(0);
  SelectFolder(2);
  Run(cmd::kEditCut);
  SelectFolder(3);
  Run(cmd::kEditPaste);
  const int deep = FolderNamed("Deep");
  ASSERT_GE(deep, 0);
  EXPECT_EQ(Doc().Folders()[deep].parent, FolderNamed("Sounds"));
  // The file inside Deep was not cut by itself. It comes along with its folder and keeps its ID 7.
  EXPECT_EQ(Ids(deep), std::vector<int32_t>{7});
  EXPECT_EQ(Doc().UndoName(), "Move Folder");

  // Copied text in another program takes the clipboard: the Cut no longer pastes.
  SelectFolder(FolderNamed("Maps"));
  Run(cmd::kEditCut);
  {
    wxClipboardLocker open;
    wxTheClipboard->SetData(new wxTextDataObject("words"));
  }
  SelectFolder(FolderNamed("Sounds"));
  RefreshClipboardFormats();
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
  // Run although the item is disabled: the command itself must notice that the Cut is gone, not
  // just the menu.
  Run(cmd::kEditPaste);
  EXPECT_EQ(Doc().Folders()[FolderNamed("Maps")].parent, 0);
}

TEST_F(DesktopTransfersTest, AFolderIsNeverMovedOrCopiedIntoItsOwnTree) {
  DraggedEntries maps;
  maps.folders = {1};
  // 1 is the folder itself and 2 is Deep inside it. CanReceive has to say no beforehand, and the
  // drop has to refuse as well, with a text that depends on whether it was a move or a copy.
  for (int into : {1, 2}) {
    SCOPED_TRACE(into);
    EXPECT_FALSE(Frame().Transfers().CanReceive(maps, into));
    for (bool copy : {false, true}) {
      m_ui.Clear();
      TreeTarget().DeliverEntries(PointOf(into), maps, copy);
      EXPECT_EQ(m_ui.Texts(), Names{copy ? msg::kCopyIntoOwnTree
                                         : "A folder cannot be moved into itself or into a folder below it."});
      ASSERT_EQ(Doc().FolderCount(), 4);
      EXPECT_EQ(Doc().Folders()[1].parent, 0);
      EXPECT_FALSE(Doc().IsModified());
    }
  }
  // Cut and Paste refuse it too.
  Frame().SetActivePane(0);
  SelectFolder(1);
  Run(cmd::kEditCut);
  SelectFolder(2);
  m_ui.Clear();
  Run(cmd::kEditPaste);
  EXPECT_EQ(m_ui.Texts(), Names{"A folder cannot be moved into itself or into a folder below it."});
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DesktopTransfersTest, EntriesDroppedOnAnotherFolderMoveThereOrWithCtrlAreCopied) {
  DraggedEntries a;
  // This index serves all three drops. It stays right because the first drop changes nothing and
  // the second adds its copy behind the existing files.
  a.files = {FileIndex("a.DAT")};
  // Onto their own folder nothing happens.
  EXPECT_FALSE(Frame().Transfers().CanReceive(a, 1));
  TreeTarget().DeliverEntries(PointOf(1), a, false);
  EXPECT_FALSE(Doc().IsModified());

  TreeTarget().DeliverEntries(PointOf(3), a, true);
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT"}));
  // The 4 files of the archive and the copy make 5, so the copy has index 4.
  ASSERT_EQ(Doc().FileCount(), 5);
  const FileEntry& copy = Doc().Files()[4];
  EXPECT_EQ(copy.folder, 3);
  EXPECT_EQ(copy.name, "a.DAT");
  EXPECT_EQ(copy.size, 5u);

  TreeTarget().DeliverEntries(PointOf(2), a, false);
  EXPECT_EQ(Ids(1), std::vector<int32_t>{6});
  EXPECT_EQ(Ids(2), (std::vector<int32_t>{7, 5}));
  EXPECT_EQ(Doc().UndoName(), "Move File");
}

TEST_F(DesktopTransfersTest, AFolderDraggedWithTheMouseOntoAnotherMovesThere) {
  // PointOf gives client coordinates of the tree, while the simulated mouse needs those of the
  // screen.
  DragWithMouse(Tree().ClientToScreen(PointOf(2)), Tree().ClientToScreen(PointOf(3)), false);
  const int deep = FolderNamed("Deep");
  ASSERT_GE(deep, 0);
  EXPECT_EQ(Doc().Folders()[deep].parent, FolderNamed("Sounds"));
  EXPECT_EQ(Doc().UndoName(), "Move Folder");
  EXPECT_EQ(m_ui.Texts(), Names{});
  // Its copies for the desktop were made for nothing and are gone.
  const std::string exports = Frame().Transfers().ExportFolder().Path();
  EXPECT_TRUE(std::filesystem::is_empty(exports)) << exports;
}

TEST_F(DesktopTransfersTest, AClosedFolderHeldUnderADragOpensSoThatItsFoldersTakeTheDrop) {
  // With Maps closed Deep has no rectangle to ask for, so its later place is worked out from the
  // row of Maps.
  Tree().Collapse(Tree().ItemOfFolder(1));
  Flush();
  const wxPoint maps = Tree().ClientToScreen(PointOf(1));
  // Deep will show right below Maps once Maps opens.
  wxRect row;
  ASSERT_TRUE(Tree().GetBoundingRect(Tree().ItemOfFolder(1), row, true));
  // One row down, and 20 pixels to the right for the indent. While Maps is closed that row is
  // Sounds itself, so the drop reaches Deep only if the pause over Maps has opened it.
  const wxPoint deep = maps + wxPoint(20, row.height);
  DragWithMouse(Tree().ClientToScreen(PointOf(3)), deep, false, maps);
  EXPECT_TRUE(Tree().IsExpanded(Tree().ItemOfFolder(FolderNamed("Maps"))));
  EXPECT_EQ(Doc().Folders()[FolderNamed("Sounds")].parent, FolderNamed("Deep"));
  EXPECT_EQ(m_ui.Texts(), Names{});
}

TEST_F(DesktopTransfersTest, RowsDraggedWithTheMouseOntoAFolderMoveOrWithCtrlAreCopied) {
  Frame().OnListStyle(cmd::kViewDetails);
  struct Case {
    bool ctrl;
    int onto;
  };
  // The copy comes first, because it leaves b.DAT in Maps for the move that follows.
  for (const Case& c : {Case{true, 3}, Case{false, 2}}) {
    SCOPED_TRACE(c.ctrl);
    SelectFolder(1);
    Flush();
    wxRect row;
    ASSERT_TRUE(List().Report().GetItemRect(RowNamed("b.DAT"), row));
    const wxPoint from = List().Report().ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2));
    DragWithMouse(from, Tree().ClientToScreen(PointOf(c.onto)), c.ctrl);
  }
  EXPECT_EQ(m_ui.Texts(), Names{});
  EXPECT_EQ(FileNames(1), Names{"a.DAT"});
  // The copy was made in the archive with an ID of its own and reads the
  // original's bytes; the original moved with its ID.
  const Names sounds = FileNames(3);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1], "b.DAT");
  // The copy was added at the end of the file table, and the move after it added no entry, so it
  // is still the last one.
  const int copy = Doc().FileCount() - 1;
  ASSERT_EQ(Doc().Files()[copy].folder, 3);
  EXPECT_NE(Ids(3).back(), 6);
  EXPECT_EQ(FileNames(2), (Names{"d.DAT", "b.DAT"}));
  // No disk path: the copy has its contents from the archive and not from a file written out for
  // the drag.
  EXPECT_EQ(Doc().Files()[copy].diskPath, "");
  EXPECT_EQ(std::string(CPreviewSource(Doc(), copy).Prefix(100)), "beta");
  EXPECT_EQ(Ids(2), (std::vector<int32_t>{7, 6}));
  EXPECT_EQ(Doc().UndoName(), "Move File");
}

TEST_F(DesktopTransfersTest, SelectedIconsDraggedFromOneOfThemMoveTogether) {
  Frame().OnListStyle(cmd::kViewLargeIcon);
  SelectFolder(1);
  SelectNamedRows({"a.DAT", "b.DAT"});
  Flush();
  const wxRect cell = List().Grid().CellRect(RowNamed("b.DAT"));
  // The press lands on b.DAT, one of the two selected icons, so the drag takes the whole selection
  // and not that icon alone.
  const wxPoint from = List().Grid().ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 3));
  DragWithMouse(from, Tree().ClientToScreen(PointOf(2)), false);
  EXPECT_EQ(m_ui.Texts(), Names{});
  EXPECT_EQ(FileNames(1), Names{});
  // Sorted because the test is about which entries arrive, not about their order.
  std::vector<int32_t> ids = Ids(2);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(Doc().UndoName(), "Move 2 Files");
}

// Folder rows selected with file rows go along with everything below them:
// Copy, Cut and Paste, a drop in the archive, Extract and Delete each take
// every row, and each change is one step of the history.
TEST_F(DesktopTransfersTest, ASelectionOfFolderAndFileRowsActsOnEveryRowInOneStep) {
  // Deep is a folder row and a.DAT a file row of the same list. The selection is made anew before
  // each case, since the cases change the tree or the folder shown.
  const auto selectDeepAndA = [&] {
    SelectFolder(1);
    Frame().SetActivePane(1);
    SelectNamedRows({"Deep", "a.DAT"});
  };
  selectDeepAndA();
  Run(cmd::kEditCopy);
  Names copied;
  for (const std::string& path : ClipboardFileList()) copied.push_back(std::filesystem::path(path).filename());
  std::sort(copied.begin(), copied.end());
  ASSERT_EQ(copied, (Names{"Deep", "a.DAT"}));
  // Both copies lie side by side, so the parent of whichever path comes first leads to Deep.
  EXPECT_EQ(ReadFileText(std::filesystem::path(ClipboardFileList()[0]).parent_path() / "Deep/d.DAT"), "delta");

  TempDir out;
  App().Settings().ExtractDefault = 1;
  App().Settings().ProjectFolder = 0;
  App().Settings().ExtractFolder = 0;
  App().Settings().DefaultFolder = out.path();
  Run(cmd::kExtract);
  EXPECT_EQ(ReadFileText(out / "a.DAT"), "alpha");
  // With ExtractFolder at 0 the file from Deep lands beside a.DAT, with no Deep folder around it.
  EXPECT_EQ(ReadFileText(out / "d.DAT"), "delta");
  ASSERT_EQ(m_ui.extracted.size(), 1u);
  EXPECT_FALSE(Doc().IsModified());

  struct Case {
    const char* what;
    std::function<void()> act;
    // The name of the step in the history. A selection of folders and files together gives the
    // bare verb, without a count or a kind as in "Move 2 Files".
    const char* step;
    Names sounds;  // the folders and files then in Sounds
  };
  const std::vector<Case> cases{
      {"cut and paste",
       [&] {
         Run(cmd::kEditCut);
         SelectFolder(3);
         Run(cmd::kEditPaste);
       },
       "Move", {"Deep", "a.DAT", "s.DAT"}},
      {"dropped", [&] { TreeTarget().DeliverEntries(PointOf(3), List().SelectedEntries(), false); }, "Move",
       {"Deep", "a.DAT", "s.DAT"}},
      {"dropped with Ctrl", [&] { TreeTarget().DeliverEntries(PointOf(3), List().SelectedEntries(), true); }, "Copy",
       {"Deep", "s.DAT", "a.DAT"}},
      {"deleted",
       [&] {
         m_ui.answers = {IDOK};
         Run(cmd::kDelete);
       },
       "Delete", {"s.DAT"}},
  };
  // The tables before any change. Undo must give back exactly these after each case, which also
  // lets the next case start from the same tree.
  const std::vector<FolderEntry> folders = Doc().Folders();
  const std::vector<FileEntry> files = Doc().Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selectDeepAndA();
    m_ui.Clear();
    c.act();
    // Only the question of the Delete.
    EXPECT_EQ(m_ui.Texts(), c.step == std::string("Delete") ? Names{msg::kConfirmDeleteFiles} : Names{});
    Names sounds;
    // Collects the folders first and then the files, the order of the expected names. Sounds is
    // looked up by name because its index shifts: once Deep is deleted it falls from 3 to 2.
    for (int f = 0; f < Doc().FolderCount(); ++f) {
      if (Doc().Folders()[f].parent == FolderNamed("Sounds")) sounds.push_back(Doc().Folders()[f].name);
    }
    for (const std::string& name : FileNames(FolderNamed("Sounds"))) sounds.push_back(name);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(Doc().UndoName(), c.step);
    Run(cmd::kEditUndo);
    EXPECT_EQ(Doc().Folders(), folders);
    EXPECT_EQ(Doc().Files(), files);
    // A single Undo has emptied the history, so the folder and the file were handled in one step.
    EXPECT_FALSE(Doc().CanUndo());
  }
}

TEST_F(DesktopTransfersTest, CutCopyAndPasteAreEnabledExactlyWhenTheyCanRun) {
  Frame().SetActivePane(1);
  SelectFolder(1);
  // No row is selected and SetUp left the clipboard empty, so there is nothing to cut, copy or
  // paste.
  SelectRows({});
  RefreshClipboardFormats();
  EXPECT_FALSE(Enabled(cmd::kEditCut));
  EXPECT_FALSE(Enabled(cmd::kEditCopy));
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
  SelectNamedRows({"a.DAT"});
  EXPECT_TRUE(Enabled(cmd::kEditCut));
  EXPECT_TRUE(Enabled(cmd::kEditCopy));
  // The top folder can be copied, not moved.
  Frame().SetActivePane(0);
  SelectFolder(0);
  EXPECT_FALSE(Enabled(cmd::kEditCut));
  EXPECT_TRUE(Enabled(cmd::kEditCopy));
  SelectFolder(2);
  EXPECT_TRUE(Enabled(cmd::kEditCut));
  // A Copy leaves something to paste.
  Run(cmd::kEditCopy);
  // The formats are not refreshed here: after the editor's own Copy, Paste is available right
  // away.
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  // A Cut pastes while its files are in the archive.
  Frame().SetActivePane(1);
  SelectFolder(3);
  SelectNamedRows({"s.DAT"});
  Run(cmd::kEditCut);
  RefreshClipboardFormats();
  EXPECT_TRUE(Enabled(cmd::kEditPaste));
  ASSERT_TRUE(Doc().DeleteFiles({FileIndex("s.DAT")}).Succeeded());
  // Deleting the cut file is enough to disable Paste, without the clipboard being read again.
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
}

}  // namespace
}  // namespace quarry::test
