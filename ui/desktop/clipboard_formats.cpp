/*
 * Keeps two flags about the clipboard current by asking on a timer; the answer arrives as an event
 * at OnFormats, which sets both.
 */
#include "ui/desktop/clipboard_formats.h"

#include "ui/list/file_list_data.h"

namespace quarry {

namespace {

constexpr int kPollMilliseconds = 1000;

}  // namespace

CClipboardFormats::CClipboardFormats() : m_poll(this) {
  Bind(wxEVT_CLIPBOARD_CHANGED, &CClipboardFormats::OnFormats, this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(); });
  m_poll.Start(kPollMilliseconds);
  Refresh();
}

CClipboardFormats::~CClipboardFormats() { m_poll.Stop(); }

void CClipboardFormats::Refresh() {
  // One question at a time: one still out is asked again once answered.
  m_askAgain = !wxTheClipboard->IsSupportedAsync(this);
}

void CClipboardFormats::Set(bool files, bool cutMark) {
  m_files = files;
  m_cutMark = cutMark;
}

void CClipboardFormats::OnFormats(wxClipboardEvent& event) {
  // The request that was turned down is newer than this answer, so the answer is dropped and a
  // fresh one asked for.
  if (m_askAgain) {
    Refresh();
    return;
  }
  m_files = event.SupportsFormat(wxDF_FILENAME);
  m_cutMark = event.SupportsFormat(CutMarkFormat());
}

}  // namespace quarry
