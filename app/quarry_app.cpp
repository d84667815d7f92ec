/*
 * Starts the editor, or passes its file to one already running, and carries out the commands that
 * concern the whole program. OnInit tries the hand-over first and builds profile, services,
 * document and frame only when nothing was handed over. Commands that replace the single document
 * ask SaveModified first, which can stop them. Paths from later starts wait in m_pendingOpen until
 * the timer finds no dialog running an event loop of its own. SetServices must come before
 * InitInstance, which uses both services.
 */
#include "app/quarry_app.h"

#include <clocale>

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app/about_dlg.h"
#include "app/instance_link.h"
#include "app/settings_dlg.h"
#include "app/shell_registration.h"
#include "app/wx_profile.h"
#include "platform/file_system.h"
#include "platform/temporary_files.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "ui/common/art.h"
#include "ui/frame/command_ids.h"
#include "ui/desktop/desktop_language.h"
#include "ui/list/focus_renderer.h"
#include "ui/frame/main_frame.h"
#include "ui/common/wx_text.h"
#include "ui/frame/wx_ui_services.h"

namespace quarry {

namespace {

constexpr const char* kRecentFileGroup = "/Recent File List";

// The document's title without the modified marker.
std::string PlainTitle(const std::string& title) {
  const std::string marker = " *";
  // "a.rez *" gives "a.rez"; a title without that ending comes back unchanged. The size test keeps
  // the subtraction from wrapping on a shorter title.
  if (title.size() >= marker.size() && title.compare(title.size() - marker.size(), marker.size(), marker) == 0) {
    return title.substr(0, title.size() - marker.size());
  }
  return title;
}

}  // namespace

CQuarryApp::CQuarryApp() : m_history(cmd::kRecentFileCount, cmd::WxId(cmd::kFileMru1)) {
  SetAppName("Quarry");
  m_openTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OpenPendingRequests(); });
}

CQuarryApp::~CQuarryApp() = default;

bool CQuarryApp::OnInit() {
  std::setlocale(LC_ALL, "");
  UseDesktopLanguage(FromWx(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath()));
  // An interrupted save or extraction leaves no temporary file behind.
  InstallInterruptCleanup("quarry");
  SetVendorName("Velmora");
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(FromWx(argv[i]));

  m_link = std::make_unique<CInstanceLink>();
  // The running editor may have another working folder, hence the absolute path. When HandOver
  // returns false, this start goes on and opens a window of its own.
  if (!args.empty() && m_link->AnotherIsRunning() && m_link->HandOver(AbsolutePath(args.front()))) {
    // Returning false would count as a failed start; with this flag OnRun skips the event loop and
    // exits with 0.
    m_handedOver = true;
    return true;
  }

  m_ownProfile = std::make_unique<CWxProfile>();
  m_ownUi = std::make_unique<CWxUiServices>(m_history, [this] { SaveRecentFiles(); });
  SetServices(*m_ownUi, *m_ownProfile);
  RegisterShellTypes(FromWx(wxStandardPaths::Get().GetExecutablePath()));
  if (!InitInstance(args)) return false;
  // Serve removes the socket file at its path, so calling it without the lock would cut off the
  // editor listening there.
  if (!m_link->AnotherIsRunning()) m_link->Serve([this](const std::string& path) { OnOpenRequest(path); });
  return true;
}

int CQuarryApp::OnRun() { return m_handedOver ? 0 : wxApp::OnRun(); }

int CQuarryApp::OnExit() {
  m_link.reset();
  return wxApp::OnExit();
}

void CQuarryApp::SetServices(IUiServices& ui, CWxProfile& profile) {
  m_ui = &ui;
  m_profile = &profile;
  LoadRecentFiles();
}

