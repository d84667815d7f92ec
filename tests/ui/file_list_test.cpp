// The file list's order, its find bar and the search of the whole archive,
// driven through the real controls.
#include <numeric>

#include <wx/checkbox.h>
#include <wx/listctrl.h>

#include "ui/common/art.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_icon_grid.h"
#include "ui/list/find_bar.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

class FileListTest : public EditorTest {
 protected:
  // Each column gives its own order: sizes, types, times, IDs and offsets
  // differ from the names' order and from each other's.
  TestFolder Folder() {
    TestFolder root;
    root.files = {
        {"tex_10", "DTX", std::string(300, 'a'), 500, 4},  // Texture
        {"Tex_2", "WAV", std::string(100, 'b'), 100, 9},   // Wave File
        {"alpha", "ABC", std::string(200, 'c'), 300, 1},   // 3D Model
        {"beta", "DAT", std::string(400, 'd'), 200, 7},    // Game Data
    };
    root.folders = {{"Sub", 0, {{"Deep", 0, {}, {{"tex_1", "DTX", "e", 50, 3}}}}, {{"omega", "DAT", "f", 60, 5}}}};
    return root;
  }
  // The top folder's rows: its sub-folder first, whatever the order.
  static Names WithSub(const Names& files) {
    Names rows{"Sub"};
    rows.insert(rows.end(), files.begin(), files.end());
    return rows;
  }
  Names Column(int column) {
    Names texts;
    for (long row = 0; row < List().RowCount(); ++row) texts.push_back(FromWx(List().CellText(row, column)));
    return texts;
  }
  void ClickHeading(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, List().Report().GetId());
    click.SetEventObject(&List().Report());
    click.m_col = List().Report().ControlColumnOf(column);
    List().Report().ProcessWindowEvent(click);
    Flush();
  }
  void Find(const std::string& text, bool wholeArchive = false) {
    wxCheckBox* whole = List().FindBar().WholeArchiveBox();
    if (whole->GetValue() != wholeArchive) {
      whole->SetValue(wholeArchive);
      wxCommandEvent toggled(wxEVT_CHECKBOX, whole->GetId());
      toggled.SetEventObject(whole);
      toggled.SetInt(wholeArchive);
      whole->ProcessWindowEvent(toggled);
    }
    // SetValue sends the change, as typing does.
    List().FindBar().TextBox()->SetValue(ToWx(text));
    Flush();
  }
};

