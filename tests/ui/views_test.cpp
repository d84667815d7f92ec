// The folder tree and the file list, driven through the real controls.
#include <algorithm>

#include <wx/listctrl.h>
#include <wx/toolbar.h>

#include "archive/store_fixture.h"
#include "platform/disk_path.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_icon_grid.h"
#include "ui/list/file_list_text.h"
#include "ui/list/file_rows.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Outline = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Builds archives with known folders and files, opens them in the editor and reads the tree and
// the list back through their controls. Expected rows come from fixed texts or, for offsets, from
// the document's own table, because the archive layout decides them. A test selects a folder
// before it reads that folder's rows, and changes made directly on the document need
// UpdateAllViews before the tree shows them. Folder 0 is the top folder, and the list has either a
// report or an icon grid on show.
TestFile MakeFile(const std::string& name, const std::string& type, size_t size, int32_t id, int32_t time = 0) {
  return {name, type, std::string(size, 'x'), time, id};
}

// Folders stored out of order, at two levels, and letter case mixed.
TestFolder UnsortedTree() {
  TestFolder root;
  root.folders = {
      {"Zeta", 0, {{"b", 0, {}, {}}, {"A", 0, {}, {}}}, {}},
      {"alpha", 0, {}, {}},
      {"Beta", 0, {{"sub", 0, {{"deep", 0, {}, {}}}, {}}}, {}},
  };
  return root;
}

class ViewsTest : public EditorTest {};

// The list style that the control on show stands for.
long ShownStyle(CQuarryView& list) {
  // Exactly one of the two controls should be visible. Both at once give -1 and neither gives 0,
  // values that match no list style, so either state fails the comparison in the tests.
  if (list.Report().IsShown()) return list.Grid().IsShown() ? -1 : wxLC_REPORT;
  if (!list.Grid().IsShown()) return 0;
  switch (list.Grid().GetLayout()) {
    case CFileIconGrid::Layout::kLargeIcons: return wxLC_ICON;
    case CFileIconGrid::Layout::kSmallIcons: return wxLC_SMALL_ICON;
    case CFileIconGrid::Layout::kList: return wxLC_LIST;
  }
  return -1;
}

TEST_F(ViewsTest, TreeShowsFoldersSortedUnderTheExpandedTopFolder) {
  ASSERT_TRUE(Start({WriteArchive("game.rez", UnsortedTree())}));
  const Outline expected{"game.rez+", "  alpha", "  Beta", "    sub", "      deep", "  Zeta", "    A", "    b"};
  EXPECT_EQ(TreeOutline(), expected);
  // Every folder has the item that shows it.
  for (int i = 0; i < Doc().FolderCount(); ++i) {
    const wxTreeItemId item = Tree().ItemOfFolder(i);
    ASSERT_TRUE(item.IsOk()) << i;
    EXPECT_EQ(FromWx(Tree().GetItemText(item)), Doc().Folders()[i].name);
    EXPECT_EQ(Tree().GetItemImage(item), 0);
    EXPECT_EQ(Tree().GetItemImage(item, wxTreeItemIcon_Selected), 1);
  }

  // A second rebuild gives the same tree, with an item for every folder.
  Doc().UpdateAllViews(nullptr);
  EXPECT_EQ(TreeOutline(), expected);
  EXPECT_EQ(FromWx(Tree().GetItemText(Tree().ItemOfFolder(3))), Doc().Folders()[3].name);
}

TEST_F(ViewsTest, EmptyFolderTableGivesAnEmptyTree) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(TreeOutline(), Outline{"Untitled"});
  // A new document still has its top folder, so that one is deleted straight from the document to
  // reach an empty table.
  ASSERT_TRUE(Doc().DeleteFolder(0).Succeeded());
  Doc().UpdateAllViews(nullptr);
  EXPECT_TRUE(TreeOutline().empty());
}

TEST_F(ViewsTest, NamesThatAreNotUtf8AreShownDecoded) {
  TestFolder root;
  // The bytes E9 and EF are é and ï in the Western single-byte code pages and no valid UTF-8 here.
  // The controls must show them as the two-byte forms C3 A9 and C3 AF.
  root.folders = {{"Caf\xe9", 0, {}, {MakeFile("na\xefve", "DAT", 1, 1)}}};
  ASSERT_TRUE(Start({WriteArchive("names.rez", root)}));
  EXPECT_EQ(TreeOutline(), (Outline{"names.rez+", "  Caf\xc3\xa9"}));
  SelectFolder(1);
  EXPECT_EQ(ListRows(1), (Rows{{"na\xc3\xafve.DAT"}}));
}

