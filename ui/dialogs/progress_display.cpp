#include "ui/dialogs/progress_display.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "ui/list/file_list_text.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {
// Repainting for every one of thousands of small files would cost more than the files.
constexpr std::chrono::milliseconds kUpdateInterval{50};
}  // namespace

CProgressDisplay::CProgressDisplay(Clock clock) : m_clock(std::move(clock)) {}

CProgressDisplay::~CProgressDisplay() = default;

void CProgressDisplay::Begin(const std::string& title) {
  if (m_depth++ > 0) return;
  m_title = title;
  m_cancelled = false;
  m_totalItems = m_totalBytes = m_doneItems = m_doneBytes = m_currentBytes = m_written = 0;
  m_started = m_tellsWritten = false;
  m_item.clear();
  m_start = m_clock();
  m_busy = std::make_unique<wxBusyCursor>();
}

void CProgressDisplay::SetTotal(uint64_t items, uint64_t bytes) {
  if (m_depth == 0) return;
  m_totalItems = items;
  m_totalBytes = bytes;
  m_doneItems = m_doneBytes = m_currentBytes = m_written = 0;
  m_started = m_tellsWritten = false;
}

bool CProgressDisplay::Step(const std::string& currentItem, uint64_t bytes) {
  if (m_depth == 0) return true;
  if (m_cancelled) return false;
  // The step before this one is done now; counted whether shown or not.
  if (m_started) {
    ++m_doneItems;
    m_doneBytes += m_currentBytes;
  }
  m_started = true;
  m_currentBytes = bytes;
  m_item = currentItem;
  return Show();
}

bool CProgressDisplay::Advance(uint64_t bytes) {
  if (m_depth == 0) return true;
  if (m_cancelled) return false;
  m_written += bytes;
  m_tellsWritten = true;
  return Show();
}

bool CProgressDisplay::Show() {
  const auto now = m_clock();
  if (m_dialog ? now - m_lastUpdate < kUpdateInterval : now - m_start < kDelay) return true;
  m_lastUpdate = now;
  // Written bytes run ahead of the steps when workers copy, and behind them
  // within a large file: they say best how far the work is.
  const uint64_t doneBytes = m_tellsWritten ? std::min(m_written, m_totalBytes) : m_doneBytes;
  wxString message = ToWx(m_item);
  if (m_totalItems > 0) {
    message += "\n" + ToWx(Format(N_("%llu of %llu files, %s"), static_cast<unsigned long long>(m_doneItems),
                                  static_cast<unsigned long long>(m_totalItems),
                                  PartOfSizeText(doneBytes, m_totalBytes).c_str()));
  }
  if (!m_dialog) {
    if (!m_busy) m_busy = std::make_unique<wxBusyCursor>();
    m_dialog = std::make_unique<wxGenericProgressDialog>(
        ToWx(m_title), message, 100, wxTheApp->GetTopWindow(),
        wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_SMOOTH | wxPD_CAN_ABORT);
  }
  if (m_totalItems > 0) {
    // By bytes where there are any: one large file is most of the wait.
    const double part = m_totalBytes > 0 ? double(doneBytes) / double(m_totalBytes)
                                         : double(m_doneItems) / double(m_totalItems);
    m_cancelled = !m_dialog->Update(std::min(99, static_cast<int>(part * 100)), message);
  } else {
    m_cancelled = !m_dialog->Pulse(message);
  }
  return !m_cancelled;
}

void CProgressDisplay::End() {
  if (m_depth == 0 || --m_depth > 0) return;
  m_dialog.reset();
  m_busy.reset();
}

void CProgressDisplay::Suspend() {
  m_dialog.reset();
  m_busy.reset();
}

void CProgressDisplay::Resume() {
  if (m_depth > 0 && !m_busy) m_busy = std::make_unique<wxBusyCursor>();
}

}  // namespace quarry
