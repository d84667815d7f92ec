// The main frame's bars, keys, mouse, panes and command routing.
#include <ctime>

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "platform/file_error.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

// Drives a started editor window with commands, keys and mouse events, then checks what the bars,
// menus, panes and document show. Start() must come first, since the frame exists only after it.
// The routing tests then call RecordCommands() and compare m_commands with the commands expected
// from one key or click, clearing the list before the input. Recording does not hold a command
// back, so its effects, such as an open name edit or a question, have to be dealt with before the
// next input.
class FrameTest : public EditorTest {
 protected:
  // Records the commands that reach the frame; they still run afterwards.
  void RecordCommands() {
    // A command missing from this list still runs but leaves no trace in m_commands, so an empty
    // list proves nothing about it.
    for (int command : {cmd::kDelete, cmd::kInsert, cmd::kExtract, cmd::kRename, cmd::kEditSelectAll, cmd::kEditFind}) {
      Frame().Bind(
          wxEVT_MENU,
          [this](wxCommandEvent& event) {
            // Turned back from the toolkit's id, so that tests can compare with the cmd constants.
            m_commands.push_back(cmd::CommandOf(event.GetId()));
            event.Skip();
          },
          cmd::WxId(command));
    }
  }
  // Rename starts an edit that the next key would go to.
  void FinishLabelEditsAsTheUserLeavesThem() {
    // A null edit control means that no name is being edited in that pane, so this can follow a
    // key that started no edit.
    if (Tree().GetEditControl()) FinishTreeEdit("", true);
    if (List().GetEditControl()) FinishListEdit("", true);
  }
  // In order of arrival, with repeats kept: a key that runs its command twice leaves two entries
  // and fails the comparison.
  std::vector<int> m_commands;
};

// Formats the local time as strftime does, in the current locale. A result that does not fit the
// buffer has length 0 and so gives an empty string.
std::string Now(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

TEST_F(FrameTest, StatusBarHasTheMessageIndicatorAndClockPanes) {
  ASSERT_TRUE(Start());
  wxStatusBar* bar = Frame().GetStatusBar();
  // Eight fields make 7 the last valid index; the test stops here rather than read panes that do
  // not exist.
  ASSERT_EQ(bar->GetFieldsCount(), 8);
  EXPECT_EQ(Frame().DatePaneIndex(), 6);
  EXPECT_EQ(Frame().TimePaneIndex(), 7);
  EXPECT_EQ(bar->GetStatusText(CMainFrame::kMessagePane), "Ready");
  Frame().UpdateClockPanes();
  // The clock may tick between the two readings; the date only at midnight.
  EXPECT_EQ(bar->GetStatusText(6).ToStdString(), Now("%x"));
  const std::string time = bar->GetStatusText(7).ToStdString();
  // Lengths survive a tick where the text would not: 09:59:59 and 10:00:00 differ but both have
  // eight characters.
  EXPECT_EQ(time.size(), Now("%X").size());
  // Each clock pane is as wide as its text and its margins, no wider.
  for (int pane : {6, 7}) {
    const int text = bar->GetTextExtent(bar->GetStatusText(pane)).x;
    EXPECT_GT(bar->GetStatusWidth(pane), text) << pane;
    EXPECT_LT(bar->GetStatusWidth(pane), text + 40) << pane;
  }
  // The virtual display starts with every lock key off.
  Frame().UpdateIndicatorPanes();
  for (int pane : {3, 4, 5}) EXPECT_EQ(bar->GetStatusText(pane), "") << pane;
}

TEST_F(FrameTest, PrintIsOffTheBarsAndTheObjectCommandsAreEnabled) {
  ASSERT_TRUE(Start());
  // Enabled states come from update events that normally wait for idle time; sending them now
  // makes the answers below current.
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  wxMenuBar* menus = Frame().GetMenuBar();
  // There is nothing to print.
  EXPECT_EQ(menus->FindItem(cmd::WxId(cmd::kFilePrint)), nullptr);
  EXPECT_EQ(Frame().GetToolBar()->FindById(cmd::WxId(cmd::kFilePrint)), nullptr);
  for (int command : {cmd::kInsert, cmd::kExtract, cmd::kDelete, cmd::kRename, cmd::kInsertEmptyFolder,
                      cmd::kSettings, cmd::kFileSave}) {
    EXPECT_TRUE(menus->IsEnabled(cmd::WxId(command))) << command;
  }
  // A new document has no step to take back or make again.
  EXPECT_FALSE(menus->IsEnabled(cmd::WxId(cmd::kUndoAllChanges)));
  for (int command : {cmd::kEditUndo, cmd::kEditRedo}) {
    EXPECT_FALSE(menus->IsEnabled(cmd::WxId(command))) << command;
    EXPECT_FALSE(Frame().GetToolBar()->GetToolEnabled(cmd::WxId(command))) << command;
  }
}

TEST_F(FrameTest, ToolbarHasTheSixteenButtonsInOrder) {
  ASSERT_TRUE(Start());
  wxToolBar* bar = Frame().GetToolBar();
  std::vector<int> buttons;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    // A separator carries no command, so 0 stands for it in the list.
    buttons.push_back(tool->IsSeparator() ? 0 : cmd::CommandOf(tool->GetId()));
  }
  // The five zeros part the sixteen buttons into groups of 3, 3, 2, 3, 4 and 1, so a misplaced
  // separator fails just as a misplaced button does.
  const std::vector<int> expected{57600, 57601, 57603, 0,     32772, 32771, 32773, 0,     57643, 57644, 0,    57635,
                                  57634, 57637, 0,     59409, 59408, 59410, 59411, 0,     57664};
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(bar->GetToolShortHelp(cmd::WxId(cmd::kInsert)), "Insert");
  EXPECT_EQ(bar->GetToolLongHelp(cmd::WxId(cmd::kInsert)), "Insert files into the REZ file");
}