TEST_F(ViewsTest, SelectingAFolderListsItsFilesWithEveryColumn) {
  TestFolder root;
  root.files = {MakeFile("top", "DAT", 10, 1)};
  root.folders = {{"Art",
                   0,
                   {},
                   {
                       MakeFile("ship", "abc", 1023, 7, 3600),
                       MakeFile("world", "DAT", 1024, 8, 86400 + 7200 + 180 + 4),
                       MakeFile("sky", "dtx", 2047, 9),
                       MakeFile("boom", "WAV", 2048, 10),
                       MakeFile("game", "DLL", 0, 11),
                       MakeFile("object", "Lto", 1048576, 12),
                       MakeFile("notes", "ABCD", 5, -3),
                   }}};
  ASSERT_TRUE(Start({WriteArchive("art.rez", root)}));
  SelectFolder(1);

  Rows rows = ListRows(6);
  ASSERT_EQ(rows.size(), 7u);
  // Offsets follow from the layout; check them against the table, not by hand.
  for (size_t i = 0; i < rows.size(); ++i) {
    const FileEntry& entry = Doc().Files()[Doc().FindFile(1, rows[i][0])];
    EXPECT_EQ(rows[i][5], wxString::Format("0x%08x", entry.offset).ToStdString());
    rows[i].pop_back();
  }
  // By name, the default order.
  const Rows expected{
      {"boom.WAV", "2.0 KiB", "Wave File", TimeText(0), "10"},
      {"game.DLL", "0 bytes", "Module", TimeText(0), "11"},
      {"notes.ABCD", "5 bytes", "Plain text document", TimeText(0), "-3"},  // as the desktop calls it
      {"object.Lto", "1.0 MiB", "Module", TimeText(0), "12"},
      {"ship.abc", "1023 bytes", "3D Model", TimeText(3600), "7"},
      {"sky.dtx", "2.0 KiB", "Texture", TimeText(0), "9"},
      {"world.DAT", "1.0 KiB", "Game Data", TimeText(86400 + 7200 + 180 + 4), "8"},
  };
  EXPECT_EQ(rows, expected);
  // The type table's pictures; a type without one gets a picture too.
  const int images[] = {5, 6, -2, 6, 2, 4, 3};
  for (int i = 0; i < 7; ++i) {
    const int image = List().RowImage(i);
    if (images[i] == -2) {
      EXPECT_GT(image, 6) << i;
      EXPECT_LT(image, App().GetImageList()->GetImageCount()) << i;
    } else {
      EXPECT_EQ(image, images[i]) << i;
    }
  }
  // The virtual report asks for the same texts and pictures.
  wxListItem cell;
  cell.SetId(4);
  cell.SetColumn(0);
  cell.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
  ASSERT_TRUE(List().Report().GetItem(cell));
  EXPECT_EQ(cell.GetText(), "ship.abc");
  EXPECT_EQ(cell.GetImage(), 2);
  EXPECT_EQ(List().Report().GetItemCount(), 7);
  // The tooltip has the exact size.
  EXPECT_EQ(List().RowTip(3), "object.Lto\n1048576 bytes");

  // The top folder lists its sub-folder, then its own file.
  SelectFolder(0);
  EXPECT_EQ(ListRows(1), (Rows{{"Art"}, {"top.DAT"}}));
}

// The list's rows against the table: each row's offset is its entry's.
void ExpectOffsetsOfTheTable(const std::vector<std::vector<std::string>>& rows, const CQuarryDoc& doc, int folder) {
  for (const auto& row : rows) {
    const int file = doc.FindFile(folder, row[0]);
    ASSERT_GE(file, 0) << row[0];
    EXPECT_EQ(row[5], OffsetText(doc.Files()[file].offset)) << row[0];
  }
}