TEST_F(FileListTest, AHeadingClickSortsByItsColumnAndASecondTheOtherWay) {
  ASSERT_TRUE(Start({WriteArchive("order.rez", Folder())}));
  SelectFolder(0);
  // By name at first: numbers by value, letter case ignored.
  EXPECT_EQ(Column(0), (Names{"Sub", "alpha.ABC", "beta.DAT", "Tex_2.WAV", "tex_10.DTX"}));
  EXPECT_EQ(List().Report().GetSortIndicator(), 0);
  EXPECT_TRUE(List().Report().IsAscendingSortIndicator());

  struct Case {
    int column;
    Names ascending;  // names, in the order of that column
  };
  const Case cases[] = {
      {1, {"Tex_2.WAV", "alpha.ABC", "tex_10.DTX", "beta.DAT"}},
      {2, {"alpha.ABC", "beta.DAT", "tex_10.DTX", "Tex_2.WAV"}},  // 3D Model, Game Data, Texture, Wave File
      {3, {"Tex_2.WAV", "beta.DAT", "alpha.ABC", "tex_10.DTX"}},
      {4, {"alpha.ABC", "tex_10.DTX", "beta.DAT", "Tex_2.WAV"}},
      {5, {}},  // by offset: the table's layout order, read from the archive below
      {0, {"alpha.ABC", "beta.DAT", "Tex_2.WAV", "tex_10.DTX"}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.column);
    if (c.ascending.empty()) {
      std::vector<std::pair<uint32_t, std::string>> byOffset;
      for (const FileEntry& file : Doc().Files()) {
        if (file.folder == 0) byOffset.push_back({file.offset, file.name});
      }
      std::sort(byOffset.begin(), byOffset.end());
      for (const auto& [offset, name] : byOffset) c.ascending.push_back(name);
    }
    ClickHeading(c.column);
    EXPECT_EQ(Column(0), WithSub(c.ascending));
    EXPECT_EQ(List().Report().GetSortIndicator(), c.column);
    EXPECT_TRUE(List().Report().IsAscendingSortIndicator());
    EXPECT_EQ(StoredInt("SortColumn"), c.column);
    EXPECT_EQ(StoredInt("SortAscending"), 1);

    ClickHeading(c.column);
    const Names descending(c.ascending.rbegin(), c.ascending.rend());
    EXPECT_EQ(Column(0), WithSub(descending));
    EXPECT_FALSE(List().Report().IsAscendingSortIndicator());
    EXPECT_EQ(StoredInt("SortColumn"), c.column);
    EXPECT_EQ(StoredInt("SortAscending"), 0);
    // A third click goes back to ascending.
    if (c.column == 1) {
      ClickHeading(1);
      EXPECT_EQ(Column(0), WithSub(c.ascending));
      ClickHeading(1);
    }
  }
  // A renamed file keeps its row until the next sort puts it at its new name's place.
  ASSERT_EQ(List().CellText(4, 0), "alpha.ABC");
  SelectRows({4});
  Frame().SetActivePane(1);
  Run(cmd::kRename);
  FinishListEdit("zulu.ABC");
  EXPECT_EQ(List().CellText(4, 0), "zulu.ABC");
  ClickHeading(0);
  EXPECT_EQ(Column(0), (Names{"Sub", "beta.DAT", "Tex_2.WAV", "tex_10.DTX", "zulu.ABC"}));
}

