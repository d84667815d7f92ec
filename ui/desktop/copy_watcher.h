#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

namespace quarry {

// Watches the folders of copies handed to other programs. A program saves
// in several writes, or writes a new file and renames it over the old one;
// once the folder has been quiet for a moment, `changed` runs.
class CCopyWatcher : public wxEvtHandler {
 public:
  explicit CCopyWatcher(std::function<void()> changed);
  ~CCopyWatcher() override;

  // Starts watching a folder. Watching needs a running event loop; without
  // one (tests), nothing is watched and the caller checks by itself.
  void Watch(const std::string& folder);

 private:
  void OnChange(wxFileSystemWatcherEvent& event);

  std::function<void()> m_changed;
  std::unique_ptr<wxFileSystemWatcher> m_watcher;
  std::set<std::string> m_folders;
  wxTimer m_settle;
};

}  // namespace quarry
