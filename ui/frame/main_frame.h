#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/splitter.h>
#include <wx/timer.h>

#include "transfer/opened_copies.h"
#include "ui/frame/profile_settings.h"
#include "archive/quarry_doc.h"
#include "platform/file_error.h"
#include "ui/desktop/cut_entries.h"
#include "ui/frame/edit_messages.h"
#include "ui/frame/editor_app.h"
#include "ui/desktop/entry_transfers.h"
#include "ui/desktop/program_chooser.h"

class wxMenu;

namespace quarry {

class CClipboardFormats;
class CCopyWatcher;
class CLeftView;
class CPreviewPane;
class CQuarryView;

// What the main frame works with; all of it outlives the frame.
struct FrameServices {
  IEditorApp& app;
  CQuarryDoc& doc;
  IProfile& profile;
  IUiServices& ui;
  TransferSettings& settings;
  wxImageList* images;
};

// The main window: the splitter with the folder tree and the file list, the
// menu, toolbar and status bar, and the object commands.
class CMainFrame : public wxFrame {
 public:
  explicit CMainFrame(const FrameServices& services);
  ~CMainFrame() override;

  CLeftView* GetTreePane() const;
  CQuarryView* GetListPane() const;
  CPreviewPane* GetPreviewPane() const { return m_preview; }
  // The preview pane below the list, kept shown or hidden in the profile.
  bool IsPreviewShown() const;
  void ShowPreviewPane(bool show);
  // The pane that last had the focus: row 0, column 0 the tree, column 1 the list.
  void GetActivePane(int& row, int& column) const;
  bool IsListActive() const { return m_activePane == 1; }
  void SetActivePane(int column);

  // The caption: the document's title, then the program's name.
  void UpdateFrameTitle();
  // The File menu's recent-file entries, from the application's list.
  void UpdateRecentFileMenu();

  // Sends a command as the menu or toolbar does.
  void ExecuteCommand(int command);
  // Commits a label that is being edited in place, so that no command works
  // on the tables, or rebuilds the views, under a running edit.
  void FinishLabelEdits();
  // Runs a command; a file-system failure ends it with one error box.
  template <typename Command>
  void RunCommand(Command&& command);

  // The folder of the tree's selected item; -1 when nothing, or an item that
  // stands for no folder, is selected.
  int SelectedFolder() const;

  // Shared by both panes: the keys of the object commands that no menu item carries.
  void OnPaneKeyDown(int keyCode, int modifiers = 0);
  void OnPaneDoubleClick();

  // Display modes, commands 59408 to 59413.
  void OnListStyle(int id);
  void OnUpdateListStyle(wxUpdateUIEvent& event);
  // The order of the files, commands 32800 to 32808.
  void OnSortCommand(int id);
  void OnUpdateSort(wxUpdateUIEvent& event);

  // The object commands.
  void OnInsert();
  void OnExtract();
  void OnDelete();
  void OnRename();
  void OnSelectAll();
  void OnFind();
  void OnInsertEmptyFolder();
  void OnUndo();
  void OnRedo();
  void OnUndoAllChanges();
  void OnSettings();
  // The facts of the archive and the selection, and a check of the archive
  // (archive_commands.cpp).
  void OnProperties();
  void OnTestArchive();
  // Copies for the desktop (desktop_commands.cpp): Open hands the selected
  // files to their programs, Replace With File gives one new contents.
  void OnOpenFile();
  // Open With offers the desktop's programs for the one selected file's type.
  void OnOpenWith();
  void OnReplaceWithFile();
  // The one file selected in the list; none, after `otherwise` was shown,
  // when the list holds another number of them.
  std::optional<int> OneSelectedFile(const char* otherwise);
  // Asks about opened copies that their programs changed; the watcher runs
  // it once a program's save has settled.
  void CheckOpenedCopies();
  // How Open hands a copy to the desktop: by default the desktop's program
  // for its type. Tests put their own here.
  void SetLauncher(std::function<bool(const std::string&)> launch) { m_launch = std::move(launch); }
  // How Open With lets the user choose: by default the desktop's chooser.
  using ProgramChooser = std::function<ProgramChoice(wxWindow*, const ProgramRequest&)>;
  void SetProgramChooser(ProgramChooser choose) { m_chooseProgram = std::move(choose); }

  // The context menu at a screen point; wxDefaultPosition for the keyboard.
  wxPoint ContextMenuPosition(const wxPoint& screenPoint) const;
  static wxMenu* CreateContextMenu();
  void OpenContextMenu(const wxPoint& screenPoint);
  // How the context menu pops up at a screen point: by default as the
  // window's popup menu. Tests put their own here.
  void SetMenuPopup(std::function<void(wxMenu&, const wxPoint&)> popup) { m_popup = std::move(popup); }

  // Drags, drops and the clipboard.
  CEntryTransfers& Transfers() { return *m_transfers; }
  void OnCut();
  void OnCopy();
  void OnPaste();
  bool CanCut() const;
  bool CanCopy() const;
  bool CanPaste() const;
  // What the clipboard holds, as Paste sees it.
  CClipboardFormats& ClipboardFormats() { return *m_clipboard; }

  // Archives dropped on the window outside the panes are opened in turn;
  // other files go into the folder shown.
  void OnDropFiles(const std::vector<std::string>& paths);
  void OpenDroppedArchives(const std::vector<std::string>& paths);

  // The restored rectangle, which a maximized window still remembers.
  WindowPlacement GetNormalPlacement() const;

