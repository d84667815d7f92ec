// The main frame's layout: placement, splitter and panes, focus, caption,
// drops and closing.
#include "ui/frame/main_frame.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/toolbar.h>

#include "ui/common/art.h"
#include "ui/desktop/clipboard_formats.h"
#include "ui/frame/command_ids.h"
#include "ui/desktop/drop_target.h"
#include "ui/desktop/copy_watcher.h"
#include "ui/preview/preview_pane.h"
#include "ui/tree/left_view.h"
#include "ui/list/quarry_view.h"
#include "ui/common/window_fit.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// The tree's width at the opening size; it keeps that share as the window grows.
constexpr int kTreeWidth = 200;
// The preview's height when first shown, unless that would take more than a
// third of the list's room: the list is what the window opens for.
constexpr int kPreviewHeight = 220;
// How often a window is given back its size as the manager's frame comes.
constexpr int kFrameFixes = 4;

WindowPlacement PlacementOf(const wxRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

wxRect RectOf(const WindowPlacement& placement) {
  return wxRect(placement.x, placement.y, placement.width, placement.height);
}

// The displays' work areas, the primary display's first.
std::vector<WindowPlacement> WorkAreas() {
  std::vector<WindowPlacement> areas;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxDisplay display(i);
    const WindowPlacement area = PlacementOf(display.GetClientArea());
    if (display.IsPrimary()) {
      areas.insert(areas.begin(), area);
    } else {
      areas.push_back(area);
    }
  }
  return areas;
}

class CFrameDropTarget : public wxFileDropTarget {
 public:
  explicit CFrameDropTarget(CMainFrame& frame) : m_frame(frame) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> paths;
    for (const wxString& name : names) paths.push_back(FromWx(name));
    m_frame.OnDropFiles(paths);
    return true;
  }

 private:
  CMainFrame& m_frame;
};

}  // namespace

CMainFrame::CMainFrame(const FrameServices& services)
    : m_services(services),
      m_clock(this, cmd::kClockTimer),
      m_transfers(std::make_unique<CEntryTransfers>(*this, m_services)),
      m_clipboard(std::make_unique<CClipboardFormats>()),
      m_openedCopies(std::make_unique<COpenedCopies>(services.doc, m_transfers->ExportFolder(), services.settings,
                                                     services.ui)),
      m_copyWatcher(std::make_unique<CCopyWatcher>([this] { CheckOpenedCopies(); })),
      m_launch([](const std::string& path) { return wxLaunchDefaultApplication(wxString::FromUTF8(path)); }),
      m_chooseProgram(OpenWithChosenProgram) {
  LoadTransferSettings(m_services.profile, m_services.settings);
  ApplySaveSetting(m_services.settings, m_services.doc);
  const std::optional<WindowPlacement> stored = LoadWindowPlacement(m_services.profile);
  const std::vector<WindowPlacement> areas = WorkAreas();
  m_normalRect = RectOf(OpeningPlacement(stored, areas, 0));
  Create(nullptr, wxID_ANY, "Quarry", m_normalRect.GetPosition(), m_normalRect.GetSize());
  SetIcons(AppIcons());

  OnCreateClient();
  CreateMainMenu();
  CreateMainToolBar();
  CreateAccelerators();
  CreateMainStatusBar();
  AddClockPanes();
  BindCommands();

  // Only now is the toolbar's width known; a first window is made wide enough for it.
  const wxRect opening = RectOf(OpeningPlacement(stored, areas, ToolBarFrameWidth()));
  if (opening != m_normalRect) {
    m_normalRect = opening;
    SetSize(opening);
  }
  if (LoadMaximized(m_services.profile)) {
    m_maximizePending = true;
    Maximize();
  }
#ifdef __WXGTK__
  // wxGTK holds a first Show back until the window manager has told the
  // size of its frame: the frame then maps after the placement below ran,
  // so the manager puts it where it likes, and its bars are laid out two
  // pixels wide, which GTK reports on standard error. Shown at once, the
  // window learns that size later, which OnMoveOrSize makes up for.
  m_deferShow = false;
#endif
  // A window manager may place a new window where it likes; once shown, it
  // is asked for the opening place again.
  Bind(wxEVT_SHOW, [this, opening](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || m_placedOnShow) return;
    m_placedOnShow = true;
    CallAfter([this, opening] {
      if (!IsMaximized()) SetSize(opening.x, opening.y, -1, -1, wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE | wxSIZE_FORCE);
    });
  });

  SetDropTarget(new CFrameDropTarget(*this));
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
  Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
  TrackTotals();
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    UpdateFrameTitle();
    UpdateIndicatorPanes();
    if (m_totalsStale) {
      UpdateTotalsPanes();
      UpdatePreview();
    }
    event.Skip();
  });
  UpdateFrameTitle();
}

CMainFrame::~CMainFrame() { m_clock.Stop(); }

