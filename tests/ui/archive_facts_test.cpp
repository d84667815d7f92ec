// Properties, Test Archive and what an extraction says when it is done.
#include <filesystem>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include "ui/frame/command_ids.h"
#include "ui/frame/edit_messages.h"
#include "ui/editor_fixture.h"
#include "ui/dialogs/facts_dlg.h"
#include "ui/dialogs/progress_display.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The figures expected below come from this tree: 3 folders counting the top one, and 5 + 4 = 9
// bytes in 2 files. A change to a name, a length or an ID here shifts those numbers.
TestFolder FactsTree() {
  TestFolder root;
  root.folders = {{"Maps", 0, {}, {{"a", "DAT", "alpha", 0, 1}, {"b", "DAT", "beta", 0, 2}}}, {"Sounds", 0, {}, {}}};
  return root;
}

class ArchiveFactsTest : public EditorTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start({m_archive = WriteArchive("facts.rez", FactsTree())}));
    m_ui.Clear();
  }
  // The rows of the one table shown, which has the given title.
  Rows Shown(const std::string& title) {
    // Returns no rows unless exactly one table was recorded, so that facts[0] is in range.
    // Clearing the record afterwards lets the next command be checked by itself.
    Rows rows;
    EXPECT_EQ(m_ui.facts.size(), 1u);
    if (m_ui.facts.size() != 1) return rows;
    EXPECT_EQ(m_ui.facts[0].title, title);
    for (const FactRow& row : m_ui.facts[0].rows) rows.emplace_back(row.label, row.value);
    m_ui.Clear();
    return rows;
  }
  // Takes the first row with the label. A missing label gives "(none)" rather than a failure,
  // which lets a test assert that a row is absent.
  static std::string Value(const Rows& rows, const std::string& label) {
    for (const auto& [l, v] : rows) {
      if (l == label) return v;
    }
    return "(none)";
  }
  std::string m_archive;
};

TEST_F(ArchiveFactsTest, PropertiesShowTheArchiveAndTheSelectedFiles) {
  const uint64_t length = std::filesystem::file_size(m_archive);
  Tree().SetFocus();
  Frame().SetActivePane(0);
  Run(cmd::kFileProperties);
  const Rows archive = Shown("Properties");
  EXPECT_EQ(Value(archive, "Path"), m_archive);
  EXPECT_EQ(Value(archive, "Size on disk"), std::to_string(length) + " bytes");
  EXPECT_EQ(Value(archive, "Folders"), "3");
  EXPECT_EQ(Value(archive, "Files"), "2");
  EXPECT_EQ(Value(archive, "Contents"), "9 bytes");
  EXPECT_EQ(Value(archive, "Unused"), "0 bytes");
  // The area spans 180 - 171 = 9 bytes, the sum of both contents, which agrees with the 0 unused
  // bytes.
  EXPECT_EQ(Value(archive, "Contents area"), "bytes 171 to 180");
  EXPECT_EQ(Value(archive, "Selected"), "(none)") << "the tree is active: no files are selected";

  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({0, 1});
  Run(cmd::kFileProperties);
  const Rows both = Shown("Properties");
  EXPECT_EQ(Value(both, "Files"), "2");
  EXPECT_EQ(Value(both, "Selected"), "2 files");
  EXPECT_EQ(Value(both, "Selected size"), "9 bytes");
  // Guards the subtraction below, which would wrap around on an unsigned size under 2.
  ASSERT_GE(both.size(), 2u);
  EXPECT_EQ(both[both.size() - 2].first, "Maps/a.DAT");
  // The prefix stops inside a word, so whatever the row says after it is left out of the
  // comparison.
  EXPECT_EQ(both.back().second.substr(0, 24), "4 bytes, type DAT, modif");
  // b.DAT follows the 5 bytes of a.DAT: 171 + 5 = 176, which is 0xb0.
  EXPECT_NE(both.back().second.find("ID 2, offset 0x000000b0"), std::string::npos) << both.back().second;
}

TEST_F(ArchiveFactsTest, TestArchiveRunsTheChecksOfVerifyWithProgressAndListsTheFindings) {
  Run(cmd::kFileTestArchive);
  EXPECT_EQ(m_ui.progress.front(), "begin Testing the archive");
  EXPECT_EQ(m_ui.progress.back(), "end");
  EXPECT_GT(m_ui.progress.size(), 3u) << "each check is a step";
  const Rows clean = Shown("Test Archive");
  EXPECT_EQ(clean, (Rows{{"Result", "No problems in 3 folders and 2 files"},
                         {"Extraction", "Extracting everything writes 9 bytes in 2 files"}}));

  // Contents that begin inside the header.
  TableBuilder(Doc()).File(0).offset = 100;
  // The entry still has its 5 bytes, so its contents now run from 100 to 105, ahead of the area
  // that begins at 171.
  Run(cmd::kFileTestArchive);
  const Rows damaged = Shown("Test Archive");
  ASSERT_EQ(damaged.size(), 3u);
  EXPECT_EQ(damaged[0].first, "Problem");
  EXPECT_NE(damaged[0].second.find("a.DAT: contents at 100 to 105 lie outside the contents area"), std::string::npos)
      << damaged[0].second;
  EXPECT_EQ(damaged[1], (std::pair<std::string, std::string>{"Result", "1 finding"}));

  // The user stops it: what was found so far is shown.
  m_ui.stopAtStep = 1;
  Run(cmd::kFileTestArchive);
  // Stopping at the first step leaves 2 rows where the full run over the same damaged table gave
  // 3.
  EXPECT_EQ(Shown("Test Archive").size(), 2u);
  m_ui.stopAtStep = 0;
}

