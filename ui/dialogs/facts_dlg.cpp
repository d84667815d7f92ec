/*
 * Builds a dialog with a two-column table of facts and one that ends an extraction, and opens
 * folders through the desktop. The extraction dialog knows nothing of how a folder is opened: it
 * calls the function it was given and closes only when that succeeds.
 */
#include "ui/dialogs/facts_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ui/common/wx_text.h"

namespace quarry {

CFactsDlg::CFactsDlg(wxWindow* parent, const std::string& title, const std::vector<FactRow>& rows)
    : wxDialog(parent, wxID_ANY, ToWx(title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // Tall enough for every row up to a screenful; more scroll.
  const int height = std::clamp(static_cast<int>(rows.size()) * 24 + 8, 80, 440);
  // The height is still unscaled here: 2 rows ask for 56 and get 80, 10 get 248, and 18 or more
  // get 440. FromDIP scales it at each use, so it must not be scaled beforehand.
  m_table = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(480, height)),
                           wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
  m_table->AppendColumn("");
  m_table->AppendColumn("");
  for (const FactRow& row : rows) {
    // Inserting at the current count appends, which keeps the order of the rows; the returned
    // index is needed to fill the second column.
    const long item = m_table->InsertItem(m_table->GetItemCount(), ToWx(row.label));
    m_table->SetItem(item, 1, ToWx(row.value));
  }
  // Autosizing measures the items present, so it has to follow the loop, and the width computed
  // below relies on it.
  m_table->SetColumnWidth(0, wxLIST_AUTOSIZE);
  m_table->SetColumnWidth(1, wxLIST_AUTOSIZE);
  // As wide as the longest value, within reason.
  const int wide = m_table->GetColumnWidth(0) + m_table->GetColumnWidth(1) + FromDIP(24);
  // Also becomes the table's minimum size, which SetSizerAndFit respects below.
  m_table->SetInitialSize(wxSize(std::clamp(wide, FromDIP(480), FromDIP(820)), FromDIP(height)));

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(m_table, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(CreateStdDialogButtonSizer(wxCLOSE), 0, wxEXPAND | wxALL, 12);
  // The only button is Close, so Escape is pointed at it rather than at wx's usual Cancel.
  SetEscapeId(wxID_CLOSE);
  SetAffirmativeId(wxID_CLOSE);
  SetSizerAndFit(column);
  CentreOnParent();
}

// The function in open must not be empty: it is called later without a check.
CExtractedDlg::CExtractedDlg(wxWindow* parent, const std::string& text, const std::string& folder,
                             std::function<bool(const std::string&)> open)
    : wxDialog(parent, wxID_ANY, _("Extraction Done")), m_folder(folder), m_open(std::move(open)) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* show = new wxButton(this, kShowFiles, _("&Show the Files"));
  buttons->AddStretchSpacer();
  buttons->Add(show, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CLOSE, _("&Close")));
  show->SetDefault();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowFiles(); }, kShowFiles);
  SetEscapeId(wxID_CLOSE);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, ToWx(text)), 0, wxALL, 12);
  column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(column);
  CentreOnParent();
}

void CExtractedDlg::OnShowFiles() {
  if (!m_open(m_folder)) {
    wxMessageBox(wxString::Format(_("No file manager could show '%s'."), ToWx(m_folder)), "Quarry",
                 wxOK | wxICON_WARNING, this);
    // The dialog stays up after a failure, so the user can try again or close it.
    return;
  }
  // EndModal is allowed only while ShowModal runs; a modeless dialog is just hidden, not
  // destroyed.
  if (IsModal()) {
    EndModal(wxID_CLOSE);
  } else {
    Hide();
  }
}

// DirName reads the whole path as a directory, so its last part is not mistaken for a file name.
bool ShowFolderOnDesktop(const std::string& folder) {
  // A file:// URL reaches the file manager; a bare path could be taken for a program.
  return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName::DirName(ToWx(folder))));
}

}  // namespace quarry