TEST_F(ViewsTest, AfterASaveTheListShowsTheNewOffsetsAtOnce) {
  TestFolder root;
  root.folders = {{"Art", 0, {}, {MakeFile("ship", "abc", 100, 7), MakeFile("sky", "dtx", 200, 9)}}};
  root.files = {MakeFile("before", "DAT", 50, 1)};
  ASSERT_TRUE(Start({WriteArchive("art.rez", root)}));
  // The second round goes on from the first: first.dtx is by then a stored entry, and second.dtx
  // is the new one that Save As has to place.
  for (bool saveAs : {false, true}) {
    SCOPED_TRACE(saveAs);
    // A new entry has no offset until the save; a deleted one moves the others' contents.
    const std::string disk = m_home.path() + (saveAs ? "/second.dtx" : "/first.dtx");
    AddDiskFile(Doc(), 1, disk, "new contents", "dtx");
    // before.DAT can be deleted once, so this belongs to the first round. It lives in folder 0,
    // while the rows under test are those of folder 1.
    if (!saveAs) ASSERT_TRUE(Doc().DeleteFiles({Doc().FindFile(0, "before.DAT")}).Succeeded());
    SelectFolder(1);
    const auto shownBefore = ListRows(6);
    const auto newRow = std::find_if(shownBefore.begin(), shownBefore.end(),
                                     [&](const auto& row) { return row[0] == LastPathComponent(disk); });
    ASSERT_NE(newRow, shownBefore.end());
    // An unsaved entry shows offset 0, which gives the save something visible to change.
    ASSERT_EQ((*newRow)[5], OffsetText(0));
    SelectRows({0});
    if (saveAs) {
      ASSERT_EQ(Doc().SaveAs(m_home.path() + "/copy.rez").kind, Outcome::kDone);
    } else {
      ASSERT_TRUE(Doc().DoFileSave());
    }
    // No folder is selected again after the save, so new offsets can appear here only if the list
    // refreshed itself.
    const auto rows = ListRows(6);
    ASSERT_EQ(rows.size(), shownBefore.size());
    EXPECT_NE(rows, shownBefore);
    ExpectOffsetsOfTheTable(rows, Doc(), 1);
    // Refreshed in place: the selection stays.
    EXPECT_EQ(List().SelectedRows(), std::vector<long>{0});
  }
}

// In the order of offsets, an entry saved for the first time moves from the
// top, where offset 0 stood, to where its contents now lie.
TEST_F(ViewsTest, AfterASaveRowsInTheOrderOfOffsetsTakeTheirNewPlaces) {
  TestFolder root;
  root.folders = {{"Art", 0, {}, {MakeFile("ship", "abc", 100, 7), MakeFile("sky", "dtx", 200, 9)}}};
  ASSERT_TRUE(Start({WriteArchive("art.rez", root)}));
  AddDiskFile(Doc(), 1, m_home.path() + "/new.dtx", "new contents", "dtx");
  SelectFolder(1);
  List().SetOrder({kColumnOffset, true});
  // Ascending by offset, the unsaved entry comes first with its 0. The check makes sure that row
  // 0, selected next, is the one that will move.
  ASSERT_EQ(ListRows(1).front(), std::vector<std::string>{"new.dtx"});
  SelectRows({0});
  ASSERT_TRUE(Doc().DoFileSave());
  const auto rows = ListRows(6);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.back()[0], "new.dtx");
  ExpectOffsetsOfTheTable(rows, Doc(), 1);
  // The entry stays selected where it went.
  EXPECT_EQ(List().SelectedRows(), std::vector<long>{2});
}

TEST_F(ViewsTest, ARenamedFolderTakesItsPlaceAmongItsSiblings) {
  ASSERT_TRUE(Start({WriteArchive("game.rez", UnsortedTree())}));
  int alpha = -1;
  for (int i = 0; i < Doc().FolderCount(); ++i) {
    if (Doc().Folders()[i].name == "alpha") alpha = i;
  }
  ASSERT_GE(alpha, 0);
  Tree().StartRename(Tree().ItemOfFolder(alpha));
  FinishTreeEdit("omega");
  EXPECT_EQ(TreeOutline(), (Outline{"game.rez+", "  Beta", "    sub", "      deep", "  omega", "  Zeta", "    A", "    b"}));
}

