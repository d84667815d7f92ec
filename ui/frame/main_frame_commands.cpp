// The main frame's command routing: file and application commands, display
// modes, panes, keys, the context menu and the object commands.
#include <memory>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "ui/frame/command_ids.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"

namespace quarry {

namespace {

struct ListStyleRow {
  int id;
  int mode;  // -1: no mode of its own
};

constexpr ListStyleRow kListStyles[] = {
    {cmd::kViewSmallIcon, kModeSmallIcons}, {cmd::kViewLargeIcon, kModeLargeIcons},
    {cmd::kViewList, kModeList},            {cmd::kViewDetails, kModeDetails},
    {cmd::kViewLineUp, -1},                 {cmd::kViewByName, -1},
};

int ModeOf(int id) {
  for (const ListStyleRow& row : kListStyles) {
    if (row.id == id) return row.mode;
  }
  return -1;
}

}  // namespace

void CMainFrame::ExecuteCommand(int command) {
  wxCommandEvent event(wxEVT_MENU, cmd::WxId(command));
  event.SetEventObject(this);
  ProcessWindowEvent(event);
}

void CMainFrame::BindCommand(int id, void (CMainFrame::*handler)()) {
  Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { RunCommand([this, handler] { (this->*handler)(); }); },
       cmd::WxId(id));
}

void CMainFrame::BindCommands() {
  BindCommand(cmd::kFileOpen, &CMainFrame::OnFileOpen);
  BindCommand(cmd::kFileSave, &CMainFrame::OnFileSave);
  BindCommand(cmd::kFileSaveAs, &CMainFrame::OnFileSaveAs);
  BindCommand(cmd::kFileProperties, &CMainFrame::OnProperties);
  BindCommand(cmd::kFileTestArchive, &CMainFrame::OnTestArchive);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { RunCommand([this] { m_services.app.OnFileNew(); }); },
       cmd::WxId(cmd::kFileNew));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_services.app.OnAppAbout(); }, cmd::WxId(cmd::kAppAbout));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, cmd::WxId(cmd::kAppExit));
  Bind(
      wxEVT_MENU, [this](wxCommandEvent& event) { OnRecentFile(cmd::CommandOf(event.GetId()) - cmd::kFileMru1); },
      cmd::WxId(cmd::kFileMru1), cmd::WxId(cmd::kFileMru1 + cmd::kRecentFileCount - 1));

  BindCommand(cmd::kDelete, &CMainFrame::OnDelete);
  BindCommand(cmd::kExtract, &CMainFrame::OnExtract);
  BindCommand(cmd::kInsert, &CMainFrame::OnInsert);
  BindCommand(cmd::kSettings, &CMainFrame::OnSettings);
  BindCommand(cmd::kEditUndo, &CMainFrame::OnUndo);
  BindCommand(cmd::kEditRedo, &CMainFrame::OnRedo);
  BindCommand(cmd::kUndoAllChanges, &CMainFrame::OnUndoAllChanges);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_services.doc.CanUndoAllChanges()); },
       cmd::WxId(cmd::kUndoAllChanges));
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUndoRedo, this, cmd::WxId(cmd::kEditUndo), cmd::WxId(cmd::kEditRedo));
  BindCommand(cmd::kInsertEmptyFolder, &CMainFrame::OnInsertEmptyFolder);
  BindCommand(cmd::kOpenFile, &CMainFrame::OnOpenFile);
  BindCommand(cmd::kOpenWith, &CMainFrame::OnOpenWith);
  BindCommand(cmd::kReplaceWithFile, &CMainFrame::OnReplaceWithFile);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowPreviewPane(!IsPreviewShown()); }, cmd::WxId(cmd::kViewPreviewPane));
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(IsPreviewShown()); },
       cmd::WxId(cmd::kViewPreviewPane));
  BindCommand(cmd::kRename, &CMainFrame::OnRename);
  BindCommand(cmd::kEditSelectAll, &CMainFrame::OnSelectAll);
  BindCommand(cmd::kEditFind, &CMainFrame::OnFind);

  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnListStyle(cmd::CommandOf(event.GetId())); },
       cmd::WxId(cmd::kViewSmallIcon), cmd::WxId(cmd::kViewByName));
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateListStyle, this, cmd::WxId(cmd::kViewSmallIcon),
       cmd::WxId(cmd::kViewByName));
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnSortCommand(cmd::CommandOf(event.GetId())); },
       cmd::WxId(cmd::kSortByName), cmd::WxId(cmd::kSortDescending));
  Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateSort, this, cmd::WxId(cmd::kSortByName),
       cmd::WxId(cmd::kSortDescending));

  BindCommand(cmd::kEditCut, &CMainFrame::OnCut);
  BindCommand(cmd::kEditCopy, &CMainFrame::OnCopy);
  BindCommand(cmd::kEditPaste, &CMainFrame::OnPaste);
  for (int id : {cmd::kEditCut, cmd::kEditCopy, cmd::kEditPaste}) {
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateClipboardCommand, this, cmd::WxId(id));
  }
  // There is nothing to print.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, cmd::WxId(cmd::kFilePrint));

  BindCommand(cmd::kNextPane, &CMainFrame::OnNextPane);
  BindCommand(cmd::kPrevPane, &CMainFrame::OnNextPane);

  // The View menu's toggles carry the ids of the bars they show and hide.
  for (wxWindow* bar : {static_cast<wxWindow*>(GetToolBar()), static_cast<wxWindow*>(GetStatusBar())}) {
    Bind(wxEVT_MENU, [this, bar](wxCommandEvent&) {
      bar->Show(!bar->IsShown());
      SendSizeEvent();
    }, bar->GetId());
    Bind(wxEVT_UPDATE_UI, [bar](wxUpdateUIEvent& event) { event.Check(bar->IsShown()); }, bar->GetId());
  }

  Bind(wxEVT_CONTEXT_MENU, &CMainFrame::ShowContextMenu, this);
}

