// The main frame's menu, toolbar, accelerators and status bar with its clock.
#include <ctime>

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "ui/common/art.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/command_prompts.h"
#include "ui/desktop/desktop_language.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"
#include "ui/frame/status_texts.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// Takes the program's own command number and maps it with cmd::WxId, so callers pass cmd::
// constants unmapped. The help string comes from PromptFor, which the toolbar also uses, so both
// show the same status text.
void AppendCommand(wxMenu* menu, int id, const wxString& label, wxItemKind kind = wxITEM_NORMAL) {
  menu->Append(cmd::WxId(id), label, PromptFor(id).status, kind);
}

// "%x" or "%X" of the current local time in the user's locale.
wxString ClockText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // strftime returns 0 when the result does not fit these 128 bytes. The string built from that
  // length is then empty, and SetPaneText folds the pane to no width.
  char text[128];
  const size_t length = std::strftime(text, sizeof text, format, &local);
  // strftime writes in the C library's multibyte encoding, so the text is converted with
  // wxConvLibc and not taken as UTF-8.
  return wxString(text, wxConvLibc, length);
}

constexpr int kIndicatorPanes = 3;
// Labels and keys are matched by index: entry i here, entry i of kIndicatorKeys and pane
// kFirstIndicatorPane + i belong together. A new indicator needs an entry in both arrays and a
// higher kIndicatorPanes.
const char* const kIndicators[kIndicatorPanes] = {"CAP", "NUM", "SCRL"};
const wxKeyCode kIndicatorKeys[kIndicatorPanes] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};

}  // namespace

// Sets m_fileMenu and m_recentPosition, which UpdateRecentFileMenu depends on, so it has to run
// before any refresh of the recent files.
void CMainFrame::CreateMainMenu() {
  auto* menuBar = new wxMenuBar;

  // Delete, Insert and Enter are keys of the menu too: a pane that does
  // not take the key leaves it to its item, and a text being typed keeps it.
  m_fileMenu = new wxMenu;
  AppendCommand(m_fileMenu, cmd::kFileNew, _("&New\tCtrl+N"));
  AppendCommand(m_fileMenu, cmd::kFileOpen, _("&Open...\tCtrl+O"));
  AppendCommand(m_fileMenu, cmd::kFileSave, _("&Save\tCtrl+S"));
  AppendCommand(m_fileMenu, cmd::kFileSaveAs, _("Save &As..."));
  m_fileMenu->AppendSeparator();
  AppendCommand(m_fileMenu, cmd::kFileProperties, _("P&roperties\tAlt+Enter"));
  AppendCommand(m_fileMenu, cmd::kFileTestArchive, _("&Test Archive"));
  m_fileMenu->AppendSeparator();
  // The recent files go between this separator and the next. Six commands and two separators stand
  // above, so the position is 8. It is counted here, so items added higher up need no change, but
  // they must be appended before this line.
  m_recentPosition = static_cast<int>(m_fileMenu->GetMenuItemCount());
  m_fileMenu->AppendSeparator();
  AppendCommand(m_fileMenu, cmd::kAppExit, _("E&xit\tCtrl+Q"));
  menuBar->Append(m_fileMenu, _("&File"));

  auto* edit = new wxMenu;
  AppendCommand(edit, cmd::kEditUndo, _("&Undo\tCtrl+Z"));
  AppendCommand(edit, cmd::kEditRedo, _("&Redo\tCtrl+Y"));
  AppendCommand(edit, cmd::kUndoAllChanges, _("Undo &All Changes"));
  edit->AppendSeparator();
  AppendCommand(edit, cmd::kEditCut, _("Cu&t\tCtrl+X"));
  AppendCommand(edit, cmd::kEditCopy, _("&Copy\tCtrl+C"));
  AppendCommand(edit, cmd::kEditPaste, _("&Paste\tCtrl+V"));
  AppendCommand(edit, cmd::kReplaceWithFile, _("Replace &With File..."));
  edit->AppendSeparator();
  AppendCommand(edit, cmd::kEditSelectAll, _("Select A&ll\tCtrl+A"));
  AppendCommand(edit, cmd::kEditFind, _("&Find...\tCtrl+F"));
  AppendCommand(edit, cmd::kRename, _("&Rename\tF2"));
  menuBar->Append(edit, _("&Edit"));

  auto* object = new wxMenu;
  AppendCommand(object, cmd::kOpenFile, _("&Open\tCtrl+Enter"));
  AppendCommand(object, cmd::kOpenWith, _("Open &With..."));
  AppendCommand(object, cmd::kInsert, _("&Insert\tIns"));
  AppendCommand(object, cmd::kExtract, _("&Extract\tEnter"));
  AppendCommand(object, cmd::kDelete, _("&Delete\tDel"));
  object->AppendSeparator();
  AppendCommand(object, cmd::kInsertEmptyFolder, _("Insert Empty &Folder"));
  menuBar->Append(object, _("&Object"));

  auto* options = new wxMenu;
  AppendCommand(options, cmd::kSettings, _("&Settings"));
  menuBar->Append(options, _("O&ptions"));

  auto* view = new wxMenu;
  AppendCommand(view, cmd::kViewToolbar, _("&Toolbar"), wxITEM_CHECK);
  AppendCommand(view, cmd::kViewStatusBar, _("&Status Bar"), wxITEM_CHECK);
  AppendCommand(view, cmd::kViewPreviewPane, _("Pre&view Pane\tF3"), wxITEM_CHECK);
  view->AppendSeparator();
  AppendCommand(view, cmd::kViewLargeIcon, _("Lar&ge Icons"), wxITEM_RADIO);
  AppendCommand(view, cmd::kViewSmallIcon, _("S&mall Icons"), wxITEM_RADIO);
  AppendCommand(view, cmd::kViewList, _("&List"), wxITEM_RADIO);
  AppendCommand(view, cmd::kViewDetails, _("&Details"), wxITEM_RADIO);
  auto* sort = new wxMenu;
  // N_ only marks the names for the translation catalogue; wxGetTranslation looks them up in the
  // loop. The order matters, because entry i is sent as command kSortByName + i.
  const char* const columns[cmd::kSortColumnCount] = {N_("&Name"), N_("&Size"),   N_("&Type"),  N_("&Modified"),
                                                      N_("&ID"),   N_("&Offset"), N_("&Folder")};
  for (int i = 0; i < cmd::kSortColumnCount; ++i) {
    AppendCommand(sort, cmd::kSortByName + i, wxGetTranslation(columns[i]), wxITEM_RADIO);
  }
  // Adjacent radio items form one group, and a separator ends it. Without this one, choosing a
  // direction would take the mark off the chosen column.
  sort->AppendSeparator();
  AppendCommand(sort, cmd::kSortAscending, _("&Ascending"), wxITEM_RADIO);
  AppendCommand(sort, cmd::kSortDescending, _("&Descending"), wxITEM_RADIO);
  view->AppendSubMenu(sort, _("Sort &By"));
  view->AppendSeparator();
  AppendCommand(view, cmd::kNextPane, _("&Next Pane\tF6"));
  AppendCommand(view, cmd::kPrevPane, _("&Previous Pane\tShift+F6"));
  menuBar->Append(view, _("&View"));

  auto* help = new wxMenu;
  AppendCommand(help, cmd::kAppAbout, _("&About Quarry..."));
  menuBar->Append(help, _("&Help"));

  SetMenuBar(menuBar);
  UpdateRecentFileMenu();
}