TEST_F(ViewsTest, ListHasTheSixColumns) {
  ASSERT_TRUE(Start());
  struct Column {
    const char* heading;
    wxListColumnFormat alignment;
    int width;
    const char* widestText;
  };
  const Column expected[] = {{"Name", wxLIST_FORMAT_LEFT, 150, ""},
                             {"Size", wxLIST_FORMAT_RIGHT, 60, "1023.9 KiB"},
                             {"Type", wxLIST_FORMAT_LEFT, 80, "Unspecified"},
                             {"Modified", wxLIST_FORMAT_LEFT, 70, "00:00:00 01/01/1970"},
                             {"ID", wxLIST_FORMAT_RIGHT, 50, "10000000"},  // the first imported ID
                             {"Offset", wxLIST_FORMAT_RIGHT, 50, "0x00000000"}};
  CFileReport& report = List().Report();
  ASSERT_EQ(report.GetColumnCount(), 6);
  for (int i = 0; i < 6; ++i) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
    ASSERT_TRUE(report.GetColumn(i, column));
    EXPECT_EQ(column.GetText(), expected[i].heading);
    EXPECT_EQ(column.GetAlign(), expected[i].alignment) << i;
    // The given width, widened where the desktop's font needs room for the column's texts.
    EXPECT_GE(column.GetWidth(), expected[i].width) << i;
    EXPECT_GT(column.GetWidth(), report.GetTextExtent(expected[i].widestText).x) << i;
    // The upper bound allows 30 pixels around the widest text. Name has no such text, so both
    // bounds meet at exactly 150.
    EXPECT_LE(column.GetWidth(), std::max(expected[i].width, report.GetTextExtent(expected[i].widestText).x + 30)) << i;
  }
  EXPECT_EQ(List().RowCount(), 0);
}

TEST_F(ViewsTest, DisplayModesSwitchRefillAndAreStoredAtOnce) {
  TestFolder root;
  root.files = {MakeFile("a", "DTX", 4096, 1), MakeFile("b", "WAV", 1, 2)};
  ASSERT_TRUE(Start({WriteArchive("modes.rez", root)}));
  SelectFolder(0);
  struct Case {
    int command;
    long style;
    int viewMode;
  };
  // Details comes last on purpose for the checks after the loop, which expect the report on show
  // and a stored mode of 1.
  const Case cases[] = {{cmd::kViewSmallIcon, wxLC_SMALL_ICON, 2},
                        {cmd::kViewLargeIcon, wxLC_ICON, 0},
                        {cmd::kViewList, wxLC_LIST, 3},
                        {cmd::kViewDetails, wxLC_REPORT, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Frame().ExecuteCommand(c.command);
    EXPECT_EQ(ShownStyle(List()), c.style);
    EXPECT_EQ(StoredInt("ViewMode"), c.viewMode);
    EXPECT_EQ(ListRows(1), (Rows{{"a.DTX"}, {"b.WAV"}}));
    // Every row has a picture; the large icons are 32 pixels, the others 16.
    for (long row = 0; row < List().RowCount(); ++row) EXPECT_GE(List().RowImage(row), 0);
    if (c.style != wxLC_REPORT) {
      int width = 0;
      int height = 0;
      ASSERT_NE(List().Grid().GetImages(), nullptr);
      List().Grid().GetImages()->GetSize(0, width, height);
      EXPECT_EQ(width, c.style == wxLC_ICON ? 32 : 16);
      EXPECT_EQ(height, width);
      // The grid draws a cell for each row, side by side.
      EXPECT_EQ(List().Grid().RowAt(List().Grid().CellRect(1).GetPosition() + wxPoint(2, 2)), 1);
      EXPECT_NE(List().Grid().CellRect(0).GetPosition(), List().Grid().CellRect(1).GetPosition());
    }
    if (c.style == wxLC_REPORT) {
      EXPECT_EQ(ListRows(3), (Rows{{"a.DTX", "4.0 KiB", "Texture"}, {"b.WAV", "1 byte", "Wave File"}}));
    }
    // The toolbar shows the current mode's button pressed, and only that one.
    Frame().GetToolBar()->UpdateWindowUI();
    // The four commands act as one group: in small icons, for example, that button must be pressed
    // and the other three released.
    for (const Case& other : cases) {
      EXPECT_EQ(Frame().GetToolBar()->GetToolState(cmd::WxId(other.command)), other.command == c.command) << other.command;
    }
  }
  // Arranging and sorting change neither the mode nor the profile.
  for (int command : {cmd::kViewLineUp, cmd::kViewByName}) {
    Frame().ExecuteCommand(command);
    EXPECT_EQ(ShownStyle(List()), wxLC_REPORT);
    EXPECT_EQ(StoredInt("ViewMode"), 1);
  }
}

TEST_F(ViewsTest, ArrangeIsEnabledOnlyInTheIconModes) {
  ASSERT_TRUE(Start());
  struct Case {
    ListMode mode;
    bool arrangeEnabled;
  };
  for (const Case c : {Case{kModeLargeIcons, true}, {kModeDetails, false}, {kModeSmallIcons, true}, {kModeList, false}}) {
    List().SetMode(c.mode);
    // The update event is built by hand and sent to the frame, which answers as it would for a
    // menu about to open.
    wxUpdateUIEvent arrange(cmd::WxId(cmd::kViewLineUp));
    Frame().ProcessWindowEvent(arrange);
    EXPECT_EQ(arrange.GetEnabled(), c.arrangeEnabled) << c.mode;
    // GetSetChecked tells whether a handler set a check state at all. It stays false, so arranging
    // is a plain command and not a toggle.
    EXPECT_FALSE(arrange.GetSetChecked());
    wxUpdateUIEvent byName(cmd::WxId(cmd::kViewByName));
    Frame().ProcessWindowEvent(byName);
    EXPECT_TRUE(byName.GetEnabled());
    EXPECT_FALSE(byName.GetChecked());
  }
}

TEST_F(ViewsTest, StoredViewModeChoosesTheListsModeAtStart) {
  struct Case {
    int stored;
    long style;
  };
  // Only the low two bits of a stored value choose the mode.
  for (const Case c : {Case{0, wxLC_ICON}, {2, wxLC_SMALL_ICON}, {3, wxLC_LIST}, {1, wxLC_REPORT}, {6, wxLC_SMALL_ICON}}) {
    // The value must be stored before the start, which is when it is read. Of 6, binary 110, the
    // low two bits are 10, which is 2 and means small icons. Storing it anew also undoes the mode
    // that the switch to details saved in the round before.
    StoreInt("ViewMode", c.stored);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ShownStyle(List()), c.style) << c.stored;
    // The columns are there for when the user switches to details.
    Frame().ExecuteCommand(cmd::kViewDetails);
    EXPECT_EQ(List().Report().GetColumnCount(), 6);
    ASSERT_TRUE(CloseFrame());
  }
}

