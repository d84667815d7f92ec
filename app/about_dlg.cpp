/*
 * Builds the whole dialog in its constructor: icon, texts and OK stand in one row, and the sizer
 * fits the window to them before it is centred on its parent.
 */
#include "app/about_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "quarry_version.h"
#include "ui/common/art.h"

namespace quarry {

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, _("About Quarry")) {
  auto* texts = new wxBoxSizer(wxVERTICAL);
  texts->Add(new wxStaticText(this, wxID_ANY, wxString::Format(_("Quarry Version %s Alpha"), QUARRY_VERSION)), 0,
             wxBOTTOM, 6);
  texts->Add(new wxStaticText(this, wxID_ANY, _("An editor for REZ resource archives, by Velmora.")));

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(this, wxID_ANY, AppIconBitmap(32)), 0, wxALL, 12);
  row->Add(texts, 1, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 12);
  auto* ok = new wxButton(this, wxID_OK, _("OK"));
  ok->SetDefault();
  row->Add(ok, 0, wxALL | wxALIGN_TOP, 12);

  // OK is the sole button, so Escape is mapped to it and ends the dialog the same way.
  SetEscapeId(wxID_OK);
  SetSizerAndFit(row);
  CentreOnParent();
}

}  // namespace quarry
