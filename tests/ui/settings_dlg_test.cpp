// The settings dialog, built and driven without its modal loop.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/settings_dlg.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "platform/work_pool.h"
#include "ui/frame/profile_settings.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

// Remembers the order of the keys written.
class RecordingProfile : public CMemoryProfile {
 public:
  // Notes the key and then passes the value on, so tests can check the order of the writes and
  // also read the values back.
  void WriteProfileInt(const std::string& section, const std::string& key, int value) override {
    writes.push_back(key);
    CMemoryProfile::WriteProfileInt(section, key, value);
  }
  void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override {
    writes.push_back(key);
    CMemoryProfile::WriteProfileString(section, key, value);
  }
  Names writes;
};

class SettingsDlgTest : public testing::Test {
 protected:
  // Each call builds a new dialog from m_settings as they are at that moment, so a test must
  // change them before it opens one. The dialog is not shown; tests call its handlers directly.
  std::unique_ptr<CSettingsDlg> Open() { return std::make_unique<CSettingsDlg>(nullptr, m_settings, m_profile, m_ui); }
  template <typename Control>
  static Control* Find(CSettingsDlg& dialog, int id) {
    // The cast also gives null when the id belongs to another kind of control, and the failure
    // then names the id.
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
    if (!control) ADD_FAILURE() << "no control " << id;
    return control;
  }
  static bool Checked(CSettingsDlg& dialog, int id) { return Find<wxCheckBox>(dialog, id)->GetValue(); }
  static Names Items(wxComboBox* box) {
    Names items;
    for (unsigned i = 0; i < box->GetCount(); ++i) items.push_back(FromWx(box->GetString(i)));
    return items;
  }

  // The dialog writes to the settings and the profile on OK, so they must outlive it. Tests hold
  // their dialogs in local variables, which go before the fixture's members.
  TransferSettings m_settings;
  RecordingProfile m_profile;
  CScriptedUiServices m_ui;
};