// Rebuilds the entries from scratch: the old items are removed by id, then the current list is
// inserted at m_recentPosition. It can be called again whenever the list changes.
void CMainFrame::UpdateRecentFileMenu() {
  for (int i = 0; i < cmd::kRecentFileCount; ++i) {
    const int id = cmd::WxId(cmd::kFileMru1 + i);
    // Destroy removes the item and deletes it. The FindItem test skips ids that have no item at
    // present, as when fewer files were listed last time.
    if (m_fileMenu->FindItem(id)) m_fileMenu->Destroy(id);
  }
  const std::vector<std::string> files = m_services.app.RecentFiles();
  if (files.empty()) {
    // The disabled placeholder uses the first recent-file id, so the next refresh removes it like
    // a real entry.
    m_fileMenu->Insert(m_recentPosition, cmd::WxId(cmd::kFileMru1), _("Recent File"), PromptFor(cmd::kFileMru1).status);
    m_fileMenu->Enable(cmd::WxId(cmd::kFileMru1), false);
    return;
  }
  // Stops at kRecentFileCount even if the application returns more, since the removal loop above
  // covers just that many ids.
  for (size_t i = 0; i < files.size() && i < cmd::kRecentFileCount; ++i) {
    wxString path = ToWx(files[i]);
    // A single ampersand in a menu label marks the next letter as its shortcut and is not shown. A
    // path such as "R&D" is therefore written "R&&D".
    path.Replace("&", "&&");
    const int id = cmd::kFileMru1 + static_cast<int>(i);
    // The number before the path is the shortcut key. With m_recentPosition at 8, the third file
    // has i = 2: it goes to position 10 as "&3 " and its path, under id kFileMru1 + 2.
    m_fileMenu->Insert(m_recentPosition + i, cmd::WxId(id), wxString::Format("&%zu %s", i + 1, path), PromptFor(id).status);
  }
}

