/*
 * Shows the transfer settings in a dialog and writes them back on OK. The constructor builds the
 * controls, copies the settings into members and fills the controls from these.
 * TransferDataToWindow and TransferDataFromWindow move the three extraction checks and the folder
 * between members and controls; the two combo boxes, the double-click choice and the quick-save
 * check are read straight from their controls in OnOK. Until OnOK runs, changes live in the dialog
 * alone, so Cancel needs no undoing.
 */
#include "app/settings_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "transfer/folder_browser.h"
#include "ui/common/wx_text.h"

namespace quarry {

namespace {

// A box's row is its stored value: the rows keep the English texts' sorted
// order in every language.
const char* const kAddingItems[] = {N_("Ask at Runtime."), N_("Start Adding Files in a New Folder."),
                                    N_("Start Adding Files in Selected Parent Folder.")};
// Another order here would give numbers already stored another meaning. The texts are only marked
// for translation; MakeBox translates them.
const char* const kSubFolderItems[] = {N_("Always - Subfolders will be Included."),
                                       N_("Ask      - You will be asked upon adding."),
                                       N_("Never  - No Subfolders will be Included.")};

constexpr const char* kBrowseTitle = N_("Select the default extraction folder");

// The array reference accepts a list of exactly three texts, so a missing or extra row fails to
// compile. Translating here, as the dialog is built, uses the language chosen at the program's
// start.
wxComboBox* MakeBox(wxWindow* parent, int id, const char* const (&items)[3]) {
  auto* box = new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
  for (const char* item : items) box->Append(wxGetTranslation(item));
  return box;
}

// A value outside the box's items leaves it with no selection.
void SelectIndex(wxComboBox* box, int index) {
  // With three rows, 0 to 2 select a row, while 3 or -1 clear the selection instead of passing
  // SetSelection an index it does not accept.
  box->SetSelection(index >= 0 && index < static_cast<int>(box->GetCount()) ? index : wxNOT_FOUND);
}

}  // namespace

// Settings, profile and services are kept as references and must outlive the dialog.
CSettingsDlg::CSettingsDlg(wxWindow* parent, TransferSettings& settings, IProfile& profile, IUiServices& ui)
    : wxDialog(parent, wxID_ANY, _("Settings"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxFRAME_TOOL_WINDOW),
      m_settings(settings),
      m_profile(profile),
      m_ui(ui) {
  auto* extraction = new wxStaticBoxSizer(wxVERTICAL, this, _("Extraction Options"));
  // The controls in a group are made children of its static box, not of the dialog, as wxWidgets
  // advises for a static box sizer.
  wxWindow* extractionBox = extraction->GetStaticBox();
  m_extractDefaultCheck = new wxCheckBox(extractionBox, kExtractDefaultCheck,
                                         _("Always Extract to &Default Extraction Folder (See Folder Settings)"));
  m_extractFolderCheck = new wxCheckBox(extractionBox, kExtractFolderCheck, _("Extract files with &Folder Names"));
  m_projectFolderCheck = new wxCheckBox(extractionBox, kProjectFolderCheck,
                                        _("Create '&Project' folder with Rez File name when extracting"));
  for (wxCheckBox* check : {m_extractDefaultCheck, m_extractFolderCheck, m_projectFolderCheck}) {
    extraction->Add(check, 0, wxALL, 3);
  }

  auto* adding = new wxStaticBoxSizer(wxVERTICAL, this, _("Insert/Add Folder Options"));
  wxWindow* addingBox = adding->GetStaticBox();
  // Two columns with gaps of 6 pixels. Only the second grows, so the boxes take the spare width
  // and the labels keep theirs.
  auto* rows = new wxFlexGridSizer(2, 6, 6);
  rows->AddGrowableCol(1);
  m_addingBox = MakeBox(addingBox, kAddingBox, kAddingItems);
  m_subFoldersBox = MakeBox(addingBox, kSubFoldersBox, kSubFolderItems);
  rows->Add(new wxStaticText(addingBox, wxID_ANY, _("Method of Adding:")), 0, wxALIGN_CENTER_VERTICAL);
  rows->Add(m_addingBox, 1, wxEXPAND);
  rows->Add(new wxStaticText(addingBox, wxID_ANY, _("Include Sub-Folders:")), 0, wxALIGN_CENTER_VERTICAL);
  rows->Add(m_subFoldersBox, 1, wxEXPAND);
  adding->Add(rows, 0, wxEXPAND | wxALL, 3);

  auto* folders = new wxStaticBoxSizer(wxVERTICAL, this, _("Folder Settings"));
  wxWindow* foldersBox = folders->GetStaticBox();
  folders->Add(new wxStaticText(foldersBox, wxID_ANY, _("Default Extraction Folder:")), 0, wxALL, 3);
  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  m_folderEdit = new wxTextCtrl(foldersBox, kFolderEdit);
  auto* browse = new wxButton(foldersBox, kBrowseButton, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  folderRow->Add(m_folderEdit, 1, wxALIGN_CENTER_VERTICAL);
  folderRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
  folders->Add(folderRow, 0, wxEXPAND | wxALL, 3);

  auto* files = new wxStaticBoxSizer(wxHORIZONTAL, this, _("File List"));
  wxWindow* filesBox = files->GetStaticBox();
  m_doubleClickChoice = new wxChoice(filesBox, kDoubleClickChoice);
  // In the order of the stored values.
  for (const char* item : {N_("Opens the File with its Program"), N_("Extracts the File")}) {
    m_doubleClickChoice->Append(wxGetTranslation(item));
  }
  files->Add(new wxStaticText(filesBox, wxID_ANY, _("Double-Click on a File:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  files->Add(m_doubleClickChoice, 1, wxALL, 3);

  auto* saving = new wxStaticBoxSizer(wxVERTICAL, this, _("Saving"));
  m_quickSaveCheck = new wxCheckBox(saving->GetStaticBox(), kQuickSaveCheck, _("Save only the &changes"));
  saving->Add(m_quickSaveCheck, 0, wxALL, 3);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, _("OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 12);
  // Needs no handler of its own: wxDialog closes on wxID_CANCEL, and a folder picked meanwhile was
  // held only in m_folder.
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")));

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(extraction, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(adding, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(folders, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(files, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(saving, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 8);

  // This handler takes the place of wxDialog's own OK handling, which would close the dialog
  // without storing anything in the settings or the profile.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseButton);

  // The dialog shows what the application holds.
  m_extractDefault = m_settings.ExtractDefault;
  m_extractFolder = m_settings.ExtractFolder;
  m_projectFolder = m_settings.ProjectFolder;
  m_folder = m_settings.DefaultFolder;
  // The boxes list the choices in the profile's order.
  SelectIndex(m_subFoldersBox, NumberOfChoice(m_settings.AddSubFolders));
  SelectIndex(m_addingBox, NumberOfChoice(m_settings.CreateRootFolder));
  // A number other than 1 shows row 0: a 7 in the settings appears as the first row, and OK then
  // stores 0. SelectIndex would leave the box empty instead.
  m_doubleClickChoice->SetSelection(m_settings.DoubleClick == 1 ? 1 : 0);
  m_quickSaveCheck->SetValue(m_settings.QuickSave == 1);
  // wxDialog calls this again when the dialog is shown. That does no harm, because the members
  // still hold the same values.
  TransferDataToWindow();

  // Fitting comes before centring, which depends on the final size.
  SetSizerAndFit(top);
  CentreOnParent();
  m_extractDefaultCheck->SetFocus();
}

bool CSettingsDlg::TransferDataToWindow() {
  // Only exactly 1 counts as on.
  m_extractDefaultCheck->SetValue(m_extractDefault == 1);
  m_extractFolderCheck->SetValue(m_extractFolder == 1);
  m_projectFolderCheck->SetValue(m_projectFolder == 1);
  // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
  // typing.
  m_folderEdit->ChangeValue(ToWx(m_folder));
  return true;
}

// Each check comes back as 0 or 1, so a setting of 7, shown as off, becomes 0 here. Nothing
// reaches m_settings or the profile yet.
bool CSettingsDlg::TransferDataFromWindow() {
  m_extractDefault = m_extractDefaultCheck->GetValue() ? 1 : 0;
  m_extractFolder = m_extractFolderCheck->GetValue() ? 1 : 0;
  m_projectFolder = m_projectFolderCheck->GetValue() ? 1 : 0;
  m_folder = FromWx(m_folderEdit->GetValue());
  return true;
}

void CSettingsDlg::OnOK() {
  // Must come first: the members still hold the values from the last transfer, and the lines below
  // store the members, not the controls.
  TransferDataFromWindow();
  m_settings.ExtractDefault = m_extractDefault;
  m_settings.ExtractFolder = m_extractFolder;
  m_settings.ProjectFolder = m_projectFolder;
  m_settings.DefaultFolder = m_folder;
  // The row index is the choice's number, so row 2 of the sub-folder box passes 2. Without a
  // selected row, GetSelection gives wxNOT_FOUND, which is -1, and ChoiceFromNumber gets that.
  m_settings.AddSubFolders = ChoiceFromNumber<SubFolderChoice>(m_subFoldersBox->GetSelection());
  m_settings.CreateRootFolder = ChoiceFromNumber<StartFolderChoice>(m_addingBox->GetSelection());

  m_profile.WriteProfileInt(kProfileSection, "ExtractDefault", m_extractDefault);
  m_profile.WriteProfileInt(kProfileSection, "ExtractFolder", m_extractFolder);
  m_profile.WriteProfileInt(kProfileSection, "ProjectFolder", m_projectFolder);
  m_profile.WriteProfileString(kProfileSection, "DefaultFolder", m_folder);
  // Written from the converted setting rather than the raw row index, so the profile gets the
  // number of the choice the application now holds.
  m_profile.WriteProfileInt(kProfileSection, "AddSubFolders", NumberOfChoice(m_settings.AddSubFolders));
  m_profile.WriteProfileInt(kProfileSection, "CreateRootFolder", NumberOfChoice(m_settings.CreateRootFolder));
  // The constructor selected a row and a wxChoice takes no typed text, so this is 0 or 1.
  m_settings.DoubleClick = m_doubleClickChoice->GetSelection();
  m_profile.WriteProfileInt(kProfileSection, "DoubleClick", m_settings.DoubleClick);
  m_settings.QuickSave = m_quickSaveCheck->GetValue() ? 1 : 0;
  m_profile.WriteProfileInt(kProfileSection, "QuickSave", m_settings.QuickSave);
  // Closing comes last, so the caller of ShowModal finds the settings already up to date.
  EndDialog(wxID_OK);
}

void CSettingsDlg::OnBrowse() {
  // Changes made in the other controls survive the picker.
  TransferDataFromWindow();
  CFolderBrowser browser(m_ui);
  const std::string chosen = browser.BrowseForFolder(this, kBrowseTitle);
  // An empty answer means no folder was picked; m_folder then keeps the text just read from the
  // field, typed changes included.
  if (!chosen.empty()) m_folder = chosen;
  TransferDataToWindow();
}

}  // namespace quarry