TEST_F(SettingsDlgTest, ShowsTheSettingsWithTheBoxesInTheirStoredOrder) {
  auto dialog = Open();
  EXPECT_EQ(dialog->GetTitle(), "Settings");
  EXPECT_EQ(Items(dialog->AddingBox()), (Names{"Ask at Runtime.", "Start Adding Files in a New Folder.",
                                               "Start Adding Files in Selected Parent Folder."}));
  EXPECT_EQ(Items(dialog->SubFoldersBox()),
            (Names{"Always - Subfolders will be Included.", "Ask      - You will be asked upon adding.",
                   "Never  - No Subfolders will be Included."}));
  // A first run's values.
  EXPECT_FALSE(Checked(*dialog, CSettingsDlg::kExtractDefaultCheck));
  EXPECT_TRUE(Checked(*dialog, CSettingsDlg::kExtractFolderCheck));
  EXPECT_FALSE(Checked(*dialog, CSettingsDlg::kProjectFolderCheck));
  EXPECT_EQ(dialog->AddingBox()->GetStringSelection(), "Start Adding Files in a New Folder.");
  EXPECT_EQ(dialog->SubFoldersBox()->GetStringSelection(), "Always - Subfolders will be Included.");
  EXPECT_EQ(Find<wxTextCtrl>(*dialog, CSettingsDlg::kFolderEdit)->GetValue(), "");

  // Choices not made leave the boxes unselected; only 1 ticks a box.
  m_settings = {"/data/out", 2, 0, 1, SubFolderChoice::kUnchosen, StartFolderChoice::kUnchosen};
  // The controls are filled when the dialog is built, so the changed settings need a new one.
  dialog = Open();
  EXPECT_EQ(dialog->AddingBox()->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(dialog->SubFoldersBox()->GetSelection(), wxNOT_FOUND);
  // Of the stored numbers 2, 0 and 1 only the last gives a tick, so a 2 is not taken for "on".
  EXPECT_TRUE(Checked(*dialog, CSettingsDlg::kExtractDefaultCheck));
  EXPECT_FALSE(Checked(*dialog, CSettingsDlg::kExtractFolderCheck));
  EXPECT_FALSE(Checked(*dialog, CSettingsDlg::kProjectFolderCheck));
  EXPECT_EQ(Find<wxTextCtrl>(*dialog, CSettingsDlg::kFolderEdit)->GetValue(), "/data/out");
}

TEST_F(SettingsDlgTest, OkStoresEveryValueInTheApplicationAndTheProfileInOrder) {
  auto dialog = Open();
  Find<wxCheckBox>(*dialog, CSettingsDlg::kExtractDefaultCheck)->SetValue(true);
  Find<wxCheckBox>(*dialog, CSettingsDlg::kProjectFolderCheck)->SetValue(true);
  Find<wxTextCtrl>(*dialog, CSettingsDlg::kFolderEdit)->SetValue(wxString::FromUTF8("/srv/caf\xc3\xa9"));
  // The third item is the selected parent folder. It is stored as kSelectedFolder, which the
  // profile holds as 2.
  dialog->AddingBox()->SetSelection(2);
  // Typing into the box's field removes its selection.
  dialog->SubFoldersBox()->SetValue("Sometimes");
  dialog->OnOK();

  EXPECT_EQ(m_settings.ExtractDefault, 1);
  // The test did not touch this box, the double-click choice or the quick save; they are stored
  // with their first-run values.
  EXPECT_EQ(m_settings.ExtractFolder, 1);
  EXPECT_EQ(m_settings.ProjectFolder, 1);
  EXPECT_EQ(m_settings.DefaultFolder, "/srv/caf\xc3\xa9");
  EXPECT_EQ(m_settings.CreateRootFolder, StartFolderChoice::kSelectedFolder);
  // "Sometimes" matches no item, so the choice counts as not made and is written as -1 rather than
  // left out.
  EXPECT_EQ(m_settings.AddSubFolders, SubFolderChoice::kUnchosen);
  EXPECT_EQ(m_settings.DoubleClick, 0);
  EXPECT_EQ(m_settings.QuickSave, 1);
  // All eight keys are written, changed or not, and each just once. A new setting has to be added
  // here at its place in the order.
  EXPECT_EQ(m_profile.writes, (Names{"ExtractDefault", "ExtractFolder", "ProjectFolder", "DefaultFolder",
                                     "AddSubFolders", "CreateRootFolder", "DoubleClick", "QuickSave"}));
  // The fallback 99 is none of the stored values, so a key that was not written cannot pass for
  // one that was.
  EXPECT_EQ(m_profile.GetProfileInt(kProfileSection, "AddSubFolders", 99), -1);
  EXPECT_EQ(m_profile.GetProfileInt(kProfileSection, "CreateRootFolder", 99), 2);
  EXPECT_EQ(m_profile.GetProfileString(kProfileSection, "DefaultFolder", ""), "/srv/caf\xc3\xa9");
  EXPECT_EQ(m_profile.GetProfileInt(kProfileSection, "ExtractDefault", 99), 1);

  // The next opening shows the unselected box.
  dialog = Open();
  // The stored -1 state comes back as a box without a selection, not as its first item.
  EXPECT_EQ(dialog->SubFoldersBox()->GetSelection(), wxNOT_FOUND);
}

TEST_F(SettingsDlgTest, TheDoubleClickChoiceOpensByDefaultAndStoresExtract) {
  struct Case {
    int stored;
    int shown;
  };
  // 7 stands for a stored number the dialog does not know; it shows the first choice, opening the
  // file.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{7, 0}}) {
    SCOPED_TRACE(c.stored);
    m_settings.DoubleClick = c.stored;
    auto dialog = Open();
    auto* choice = Find<wxChoice>(*dialog, CSettingsDlg::kDoubleClickChoice);
    EXPECT_EQ(choice->GetSelection(), c.shown);
    EXPECT_EQ(choice->GetString(0), "Opens the File with its Program");
    EXPECT_EQ(choice->GetString(1), "Extracts the File");
  }
  // The settings still hold 7 from the last case, so the 1 checked below can only come from the
  // selection made here.
  auto dialog = Open();
  Find<wxChoice>(*dialog, CSettingsDlg::kDoubleClickChoice)->SetSelection(1);
  dialog->OnOK();
  EXPECT_EQ(m_settings.DoubleClick, 1);
  EXPECT_EQ(m_profile.GetProfileInt(kProfileSection, "DoubleClick", 99), 1);
}

TEST_F(SettingsDlgTest, SaveOnlyTheChangesIsOnByDefaultAndStoredAsQuickSave) {
  struct Case {
    int stored;
    bool shown;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{7, false}}) {
    SCOPED_TRACE(c.stored);
    // The value goes through the profile and LoadTransferSettings, so the test covers the loading
    // too and not only the dialog. A stored 7 leaves the box empty, as only 1 ticks it.
    m_profile.WriteProfileInt(kProfileSection, "QuickSave", c.stored);
    LoadTransferSettings(m_profile, m_settings);
    auto dialog = Open();
    EXPECT_EQ(Checked(*dialog, CSettingsDlg::kQuickSaveCheck), c.shown);
    EXPECT_EQ(Find<wxCheckBox>(*dialog, CSettingsDlg::kQuickSaveCheck)->GetLabel(), "Save only the &changes");
  }
  // A fresh struct has the setting on before a profile is read.
  EXPECT_EQ(TransferSettings{}.QuickSave, 1);
  auto dialog = Open();
  // The last case left the box empty, so this tick is a real change.
  Find<wxCheckBox>(*dialog, CSettingsDlg::kQuickSaveCheck)->SetValue(true);
  dialog->OnOK();
  EXPECT_EQ(m_settings.QuickSave, 1);
  EXPECT_EQ(m_profile.GetProfileInt(kProfileSection, "QuickSave", 99), 1);
}

