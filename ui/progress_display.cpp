/*
 * Counts nested Begin and End calls and lets Step open, update and poll the dialog. Cancelling is
 * noticed only in Step, so long work must call it regularly and stop when it returns false.
 */
#include "ui/progress_display.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "ui/wx_text.h"

namespace quarry {

namespace {
// Repainting for every one of thousands of small files would cost more than the files.
constexpr std::chrono::milliseconds kUpdateInterval{50};
}  // namespace

CProgressDisplay::CProgressDisplay(Clock clock) : m_clock(std::move(clock)) {}

CProgressDisplay::~CProgressDisplay() = default;

void CProgressDisplay::Begin(const std::string& title) {
  // An inner Begin only raises the depth; the outer title, start time and cancelled state stay.
  if (m_depth++ > 0) return;
  m_title = title;
  m_cancelled = false;
  m_start = m_clock();
  m_busy = std::make_unique<wxBusyCursor>();
}

bool CProgressDisplay::Step(const std::string& currentItem) {
  if (m_depth == 0) return true;
  if (m_cancelled) return false;
  const auto now = m_clock();
  if (!m_dialog) {
    // m_start survives Suspend, so the dialog returns on the next step without a second delay.
    if (now - m_start < kDelay) return true;
    if (!m_busy) m_busy = std::make_unique<wxBusyCursor>();
    m_dialog = std::make_unique<wxGenericProgressDialog>(
        ToWx(m_title), ToWx(currentItem), 100, wxTheApp->GetTopWindow(),
        wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_SMOOTH | wxPD_CAN_ABORT);
    m_lastUpdate = now;
    return true;
  }
  // With the last update at 0 ms, steps at 20 and 40 ms return here and one at 55 ms pulses.
  if (now - m_lastUpdate < kUpdateInterval) return true;
  m_lastUpdate = now;
  m_cancelled = !m_dialog->Pulse(ToWx(currentItem));
  return !m_cancelled;
}

void CProgressDisplay::End() {
  // An End without a Begin is ignored and leaves the depth at zero.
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