TEST_F(FrameTest, KeysRunTheirCommandsOnceInEitherPane) {
  ASSERT_TRUE(Start());
  RecordCommands();
  struct Case {
    int key;
    int modifiers;
    // Empty when none of the recorded commands may arrive.
    std::vector<int> commands;
  };
  const Case cases[] = {
      {WXK_DELETE, wxMOD_NONE, {cmd::kDelete}},
      {WXK_INSERT, wxMOD_NONE, {cmd::kInsert}},
      {WXK_SPACE, wxMOD_NONE, {cmd::kExtract}},
      {WXK_RETURN, wxMOD_NONE, {cmd::kExtract}},
      {WXK_NUMPAD_ENTER, wxMOD_NONE, {cmd::kExtract}},
      {WXK_F2, wxMOD_NONE, {cmd::kRename}},
      {'A', wxMOD_CONTROL, {cmd::kEditSelectAll}},
      {'F', wxMOD_CONTROL, {cmd::kEditFind}},
      // Shift+Delete, Ctrl+Insert and Shift+Insert belong to the clipboard.
      {WXK_DELETE, wxMOD_SHIFT, {}},
      {WXK_INSERT, wxMOD_SHIFT, {}},
      {WXK_INSERT, wxMOD_CONTROL, {}},
      {WXK_SPACE, wxMOD_SHIFT, {}},
      {'A', wxMOD_NONE, {}},
  };
  for (const Case& c : cases) {
    // The list takes its keys in an inner window, so that one is pressed instead of the list
    // itself. The 13 cases in two panes make 26 presses on one frame, which is why each round has
    // to clean up after itself.
    for (wxWindow* pane : {static_cast<wxWindow*>(&Tree()), List().GetInputWindow()}) {
      SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers << " in the "
                                      << (pane == &Tree() ? "tree" : "list"));
      // Delete asks first; the answer leaves the archive as it is.
      m_ui.answers = {IDCANCEL};
      m_commands.clear();
      PressKey(pane, c.key, c.modifiers);
      EXPECT_EQ(m_commands, c.commands);
      FinishLabelEditsAsTheUserLeavesThem();
    }
  }
}

