#pragma once
#include <wx/clipbrd.h>
#include <wx/event.h>
#include <wx/timer.h>

namespace quarry {

// What the clipboard holds, as far as Paste cares: a file list, or the mark
// of a Cut. Asked every second without waiting for the answer, so that
// menus and toolbar follow a copy made in another program.
class CClipboardFormats : public wxEvtHandler {
 public:
  CClipboardFormats();
  ~CClipboardFormats() override;

  bool HasFiles() const { return m_files; }
  bool HasCutMark() const { return m_cutMark; }
  // Asks the clipboard again; the answer comes as an event.
  void Refresh();
  // What this program has just put there.
  void Set(bool files, bool cutMark);

 private:
  void OnFormats(wxClipboardEvent& event);

  wxTimer m_poll;
  bool m_files = false;
  bool m_cutMark = false;
  bool m_askAgain = false;
};

}  // namespace quarry
