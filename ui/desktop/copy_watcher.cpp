/*
 * Watches folders and calls one function after something in them changes, once no further event
 * has come for the settle time.
 */
#include "ui/desktop/copy_watcher.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>

#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// How long a folder stays quiet before its copies are looked at.
constexpr int kSettleMilliseconds = 400;

}  // namespace

CCopyWatcher::CCopyWatcher(std::function<void()> changed) : m_changed(std::move(changed)), m_settle(this) {
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_changed(); });
}

CCopyWatcher::~CCopyWatcher() { m_settle.Stop(); }

void CCopyWatcher::Watch(const std::string& folder) {
  // The event loop is tested first, so a folder turned away for want of one is not recorded and
  // can be asked for again.
  if (!wxEventLoopBase::GetActive() || !m_folders.insert(folder).second) return;
  if (!m_watcher) {
    m_watcher = std::make_unique<wxFileSystemWatcher>();
    m_watcher->SetOwner(this);
    Bind(wxEVT_FSWATCHER, &CCopyWatcher::OnChange, this);
  }
  m_watcher->Add(wxFileName::DirName(wxString::FromUTF8(folder)),
                 wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME);
}

void CCopyWatcher::OnChange(wxFileSystemWatcherEvent& event) {
  if (event.IsError()) return;
  // Starting a running timer begins its wait anew, so a burst of events ends in one call.
  m_settle.StartOnce(kSettleMilliseconds);
}

}  // namespace quarry
