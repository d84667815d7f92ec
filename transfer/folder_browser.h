#pragma once
#include <string>

#include "platform/interaction/ui_services.h"

namespace quarry {

// The folder picker shared by Insert, extraction and the settings dialog.
// Callers make one for a single question and drop it afterwards.
class CFolderBrowser {
 public:
  explicit CFolderBrowser(IUiServices& ui) : m_ui(ui) {}
  virtual ~CFolderBrowser() = default;

  // The chosen folder's path, or an empty string when the user cancels.
  std::string BrowseForFolder(OwnerWindow owner, const std::string& title);

 private:
  IUiServices& m_ui;
};

}  // namespace quarry