void CMainFrame::OnCreateClient() {
  m_splitter = new wxSplitterWindow(this, cmd::WxId(cmd::kSplitter), wxDefaultPosition, wxDefaultSize,
                                    wxSP_LIVE_UPDATE | wxSP_3DSASH);
  m_splitter->SetMinimumPaneSize(20);
  m_tree = new CLeftView(m_splitter, *this, m_services.images);
  m_listSplitter = new wxSplitterWindow(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxSP_LIVE_UPDATE | wxSP_3DSASH);
  m_listSplitter->SetMinimumPaneSize(20);
  m_list = new CQuarryView(m_listSplitter, *this, m_services.images, LoadViewMode(m_services.profile),
                           LoadRowOrder(m_services.profile));
  m_list->Report().SetSizedWidths(LoadColumnWidths(m_services.profile));
  m_preview = new CPreviewPane(m_listSplitter, m_services.doc);
  m_listSplitter->Initialize(m_list);
  m_preview->Hide();
  m_splitter->SplitVertically(m_tree, m_listSplitter, kTreeWidth);
  if (LoadPreviewShown(m_services.profile)) m_listSplitter->SplitHorizontally(m_list, m_preview);
  m_splitter->Bind(wxEVT_SIZE, &CMainFrame::OnSplitterSize, this);
  m_listSplitter->Bind(wxEVT_SIZE, &CMainFrame::OnListSplitterSize, this);
  m_splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
    event.Skip();
    if (event.GetEventObject() == m_listSplitter) {
      const int height = m_listSplitter->GetClientSize().y;
      if (height > 0) m_previewHeight = height - event.GetSashPosition() - m_listSplitter->GetSashSize();
      return;
    }
    const int width = m_splitter->GetClientSize().x;
    if (width > 0) m_treeShare = static_cast<double>(event.GetSashPosition()) / width;
  });
  // The tree is the document's first view, the list its second.
  m_services.doc.AddView(m_tree);
  m_services.doc.AddView(m_list);
  m_tree->SetDropTarget(new CPaneDropTarget(*this, CPaneDropTarget::Pane::kTree));
  m_list->SetDropTarget(new CPaneDropTarget(*this, CPaneDropTarget::Pane::kList));
  TrackPaneFocus(m_tree, 0);
  for (wxWindow* input : m_list->InputWindows()) TrackPaneFocus(input, 1);
}

void CMainFrame::OnSplitterSize(wxSizeEvent& event) {
  event.Skip();
  const int width = event.GetSize().x;
  // The splitter is sized a few times before the frame has its size; the
  // tree's share is taken from the first size that can hold both panes.
  if (width <= kTreeWidth + m_splitter->GetMinimumPaneSize()) return;
  if (m_treeShare < 0) m_treeShare = static_cast<double>(kTreeWidth) / width;
  const int position = static_cast<int>(std::lround(m_treeShare * width));
  if (position != m_splitter->GetSashPosition()) m_splitter->SetSashPosition(position);
}

void CMainFrame::OnListSplitterSize(wxSizeEvent& event) {
  event.Skip();
  if (!m_listSplitter->IsSplit()) return;
  // The preview keeps the height it was given, whatever sizes the window
  // passes through on its way to its own (wxMSW sizes it small first); in a
  // short window the list keeps half. Set without redraw, the position also
  // stands in for the splitter's own gravity in its size handler.
  PlacePreviewSash(event.GetSize().y);
}

void CMainFrame::PlacePreviewSash(int height) {
  const int room = height - m_listSplitter->GetSashSize();
  const int preview = m_previewHeight >= 0 ? m_previewHeight : std::min(kPreviewHeight, room / 3);
  m_listSplitter->SetSashPosition(std::max(room - preview, height / 2),
                                  false);
}

int CMainFrame::ToolBarFrameWidth() const {
  wxToolBar* bar = GetToolBar();
  if (!bar) return 0;
  return bar->GetBestSize().x + GetSize().x - GetClientSize().x;
}

void CMainFrame::TrackTotals() {
  for (const wxEventTypeTag<wxListEvent>& type :
       {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED, wxEVT_LIST_INSERT_ITEM,
        wxEVT_LIST_DELETE_ITEM, wxEVT_LIST_DELETE_ALL_ITEMS}) {
    Bind(type, [this](wxListEvent& event) {
      MarkTotalsStale();
      event.Skip();
    });
  }
  // A virtual list selects a range of rows without an event for each row.
  for (wxWindow* rows : m_list->InputWindows()) {
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_UP, wxEVT_RIGHT_UP}) {
      rows->Bind(type, [this](wxMouseEvent& event) {
        MarkTotalsStale();
        event.Skip();
      });
    }
    rows->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
      MarkTotalsStale();
      event.Skip();
    });
  }
  // A rebuilt tree deletes its items and selects none.
  for (const wxEventTypeTag<wxTreeEvent>& type : {wxEVT_TREE_SEL_CHANGED, wxEVT_TREE_DELETE_ITEM}) {
    Bind(type, [this](wxTreeEvent& event) {
      MarkTotalsStale();
      event.Skip();
    });
  }
}