  // Status bar panes: the message, the totals of the shown and the selected
  // files, the three lock keys, then the date and the time.
  static constexpr int kMessagePane = 0;
  static constexpr int kShownFilesPane = 1;
  static constexpr int kSelectedFilesPane = 2;
  static constexpr int kFirstIndicatorPane = 3;
  int DatePaneIndex() const { return m_datePane; }
  int TimePaneIndex() const { return m_timePane; }
  void UpdateClockPanes();
  void UpdateIndicatorPanes();
  // The totals are counted again once the rows or their selection changed.
  void UpdateTotalsPanes();
  void MarkTotalsStale() { m_totalsStale = true; }

 private:
  // Layout (main_frame.cpp)
  void OnCreateClient();
  void OnClose(wxCloseEvent& event);
  void OnMoveOrSize(wxEvent& event);
  // The tree keeps its share of the width as the splitter grows and shrinks.
  void OnSplitterSize(wxSizeEvent& event);
  void OnListSplitterSize(wxSizeEvent& event);
  void PlacePreviewSash(int height);
  // The frame width at which the toolbar shows every button.
  int ToolBarFrameWidth() const;
  void TrackPaneFocus(wxWindow* window, int column);
  // Rows show the tables as they are when drawn: a save moves offsets.
  void RefreshListRows();
  // The preview follows the selected file.
  void UpdatePreview();

  // Bars (main_frame_bars.cpp)
  void CreateMainMenu();
  void CreateMainToolBar();
  void CreateAccelerators();
  void CreateMainStatusBar();
  // Rows or their selection changed: the totals panes are counted again when idle.
  void TrackTotals();
  void AddClockPanes();
  int PaneWidthFor(const wxString& text) const;
  void SetPaneText(int pane, const wxString& text, bool fitWidth);

  // The object commands' selection (edit_commands.cpp): the selected rows of
  // the list, or the selected folder of the tree; after `nothingSelected`
  // is shown, or for an item that stands for no folder, nothing.
  std::optional<std::vector<long>> SelectedRowsOrReport(const char* nothingSelected = msg::kNoSelection);
  std::optional<int> SelectedFolderOrReport(const char* nothingSelected = msg::kNoSelection);
  // An item other than the hidden root is selected in the tree.
  bool HasFolderSelection() const;
  // Where the user was before a step of the history: the selected folder by
  // its names below the top folder, the selected files by name.
  struct HistoryPlace {
    std::vector<std::string> folderPath;
    bool hadFolder = false;
    std::vector<std::string> files;
    long firstRow = -1;
  };
  HistoryPlace PlaceBeforeHistory() const;
  // Selects the folder the step touched (-1: the one selected before, or the
  // nearest that is left) and there the same files, or the row nearest.
  void ShowPlaceAfterHistory(const HistoryPlace& place, int folder);
  // The Edit menu's Undo and Redo items name the steps they take.
  void OnUpdateUndoRedo(wxUpdateUIEvent& event);

  // Clipboard (clipboard_commands.cpp): the selected files of the active
  // list, or the selected folder of the active tree.
  DraggedEntries SelectedEntries() const;
  // The Cut's entries where they are now.
  DraggedEntries CutEntriesNow() const;
  // Where Paste puts things: the folder shown, else the top folder.
  int PasteFolder() const;
  void OnUpdateClipboardCommand(wxUpdateUIEvent& event);

  // Commands (main_frame_commands.cpp)
  void BindCommands();
  void BindCommand(int id, void (CMainFrame::*handler)());
  void ShowContextMenu(wxContextMenuEvent& event);
  void OnNextPane();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnRecentFile(int index);

  FrameServices m_services;
  wxSplitterWindow* m_splitter = nullptr;
  CLeftView* m_tree = nullptr;
  CQuarryView* m_list = nullptr;
  wxSplitterWindow* m_listSplitter = nullptr;  // the list above the preview
  CPreviewPane* m_preview = nullptr;
  int m_previewHeight = -1;  // the height the user dragged it to; -1 before
  int m_datePane = 6;
  int m_timePane = 7;
  bool m_totalsStale = true;
  wxTimer m_clock;
  wxMenu* m_fileMenu = nullptr;
  int m_recentPosition = 0;  // position of the first recent-file item in the File menu
  int m_activePane = 0;
  bool m_contextMenuPending = false;
  wxRect m_normalRect;
  bool m_maximizePending = false;  // until a maximised start has come through
  bool m_placedOnShow = false;
  wxSize m_framelessClient = wxDefaultSize;  // the inside at the first size, before any frame was known
  int m_frameFixes = 0;
  double m_treeShare = -1;  // of the splitter's width; -1 until it has a size
  std::unique_ptr<CEntryTransfers> m_transfers;
  std::unique_ptr<CClipboardFormats> m_clipboard;
  CCutEntries m_cut;
  // Copies opened with other programs, in the transfers' export folder.
  std::unique_ptr<COpenedCopies> m_openedCopies;
  std::unique_ptr<CCopyWatcher> m_copyWatcher;
  std::function<bool(const std::string&)> m_launch;
  ProgramChooser m_chooseProgram;
  std::function<void(wxMenu&, const wxPoint&)> m_popup;
  bool m_checkingCopies = false;
  bool m_copiesChangedAgain = false;
};

template <typename Command>
void CMainFrame::RunCommand(Command&& command) {
  FinishLabelEdits();
  try {
    command();
  } catch (const CFileException& error) {
    m_services.ui.MessageBox(error.what(), MB_OK | MB_ICONERROR);
  }
  UpdateFrameTitle();
  MarkTotalsStale();
  RefreshListRows();
}

}  // namespace quarry
