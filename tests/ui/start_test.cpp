// Start-up, the command line, drops, the caption, the close prompt and the
// window placement.
#include <functional>
#include <cerrno>
#include <cstring>
#include <optional>

#include <wx/dnd.h>

#include "archive/document_messages.h"
#include "platform/text/text_format.h"
#include "support/file_faults.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Outline = std::vector<std::string>;

// Runs the whole editor from its command line to its close and checks what a user would see: the
// tree, the list, the caption, the message boxes and the stored placement. What start-up reads,
// such as archives and profile values, is written before Start. Answers and file choices are
// queued in m_ui before the action that needs them, and m_ui is read afterwards for what was
// shown. Tests that loop over cases call Start once a round and end it with CloseFrame(true), so
// that the next round begins without a window.
TestFolder OneFolder(const std::string& name) {
  TestFolder root;
  root.folders = {{name, 0, {}, {}}};
  return root;
}

class StartTest : public EditorTest {
 protected:
  // Calls the frame's drop target directly, without a real drag. The cast holds only while that
  // target is a wxFileDropTarget.
  void Drop(const std::vector<std::string>& paths) {
    wxArrayString names;
    for (const std::string& path : paths) names.Add(ToWx(path));
    static_cast<wxFileDropTarget*>(Frame().GetDropTarget())->OnDropFiles(0, 0, names);
    Flush();
  }
};

TEST_F(StartTest, WithoutArgumentsShowsAnUntitledDocument) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame().IsShown());
  EXPECT_EQ(Frame().GetTitle(), "Untitled - Quarry");
  EXPECT_EQ(TreeOutline(), Outline{"Untitled"});
  EXPECT_EQ(List().RowCount(), 0);
  EXPECT_TRUE(m_ui.shown.empty());
  // The tree hears of changes first, then the list, which follows its selection.
  EXPECT_EQ(Doc().TableViews(), (std::vector<ITableView*>{&Tree(), &List()}));
}

TEST_F(StartTest, WithAnArchiveShowsItExpanded) {
  ASSERT_TRUE(Start({WriteArchive("level.rez", OneFolder("Maps"))}));
  EXPECT_EQ(Frame().GetTitle(), "level.rez - Quarry");
  // A + marks an expanded folder, and each level is indented by two spaces; Maps has no sub-folder
  // and so no mark.
  EXPECT_EQ(TreeOutline(), (Outline{"level.rez+", "  Maps"}));
}

TEST_F(StartTest, RefusedArchiveEndsTheProgramUnshown) {
  const std::string path = m_home / "notes.rez";
  WriteFileText(path, "this is not an archive");
  EXPECT_FALSE(Start({path}));
  EXPECT_EQ(App().GetMainFrame(), nullptr);
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Format(msg::kNotRezFile, "notes.rez")});
  // wx deletes a destroyed top-level window later, from its event processing, so pending events
  // run before the check that no window is left.
  Flush();
  EXPECT_TRUE(wxTopLevelWindows.empty());

  m_ui.Clear();
  EXPECT_FALSE(Start({m_home / "missing.rez"}));
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Format(msg::kErrorOpening, (m_home / "missing.rez").c_str(), std::strerror(ENOENT))});
}

TEST_F(StartTest, DroppingTwoArchivesLeavesTheSecondOpen) {
  ASSERT_TRUE(Start());
  // Both paths arrive in one drop and open in turn in the same window; neither document is
  // modified, so no prompt comes between them.
  Drop({WriteArchive("one.rez", OneFolder("First")), WriteArchive("two.rez", OneFolder("Second"))});
  EXPECT_EQ(Doc().GetTitle(), "two.rez");
  EXPECT_EQ(TreeOutline(), (Outline{"two.rez+", "  Second"}));
  EXPECT_EQ(Frame().GetTitle(), "two.rez - Quarry");
}