TEST_F(ViewsTest, OpeningAnotherArchiveLeavesNoRowsOfTheFirst) {
  TestFolder root;
  root.files = {MakeFile("old", "DAT", 1, 1)};
  ASSERT_TRUE(Start({WriteArchive("first.rez", root)}));
  SelectFolder(0);
  ASSERT_EQ(List().RowCount(), 1);
  // The second archive is empty, so any row left in the list afterwards could only come from the
  // first.
  m_ui.openChoices.push_back(std::vector<std::string>{WriteArchive("second.rez", TestFolder{})});
  Frame().ExecuteCommand(cmd::kFileOpen);
  EXPECT_EQ(Doc().GetTitle(), "second.rez");
  EXPECT_EQ(TreeOutline(), Outline{"second.rez"});
  EXPECT_EQ(List().RowCount(), 0);
}

TEST_F(ViewsTest, TheStatusFiguresSelectAllAndRenameOfTheFocusedRow) {
  TestFolder root;
  root.files = {MakeFile("a", "DTX", 4096, 1), MakeFile("b", "WAV", 1, 2), MakeFile("c", "DAT", 10, 3)};
  root.folders = {{"Other", 0, {}, {MakeFile("d", "DAT", 100, 4)}}};
  ASSERT_TRUE(Start({WriteArchive("totals.rez", root)}));
  SelectFolder(0);
  EXPECT_EQ(List().ShownTotals().files, 3);
  EXPECT_EQ(List().ShownTotals().bytes, 4107u);
  EXPECT_EQ(List().SelectedTotals().files, 0);
  SelectRows({2});
  EXPECT_EQ(List().SelectedTotals().files, 1);
  EXPECT_EQ(List().SelectedTotals().bytes, Doc().Files()[Doc().FindFile(0, FromWx(List().CellText(2, 0)))].size);
  List().SelectAll();
  EXPECT_EQ(List().SelectedTotals().files, 3);
  EXPECT_EQ(List().SelectedTotals().bytes, 4107u);

  // A file's row, not the folder's in front.
  List().Report().FocusRow(1);
  List().RenameFocusedRow();
  ASSERT_NE(List().GetEditControl(), nullptr);
  FinishListEdit("renamed.DAT");
  EXPECT_EQ(List().ShownTotals().files, 3);
  const std::vector<std::string> names = FileNames(0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "renamed.DAT"), 1);
}

}  // namespace
}  // namespace quarry::test

