/*
 * Lays out an icon, a counted heading and one read-only text that joins all the problems.
 */
#include "ui/dialogs/problems_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/common/wx_text.h"

namespace quarry {

CProblemsDlg::CProblemsDlg(wxWindow* parent, const std::vector<std::string>& problems, bool errors)
    : wxDialog(parent, wxID_ANY, "Quarry", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* heading = new wxBoxSizer(wxHORIZONTAL);
  // The errors flag changes this icon and nothing else.
  heading->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(errors ? wxART_ERROR : wxART_WARNING,
                                                                           wxART_MESSAGE_BOX)),
               0, wxRIGHT, 12);
  const size_t count = problems.size();
  // The count is passed twice: first to pick the singular or plural form, then to fill in %zu.
  const wxString title =
      wxString::Format(wxPLURAL("%zu entry was not handled:", "%zu entries were not handled:", count), count);
  heading->Add(new wxStaticText(this, wxID_ANY, title), 1, wxALIGN_CENTER_VERTICAL);

  wxString text;
  for (const std::string& problem : problems) {
    // Puts a blank line between problems but none before the first: "a" and "b" become "a", an
    // empty line, "b".
    if (!text.empty()) text += "\n\n";
    text += ToWx(problem);
  }
  // Without wrapping, each line of a reason stays whole and scrolls sideways; read-only text can
  // still be selected.
  m_text = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, FromDIP(wxSize(520, 260)),
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(heading, 0, wxEXPAND | wxALL, 12);
  // Proportion 1 gives this text the extra height when the dialog is enlarged.
  column->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
  column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 12);
  SetSizerAndFit(column);
  CentreOnParent();
}

}  // namespace quarry