void CMainFrame::TrackPaneFocus(wxWindow* window, int column) {
  window->Bind(wxEVT_SET_FOCUS, [this, column](wxFocusEvent& event) {
    m_activePane = column;
    event.Skip();
  });
}

CLeftView* CMainFrame::GetTreePane() const { return m_tree; }

void CMainFrame::RefreshListRows() {
  if (m_list) m_list->Refresh();
}

CQuarryView* CMainFrame::GetListPane() const { return m_list; }

bool CMainFrame::IsPreviewShown() const { return m_listSplitter->IsSplit(); }

void CMainFrame::ShowPreviewPane(bool show) {
  if (show == IsPreviewShown()) return;
  if (show) {
    m_listSplitter->SplitHorizontally(m_list, m_preview);
    PlacePreviewSash(m_listSplitter->GetClientSize().y);
    m_listSplitter->UpdateSize();
  } else {
    m_listSplitter->Unsplit(m_preview);
  }
  StorePreviewShown(m_services.profile, show);
  UpdatePreview();
}

void CMainFrame::UpdatePreview() {
  // A hidden preview reads nothing; shown again, it reads the file then selected.
  if (!IsPreviewShown()) return;
  const std::vector<long> rows = m_list->SelectedRows();
  m_preview->ShowFile(rows.empty() ? -1 : m_list->FileOfRow(rows.front()));
}

void CMainFrame::FinishLabelEdits() {
  if (m_tree->GetEditControl()) m_tree->EndEditLabel(m_tree->GetFocusedItem(), false);
  if (m_list->GetEditControl()) m_list->EndEditLabel(false);
}

int CMainFrame::SelectedFolder() const { return m_tree->GetSelectedFolder(); }

bool CMainFrame::HasFolderSelection() const {
  const wxTreeItemId selected = m_tree->GetSelection();
  return selected.IsOk() && selected != m_tree->GetRootItem();
}

void CMainFrame::GetActivePane(int& row, int& column) const {
  row = 0;
  column = m_activePane;
}

void CMainFrame::SetActivePane(int column) {
  m_activePane = column == 1 ? 1 : 0;
  if (m_activePane == 1) {
    m_list->SetFocus();
  } else {
    m_tree->SetFocus();
  }
}

void CMainFrame::UpdateFrameTitle() {
  const wxString title = ToWx(m_services.doc.GetTitle()) + " - Quarry";
  if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
  // A texture dropped on the toolbar is no archive to open.
  if (!std::all_of(paths.begin(), paths.end(), IsArchiveFileName)) {
    m_transfers->TakeDiskPaths(paths, SelectedFolder(), false);
    return;
  }
  OpenDroppedArchives(paths);
}

void CMainFrame::OpenDroppedArchives(const std::vector<std::string>& paths) {
  RunCommand([&] {
    for (const std::string& path : paths) {
      m_services.app.OpenArchive(path);
    }
  });
}

void CMainFrame::OnMoveOrSize(wxEvent& event) {
  // The manager's frame, once known, is added around the same inside (a move
  // may tell it first); the
  // window is given back its outer size with the frame counted in. The
  // sizes asked for before may still come back, a few times at most.
  if (!IsMaximized() && m_frameFixes < kFrameFixes) {
    if (m_framelessClient == wxDefaultSize) m_framelessClient = GetClientSize();
    if (GetClientSize() == m_framelessClient && GetSize() != m_normalRect.GetSize()) {
      ++m_frameFixes;
      CallAfter([this, size = m_normalRect.GetSize()] { SetSize(wxRect(GetPosition(), size)); });
      event.Skip();
      return;
    }
  }
  // A window made maximised passes through sizes of no meaning on its way.
  if (IsMaximized()) {
    m_maximizePending = false;
  } else if (!m_maximizePending && !IsIconized() && !IsFullScreen()) {
    m_normalRect = GetRect();
  }
  event.Skip();
}

WindowPlacement CMainFrame::GetNormalPlacement() const { return PlacementOf(m_normalRect); }

void CMainFrame::OnClose(wxCloseEvent& event) {
  // A name still being typed belongs to what the close prompt saves.
  FinishLabelEdits();
  if (event.CanVeto() && !m_services.app.SaveModified()) {
    event.Veto();
    return;
  }
  m_clock.Stop();
  StoreWindowPlacement(m_services.profile, GetNormalPlacement(), IsMaximized());
  m_services.doc.RemoveView(m_tree);
  m_services.doc.RemoveView(m_list);
  m_services.app.OnFrameClosed();
  Destroy();
}

}  // namespace quarry
