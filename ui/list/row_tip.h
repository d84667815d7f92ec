#pragma once
#include <functional>

#include <wx/event.h>
#include <wx/string.h>

class wxWindow;

namespace quarry {

class IRowsOwner;

// The tooltip of the row under the mouse. It names the file that is there
// now, not the one that was there when the mouse came, and goes when the
// rows change, the window loses the focus or the mouse leaves.
class CRowTip : public wxEvtHandler {
 public:
  // `rowAt` gives the row at a point of `window`, -1 for none.
  CRowTip(wxWindow& window, IRowsOwner& owner, std::function<long(const wxPoint&)> rowAt);

  // The rows changed under the mouse.
  void Forget();

 private:
  // Bound as this handler's own methods, so that wx unbinds them with it.
  void OnMotion(wxMouseEvent& event);
  void OnLeaveOrFocusLost(wxEvent& event);
  void OnActivate(wxActivateEvent& event);

  wxWindow& m_window;
  IRowsOwner& m_owner;
  std::function<long(const wxPoint&)> m_rowAt;
  wxString m_text;  // what the tooltip says; empty while there is none
};

}  // namespace quarry
