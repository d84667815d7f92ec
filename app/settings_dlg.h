#pragma once
#include <string>

#include <wx/dialog.h>

#include "transfer/transfer_settings.h"
#include "platform/profile.h"
#include "platform/interaction/ui_services.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

namespace quarry {

// The six insertion and extraction settings and what a double-click on a
// file does, in one dialog. OK stores them in
// the application's settings and in the profile; Cancel stores nothing.
class CSettingsDlg : public wxDialog {
 public:
  enum ControlId {
    kFolderEdit = 1000,
    kExtractDefaultCheck = 1004,
    kExtractFolderCheck = 1005,
    kProjectFolderCheck = 1006,
    kBrowseButton = 1007,
    kSubFoldersBox = 1009,
    kAddingBox = 1011,
    kDoubleClickChoice = 1012,
    kQuickSaveCheck = 1013,
  };

  CSettingsDlg(wxWindow* parent, TransferSettings& settings, IProfile& profile, IUiServices& ui);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // The OK button: store, then close.
  void OnOK();
  // The "..." button: pick the default extraction folder.
  void OnBrowse();

  wxComboBox* AddingBox() const { return m_addingBox; }
  wxComboBox* SubFoldersBox() const { return m_subFoldersBox; }

 private:
  wxComboBox* m_addingBox = nullptr;      // 1011, "CreateRootFolder"
  wxComboBox* m_subFoldersBox = nullptr;  // 1009, "AddSubFolders"
  int m_extractDefault = 0;
  int m_extractFolder = 0;
  int m_projectFolder = 0;
  std::string m_folder;

  wxCheckBox* m_extractDefaultCheck = nullptr;
  wxCheckBox* m_extractFolderCheck = nullptr;
  wxCheckBox* m_projectFolderCheck = nullptr;
  wxTextCtrl* m_folderEdit = nullptr;
  wxChoice* m_doubleClickChoice = nullptr;  // 1012, "DoubleClick"
  wxCheckBox* m_quickSaveCheck = nullptr;   // 1013, "QuickSave"

  TransferSettings& m_settings;
  IProfile& m_profile;
  IUiServices& m_ui;
};

}  // namespace quarry