TEST(SaveSetting, TheEditorSavesOnAsManyThreadsAsTheCommandLine) {
  // 0 jobs means that no number was chosen and the document gets DefaultJobs(); 3 is passed on as
  // it is.
  for (const unsigned jobs : {0u, 3u}) {
    SCOPED_TRACE(jobs);
    TransferSettings settings;
    settings.Jobs = jobs;
    CScriptedUiServices ui;
    CMemoryProfile profile;
    CQuarryDoc doc(ui, profile);
    ApplySaveSetting(settings, doc);
    EXPECT_EQ(doc.SaveJobs(), jobs == 0 ? DefaultJobs() : jobs);
  }
}

TEST_F(SettingsDlgTest, TheFolderButtonKeepsUnsavedChangesAndCancelStoresNothing) {
  m_settings.DefaultFolder = "/old";
  // A copy from before the edits, to compare with once the dialog is gone.
  const TransferSettings before = m_settings;
  auto dialog = Open();
  // These edits live only in the controls. Opening the folder picker must not reload the controls
  // from the settings, which would bring "/old" back and clear the box.
  Find<wxCheckBox>(*dialog, CSettingsDlg::kExtractDefaultCheck)->SetValue(true);
  Find<wxTextCtrl>(*dialog, CSettingsDlg::kFolderEdit)->SetValue("/typed");
  dialog->AddingBox()->SetSelection(0);

  struct Case {
    std::string picked;  // empty: the picker is cancelled
    std::string folder;
  };
  // Both cases use the same dialog in turn. The cancelled picker leaves "/typed" in the field,
  // then "/picked" replaces it, and the other edits must last through both.
  for (const Case& c : {Case{"", "/typed"}, Case{"/picked", "/picked"}}) {
    m_ui.folderChoices = {c.picked};
    dialog->OnBrowse();
    EXPECT_EQ(Find<wxTextCtrl>(*dialog, CSettingsDlg::kFolderEdit)->GetValue(), c.folder);
    EXPECT_TRUE(Checked(*dialog, CSettingsDlg::kExtractDefaultCheck));
    EXPECT_EQ(dialog->AddingBox()->GetSelection(), 0);
  }
  // The parentheses make two copies of the title, one for each time the picker opened.
  EXPECT_EQ(m_ui.folderTitles, (Names(2, "Select the default extraction folder")));

  // Cancel closes without storing anything.
  dialog.reset();
  // The dialog was destroyed without OnOK, so neither the settings nor the profile may have
  // changed, although the field last showed "/picked".
  EXPECT_EQ(m_settings.DefaultFolder, before.DefaultFolder);
  EXPECT_EQ(m_settings.ExtractDefault, before.ExtractDefault);
  EXPECT_EQ(m_settings.CreateRootFolder, before.CreateRootFolder);
  EXPECT_TRUE(m_profile.writes.empty());
}

class SettingsCommandTest : public EditorTest {};

TEST_F(SettingsCommandTest, TheCommandShowsTheApplicationsSettingsModally) {
  ASSERT_TRUE(Start());
  // A folder set only in the application's settings, so finding it in the dialog proves which
  // settings the command hands over.
  App().Settings().DefaultFolder = "/from/app";
  std::string shown;
  bool modal = false;
  // Must be queued before the command runs, because ExecuteCommand does not return while the
  // dialog is modal. The modal loop runs this callback, which reads the field and ends the dialog;
  // without EndModal the test would hang. The locals it captures by reference are still alive
  // then.
  Frame().CallAfter([&] {
    // The command keeps its dialog to itself, so it is looked up by type among the open top-level
    // windows.
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<CSettingsDlg*>(window)) {
        modal = dialog->IsModal();
        shown = FromWx(static_cast<wxTextCtrl*>(dialog->FindWindow(CSettingsDlg::kFolderEdit))->GetValue());
        dialog->EndModal(wxID_CANCEL);
      }
    }
  });
  Frame().ExecuteCommand(cmd::kSettings);
  // Stays false if the dialog was not found or was not modal.
  EXPECT_TRUE(modal);
  EXPECT_EQ(shown, "/from/app");
  // Ending with Cancel leaves the application's settings as they were.
  EXPECT_EQ(App().Settings().DefaultFolder, "/from/app");
}

}  // namespace
}  // namespace quarry::test
