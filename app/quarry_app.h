#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

#include "archive/quarry_doc.h"
#include "transfer/transfer_settings.h"
#include "ui/frame/editor_app.h"

namespace quarry {

class CInstanceLink;
class CMainFrame;
class CWxProfile;
class CWxUiServices;

// The application: the profile, the recent-file list, the one document with
// its frame and views, the command line and the application's commands.
class CQuarryApp : public wxApp, public IEditorApp {
 public:
  CQuarryApp();
  ~CQuarryApp() override;

  // The program's start: services, shell registration, the hand-over to a
  // running editor, then InitInstance.
  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;

  // Which services the editor uses; OnInit makes its own, tests give theirs.
  void SetServices(IUiServices& ui, CWxProfile& profile);
  // The start-up once the services exist: the frame, then the command line
  // (no argument: a new document; else the archive it names). False when the
  // command line cannot be carried out: the program ends unshown.
  bool InitInstance(const std::vector<std::string>& args);

  CMainFrame* GetMainFrame() const { return m_frame; }
  CQuarryDoc* GetDocument() const { return m_doc.get(); }
  // The six insertion and extraction settings, filled by the frame.
  TransferSettings& Settings() { return m_settings; }
  wxImageList* GetImageList() const { return m_imageList.get(); }
  wxFileHistory& History() { return m_history; }

  bool SaveModified() override;
  void OnFileNew() override;
  bool OpenArchive(const std::string& path) override;
  void OnAppAbout() override;
  void OnSettings() override;
  void OnFrameClosed() override { m_frame = nullptr; }
  std::vector<std::string> RecentFiles() const override;

  // A file handed over by a second start. It opens shortly, once no dialog
  // is showing; of the files handed over until then only the last one
  // opens, so that a burst of starts asks and reports once, not per file.
  void OnOpenRequest(const std::string& path);
  // Opens what was handed over, as the timer does.
  void OpenPendingRequests();

 private:
  void LoadRecentFiles();
  void SaveRecentFiles();

  std::unique_ptr<CWxProfile> m_ownProfile;
  std::unique_ptr<CWxUiServices> m_ownUi;
  IUiServices* m_ui = nullptr;
  CWxProfile* m_profile = nullptr;
  TransferSettings m_settings;
  wxFileHistory m_history;
  std::unique_ptr<wxImageList> m_imageList;
  std::unique_ptr<CQuarryDoc> m_doc;
  CMainFrame* m_frame = nullptr;
  std::unique_ptr<CInstanceLink> m_link;
  bool m_handedOver = false;
  std::optional<std::string> m_pendingOpen;
  wxTimer m_openTimer;
};


}  // namespace quarry