TEST_F(FileListTest, TheTypeColumnSaysWhatTheDesktopCallsTypesTheGameDoesNotName) {
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  TestFolder root;
  root.files = {
      {"sky", "DTX", png},             // the game's own name wins over the contents
      {"photo", "png", "not a picture"},  // the name tells
      {"notes", "txt", "some notes"},
      {"picture", "", png},              // no type in the name: the first bytes tell
      {"words", "", "plain words\n"},
      {"blob", "", std::string("\x01\x02\0\xff", 4)},  // nobody can tell
  };
  ASSERT_TRUE(Start({WriteArchive("types.rez", root)}));
  SelectFolder(0);
  const std::pair<const char*, const char*> cases[] = {
      {"sky.DTX", "Texture"},
      {"photo.png", "PNG image"},
      {"notes.txt", "Plain text document"},
      {"picture", "PNG image"},
      {"words", "Plain text document"},
      {"blob", "Unspecified"},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    const long row = RowNamed(name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(FromWx(List().CellText(row, kColumnType)), type);
  }
  // The order by type is the order of the texts shown.
  ClickHeading(kColumnType);
  EXPECT_EQ(Column(kColumnType), (Names{"PNG image", "PNG image", "Plain text document", "Plain text document",
                                        "Texture", "Unspecified"}));
}

TEST_F(FileListTest, ColumnsFitTheirTextsNameTakesTheRoomAndADraggedWidthIsKept) {
  TestFolder root;
  root.files = {{"the_longest_name_of_all_the_walls", "DTX", "a"}, {"b", "DAT", "data"}};
  // The next folder's type names are wider than any the first shows.
  root.folders = {{"a_folder_with_a_name_that_is_long_enough_to_fill_half_a_list", 0, {},
                   {{"another_texture_with_a_rather_long_name_too", "DTX", "c"}, {"notes", "txt", "some text"}}}};
  const std::string archive = WriteArchive("widths.rez", root);
  ASSERT_TRUE(Start({archive}));
  SelectFolder(0);
  Flush();
  CFileReport& report = List().Report();
  const auto widths = [&] {
    std::vector<int> all;
    for (int i = 0; i < report.GetColumnCount(); ++i) all.push_back(report.GetColumnWidth(i));
    return all;
  };
  const int room = report.InputWindow()->GetClientSize().x;
  const auto fillsTheRoom = [&] {
    const std::vector<int> all = widths();
    return std::accumulate(all.begin(), all.end(), 0) >= room;
  };
  // Every text shown fits its column, in the first folder and in the next,
  // and the names take the rest.
  for (int folder : {0, 1}) {
    SelectFolder(folder);
    Flush();
    for (int column = 0; column < report.GetColumnCount(); ++column) {
      for (long row = 0; row < List().RowCount(); ++row) {
        SCOPED_TRACE(FromWx(List().CellText(row, column)));
        EXPECT_GT(report.GetColumnWidth(column), report.GetTextExtent(List().CellText(row, column)).x);
      }
    }
    EXPECT_TRUE(fillsTheRoom());
  }

  // A dragged width is kept, and held at the next start.
  report.SetColumnWidth(kColumnType, 333);
  wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, report.GetId());
  dragged.SetEventObject(&report);
  dragged.m_col = kColumnType;
  report.ProcessWindowEvent(dragged);
  Flush();
  EXPECT_EQ(report.GetColumnWidth(kColumnType), 333);
  EXPECT_TRUE(fillsTheRoom());
  EXPECT_EQ(CWxProfile(m_profile->Path()).GetProfileString(kProfileSection, "ColumnWidths", ""), "0,0,333,0,0,0,0");
  ASSERT_TRUE(CloseFrame(true));
  ASSERT_TRUE(Start({archive}));
  SelectFolder(0);
  Flush();
  EXPECT_EQ(List().Report().GetColumnWidth(kColumnType), 333);

  // Searching the whole archive, the names and their folders stay in sight.
  Frame().SetSize(wxSize(700, 500));
  Flush();
  Find("_", true);
  ASSERT_EQ(List().RowCount(), 3);  // the long folder and two files
  const int narrower = List().Report().InputWindow()->GetClientSize().x;
  const int name = List().Report().GetColumnWidth(0);
  const int folder = List().Report().GetColumnWidth(1);
  EXPECT_GT(name, 0);
  EXPECT_GT(folder, 0);
  EXPECT_LE(name + folder, narrower);
}

TEST_F(FileListTest, TheStoredOrderHoldsAtTheNextStartAndNewFilesTakeTheirPlace) {
  StoreInt("SortColumn", 1);
  StoreInt("SortAscending", 0);
  ASSERT_TRUE(Start({WriteArchive("order.rez", Folder())}));
  SelectFolder(0);
  EXPECT_EQ(Column(0), (Names{"Sub", "beta.DAT", "tex_10.DTX", "alpha.ABC", "Tex_2.WAV"}));
  EXPECT_EQ(List().Report().GetSortIndicator(), 1);
  EXPECT_FALSE(List().Report().IsAscendingSortIndicator());

  // The selection stays with its files when the order changes.
  SelectRows({1});
  Frame().SetActivePane(1);
  ClickHeading(0);
  EXPECT_EQ(List().SelectedRows(), (std::vector<long>{2}));
  EXPECT_EQ(List().CellText(2, 0), "beta.DAT");

  // An inserted file comes in at its sorted place.
  TempDir disk;
  const std::string added = disk / "tex_3.dtx";
  WriteFileBytes(added, Bytes(250, 'z'));
  m_ui.openChoices.push_back(std::vector<std::string>{added});
  Run(cmd::kInsert);
  EXPECT_EQ(Column(0), (Names{"Sub", "alpha.ABC", "beta.DAT", "Tex_2.WAV", "tex_3.dtx", "tex_10.DTX"}));
  ASSERT_TRUE(CloseFrame(true));

  // A stored column the list does not have gives the name order.
  StoreInt("SortColumn", 42);
  StoreInt("SortAscending", 1);
  ASSERT_TRUE(Start({WriteArchive("order.rez", Folder())}));
  SelectFolder(0);
  EXPECT_EQ(Column(0), (Names{"Sub", "alpha.ABC", "beta.DAT", "Tex_2.WAV", "tex_10.DTX"}));
}