void CMainFrame::OnFileOpen() {
  // Opening discards the document: ask first, as every other way of opening does.
  if (!m_services.app.SaveModified()) return;
  m_services.doc.OnFileOpen();
}

void CMainFrame::OnFileSave() { m_services.doc.OnFileSave(); }

void CMainFrame::OnFileSaveAs() { m_services.doc.OnFileSaveAs(); }

void CMainFrame::OnRecentFile(int index) {
  const std::vector<std::string> files = m_services.app.RecentFiles();
  if (index < 0 || index >= static_cast<int>(files.size())) return;
  const std::string path = files[index];
  RunCommand([&] { m_services.app.OpenArchive(path); });
}

void CMainFrame::OnNextPane() {
  // With two panes the next and the previous pane are the same one.
  SetActivePane(m_activePane == 0 ? 1 : 0);
}

void CMainFrame::OnListStyle(int id) {
  CQuarryView* list = GetListPane();
  if (!list) return;
  // The icon modes keep their cells lined up on a grid: Line Up has nothing to do.
  const int mode = ModeOf(id);
  if (mode < 0) return;
  // The rows stay, and so does their selection.
  list->SetMode(static_cast<ListMode>(mode));
  StoreViewMode(m_services.profile, mode);
  MarkTotalsStale();
}

void CMainFrame::OnUpdateListStyle(wxUpdateUIEvent& event) {
  CQuarryView* list = GetListPane();
  if (!list) {
    event.Enable(false);
    return;
  }
  const ListMode mode = list->GetMode();
  const int command = cmd::CommandOf(event.GetId());
  if (command == cmd::kViewLineUp) {
    event.Enable(mode == kModeLargeIcons || mode == kModeSmallIcons);
    return;
  }
  event.Enable(true);
  const int own = ModeOf(command);
  if (own >= 0) event.Check(own == mode);
}

void CMainFrame::OnSortCommand(int id) {
  RowOrder order = m_list->GetOrder();
  if (id == cmd::kSortAscending || id == cmd::kSortDescending) {
    order.ascending = id == cmd::kSortAscending;
  } else {
    order.column = id - cmd::kSortByName;
  }
  m_list->SetOrder(order);
}