TEST_F(FrameTest, KeysTypedIntoANameStayInTheName) {
  TestFolder root;
  root.files = {{"wall", "DTX", "abc"}};
  ASSERT_TRUE(Start({WriteArchive("keys.rez", root)}));
  RecordCommands();
  Frame().SetActivePane(1);
  SelectRows({0});
  PressKey(List().GetInputWindow(), WXK_F2);
  wxTextCtrl* edit = List().GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->SetValue("wall");
  edit->SetInsertionPointEnd();
  // F2 itself was recorded as a rename; without this the check for an empty list at the end would
  // fail.
  m_commands.clear();
  // From "wall" with the caret at the end, X and Y give "wallxy", two steps left put the caret
  // before the x, Space gives "wall xy" and Delete removes the x. Insert leaves the text alone, so
  // "wall y" remains.
  for (int key : {int{'X'}, int{'Y'}, int{WXK_LEFT}, int{WXK_LEFT}, int{WXK_SPACE}, int{WXK_DELETE}, int{WXK_INSERT}}) {
    PressKey(edit, key);
    // The same control must still be open. A key that ended the edit stops the test here, before
    // the next one is sent to a control that is gone.
    ASSERT_EQ(static_cast<void*>(List().GetEditControl()), static_cast<void*>(edit)) << key << " " << testing::PrintToString(m_commands);
  }
  EXPECT_EQ(edit->GetValue(), "wall y");
  // Outside an edit Enter extracts; here it must end the edit and pass the name to the document.
  PressKey(edit, WXK_RETURN);
  EXPECT_TRUE(m_commands.empty());
  EXPECT_EQ(List().GetEditControl(), nullptr);
  EXPECT_EQ(Doc().Files()[0].name, "wall y");
}

TEST_F(FrameTest, DoubleClickInEitherPaneRunsExtract) {
  ASSERT_TRUE(Start());
  RecordCommands();
  for (wxWindow* pane : {static_cast<wxWindow*>(&Tree()), List().GetInputWindow()}) {
    m_commands.clear();
    // Given to the pane directly, so the pointer's real place on the display plays no part.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(pane);
    pane->ProcessWindowEvent(click);
    Flush();
    EXPECT_EQ(m_commands, std::vector<int>{cmd::kExtract});
  }
}

TEST_F(FrameTest, NextPaneMovesTheActivePane) {
  ASSERT_TRUE(Start());
  // Neither is a valid index, so the zeros below show that the call filled in both.
  int row = -1;
  int column = -1;
  Frame().GetActivePane(row, column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  // With two panes, next and previous both switch to the other one. Running a command twice goes
  // from tree to list and back, which leaves the tree active for the next round.
  for (int command : {cmd::kNextPane, cmd::kPrevPane}) {
    Frame().ExecuteCommand(command);
    EXPECT_TRUE(Frame().IsListActive()) << command;
    Frame().ExecuteCommand(command);
    EXPECT_FALSE(Frame().IsListActive()) << command;
  }
  // F6 and Shift+F6 from the keyboard, once each.
  PressKey(&Tree(), WXK_F6);
  EXPECT_TRUE(Frame().IsListActive());
  PressKey(List().GetInputWindow(), WXK_F6, wxMOD_SHIFT);
  EXPECT_FALSE(Frame().IsListActive());
}

TEST_F(FrameTest, ContextMenuPlacesAndCarriesTheObjectCommands) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().ContextMenuPosition(wxPoint(300, 200)), wxPoint(300, 200));
  // From the keyboard with nothing chosen: near the active pane's corner.
  Frame().SetActivePane(0);
  // A chosen folder would draw the menu to itself. Without one, a tree at (100, 50) on the screen
  // gives (105, 55).
  Tree().Unselect();
  EXPECT_EQ(Frame().ContextMenuPosition(wxDefaultPosition), Tree().GetScreenRect().GetTopLeft() + wxPoint(5, 5));
  // The menu belongs to no window, so the test has to delete it.
  std::unique_ptr<wxMenu> menu(CMainFrame::CreateContextMenu());
  std::vector<int> items;
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    items.push_back(item->IsSeparator() ? 0 : cmd::CommandOf(item->GetId()));
  }
  EXPECT_EQ(items, (std::vector<int>{32791, 32799, 32772, 32773, 32771, 0, 32781, 0, 57635, 57634, 57637, 0, 32782}));
}

