#pragma once
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace quarry::cli {

// The command line's UI services: what the editor shows in a message box
// goes to standard error with the same text. Nothing is ever asked: the
// flags answer every setting before a command runs, so a question that
// still arrives gets the answer that does less (No, Cancel).
class CCommandLineUi : public IUiServices {
 public:
  int MessageBox(const std::string& text, unsigned type = MB_OK) override;
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title) override;
  bool OpenFileDialog(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  bool SaveFileDialog(const FileDialogRequest& request, std::string& path) override;
  void AddToRecentFileList(const std::string& path) override;
  // One line of standard error for each.
  void ShowProblems(const std::vector<std::string>& problems, unsigned icon) override;
};

// A message of the command line itself (bad usage, a path that names nothing).
void PrintError(const std::string& text);

}  // namespace quarry::cli