TEST_F(ArchiveFactsTest, AnExtractionSaysWhatItWroteAndWhereAndOffersTheFolder) {
  App().Settings().ExtractDefault = 1;
  App().Settings().ExtractFolder = 0;
  App().Settings().ProjectFolder = 0;
  TempDir out;
  App().Settings().DefaultFolder = out.path();
  SelectFolder(1);
  Frame().SetActivePane(1);

  struct Case {
    std::vector<long> rows;
    // The step at which the user stops, with 0 for a run to the end. The file of that step is not
    // written: stopping at 2 leaves 1 file, stopping at 1 leaves none.
    int stopAtStep;
    std::string said;  // FOLDER stands for the folder written to
    std::string box;
  };
  const Case cases[] = {
      {{0, 1}, 0, "Extracted 2 files (9 bytes) to FOLDER", ""},
      {{0}, 0, "Extracted 1 file (5 bytes) to FOLDER", ""},
      {{0, 1}, 2, "Extraction stopped: 1 file (5 bytes) written to FOLDER", ""},
      {{0, 1}, 1, "", msg::kExtractionStoppedEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said + c.box);
    // Each case starts with an empty folder, so no file written by an earlier case is in the way.
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directories(out.path());
    SelectRows(c.rows);
    m_ui.Clear();
    m_ui.stopAtStep = c.stopAtStep;
    Run(cmd::kExtract);
    if (c.said.empty()) {
      EXPECT_TRUE(m_ui.extracted.empty());
    } else {
      ASSERT_EQ(m_ui.extracted.size(), 1u);
      std::string said = c.said;
      said.replace(said.find("FOLDER"), 6, out.path());
      EXPECT_EQ(m_ui.extracted[0].text, said);
      EXPECT_EQ(m_ui.extracted[0].folder, out.path());
    }
    EXPECT_EQ(m_ui.Texts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // The progress knew the whole before the first file.
    EXPECT_EQ(m_ui.totals, (std::vector<std::pair<uint64_t, uint64_t>>{{c.rows.size(), c.rows.size() == 2 ? 9u : 5u}}));
  }
  m_ui.stopAtStep = 0;

  // A whole folder counts everything below it.
  Frame().SetActivePane(0);
  SelectFolder(0);
  m_ui.Clear();
  Run(cmd::kExtract);
  // The top folder holds no files itself: the 2 files and 9 bytes come from Maps below it.
  EXPECT_EQ(m_ui.totals, (std::vector<std::pair<uint64_t, uint64_t>>{{2, 9}}));
}

TEST(FactsDialogs, TheTableShowsEachRowAndShowTheFilesHandsTheFolderOver) {
  CFactsDlg facts(nullptr, "Properties", {{"Files", "2"}, {"Unused", "0 bytes"}});
  ASSERT_EQ(facts.Table()->GetItemCount(), 2);
  EXPECT_EQ(facts.GetTitle(), "Properties");
  EXPECT_EQ(facts.Table()->GetItemText(1, 0), "Unused");
  EXPECT_EQ(facts.Table()->GetItemText(1, 1), "0 bytes");

  // The callback takes the place of the desktop: it records the folder it is given and reports
  // success.
  std::vector<std::string> opened;
  CExtractedDlg done(nullptr, "Extracted 2 files (9 bytes) to /tmp/out", "/tmp/out", [&](const std::string& folder) {
    opened.push_back(folder);
    return true;
  });
  bool said = false;
  for (wxWindow* child : done.GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) said |= label->GetLabel() == "Extracted 2 files (9 bytes) to /tmp/out";
  }
  EXPECT_TRUE(said);
  auto* show = dynamic_cast<wxButton*>(done.FindWindow(CExtractedDlg::kShowFiles));
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->GetLabel(), "&Show the Files");
  ASSERT_NE(done.FindWindow(wxID_CLOSE), nullptr);
  // Shown first, so that the last check proves that the click closed the dialog.
  done.Show();
  wxCommandEvent click(wxEVT_BUTTON, CExtractedDlg::kShowFiles);
  // The event is processed by the button itself. As a command event it travels up to the dialog
  // when the button does not handle it.
  click.SetEventObject(show);
  show->ProcessWindowEvent(click);
  EXPECT_EQ(opened, std::vector<std::string>{"/tmp/out"});
  EXPECT_FALSE(done.IsShown());
}

TEST(ProgressTotals, TheDialogSaysHowManyFilesAndBytesAreDoneOfTheWhole) {
  // The display reads the time through this variable, captured by reference, so the test moves the
  // clock without waiting.
  std::chrono::steady_clock::time_point now{};
  CProgressDisplay progress([&] { return now; });
  progress.Begin("Extracting files");
  progress.SetTotal(3, 3000);
  progress.Step("a.DAT", 1000);
  progress.Step("b.DAT", 1500);
  now += std::chrono::seconds(1);
  progress.Step("c.DAT", 500);
  ASSERT_NE(progress.Dialog(), nullptr);
  bool said = false;
  for (wxWindow* child : progress.Dialog()->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      // Step names the file about to be done, so the 500 bytes of c.DAT do not count yet: 1000 +
      // 1500 = 2500 bytes are 2.4 KiB, and the whole of 3000 is 2.9 KiB.
      said |= label->GetLabel() == "c.DAT\n2 of 3 files, 2.4 of 2.9 KiB";
    }
  }
  EXPECT_TRUE(said);
  progress.End();
}

}  // namespace
}  // namespace quarry::test
