/*
 * Asks one question with a row of buttons built from a table, and keeps the answer of the one
 * pressed. Each button leads to Choose, which stores the answer before it closes the dialog.
 */
#include "ui/dialogs/replace_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ui/common/wx_text.h"

namespace quarry {

namespace {

struct ReplaceButton {
  const char* label;
  ReplaceAnswer answer;
};
// The order here is the order on screen, and the first entry becomes the default button. N_ only
// marks the labels for translation; the lookup happens when a button is made.
constexpr ReplaceButton kReplaceButtons[] = {
    {N_("&Replace"), ReplaceAnswer::kReplace},        {N_("&Skip"), ReplaceAnswer::kSkip},
    {N_("Replace &All"), ReplaceAnswer::kReplaceAll}, {N_("S&kip All"), ReplaceAnswer::kSkipAll},
    {N_("Cancel"), ReplaceAnswer::kCancel},
};

}  // namespace

CReplaceDlg::CReplaceDlg(wxWindow* parent, const std::string& question) : wxDialog(parent, wxID_ANY, "Quarry") {
  auto* text = new wxBoxSizer(wxHORIZONTAL);
  text->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)), 0,
            wxALL, 12);
  // A name may hold "&", which is no mnemonic here.
  m_question = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(ToWx(question)));
  text->Add(m_question, 1, wxALL | wxALIGN_CENTER_VERTICAL, 12);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (const ReplaceButton& button : kReplaceButtons) {
    // Cancel takes wx's own id, so that Escape and closing the window answer it.
    const bool cancel = button.answer == ReplaceAnswer::kCancel;
    auto* control = new wxButton(this, cancel ? wxID_CANCEL : wxID_ANY, wxGetTranslation(button.label));
    // Bound to Cancel as well, so pressing it goes through Choose like the others.
    control->Bind(wxEVT_BUTTON, [this, answer = button.answer](wxCommandEvent&) { Choose(answer); });
    row->Add(control, 0, wxALL, 4);
    m_buttons.push_back(control);
  }
  m_buttons.front()->SetDefault();
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(text, 1, wxEXPAND);
  column->Add(row, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(column);
  CentreOnParent();
}

// A modal run ends with wxID_OK for every button, Cancel included, so callers must read Answer()
// rather than the result of ShowModal.
void CReplaceDlg::Choose(ReplaceAnswer answer) {
  m_answer = answer;
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    Hide();
  }
}

}  // namespace quarry
