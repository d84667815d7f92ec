#pragma once
#include <functional>
#include <memory>

#include <wx/filehistory.h>

#include "platform/interaction/ui_services.h"
#include "ui/dialogs/progress_display.h"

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
  ReplaceAnswer AskReplace(const std::string& question) override;
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title) override;
  bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFileDialog(const FileDialogRequest& request, std::string& path) override;
  void AddToRecentFileList(const std::string& path) override;
  void ShowProblems(const std::vector<std::string>& problems, unsigned icon) override;

  void BeginProgress(const std::string& title) override;
  bool StepProgress(const std::string& currentItem, uint64_t bytes) override;
  void EndProgress() override;
  bool AdvanceProgress(uint64_t bytes) override;
  void SetProgressTotal(uint64_t items, uint64_t bytes) override;
  void ShowFacts(const std::string& title, const std::vector<FactRow>& rows) override;
  void ShowExtracted(const std::string& text, const std::string& folder) override;

 private:
  wxFileHistory& m_history;
  std::function<void()> m_onRecentFilesChanged;
  CProgressDisplay m_progress;
};

// The file a save dialog's answer names: with the default extension when it
// was typed without one. The dialog asked about replacing the name as typed
// only, so an existing file that the extension leads to is asked about here;
// empty when the user would not replace it.
std::string SavePathFor(const std::string& chosen, const FileDialogRequest& request, IUiServices& ui);

// "Name|pattern|Name|pattern||" as a wx wildcard. File names on this system
// are case-sensitive, so "*.REZ" also matches "*.rez".
wxString ToWildcard(const std::string& filter);

}  // namespace quarry