bool CQuarryApp::InitInstance(const std::vector<std::string>& args) {
  if (!m_imageList) m_imageList = CreateSharedImageList();
  InstallFocusRenderer();
  m_doc = std::make_unique<CQuarryDoc>(*m_ui, *m_profile);
  m_frame = new CMainFrame({*this, *m_doc, *m_profile, *m_ui, m_settings, m_imageList.get()});

  const bool carriedOut = args.empty() ? m_doc->OnNewDocument() : m_doc->OpenDocumentFile(args.front());
  if (!carriedOut) {
    m_frame->Destroy();
    m_frame = nullptr;
    return false;
  }
  m_frame->UpdateFrameTitle();
  SetTopWindow(m_frame);
  m_frame->Show();
  m_frame->SetActivePane(0);
  m_frame->Update();
  return true;
}

// True means the document may be replaced. A failed save, or an answer other than Yes or No, gives
// false, and the caller then leaves the document alone.
bool CQuarryApp::SaveModified() {
  if (!m_doc || !m_doc->IsModified()) return true;
  const std::string question = Format(N_("Save the changes to %s?"), PlainTitle(m_doc->GetTitle()).c_str());
  switch (m_ui->MessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      try {
        return m_doc->DoFileSave();
      } catch (const CFileException& error) {
        m_ui->MessageBox(error.what(), MB_OK | MB_ICONERROR);
        return false;
      }
    case IDNO: return true;
    default: return false;
  }
}

void CQuarryApp::OnFileNew() {
  if (!SaveModified()) return;
  m_doc->OnNewDocument();
}

bool CQuarryApp::OpenArchive(const std::string& path) {
  if (!SaveModified()) return false;
  return m_doc->OpenDocumentFile(path);
}

void CQuarryApp::OnAppAbout() {
  CAboutDlg about(m_frame);
  about.ShowModal();
}

void CQuarryApp::OnSettings() {
  CSettingsDlg dialog(m_frame, m_settings, *m_profile, *m_ui);
  // OK has stored the values already; the answer tells nothing more.
  dialog.ShowModal();
  ApplySaveSetting(m_settings, *m_doc);
}

std::vector<std::string> CQuarryApp::RecentFiles() const {
  std::vector<std::string> files;
  for (size_t i = 0; i < m_history.GetCount(); ++i) files.push_back(FromWx(m_history.GetHistoryFile(i)));
  return files;
}

void CQuarryApp::LoadRecentFiles() {
  while (m_history.GetCount() > 0) m_history.RemoveFileFromHistory(0);
  wxConfigBase& config = m_profile->Config();
  config.SetPath(kRecentFileGroup);
  m_history.Load(config);
  config.SetPath("/");
}

void CQuarryApp::SaveRecentFiles() {
  wxConfigBase& config = m_profile->Config();
  // Deleting the group first leaves in it just what Save writes, with nothing from an earlier
  // list.
  config.DeleteGroup(kRecentFileGroup);
  config.SetPath(kRecentFileGroup);
  m_history.Save(config);
  config.SetPath("/");
  m_profile->Flush();
  if (m_frame) m_frame->UpdateRecentFileMenu();
}

void CQuarryApp::OnOpenRequest(const std::string& path) {
  // The one document would only be replaced by each in turn.
  m_pendingOpen = path;
  // The timer repeats and is not restarted while it runs, so a stream of requests cannot put off
  // the opening. Paths arriving at 0, 100 and 200 ms meet one tick at 250 ms, which opens the
  // third.
  if (!m_openTimer.IsRunning()) m_openTimer.Start(250);
}

void CQuarryApp::OpenPendingRequests() {
  // A request that arrives while a dialog or message box is open waits for
  // it: the command that showed it is still running.
  if (!m_frame || wxEventLoopBase::GetActive() != GetMainLoop()) return;
  // Stopped only now: a tick that returned above leaves the timer running and tries again 250 ms
  // later.
  m_openTimer.Stop();
  if (!m_pendingOpen) return;
  // Taken out before the command runs, so a path that arrives during the save question is kept as
  // a new request.
  const std::string path = std::move(*m_pendingOpen);
  m_pendingOpen.reset();
  m_frame->Raise();
  m_frame->RunCommand([&] { OpenArchive(path); });
}

}  // namespace quarry
