#pragma once
#include <functional>
#include <memory>

#include <wx/filehistory.h>

#include "platform/ui_services.h"
#include "ui/progress_display.h"

class wxWindow;

namespace quarry {

// Message boxes, questions and file and folder pickers as wx dialogs; the
// recent-file list kept in a wxFileHistory.
class CWxUiServices : public IUiServices {
 public:
  // `onRecentFilesChanged` runs after the recent-file list changed.
  CWxUiServices(wxFileHistory& history, std::function<void()> onRecentFilesChanged);
  ~CWxUiServices() override;

  int MessageBox(const std::string& text, unsigned type) override;
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title) override;
  bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFileDialog(const FileDialogRequest& request, std::string& path) override;
  void AddToRecentFileList(const std::string& path) override;

  void BeginProgress(const std::string& title) override;
  void StepProgress(const std::string& currentItem) override;
  void EndProgress() override;

 private:
  wxFileHistory& m_history;
  std::function<void()> m_onRecentFilesChanged;
  CProgressDisplay m_progress;
};

// "Name|pattern|Name|pattern||" as a wx wildcard. File names on this system
// are case-sensitive, so "*.REZ" also matches "*.rez".
wxString ToWildcard(const std::string& filter);

}  // namespace quarry
