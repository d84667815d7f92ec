/*
 * Builds the find row and passes typing and ticking on to one callback, and Enter to another,
 * which its handler owns. The bar keeps no copy of what is searched: the owner reads the text and
 * the check box back when told of a change. Reset changes both silently, so filling the rows
 * afterwards is up to its caller.
 */
#include "ui/list/find_bar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ui/common/wx_text.h"

namespace quarry {

CFindBar::CFindBar(wxWindow* parent, std::function<void()> changed, std::function<void()> done)
    : wxPanel(parent, wxID_ANY), m_changed(std::move(changed)) {
  m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  m_text->SetHint(_("Name, or a pattern with * and ?"));
  m_text->SetToolTip(_("Files whose name contains this text, or matches it when it holds * or ?; Escape empties it"));
  m_wholeArchive = new wxCheckBox(this, wxID_ANY, _("&Whole archive"));
  m_wholeArchive->SetToolTip(_("Search every folder of the archive, not only the selected one"));

  m_count = new wxStaticText(this, wxID_ANY, wxString());
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, _("Fi&nd:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  row->Add(m_text, 1, wxALIGN_CENTER_VERTICAL);
  row->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  row->Add(m_wholeArchive, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
  SetSizer(row);

  const auto notify = [this] {
    if (!m_resetting) m_changed();
  };
  m_text->Bind(wxEVT_TEXT, [notify](wxCommandEvent&) { notify(); });
  m_wholeArchive->Bind(wxEVT_CHECKBOX, [notify](wxCommandEvent&) { notify(); });
  m_text->Bind(wxEVT_TEXT_ENTER, [done = std::move(done)](wxCommandEvent&) { done(); });
  m_text->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    // Only a plain Escape is used up here; clearing sends a text event, so the owner still hears
    // of it. Other keys need Skip() to reach the box.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
      m_text->Clear();
      return;
    }
    event.Skip();
  });
}

std::string CFindBar::Text() const { return FromWx(m_text->GetValue()); }

void CFindBar::Reset() {
  // Clear() sends its text event before it returns, and the flag keeps that from reaching
  // m_changed.
  m_resetting = true;
  m_text->Clear();
  m_wholeArchive->SetValue(false);
  m_resetting = false;
}

void CFindBar::ShowCount(long shown, long searched) {
  wxString text;
  if (!m_text->IsEmpty()) {
    // The plural goes by the files searched, not those kept: 1 out of 12 reads "1 of 12 files".
    text = shown == 0 ? _("No file matches")
                      : wxString::Format(wxPLURAL("%ld of %ld file", "%ld of %ld files", searched), shown, searched);
  }
  // A new label has another width, so the row is laid out again, but only when the text differs.
  if (text == m_count->GetLabel()) return;
  m_count->SetLabel(text);
  Layout();
}

void CFindBar::FocusText() {
  m_text->SetFocus();
  m_text->SelectAll();
}

}  // namespace quarry
