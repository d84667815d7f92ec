/*
 * Keeps the tooltip of a list window equal to the text its owner gives for the row under the
 * pointer. m_text remembers the tip last set, so OnMotion touches the window only when the text
 * differs, and Forget returns at once when no tip is up.
 */
#include "ui/list/row_tip.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include "ui/list/file_rows_control.h"

namespace quarry {

CRowTip::CRowTip(wxWindow& window, IRowsOwner& owner, std::function<long(const wxPoint&)> rowAt)
    : m_window(window), m_owner(owner), m_rowAt(std::move(rowAt)) {
  m_window.Bind(wxEVT_MOTION, &CRowTip::OnMotion, this);
  m_window.Bind(wxEVT_LEAVE_WINDOW, &CRowTip::OnLeaveOrFocusLost, this);
  m_window.Bind(wxEVT_KILL_FOCUS, &CRowTip::OnLeaveOrFocusLost, this);
  // A tip left up would stay over the programs the user went on to.
  if (wxWindow* top = wxGetTopLevelParent(&window)) top->Bind(wxEVT_ACTIVATE, &CRowTip::OnActivate, this);
}

void CRowTip::OnLeaveOrFocusLost(wxEvent& event) {
  event.Skip();
  Forget();
}

void CRowTip::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive()) Forget();
}

void CRowTip::Forget() {
  if (m_text.empty()) return;
  m_text.clear();
  m_window.UnsetToolTip();
}

void CRowTip::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const long row = m_rowAt(event.GetPosition());
  // Off the rows the owner is not asked; the empty text then takes down a tip still showing.
  const wxString text = row >= 0 ? m_owner.RowTip(row) : wxString();
  if (text == m_text) return;
  if (text.empty()) {
    Forget();
    return;
  }
  m_text = text;
  m_window.SetToolTip(text);
}

}  // namespace quarry