TEST_F(StartTest, CaptionCarriesTheModifiedMarker) {
  ASSERT_TRUE(Start({WriteArchive("level.rez", TestFolder{})}));
  Doc().MarkModified();
  // The caption is refreshed in idle time; sending the idle event by hand spares the test from
  // waiting for the event loop.
  wxIdleEvent idle;
  Frame().ProcessWindowEvent(idle);
  EXPECT_EQ(Frame().GetTitle(), "level.rez * - Quarry");
  // A command updates the caption when it ends, too.
  m_ui.answers.push_back(IDNO);
  // New asks about the modified document first, and the queued No lets it go. No idle event is
  // sent here, so the new caption has to come from the command.
  Frame().ExecuteCommand(cmd::kFileNew);
  EXPECT_EQ(Frame().GetTitle(), "Untitled - Quarry");
}

// Each way of closing a modified document asks first; Cancel stops it.
TEST_F(StartTest, ClosePromptAnswers) {
  struct Case {
    const char* name;
    int answer;
    bool closes;
  };
  const Case cases[] = {{"no", IDNO, true}, {"cancel", IDCANCEL, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start({WriteArchive("level.rez", OneFolder("Maps"))}));
    Doc().MarkModified();
    m_ui.Clear();
    m_ui.answers.push_back(c.answer);
    EXPECT_EQ(CloseFrame(), c.closes);
    ASSERT_EQ(m_ui.shown.size(), 1u);
    EXPECT_EQ(m_ui.shown[0].text, "Save the changes to level.rez?");
    // The type can carry flags besides the button set, so only the button bits are compared.
    EXPECT_EQ(m_ui.shown[0].type & MB_BUTTONMASK, MB_YESNOCANCEL);
    EXPECT_EQ(App().GetMainFrame() == nullptr, c.closes);
    // After No the window has already gone; after Cancel it is still open with a modified document
    // and no answer queued.
    CloseFrame(true);
  }
}

