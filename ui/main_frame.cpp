// The main frame's layout: placement, splitter and panes, focus, caption,
// drops and closing.
#include "ui/main_frame.h"

#include <wx/dnd.h>

#include "ui/art.h"
#include "ui/command_ids.h"
#include "ui/left_view.h"
#include "ui/quarry_view.h"
#include "ui/wx_text.h"

namespace quarry {

namespace {

constexpr int kTreeWidth = 200;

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

// The order matters: the placement is read first because the window is created at it,
// OnCreateClient runs before the menus and commands so that both panes exist by then, and the move
// and size handlers are bound only after the window is built.
CMainFrame::CMainFrame(const FrameServices& services)
    : m_services(services), m_clock(this, cmd::kClockTimer) {
  LoadTransferSettings(m_services.profile, m_services.settings);
  const WindowPlacement placement = LoadWindowPlacement(m_services.profile);
  m_normalRect = wxRect(placement.x, placement.y, placement.width, placement.height);
  Create(nullptr, wxID_ANY, "Quarry", m_normalRect.GetPosition(), m_normalRect.GetSize());
  SetIcons(AppIcons());

  OnCreateClient();
  CreateMainMenu();
  CreateMainToolBar();
  CreateAccelerators();
  CreateMainStatusBar();
  AddClockPanes();
  BindCommands();

  SetDropTarget(new CFrameDropTarget(*this));
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
  Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
  // The title is brought up to date whenever the event loop runs empty, so it follows the document
  // without being told of a change.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    UpdateFrameTitle();
    UpdateIndicatorPanes();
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
  m_list = new CQuarryView(m_splitter, *this, m_services.images, LoadViewMode(m_services.profile));
  m_splitter->SplitVertically(m_tree, m_list, kTreeWidth);
  // The tree is the document's first view, the list its second.
  m_services.doc.AddView(m_tree);
  m_services.doc.AddView(m_list);
  TrackPaneFocus(m_tree, 0);
  TrackPaneFocus(m_list->GetInputWindow(), 1);
}

// Records which pane had the focus last, 0 for the tree and 1 for the list. The event is skipped
// so that the control still does its own focus handling.
void CMainFrame::TrackPaneFocus(wxWindow* window, int column) {
  window->Bind(wxEVT_SET_FOCUS, [this, column](wxFocusEvent& event) {
    m_activePane = column;
    event.Skip();
  });
}

CLeftView* CMainFrame::GetTreePane() const { return m_tree; }

CQuarryView* CMainFrame::GetListPane() const { return m_list; }

void CMainFrame::FinishLabelEdits() {
  // False keeps the typed name instead of discarding it.
  if (m_tree->GetEditControl()) m_tree->EndEditLabel(m_tree->GetFocusedItem(), false);
  if (m_list->GetEditControl()) m_list->EndEditLabel(false);
}

int CMainFrame::SelectedFolder() const { return m_tree->GetSelectedFolder(); }

// The root does not count: with only the root selected this is false.
bool CMainFrame::HasFolderSelection() const {
  const wxTreeItemId selected = m_tree->GetSelection();
  return selected.IsOk() && selected != m_tree->GetRootItem();
}

void CMainFrame::GetActivePane(int& row, int& column) const {
  // The panes sit side by side in a single row, so the row is 0 whichever has the focus.
  row = 0;
  column = m_activePane;
}

void CMainFrame::SetActivePane(int column) {
  // Any column but 1 means the tree, so 2 or -1 gives 0.
  m_activePane = column == 1 ? 1 : 0;
  if (m_activePane == 1) {
    m_list->SetFocus();
  } else {
    m_tree->SetFocus();
  }
}

void CMainFrame::UpdateFrameTitle() {
  const wxString title = ToWx(m_services.doc.GetTitle()) + " - Quarry";
  // This runs on idle events, so the title is set only when it differs.
  if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
  RunCommand([&] {
    for (const std::string& path : paths) {
      m_services.app.OpenArchive(path);
    }
  });
}

void CMainFrame::OnMoveOrSize(wxEvent& event) {
  // The rectangle of a maximized, minimized or full-screen window is passed over; m_normalRect
  // then still holds the last ordinary one, which OnClose stores.
  if (!IsMaximized() && !IsIconized() && !IsFullScreen()) m_normalRect = GetRect();
  event.Skip();
}

WindowPlacement CMainFrame::GetNormalPlacement() const {
  return {m_normalRect.x, m_normalRect.y, m_normalRect.width, m_normalRect.height};
}

// A refusal from SaveModified vetoes the close before the views are removed, so the frame stays in
// use. When the event cannot be vetoed, SaveModified is not called.
void CMainFrame::OnClose(wxCloseEvent& event) {
  // A name still being typed belongs to what the close prompt saves.
  FinishLabelEdits();
  if (event.CanVeto() && !m_services.app.SaveModified()) {
    event.Veto();
    return;
  }
  m_clock.Stop();
  StoreWindowPlacement(m_services.profile, GetNormalPlacement());
  // The document has to let go of both views before Destroy, which deletes them along with the
  // frame.
  m_services.doc.RemoveView(m_tree);
  m_services.doc.RemoveView(m_list);
  m_services.app.OnFrameClosed();
  Destroy();
}

}  // namespace quarry
