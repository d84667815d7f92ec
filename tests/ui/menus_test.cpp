// The menus: the items of each, the keys they show, the display modes in the
// View menu, Select All and Exit.
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_report.h"
#include "ui/list/find_bar.h"

namespace quarry::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class MenusTest : public EditorTest {
 protected:
  // GetItemLabel returns the whole label, with the & before the access letter and the tab before
  // the key, so the expected strings must spell out both. A command missing from the menu bar
  // gives "(no item)", which fails the comparison with a readable message instead of following a
  // null pointer.
  std::string Label(int command) {
    const wxMenuItem* item = Frame().GetMenuBar()->FindItem(cmd::WxId(command));
    return item ? item->GetItemLabel().ToStdString() : "(no item)";
  }
};

TEST_F(MenusTest, EveryCommandWithAKeyShowsItInItsItem) {
  ASSERT_TRUE(Start());
  // The text after \t is the key wxWidgets shows at the right of the item. An entry without a tab,
  // such as the one for kReplaceWithFile, checks that the item has no key.
  const std::pair<int, const char*> items[] = {
      {cmd::kFileNew, "&New\tCtrl+N"},         {cmd::kFileOpen, "&Open...\tCtrl+O"},
      {cmd::kFileSave, "&Save\tCtrl+S"},       {cmd::kAppExit, "E&xit\tCtrl+Q"},
      {cmd::kEditCut, "Cu&t\tCtrl+X"},         {cmd::kEditCopy, "&Copy\tCtrl+C"},
      {cmd::kEditPaste, "&Paste\tCtrl+V"},     {cmd::kEditSelectAll, "Select A&ll\tCtrl+A"},
      {cmd::kEditFind, "&Find...\tCtrl+F"},
      {cmd::kRename, "&Rename\tF2"},           {cmd::kInsert, "&Insert\tIns"},
      {cmd::kExtract, "&Extract\tEnter"},      {cmd::kDelete, "&Delete\tDel"},
      {cmd::kNextPane, "&Next Pane\tF6"},      {cmd::kPrevPane, "&Previous Pane\tShift+F6"},
      {cmd::kOpenFile, "&Open\tCtrl+Enter"},    {cmd::kViewPreviewPane, "Pre&view Pane\tF3"},
      {cmd::kReplaceWithFile, "Replace &With File..."},
  };
  for (const auto& [command, label] : items) EXPECT_EQ(Label(command), label) << command;
  // Undo and Redo name their step and keep their keys.
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  // No step has been made since Start, so the refreshed labels hold the bare words without a
  // step's name.
  EXPECT_EQ(Label(cmd::kEditUndo), "&Undo\tCtrl+Z");
  EXPECT_EQ(Label(cmd::kEditRedo), "&Redo\tCtrl+Y");

  // This menu is never attached to a window that would delete it, so the unique_ptr owns it.
  std::unique_ptr<wxMenu> context(CMainFrame::CreateContextMenu());
  std::vector<std::string> labels;
  for (const wxMenuItem* item : context->GetMenuItems()) labels.push_back(item->GetItemLabel().ToStdString());
  // The comparison covers order as well as text. The empty strings are the separators, which have
  // no label.
  EXPECT_EQ(labels, (std::vector<std::string>{"&Open\tCtrl+Enter", "Open &With...", "E&xtract\tEnter", "&Delete\tDel", "&Insert\tIns", "",
                                              "Insert Empty &Folder", "", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                              "&Paste\tCtrl+V", "", "&Rename\tF2"}));
}

TEST_F(MenusTest, ViewMenuSwitchesTheDisplayModeAndMarksTheCurrentOne) {
  ASSERT_TRUE(Start());
  wxMenuBar* menus = Frame().GetMenuBar();
  const std::pair<int, int> modes[] = {{cmd::kViewLargeIcon, kModeLargeIcons},
                                       {cmd::kViewSmallIcon, kModeSmallIcons},
                                       {cmd::kViewList, kModeList},
                                       {cmd::kViewDetails, kModeDetails}};
  // Each round sends the command to the frame as a menu event, then runs the update handlers,
  // because the radio marks are read from the menu bar only after they had their turn.
  for (const auto& [command, mode] : modes) {
    wxMenuItem* item = menus->FindItem(cmd::WxId(command));
    ASSERT_NE(item, nullptr) << command;
    EXPECT_TRUE(item->IsRadio()) << command;
    wxCommandEvent chosen(wxEVT_MENU, cmd::WxId(command));
    Frame().ProcessWindowEvent(chosen);
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(List().GetMode(), mode) << command;
    EXPECT_EQ(StoredInt(kViewModeKey), mode) << command;
    // Checks every pair, 16 in all, so a mark left behind on the former mode fails as surely as a
    // missing one.
    for (const auto& [other, otherMode] : modes) {
      EXPECT_EQ(menus->IsChecked(cmd::WxId(other)), other == command) << command << " " << other;
    }
  }
}