TEST_F(FileListTest, TheFindBoxKeepsTheNamesThatHoldTheTextOrMatchThePattern) {
  ASSERT_TRUE(Start({WriteArchive("find.rez", Folder())}));
  SelectFolder(0);
  struct Case {
    const char* text;
    Names names;
    const char* count;
  };
  const Case cases[] = {
      {"TEX", {"Tex_2.WAV", "tex_10.DTX"}, "2 of 4 files"},  // case ignored
      {"a.", {"alpha.ABC", "beta.DAT"}, "2 of 4 files"},
      {"*.d??", {"beta.DAT", "tex_10.DTX"}, "2 of 4 files"},  // a pattern matches the whole name
      {"t*", {"Tex_2.WAV", "tex_10.DTX"}, "2 of 4 files"},
      {"omega", {}, "No file matches"},  // only the selected folder is searched
      {"", WithSub({"alpha.ABC", "beta.DAT", "Tex_2.WAV", "tex_10.DTX"}), ""},
      {"su", {"Sub"}, "No file matches"},  // folders are found by their names too
  };
  for (const Case& c : cases) {
    Find(c.text);
    EXPECT_EQ(Column(0), c.names) << c.text;
    EXPECT_EQ(List().FindBar().CountText(), c.count) << c.text;
  }
  Find("a", true);
  EXPECT_EQ(List().FindBar().CountText(), "4 of 6 files");
  Find("", false);
  // Another folder is searched by the same text.
  Find("o");
  SelectFolder(1);
  EXPECT_EQ(Column(0), (Names{"omega.DAT"}));

  // Ctrl+F puts the keyboard in the box; Escape empties it.
  SelectFolder(0);
  PressKey(List().GetInputWindow(), 'F', wxMOD_CONTROL);
  EXPECT_EQ(wxWindow::FindFocus(), List().FindBar().TextBox());
  EXPECT_TRUE(Frame().IsListActive());
  PressKey(List().FindBar().TextBox(), WXK_ESCAPE);
  EXPECT_EQ(List().FindBar().Text(), "");
  EXPECT_EQ(List().RowCount(), 5);
}

