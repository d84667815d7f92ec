#pragma once

// The command and window identifiers of the menus, toolbar, accelerators and
// bars, with the numbers the program has always used.
namespace quarry::cmd {

// File
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFileMru1 = 57616;  // the four recent files: 57616 to 57619
inline constexpr int kRecentFileCount = 4;
inline constexpr int kAppExit = 57665;

// Edit
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditFind = 57636;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;

// Object and options
inline constexpr int kInsert = 32771;
inline constexpr int kExtract = 32772;
inline constexpr int kDelete = 32773;
inline constexpr int kSettings = 32775;
inline constexpr int kInsertEmptyFolder = 32781;
inline constexpr int kRename = 32782;
inline constexpr int kUndoAllChanges = 32790;
inline constexpr int kOpenFile = 32791;
inline constexpr int kReplaceWithFile = 32792;
inline constexpr int kViewPreviewPane = 32793;
inline constexpr int kFileProperties = 32797;
inline constexpr int kFileTestArchive = 32798;
inline constexpr int kOpenWith = 32799;

// Help
inline constexpr int kAppAbout = 57664;

// Panes
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;

// View: the bar toggles are the bars' own window ids.
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kRebar = 59396;
inline constexpr int kDialogBar = 59397;

// File list display modes
inline constexpr int kViewSmallIcon = 59408;
inline constexpr int kViewLargeIcon = 59409;
inline constexpr int kViewList = 59410;
inline constexpr int kViewDetails = 59411;
inline constexpr int kViewLineUp = 59412;
inline constexpr int kViewByName = 59413;

// The file list's order: one command a column, in the columns' order, then
// the two directions.
inline constexpr int kSortByName = 32800;  // to 32806, Folder
inline constexpr int kSortColumnCount = 7;
inline constexpr int kSortAscending = 32807;
inline constexpr int kSortDescending = 32808;

// Status bar panes and the clock
inline constexpr int kDatePane = 102;
inline constexpr int kTimePane = 103;
inline constexpr int kClockTimer = 4096;

// The splitter: the first pane's id.
inline constexpr int kSplitter = 0xe900;

// wx takes window and menu ids below 32767 only; the commands above that are
// shifted down by a fixed amount where they meet wx.
inline constexpr int kWxIdShift = 30000;
constexpr int WxId(int command) { return command >= 32767 ? command - kWxIdShift : command; }
constexpr int CommandOf(int wxId) { return wxId >= 32767 - kWxIdShift && wxId < 32767 ? wxId + kWxIdShift : wxId; }

}  // namespace quarry::cmd