namespace quarry::test {
namespace {

// What the list shows: each row's name, "*" after a selected one.
std::vector<std::string> ShownRows(CQuarryView& list) {
  std::vector<std::string> rows;
  const std::vector<long> selected = list.SelectedRows();
  for (long row = 0; row < list.RowCount(); ++row) {
    const bool chosen = std::find(selected.begin(), selected.end(), row) != selected.end();
    rows.push_back(FromWx(list.CellText(row, kColumnName)) + (chosen ? "*" : ""));
  }
  return rows;
}

// Operations, Undo and Redo called on the document alone: no command, no
// refresh asked of the list, which follows each of them, the file selected
// staying selected.
TEST_F(ViewsTest, TheListFollowsEveryChangeTheDocumentMakes) {
  TestFolder root;
  root.files = {MakeFile("top", "DAT", 1, 1)};
  root.folders = {{"Maps", 0, {}, {MakeFile("a", "DAT", 1, 2), MakeFile("b", "DAT", 1, 3), MakeFile("c", "DAT", 1, 4)}}};
  ASSERT_TRUE(Start({WriteArchive("follow.rez", root)}));
  const int maps = 1;
  SelectFolder(maps);
  ASSERT_GE(RowNamed("b.DAT"), 0);
  SelectRows({RowNamed("b.DAT")});
  FileEntry added;
  added.name = "d";
  added.type = "DAT";
  added.diskPath = m_home / "d";

  struct Step {
    const char* label;
    std::function<void(CQuarryDoc&)> run;
    std::vector<std::string> rows;
  };
  const Step steps[] = {
      {"insert", [&](CQuarryDoc& d) { d.InsertFiles({added}, maps); }, {"a.DAT", "b.DAT*", "c.DAT", "d"}},
      {"delete", [](CQuarryDoc& d) { d.DeleteFiles({d.FindFile(1, "a.DAT")}); }, {"b.DAT*", "c.DAT", "d"}},
      {"rename", [](CQuarryDoc& d) { d.RenameFile(d.FindFile(1, "c.DAT"), "e.DAT"); }, {"b.DAT*", "e.DAT", "d"}},
      {"move out", [](CQuarryDoc& d) { d.MoveFiles({d.FindFile(1, "d")}, 0); }, {"b.DAT*", "e.DAT"}},
      {"a folder before it", [](CQuarryDoc& d) { d.InsertFolder("Aaa", 0); }, {"b.DAT*", "e.DAT"}},
      {"undo", [](CQuarryDoc& d) { d.Undo(); }, {"b.DAT*", "e.DAT"}},
      {"undo the move", [](CQuarryDoc& d) { d.Undo(); }, {"b.DAT*", "d", "e.DAT"}},
      // A file renamed keeps its row, as it does when typed in place.
      {"undo the rename", [](CQuarryDoc& d) { d.Undo(); }, {"b.DAT*", "d", "c.DAT"}},
      {"undo the delete", [](CQuarryDoc& d) { d.Undo(); }, {"a.DAT", "b.DAT*", "c.DAT", "d"}},
      {"redo", [](CQuarryDoc& d) { d.Redo(); }, {"b.DAT*", "c.DAT", "d"}},
      // The tree's selection goes to the parent, and the list with it.
      {"delete the folder", [](CQuarryDoc& d) { d.DeleteFolder(1); }, {"top.DAT"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.run(Doc());
    Flush();
    EXPECT_EQ(ShownRows(List()), step.rows);
  }
}

}  // namespace
}  // namespace quarry::test