TEST_F(FileListTest, TheWholeArchiveIsSearchedWithAFolderColumnAndAFoundFileOpensInItsFolder) {
  ASSERT_TRUE(Start({WriteArchive("whole.rez", Folder())}));
  m_ui.Clear();
  SelectFolder(0);
  Find("tex_1", true);
  EXPECT_EQ(Column(0), (Names{"tex_1.DTX", "tex_10.DTX"}));
  ASSERT_EQ(List().Report().GetColumnCount(), 7);
  wxListItem heading;
  heading.SetMask(wxLIST_MASK_TEXT);
  // Beside the names, where it is seen without scrolling.
  ASSERT_TRUE(List().Report().GetColumn(1, heading));
  EXPECT_EQ(heading.GetText(), "Folder");
  ASSERT_TRUE(List().Report().GetColumn(2, heading));
  EXPECT_EQ(heading.GetText(), "Size");
  EXPECT_EQ(List().Report().GetItemText(0, 1), "whole.rez/Sub/Deep");
  EXPECT_EQ(List().Report().GetItemText(0, 2), "1 byte");
  EXPECT_EQ(Column(6), (Names{"whole.rez/Sub/Deep", "whole.rez"}));
  // Sorting by folder, and by size beside it.
  ClickHeading(6);
  EXPECT_EQ(Column(0), (Names{"tex_10.DTX", "tex_1.DTX"}));
  EXPECT_EQ(List().Report().GetSortIndicator(), 1);
  ClickHeading(1);
  EXPECT_EQ(Column(0), (Names{"tex_1.DTX", "tex_10.DTX"}));
  EXPECT_EQ(List().Report().GetSortIndicator(), 2);
  ClickHeading(0);

  // Enter on a found row shows that file among the files of its folder.
  SelectRows({0});
  Frame().SetActivePane(1);
  List().Report().SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  PressKey(List().GetInputWindow(), WXK_RETURN);
  EXPECT_FALSE(List().SearchesWholeArchive());
  EXPECT_EQ(List().FindBar().Text(), "");
  EXPECT_EQ(Tree().GetSelectedFolder(), 2);
  EXPECT_EQ(List().Report().GetColumnCount(), 6);
  ASSERT_EQ(List().SelectedRows().size(), 1u);
  EXPECT_EQ(List().CellText(List().SelectedRows().front(), 0), "tex_1.DTX");
  EXPECT_TRUE(m_ui.Texts().empty());  // nothing was extracted or asked

  // A double-click does the same; commands act on the found row's own entry.
  SelectFolder(0);
  Find("*", true);
  EXPECT_EQ(List().RowCount(), 8);  // two folders and six files
  const long omega = RowNamed("omega.DAT");
  SelectRows({omega});
  List().ShowFoundFile(omega);
  EXPECT_EQ(Tree().GetSelectedFolder(), 1);
  EXPECT_EQ(Column(0), (Names{"Deep", "omega.DAT"}));

  // Found folders come first, each beside the folder it is in; Enter opens
  // one and ends the search, as a double-click does.
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "double-click");
    SelectFolder(0);
    Find("e", true);
    ASSERT_EQ(Column(0), (Names{"Deep", "beta.DAT", "omega.DAT", "tex_1.DTX", "Tex_2.WAV", "tex_10.DTX"}));
    EXPECT_EQ(List().Report().GetItemText(0, 1), "whole.rez/Sub");
    EXPECT_EQ(List().CellText(0, kColumnType), "Folder");
    ClickHeading(6);
    EXPECT_EQ(Column(0)[0], "Deep");
    ClickHeading(0);
    SelectRows({0});
    Frame().SetActivePane(1);
    List().Report().SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    if (enter) {
      PressKey(List().GetInputWindow(), WXK_RETURN);
    } else {
      wxMouseEvent click(wxEVT_LEFT_DCLICK);
      click.SetEventObject(List().GetInputWindow());
      List().GetInputWindow()->ProcessWindowEvent(click);
      Flush();
    }
    EXPECT_FALSE(List().SearchesWholeArchive());
    EXPECT_EQ(List().FindBar().Text(), "");
    EXPECT_EQ(Tree().GetSelectedFolder(), 2);
    EXPECT_EQ(Column(0), (Names{"tex_1.DTX"}));
  }

  // Deleting found files of several folders deletes those entries.
  Find("x", true);
  Frame().SetActivePane(1);
  SelectRows({RowNamed("tex_1.DTX"), RowNamed("Tex_2.WAV")});
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  EXPECT_EQ(Column(0), (Names{"tex_10.DTX"}));
  EXPECT_EQ(FileNames(2), Names{});
}

