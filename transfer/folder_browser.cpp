/*
 * Passes the folder question to the UI services and returns their answer unchanged.
 */
#include "transfer/folder_browser.h"

namespace quarry {

std::string CFolderBrowser::BrowseForFolder(OwnerWindow owner, const std::string& title) {
  return m_ui.BrowseForFolder(owner, title);
}

}  // namespace quarry