TEST_F(FrameTest, FileErrorEndsTheCommandWithOneMessage) {
  ASSERT_TRUE(Start());
  // What the command did before the error stays, and the caption shows it.
  Frame().RunCommand([&] {
    // RunCommand must catch what is thrown next and still refresh the caption, or the star would
    // be missing from it.
    Doc().MarkModified();
    throw CFileException("read", "/data/game.rez", EIO);
  });
  EXPECT_EQ(Frame().GetTitle(), "Untitled * - Quarry");
  ASSERT_EQ(m_ui.shown.size(), 1u);
  // Built from the same arguments, so the test does not depend on the wording of the error.
  EXPECT_EQ(m_ui.shown[0].text, CFileException("read", "/data/game.rez", EIO).what());
  EXPECT_EQ(m_ui.shown[0].type, MB_OK | MB_ICONERROR);
}

TEST_F(FrameTest, ViewMenuShowsAndHidesTheBars) {
  ASSERT_TRUE(Start());
  for (wxWindow* bar : {static_cast<wxWindow*>(Frame().GetToolBar()), static_cast<wxWindow*>(Frame().GetStatusBar())}) {
    // A bar's window id is also the id of the menu command that toggles it.
    const int command = cmd::CommandOf(bar->GetId());
    EXPECT_TRUE(bar->IsShown()) << command;
    Frame().ExecuteCommand(command);
    EXPECT_FALSE(bar->IsShown()) << command;
    // The check mark follows the bar only when update events are sent.
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(Frame().GetMenuBar()->IsChecked(bar->GetId())) << command;
    Frame().ExecuteCommand(command);
    EXPECT_TRUE(bar->IsShown()) << command;
  }
  EXPECT_EQ(cmd::CommandOf(Frame().GetToolBar()->GetId()), cmd::kViewToolbar);
  EXPECT_EQ(cmd::CommandOf(Frame().GetStatusBar()->GetId()), cmd::kViewStatusBar);
}

TEST_F(FrameTest, RecentFileMenuShowsAPlaceholderUntilFilesAreOpened) {
  ASSERT_TRUE(Start());
  wxMenuBar* menus = Frame().GetMenuBar();
  wxMenuItem* placeholder = menus->FindItem(cmd::WxId(cmd::kFileMru1));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->GetItemLabelText(), "Recent File");
  EXPECT_FALSE(placeholder->IsEnabled());
}

TEST_F(FrameTest, RecentFilesStandBeforeExitAndOpenTheirArchive) {
  ASSERT_TRUE(Start());
  TestFolder root;
  // This folder tells the older archive from the empty newer one once it is opened.
  root.folders = {{"Recent", 0, {}, {}}};
  const std::string older = WriteArchive("older.rez", root);
  const std::string newer = WriteArchive("new & shiny.rez", TestFolder{});
  // The latest addition goes to the top, so adding the older file first leaves it second.
  App().History().AddFileToHistory(older);
  App().History().AddFileToHistory(newer);
  Frame().UpdateRecentFileMenu();

  wxMenu* file = Frame().GetMenuBar()->GetMenu(0);
  std::vector<std::string> labels;
  for (const wxMenuItem* item : file->GetMenuItems()) labels.push_back(item->GetItemLabel().ToStdString());
  // A single ampersand marks the access key, so the one in the file name has to appear doubled.
  // Separators have empty labels.
  const std::vector<std::string> expected{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "",
                                          "P&roperties\tAlt+Enter", "&Test Archive", "",
                                          "&1 " + m_home / "new && shiny.rez", "&2 " + older, "", "E&xit\tCtrl+Q"};
  EXPECT_EQ(labels, expected);

  // Entries count from kFileMru1, so adding 1 picks the second, older.rez.
  Frame().ExecuteCommand(cmd::kFileMru1 + 1);
  EXPECT_EQ(Doc().GetTitle(), "older.rez");
  EXPECT_EQ(TreeOutline(), (std::vector<std::string>{"older.rez+", "  Recent"}));
}

}  // namespace
}  // namespace quarry::test