void CMainFrame::CreateMainToolBar() {
  wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, cmd::WxId(cmd::kViewToolbar));
  bar->SetToolBitmapSize(wxSize(16, 16));
  // Image i belongs to row i of the table below; separators take no image. The 16 rows need at
  // least 16 images in the same order, because images[i] is not checked against the size.
  const std::vector<wxBitmap> images = ToolbarImages();
  struct Button {
    int id;
    bool separatorBefore;
    bool check;
  };
  const Button buttons[] = {
      {cmd::kFileNew, false, false},       {cmd::kFileOpen, false, false},      {cmd::kFileSave, false, false},
      {cmd::kExtract, true, false},        {cmd::kInsert, false, false},        {cmd::kDelete, false, false},
      {cmd::kEditUndo, true, false},       {cmd::kEditRedo, false, false},      {cmd::kEditCut, true, false},        {cmd::kEditCopy, false, false},      {cmd::kEditPaste, false, false},
      {cmd::kViewLargeIcon, true, true},   {cmd::kViewSmallIcon, false, true},
      {cmd::kViewList, false, true},       {cmd::kViewDetails, false, true},    {cmd::kAppAbout, true, false},
  };
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const Button& button = buttons[i];
    if (button.separatorBefore) bar->AddSeparator();
    const CommandPrompt prompt = PromptFor(button.id);
    // The view buttons are check tools, not radio tools, so pressing one does not release the
    // others by itself.
    bar->AddTool(cmd::WxId(button.id), prompt.tooltip, images[i], prompt.tooltip, button.check ? wxITEM_CHECK : wxITEM_NORMAL);
    bar->SetToolLongHelp(cmd::WxId(button.id), prompt.status);
  }
  // Realize lays out the tools added so far, so it comes after the loop.
  bar->Realize();
}

// Serves both commands, told apart by the event's id. A document whose next undo step is named
// "Delete" gives the menu label "Undo Delete" with its key, and the same words as status text and
// tooltip.
void CMainFrame::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
  const bool undo = cmd::CommandOf(event.GetId()) == cmd::kEditUndo;
  const CQuarryDoc& doc = m_services.doc;
  const bool can = undo ? doc.CanUndo() : doc.CanRedo();
  const wxString verb = undo ? _("Undo") : _("Redo");
  // The step's name is asked for only when there is a step to take; otherwise the label is the
  // bare verb.
  const wxString step =
      can ? wxString::Format(undo ? _("Undo %s") : _("Redo %s"), Translate(undo ? doc.UndoName() : doc.RedoName()))
          : verb;
  event.Enable(can);
  // SetText replaces the whole label, so the shortcut mark and the key after the tab have to be
  // put back each time.
  event.SetText("&" + step + (undo ? "\tCtrl+Z" : "\tCtrl+Y"));
  // The status bar and the tooltip name the step too.
  const wxString prompt = can ? step : undo ? _("Nothing to undo") : _("Nothing to redo");
  if (wxMenuItem* item = GetMenuBar() ? GetMenuBar()->FindItem(event.GetId()) : nullptr) {
    // Update events arrive again and again while the program is idle, so the help texts are set
    // only when they differ.
    if (item->GetHelp() != prompt) item->SetHelp(prompt);
  }
  if (wxToolBar* bar = GetToolBar(); bar && bar->GetToolShortHelp(event.GetId()) != prompt) {
    bar->SetToolShortHelp(event.GetId(), prompt);
    bar->SetToolLongHelp(event.GetId(), prompt);
  }
}