TEST_F(FileListTest, EveryModeShowsTheSameRowsAndKeepsTheSelection) {
  TestFolder root = Folder();
  root.files.push_back({"notes", "txt", "plain text", 0, 20});
  root.files.push_back({"picture", "png", "png", 0, 21});
  ASSERT_TRUE(Start({WriteArchive("modes.rez", root)}));
  SelectFolder(0);
  Frame().SetActivePane(1);
  SelectRows({1, 3});
  for (int command : {cmd::kViewLargeIcon, cmd::kViewSmallIcon, cmd::kViewList, cmd::kViewDetails}) {
    SCOPED_TRACE(command);
    Run(command);
    EXPECT_EQ(List().RowCount(), 7);
    EXPECT_EQ(List().SelectedRows(), (std::vector<long>{1, 3}));
    // Types without a picture of their own get the desktop's or a generic one.
    for (long row = 0; row < List().RowCount(); ++row) {
      EXPECT_GE(List().RowImage(row), 0) << row;
    }
    EXPECT_EQ(List().GetInputWindow()->IsShown(), true);
  }
  // The grid's rename works as the report's does.
  Run(cmd::kViewSmallIcon);
  SelectRows({1});
  Run(cmd::kRename);
  ASSERT_NE(List().GetEditControl(), nullptr);
  FinishListEdit("first.ABC");
  EXPECT_EQ(List().CellText(1, 0), "first.ABC");
  EXPECT_EQ(Doc().Files()[List().FileOfRow(1)].id, 1);
  // Keys move the selection across the grid.
  List().Grid().FocusRow(0);
  PressKey(List().GetInputWindow(), WXK_END);
  EXPECT_EQ(List().SelectedRows(), (std::vector<long>{6}));
  PressKey(List().GetInputWindow(), WXK_HOME, wxMOD_SHIFT);
  EXPECT_EQ(List().SelectedRows().size(), 7u);
}

TEST_F(FileListTest, FolderRowsComeFirstOpenOnEnterOrADoubleClickAndActAsTheirFolders) {
  TestFolder root;
  root.folders = {{"Maps", 0, {{"Deep", 0, {}, {}}}, {{"m", "DAT", "x", 1, 1}}}, {"Art", 0, {}, {}}};
  ASSERT_TRUE(Start({WriteArchive("folders.rez", root)}));
  const auto selectedFolder = [this] { return FromWx(Tree().GetItemText(Tree().GetSelection())); };
  // A top folder that holds only folders lists them.
  EXPECT_EQ(Column(0), (Names{"Art", "Maps"}));
  EXPECT_EQ(Column(2), (Names{"Folder", "Folder"}));
  EXPECT_EQ(List().RowImage(0), kImageFolder);

  // Enter on a folder row opens it, its sub-folders before its files.
  Frame().SetActivePane(1);
  SelectRows({1});
  List().Report().FocusRow(1);
  PressKey(List().GetInputWindow(), WXK_RETURN);
  EXPECT_EQ(selectedFolder(), "Maps");
  EXPECT_EQ(Column(0), (Names{"Deep", "m.DAT"}));
  // So does a double-click.
  SelectRows({0});
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.SetEventObject(List().GetInputWindow());
  List().GetInputWindow()->ProcessWindowEvent(click);
  Flush();
  EXPECT_EQ(selectedFolder(), "Deep");

  // Rename, Copy and Delete take a folder row as its folder.
  SelectFolder(0);
  Frame().SetActivePane(1);
  SelectRows({RowNamed("Art")});
  Run(cmd::kRename);
  FinishListEdit("Paint");
  EXPECT_EQ(Column(0), (Names{"Paint", "Maps"}));
  const DraggedEntries entries = List().SelectedEntries();
  EXPECT_TRUE(entries.files.empty());
  ASSERT_EQ(entries.folders.size(), 1u);
  EXPECT_EQ(Doc().Folders()[entries.folders[0]].name, "Paint");
  m_ui.answers = {IDOK};
  Run(cmd::kDelete);
  EXPECT_EQ(Column(0), (Names{"Maps"}));
  EXPECT_EQ(Doc().FolderCount(), 3);
  // A selected folder row stays selected while folders come and go before it.
  SelectRows({0});
  ASSERT_TRUE(Doc().InsertFolder("Aaa", 0).Succeeded());
  Flush();
  EXPECT_EQ(Column(0), (Names{"Aaa", "Maps"}));
  EXPECT_EQ(List().SelectedRows(), std::vector<long>{1});
}

}  // namespace
}  // namespace quarry::test