TEST_F(MenusTest, ViewMenuSortsTheFilesAndFollowsTheHeadings) {
  TestFolder root;
  // The sizes are 30, 20 and 1 bytes, so ascending size and ascending type both give c, a, b,
  // while ascending name gives a, b, c. The files are listed in neither order.
  root.files = {{"b", "WAV", std::string(30, 'b')}, {"a", "DAT", std::string(20, 'a')}, {"c", "ABC", "c"}};
  ASSERT_TRUE(Start({WriteArchive("sorted.rez", root)}));
  wxMenuBar* menus = Frame().GetMenuBar();
  const auto names = [&] {
    std::vector<std::string> shown;
    for (const std::vector<std::string>& row : ListRows(1)) shown.push_back(row[0]);
    return shown;
  };
  const auto choose = [&](int command) {
    wxCommandEvent chosen(wxEVT_MENU, cmd::WxId(command));
    Frame().ProcessWindowEvent(chosen);
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  };
  struct Case {
    int command;
    std::vector<std::string> rows;
    int column;
    int ascending;
  };
  // The cases build on each other and must stay in this order. A column command keeps the
  // direction and a direction command keeps the column: kSortDescending still sorts by size, the
  // type command after it stays descending, and kSortAscending then turns the type order round.
  const Case cases[] = {
      {cmd::kSortByName + kColumnSize, {"c.ABC", "a.DAT", "b.WAV"}, kColumnSize, 1},
      {cmd::kSortDescending, {"b.WAV", "a.DAT", "c.ABC"}, kColumnSize, 0},
      {cmd::kSortByName + kColumnType, {"b.WAV", "a.DAT", "c.ABC"}, kColumnType, 0},
      {cmd::kSortAscending, {"c.ABC", "a.DAT", "b.WAV"}, kColumnType, 1},
      {cmd::kSortByName, {"a.DAT", "b.WAV", "c.ABC"}, kColumnName, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    choose(c.command);
    EXPECT_EQ(names(), c.rows);
    EXPECT_EQ(StoredInt(kSortColumnKey), c.column);
    EXPECT_EQ(StoredInt(kSortAscendingKey), c.ascending);
    // A column's command is kSortByName plus its column number, so the commands must stay
    // consecutive and in column order. The column and the direction are two separate groups, each
    // with one mark.
    for (int i = 0; i < cmd::kSortColumnCount; ++i) {
      EXPECT_EQ(menus->IsChecked(cmd::WxId(cmd::kSortByName + i)), i == c.column) << i;
    }
    EXPECT_EQ(menus->IsChecked(cmd::WxId(cmd::kSortAscending)), c.ascending == 1);
    EXPECT_EQ(menus->IsChecked(cmd::WxId(cmd::kSortDescending)), c.ascending == 0);
  }
  // A click on a heading moves the mark too.
  List().OnColumnClicked(kColumnId);
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(menus->IsChecked(cmd::WxId(cmd::kSortByName + kColumnId)));
  // The folder of a row is there only while the whole archive is searched.
  EXPECT_FALSE(menus->IsEnabled(cmd::WxId(cmd::kSortByName + kColumnFolder)));
  // SetValue sends no checkbox event, so the item can only become enabled because the update
  // handler looks at the box itself.
  List().FindBar().WholeArchiveBox()->SetValue(true);
  Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
  EXPECT_TRUE(menus->IsEnabled(cmd::WxId(cmd::kSortByName + kColumnFolder)));
}

TEST_F(MenusTest, SelectAllSelectsEveryFileAndActivatesTheList) {
  TestFolder root;
  root.files = {{"a", "DAT", "1"}, {"b", "DAT", "22"}, {"c", "DAT", "333"}};
  ASSERT_TRUE(Start({WriteArchive("all.rez", root)}));
  // The list must start inactive, or the check after Ctrl+A in the tree would prove nothing.
  ASSERT_FALSE(Frame().IsListActive());
  PressKey(&Tree(), 'A', wxMOD_CONTROL);
  EXPECT_TRUE(Frame().IsListActive());
  EXPECT_EQ(List().SelectedRows(), (std::vector<long>{0, 1, 2}));
  // Delete then takes every file, as the user expects after Ctrl+A.
  m_ui.answers = {IDOK};
  PressKey(List().GetInputWindow(), WXK_DELETE);
  EXPECT_EQ(Doc().FileCount(), 0);
}

TEST_F(MenusTest, CtrlFTypesIntoTheFindBoxAndItsKeysStayThere) {
  TestFolder root;
  root.files = {{"wall", "DTX", "1"}, {"floor", "DTX", "2"}};
  root.folders = {{"Maps", 0, {}, {{"walkway", "DAT", "3"}}}};
  ASSERT_TRUE(Start({WriteArchive("find.rez", root)}));
  std::vector<int> commands;
  for (int command : {cmd::kDelete, cmd::kExtract, cmd::kInsert}) {
    // The handler notes the command and skips the event, so the frame's own handling still
    // follows.
    Frame().Bind(wxEVT_MENU, [&commands](wxCommandEvent& event) {
      commands.push_back(cmd::CommandOf(event.GetId()));
      event.Skip();
    }, cmd::WxId(command));
  }
  PressKey(&Tree(), 'F', wxMOD_CONTROL);
  wxTextCtrl* box = List().FindBar().TextBox();
  ASSERT_EQ(wxWindow::FindFocus(), box);
  // W, A and X give "wax", Backspace leaves "wa", Left puts the caret between the two letters and
  // Delete removes the "a". Insert changes nothing, so "w" remains with the caret at its end.
  for (int key : {int{'W'}, int{'A'}, int{'X'}, int{WXK_BACK}, int{WXK_LEFT}, int{WXK_DELETE}, int{WXK_INSERT}}) {
    PressKey(box, key);
  }
  EXPECT_EQ(box->GetValue(), "w");
  EXPECT_TRUE(commands.empty());
  PressKey(box, 'A');
  // "wa" also begins walkway.DAT, but that file lies in Maps and the search still covers only the
  // current folder.
  EXPECT_EQ(ListRows(1), (Rows{{"wall.DTX"}}));

  // Across the archive, Enter on a found row shows it in its folder instead of extracting it.
  List().FindBar().WholeArchiveBox()->SetValue(true);
  // Setting the box from code raises no event, so the test sends the one a click would.
  wxCommandEvent checked(wxEVT_CHECKBOX, List().FindBar().WholeArchiveBox()->GetId());
  checked.SetEventObject(List().FindBar().WholeArchiveBox());
  List().FindBar().WholeArchiveBox()->ProcessWindowEvent(checked);
  Flush();
  ASSERT_EQ(List().RowCount(), 2);
  // The order of the two found rows is not taken for granted.
  const long walkway = List().CellText(0, kColumnName) == "walkway.DAT" ? 0 : 1;
  ASSERT_EQ(List().CellText(walkway, kColumnName), "walkway.DAT");
  Frame().SetActivePane(1);
  SelectRows({walkway});
  List().Report().SetItemState(walkway, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  PressKey(List().GetInputWindow(), WXK_RETURN);
  // Enter is the key of Extract, so a kExtract here would mean that the menu took it.
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
}

TEST_F(MenusTest, CtrlQClosesTheWindowAfterTheSavePrompt) {
  ASSERT_TRUE(Start());
  Doc().MarkModified();
  // Cancel must leave the frame alive after exactly one prompt; the second Ctrl+Q answers No and
  // the frame goes.
  m_ui.answers = {IDCANCEL};
  PressKey(&Tree(), 'Q', wxMOD_CONTROL);
  ASSERT_NE(App().GetMainFrame(), nullptr);
  EXPECT_EQ(m_ui.shown.size(), 1u);
  m_ui.answers = {IDNO};
  PressKey(&Tree(), 'Q', wxMOD_CONTROL);
  EXPECT_EQ(App().GetMainFrame(), nullptr);
}

}  // namespace
}  // namespace quarry::test