void CMainFrame::CreateAccelerators() {
  // The menu items carry their own keys; these are the second keys of some.
  wxAcceleratorEntry entries[] = {
      {wxACCEL_ALT, WXK_BACK, cmd::WxId(cmd::kEditUndo)},
      {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', cmd::WxId(cmd::kEditRedo)},
      {wxACCEL_SHIFT, WXK_DELETE, cmd::WxId(cmd::kEditCut)},
      {wxACCEL_CTRL, WXK_INSERT, cmd::WxId(cmd::kEditCopy)},
      {wxACCEL_SHIFT, WXK_INSERT, cmd::WxId(cmd::kEditPaste)},
  };
  // Setting a table replaces the frame's earlier one, so further second keys belong in the array
  // above and not in another table.
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
}

void CMainFrame::CreateMainStatusBar() {
  constexpr int count = kFirstIndicatorPane + kIndicatorPanes;
  wxStatusBar* bar = CreateStatusBar(count, wxSTB_DEFAULT_STYLE, cmd::WxId(cmd::kViewStatusBar));
  // The message pane's -1 makes it take the width that the fixed panes leave. The other entries
  // start at 0.
  int widths[count] = {-1};
  // The totals panes fit their text once there is one.
  widths[kShownFilesPane] = 0;
  widths[kSelectedFilesPane] = 0;
  // The lock-key panes get their width from their label once and keep it, so they do not move when
  // a key is toggled.
  for (int i = 0; i < kIndicatorPanes; ++i) widths[kFirstIndicatorPane + i] = PaneWidthFor(kIndicators[i]);
  bar->SetStatusWidths(count, widths);
  // Help texts of menu items and tools are shown in the pane named here.
  SetStatusBarPane(kMessagePane);
  SetStatusText(_("Ready"), kMessagePane);
}

void CMainFrame::UpdateTotalsPanes() {
  m_totalsStale = false;
  std::string shown;
  std::string selected;
  // Folder 0 counts as a folder; only a negative result leaves both texts empty, which folds the
  // two totals panes away.
  if (SelectedFolder() >= 0) {
    const CQuarryView::Totals files = m_list->ShownTotals();
    const CQuarryView::Totals chosen = m_list->SelectedTotals();
    shown = ShownFilesText(files.files, files.bytes);
    selected = SelectedFilesText(chosen.files, chosen.bytes);
  }
  SetPaneText(kShownFilesPane, ToWx(shown), true);
  SetPaneText(kSelectedFilesPane, ToWx(selected), true);
}

// Widens the bar from six panes to eight, with the date at index 6 and the time at 7. The status
// bar must exist already, as it is used here without a check.
void CMainFrame::AddClockPanes() {
  wxStatusBar* bar = GetStatusBar();
  m_datePane = kFirstIndicatorPane + kIndicatorPanes;
  m_timePane = m_datePane + 1;
  const int count = m_timePane + 1;
  std::vector<int> widths(count);
  // Setting the field count sets all widths anew, so the present ones are carried over, including
  // the -1 of the message pane.
  for (int i = 0; i < count; ++i) widths[i] = i < bar->GetFieldsCount() ? bar->GetStatusWidth(i) : 0;
  widths[m_datePane] = PaneWidthFor("Date");
  widths[m_timePane] = PaneWidthFor("Time");
  bar->SetFieldsCount(count, widths.data());
  // The handler is bound to the id kClockTimer, so m_clock has to send its events to this frame
  // under that id.
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateClockPanes(); }, cmd::kClockTimer);
  m_clock.Start(1000);
  // The first tick comes a second after the start, so the panes are filled at once. The timer's
  // handler renews only the clock, not the lock keys.
  UpdateClockPanes();
  UpdateIndicatorPanes();
}

// Measures in the status bar's font, or the frame's when there is no bar. A text 30 pixels wide
// with a border of 2 gives 30 + 4 + 8 = 42.
int CMainFrame::PaneWidthFor(const wxString& text) const {
  wxStatusBar* bar = GetStatusBar();
  wxClientDC dc(bar ? static_cast<wxWindow*>(bar) : const_cast<CMainFrame*>(this));
  dc.SetFont(bar ? bar->GetFont() : GetFont());
  // The field's own margins come on top of the text, so nothing is clipped.
  return dc.GetTextExtent(text).x + 2 * (bar ? bar->GetBorderX() : 0) + 8;
}

void CMainFrame::SetPaneText(int pane, const wxString& text, bool fitWidth) {
  wxStatusBar* bar = GetStatusBar();
  // A pane that does not exist yet is skipped. Before AddClockPanes the bar has six panes, so a
  // clock update for panes 6 and 7 does nothing.
  if (!bar || pane >= bar->GetFieldsCount()) return;
  if (fitWidth) {
    // SetStatusWidths takes the widths of all panes together, so the others are read back and
    // passed on unchanged.
    std::vector<int> widths(bar->GetFieldsCount());
    for (int i = 0; i < bar->GetFieldsCount(); ++i) widths[i] = bar->GetStatusWidth(i);
    // An empty pane takes no room.
    int width = text.empty() ? 0 : PaneWidthFor(text);
    // The size grip takes room from the last pane.
    if (pane == bar->GetFieldsCount() - 1 && bar->HasFlag(wxSTB_SIZEGRIP)) width += bar->GetSize().y;
    // The clock calls this every second; comparing first avoids a new layout of the bar when the
    // width is the same.
    if (widths[pane] != width) {
      widths[pane] = width;
      bar->SetStatusWidths(bar->GetFieldsCount(), widths.data());
    }
  }
  if (bar->GetStatusText(pane) != text) bar->SetStatusText(text, pane);
}

void CMainFrame::UpdateClockPanes() {
  SetPaneText(m_datePane, ClockText("%x"), true);
  SetPaneText(m_timePane, ClockText("%X"), true);
}

void CMainFrame::UpdateIndicatorPanes() {
  for (int i = 0; i < kIndicatorPanes; ++i) {
    // For the lock keys wxGetKeyState tells whether the lock is on, not whether the key is held
    // down. The width is not fitted, so a pane that is off stays as an empty field.
    SetPaneText(kFirstIndicatorPane + i, wxGetKeyState(kIndicatorKeys[i]) ? kIndicators[i] : "", false);
  }
}

}  // namespace quarry