void CMainFrame::OnUpdateSort(wxUpdateUIEvent& event) {
  const int id = cmd::CommandOf(event.GetId());
  const RowOrder order = m_list->GetOrder();
  if (id == cmd::kSortAscending || id == cmd::kSortDescending) {
    event.Check(order.ascending == (id == cmd::kSortAscending));
    return;
  }
  const int column = id - cmd::kSortByName;
  // Only found files of the whole archive have a folder to be sorted by.
  event.Enable(column != kColumnFolder || m_list->SearchesWholeArchive());
  event.Check(column == order.column);
}

void CMainFrame::OnPaneKeyDown(int keyCode, int modifiers) {
  // Delete, Insert and Enter reach their commands as keys of the menu
  // items; these keys have no menu item of their own.
  if (modifiers != wxMOD_NONE) return;
  int id = 0;
  switch (keyCode) {
    case WXK_NUMPAD_DELETE: id = cmd::kDelete; break;
    case WXK_NUMPAD_INSERT: id = cmd::kInsert; break;
    case WXK_SPACE:
    case WXK_NUMPAD_ENTER: id = cmd::kExtract; break;
    default: return;
  }
  ExecuteCommand(id);
}

void CMainFrame::OnPaneDoubleClick() {
  // A folder of the tree is extracted; a file opens unless the settings say extract.
  ExecuteCommand(IsListActive() && m_services.settings.DoubleClick != 1 ? cmd::kOpenFile : cmd::kExtract);
}

wxPoint CMainFrame::ContextMenuPosition(const wxPoint& screenPoint) const {
  if (screenPoint != wxDefaultPosition) return screenPoint;
  // From the keyboard: below the row or folder that the commands act on,
  // else near the pane's top-left corner.
  const wxWindow* pane = IsListActive() ? m_list->GetInputWindow() : static_cast<const wxWindow*>(m_tree);
  const wxRect shown = pane->GetScreenRect();
  const wxRect chosen = IsListActive() ? m_list->ChosenRowScreenRect() : m_tree->SelectionScreenRect();
  const wxPoint below(chosen.x, chosen.GetBottom());
  if (!chosen.IsEmpty() && shown.Contains(below)) return below;
  return shown.GetTopLeft() + wxPoint(5, 5);
}

wxMenu* CMainFrame::CreateContextMenu() {
  auto* menu = new wxMenu;
  menu->Append(cmd::WxId(cmd::kOpenFile), _("&Open\tCtrl+Enter"));
  menu->Append(cmd::WxId(cmd::kOpenWith), _("Open &With..."));
  menu->Append(cmd::WxId(cmd::kExtract), _("E&xtract\tEnter"));
  menu->Append(cmd::WxId(cmd::kDelete), _("&Delete\tDel"));
  menu->Append(cmd::WxId(cmd::kInsert), _("&Insert\tIns"));
  menu->AppendSeparator();
  menu->Append(cmd::WxId(cmd::kInsertEmptyFolder), _("Insert Empty &Folder"));
  menu->AppendSeparator();
  menu->Append(cmd::WxId(cmd::kEditCut), _("Cu&t\tCtrl+X"));
  menu->Append(cmd::WxId(cmd::kEditCopy), _("&Copy\tCtrl+C"));
  menu->Append(cmd::WxId(cmd::kEditPaste), _("&Paste\tCtrl+V"));
  menu->AppendSeparator();
  menu->Append(cmd::WxId(cmd::kRename), _("&Rename\tF2"));
  return menu;
}

void CMainFrame::ShowContextMenu(wxContextMenuEvent& event) { OpenContextMenu(event.GetPosition()); }

void CMainFrame::OpenContextMenu(const wxPoint& screenPoint) {
  // One right click in the list reaches us twice; show one menu, once the click is over.
  if (m_contextMenuPending) return;
  m_contextMenuPending = true;
  const wxPoint at = ContextMenuPosition(screenPoint);
  CallAfter([this, at] {
    m_contextMenuPending = false;
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    if (m_popup) {
      m_popup(*menu, at);
    } else {
      PopupMenu(menu.get(), ScreenToClient(at));
    }
  });
}

}  // namespace quarry