// Yes saves first: an archive in place, a new document through Save As; a
// save that does not happen keeps the window open.
TEST_F(StartTest, ClosePromptYesSavesBeforeClosing) {
  struct Case {
    const char* name;
    bool untitled;
    // The path given to Save As; nullopt means that the user cancels it or, for the archive, that
    // it is not asked for.
    std::optional<std::string> saveChoice;
    bool closes;
  };
  const std::string chosen = m_home / "new.rez";
  const Case cases[] = {{"archive", false, std::nullopt, true},
                        {"untitled saved as", true, chosen, true},
                        {"untitled, save as cancelled", true, std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = WriteArchive("level.rez", OneFolder("Maps"));
    if (c.untitled) {
      ASSERT_TRUE(Start());
    } else {
      ASSERT_TRUE(Start({archive}));
    }
    // A real change and not just the modified mark, so that the file read back shows whether it
    // was saved.
    ASSERT_TRUE(Doc().InsertFolder("Added", 0).Succeeded());
    m_ui.Clear();
    m_ui.answers.push_back(IDYES);
    if (c.saveChoice) m_ui.saveChoices.push_back(*c.saveChoice);
    EXPECT_EQ(CloseFrame(), c.closes);
    EXPECT_EQ(m_ui.saveRequests.size(), c.untitled ? 1u : 0u);
    if (c.closes) {
      // What was saved holds the added folder.
      DocFixture reader;
      ASSERT_TRUE(reader.doc.OpenDocumentFile(c.untitled ? chosen : archive));
      // The top folder counts too: with Added that makes 2 for the untitled document, and Maps
      // makes 3 for the archive. Added is at index 1 in both, ahead of Maps.
      const int expectedFolders = c.untitled ? 2 : 3;
      ASSERT_EQ(reader.doc.FolderCount(), expectedFolders);
      EXPECT_EQ(reader.doc.Folders()[1].name, "Added");
    }
    m_ui.saveChoices.clear();
    CloseFrame(true);
  }
}

TEST_F(StartTest, ClosePromptSaveThatFailsKeepsTheWindow) {
  const std::string archive = WriteArchive("level.rez", OneFolder("Maps"));
  const Bytes before = ReadFileBytes(archive);
  ASSERT_TRUE(Start({archive}));
  Doc().MarkModified();
  m_ui.Clear();
  m_ui.answers.push_back(IDYES);
  // The first write fails as on a full disk. The fault is armed around the close alone, since the
  // checks below read files again.
  fault::Arm(fault::FileOp::Write, 1, ENOSPC, true);
  const bool closed = CloseFrame();
  fault::Disarm();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(ReadFileBytes(archive), before);
  // The save prompt comes first, then the message that tells of the failure.
  ASSERT_EQ(m_ui.shown.size(), 2u);
  EXPECT_NE(m_ui.shown[1].text.find("No space left on device"), std::string::npos) << m_ui.shown[1].text;
}

TEST_F(StartTest, CancelledPromptKeepsTheDocument) {
  const std::string other = WriteArchive("other.rez", OneFolder("Other"));
  struct Case {
    const char* name;
    std::function<void()> request;
  };
  const Case cases[] = {
      {"new", [this] { Frame().ExecuteCommand(cmd::kFileNew); }},
      {"open", [this] { Frame().ExecuteCommand(cmd::kFileOpen); }},
      {"drop", [this, &other] { Drop({other}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start({WriteArchive("level.rez", OneFolder("Maps"))}));
    Doc().MarkModified();
    m_ui.Clear();
    m_ui.answers.push_back(IDCANCEL);
    // A file is ready for the picker although the picker must not appear: if Open went on after
    // Cancel, other.rez would load and the outline would change.
    m_ui.openChoices.push_back(std::vector<std::string>{other});
    c.request();
    EXPECT_EQ(m_ui.shown.size(), 1u);
    EXPECT_TRUE(m_ui.openRequests.empty());
    EXPECT_EQ(Doc().GetTitle(), "level.rez *");
    EXPECT_EQ(TreeOutline(), (Outline{"level.rez+", "  Maps"}));
    m_ui.openChoices.clear();
    CloseFrame(true);
  }
}

TEST_F(StartTest, PlacementIsStoredOnCloseAndRestored) {
  StoreInt("XPos", 40);
  StoreInt("YPos", 30);
  StoreInt("Width", 640);
  StoreInt("Height", 480);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().GetRect(), wxRect(40, 30, 640, 480));

  // A window partly off the left edge: a negative position is a value like any other and has to
  // come back unchanged.
  Frame().SetSize(-20, 60, 700, 500);
  Flush();
  ASSERT_TRUE(CloseFrame());
  const WindowPlacement stored{StoredInt("XPos"), StoredInt("YPos"), StoredInt("Width"), StoredInt("Height")};
  EXPECT_EQ(stored, (WindowPlacement{-20, 60, 700, 500}));

  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().GetRect(), wxRect(-20, 60, 700, 500));
}

TEST_F(StartTest, SettingsAreLoadedWhenTheFrameIsMade) {
  StoreInt("ExtractDefault", 2);
  StoreInt("AddSubFolders", -1);
  StoreInt("DoubleClick", 1);
  m_profile->WriteProfileString(kProfileSection, "DefaultFolder", "/srv/out");
  ASSERT_TRUE(Start());
  const TransferSettings& settings = App().Settings();
  EXPECT_EQ(settings.ExtractDefault, 2);
  // Not stored above, so this is the default, as it is for ProjectFolder and CreateRootFolder.
  EXPECT_EQ(settings.ExtractFolder, 1);
  EXPECT_EQ(settings.ProjectFolder, 0);
  EXPECT_EQ(settings.DefaultFolder, "/srv/out");
  EXPECT_EQ(settings.AddSubFolders, SubFolderChoice::kUnchosen);
  EXPECT_EQ(settings.CreateRootFolder, StartFolderChoice::kNewFolder);
  EXPECT_EQ(settings.DoubleClick, 1);
}

}  // namespace
}  // namespace quarry::test
