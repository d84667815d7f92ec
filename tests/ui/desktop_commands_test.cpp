// Open with the desktop's programs, the watch on opened copies, Replace
// With File and the preview pane in the window.
#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "platform/disk_path.h"
#include "platform/file_system.h"
#include "transfer/preview_source.h"
#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/preview/preview_pane.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

class DesktopCommandsTest : public EditorTest {
 protected:
  // Called by the tests rather than from SetUp, since one of them opens an archive of its own
  // instead. The launcher set here starts no program: it records the path and answers with
  // `launches`.
  void StartOn() {
    TestFolder root;
    // The entries differ in kind: notes.TXT is plain text and blob.DTX holds three control bytes,
    // which the preview shows in different ways. The replace test looks for the ID 77 again
    // afterwards.
    root.files = {{"notes", "TXT", "old notes"}, {"blob", "DTX", std::string("\x01\x02\x03", 3), 0, 77}};
    ASSERT_TRUE(Start({WriteArchive("sample.rez", root)}));
    SelectFolder(0);
    Frame().SetLauncher([this](const std::string& path) {
      launched.push_back(path);
      return launches;
    });
    Frame().SetActivePane(1);
  }
  void Select(const std::string& name) {
    SelectRows({RowNamed(name)});
    Flush();
  }
  // Reads the entry through the document, so it sees a replacement before any save. At most 1000
  // bytes come back; the contents used in these tests are shorter.
  std::string Contents(const std::string& name) {
    CPreviewSource source(Doc(), FileNamed(Doc(), name));
    return std::string(source.Prefix(1000));
  }
  std::string Question(const std::string& name) {
    return "'" + name + "' was changed by another program. Update it in the archive?";
  }

  std::vector<std::string> launched;
  // What the launcher answers. False plays a desktop that has no program for the file.
  bool launches = true;
};

TEST_F(DesktopCommandsTest, OpenHandsACopyToTheDesktopAndAChangedCopyUpdatesTheEntry) {
  StartOn();
  Select("notes.TXT");
  Run(cmd::kOpenFile);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(LastPathComponent(launched[0]), "notes.TXT");
  EXPECT_EQ(ReadFileText(launched[0]), "old notes");
  EXPECT_TRUE(m_ui.shown.empty());
  EXPECT_FALSE(Doc().IsModified());

  // Nothing changed: nothing is asked.
  Frame().CheckOpenedCopies();
  EXPECT_TRUE(m_ui.shown.empty());

  WriteFileText(launched[0], "new notes from the editor");
  // The answer is queued before the check, because the question is asked and answered inside
  // CheckOpenedCopies.
  m_ui.answers = {IDYES};
  Frame().CheckOpenedCopies();
  Flush();
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Question("notes.TXT")});
  EXPECT_EQ(Contents("notes.TXT"), "new notes from the editor");
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Doc().UndoName(), "Replace File");
  // The preview shows what the entry holds now.
  EXPECT_EQ(Frame().GetPreviewPane()->ShownText(), "new notes from the editor");

  // The update is one step of the history, so a single Undo brings back the old contents.
  Run(cmd::kEditUndo);
  EXPECT_EQ(Contents("notes.TXT"), "old notes");
}

TEST_F(DesktopCommandsTest, OpenWithHandsOneCopyToTheChooserWithItsTypeAndWatchesIt) {
  StartOn();
  std::vector<ProgramRequest> asked;
  ProgramChoice answer;
  // Both captures are by reference: the chooser returns whatever `answer` holds at the time of the
  // call, so each case below sets it before running the command.
  Frame().SetProgramChooser([&](wxWindow*, const ProgramRequest& request) {
    asked.push_back(request);
    return answer;
  });
  EXPECT_NE(Frame().GetMenuBar()->FindItem(cmd::WxId(cmd::kOpenWith)), nullptr);

  Select("notes.TXT");
  answer.result = ProgramChoice::Result::kOpened;
  Run(cmd::kOpenWith);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(LastPathComponent(asked[0].path), "notes.TXT");
  EXPECT_EQ(ReadFileText(asked[0].path), "old notes");
  EXPECT_EQ(asked[0].contentType, "text/plain");
  EXPECT_EQ(asked[0].shownName, "notes.TXT");
  EXPECT_TRUE(m_ui.shown.empty());
  // The chooser reported the file as opened, so the launcher that Open uses is not called as well.
  EXPECT_TRUE(launched.empty());
  // The chosen program's save comes back as Open's does.
  WriteFileText(asked[0].path, "notes from the chosen program");
  m_ui.answers = {IDYES};
  Frame().CheckOpenedCopies();
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Question("notes.TXT")});
  EXPECT_EQ(Contents("notes.TXT"), "notes from the chosen program");

  struct Case {
    std::vector<std::string> selected;
    ProgramChoice answer;
    // How often the chooser is reached: 0 for two selected files, which the command turns away
    // with a message before asking.
    size_t asks;
    std::string shown;
  };
  // Cancelling is silent, while a failure puts the chooser's own reason into the message.
  const Case cases[] = {
      {{"notes.TXT"}, {ProgramChoice::Result::kCancelled, ""}, 1, ""},
      {{"blob.DTX"}, {ProgramChoice::Result::kFailed, "No such program"}, 1, "'blob.DTX' could not be opened: No such program"},
      {{"notes.TXT", "blob.DTX"}, {}, 0, "Select the one file in the file list to open with a program of your choice."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    asked.clear();
    m_ui.Clear();
    std::vector<long> rows;
    for (const std::string& name : c.selected) rows.push_back(RowNamed(name));
    SelectRows(rows);
    answer = c.answer;
    Run(cmd::kOpenWith);
    EXPECT_EQ(asked.size(), c.asks);
    EXPECT_EQ(m_ui.Texts(), c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
  }
}

// The desktop's own chooser, answered as the user does: it lists programs
// for the file's type, and nothing in it would remember the choice.
TEST_F(DesktopCommandsTest, OpenWithShowsTheDesktopsChooserForTheType) {
  StartOn();
  struct Seen {
    std::string contentType;
    std::string title;
    // Starts as true, so the check at the end passes only when a check button was found and was
    // off.
    bool remembers = true;
  } seen;
  // The chooser holds the command until it is answered, so the timer is started before Run and
  // fires from the loop the dialog runs. It comes back every 50 ms until a dialog is visible.
  g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto& seen = *static_cast<Seen*>(data);
        // The caller frees this list, but not the windows in it.
        GList* windows = gtk_window_list_toplevels();
        GtkDialog* dialog = nullptr;
        for (GList* at = windows; at; at = at->next) {
          if (GTK_IS_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data))) dialog = GTK_DIALOG(at->data);
        }
        g_list_free(windows);
        if (!dialog) return G_SOURCE_CONTINUE;
        seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
        GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_content_area(dialog)));
        for (GList* at = children; at; at = at->next) {
          if (GTK_IS_APP_CHOOSER(at->data)) seen.contentType = gtk_app_chooser_get_content_type(GTK_APP_CHOOSER(at->data));
          if (GTK_IS_CHECK_BUTTON(at->data)) seen.remembers = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(at->data));
        }
        g_list_free(children);
        // Answering Cancel ends the dialog and with it the command. The timer is then removed,
        // because `seen` is a local of the test and must not be written to after the test returns.
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
      },
      &seen);
  Select("notes.TXT");
  Run(cmd::kOpenWith);
  EXPECT_EQ(seen.contentType, "text/plain");
  EXPECT_EQ(seen.title, "Open \"notes.TXT\" With");
  EXPECT_FALSE(seen.remembers);
  EXPECT_TRUE(m_ui.shown.empty());
  EXPECT_TRUE(launched.empty());
}

TEST_F(DesktopCommandsTest, ManyFilesAreOpenedOnlyWhenTheUserAgrees) {
  TestFolder root;
  for (int i = 0; i < 9; ++i) root.files.push_back({"file" + std::to_string(i), "TXT", "text"});
  ASSERT_TRUE(Start({WriteArchive("many.rez", root)}));
  SelectFolder(0);
  Frame().SetLauncher([this](const std::string& path) {
    launched.push_back(path);
    return true;
  });
  Frame().SetActivePane(1);
  std::vector<long> rows;
  for (long row = 0; row < 9; ++row) rows.push_back(row);
  SelectRows(rows);
  // After No, not one of the nine is launched. After Yes each of them is, so the count at the end
  // is the full 9.
  m_ui.answers = {IDNO};
  Run(cmd::kOpenFile);
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Open all 9 files, each with its program?"});
  EXPECT_TRUE(launched.empty());
  m_ui.answers = {IDYES};
  Run(cmd::kOpenFile);
  EXPECT_EQ(launched.size(), 9u);
}

TEST_F(DesktopCommandsTest, TheRunningWatcherAsksOnceTheProgramHasSaved) {
  StartOn();
  // The loop is made the active one before the file is opened and stays so to the end of the test,
  // since the watcher's notice is delivered through it.
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  Select("notes.TXT");
  Run(cmd::kOpenFile);
  ASSERT_EQ(launched.size(), 1u);
  m_ui.answers = {IDNO};
  WriteFileText(launched[0], "saved by the other program");
  // The notice comes through the event loop; give it ample time.
  for (int i = 0; i < 200 && m_ui.shown.empty(); ++i) {
    // Waits at most 50 ms each time, so 200 rounds give up after about 10 seconds, while the
    // loop's condition ends the wait as soon as the question has appeared.
    loop.DispatchTimeout(50);
    wxTheApp->ProcessPendingEvents();
  }
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{Question("notes.TXT")});
  // Answering No leaves the entry and the document alone, although the copy on disk has changed.
  EXPECT_EQ(Contents("notes.TXT"), "old notes");
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(DesktopCommandsTest, TheDoubleClickOpensOrExtractsAsTheSettingSays) {
  StartOn();
  TempDir out;
  App().Settings().ExtractDefault = 1;
  App().Settings().ProjectFolder = 0;
  App().Settings().DefaultFolder = out.path();
  Select("blob.DTX");
  Frame().OnPaneDoubleClick();
  Flush();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(LastPathComponent(launched[0]), "blob.DTX");
  // With the DoubleClick setting untouched the file is opened, and the folder for extractions
  // stays empty.
  EXPECT_FALSE(FileExists(out / "blob.DTX"));

  App().Settings().DoubleClick = 1;
  Frame().OnPaneDoubleClick();
  Flush();
  // The count still stands at 1 from the first double-click: this one extracted the file and did
  // not open it.
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_EQ(ReadFileText(out / "blob.DTX"), std::string("\x01\x02\x03", 3));
}

TEST_F(DesktopCommandsTest, CtrlEnterOpensAndAMissingProgramIsReported) {
  StartOn();
  launches = false;
  Select("blob.DTX");
  List().GetInputWindow()->SetFocus();
  PressKey(List().GetInputWindow(), WXK_RETURN, wxMOD_CONTROL);
  // The launcher was tried, and its answer of false is what leads to the message.
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(m_ui.Texts(),
            std::vector<std::string>{"'blob.DTX' could not be opened: the desktop has no program for it."});
}

TEST_F(DesktopCommandsTest, ReplaceWithFileKeepsNameIdAndFolder) {
  StartOn();
  const std::string disk = m_home / "replacement.bin";
  WriteFileText(disk, "replacement bytes");
  Select("blob.DTX");
  m_ui.openChoices = {std::vector<std::string>{disk}};
  Run(cmd::kReplaceWithFile);
  const int blob = FileNamed(Doc(), "blob.DTX");
  ASSERT_GE(blob, 0);
  EXPECT_EQ(Contents("blob.DTX"), "replacement bytes");
  // The ID and the folder stay as they were, while the size follows the new contents: "replacement
  // bytes" is 17 bytes long.
  EXPECT_EQ(Doc().Files()[blob].id, 77);
  EXPECT_EQ(Doc().Files()[blob].folder, 0);
  EXPECT_EQ(Doc().Files()[blob].size, 17u);
  EXPECT_EQ(Doc().UndoName(), "Replace File");
  EXPECT_EQ(m_ui.openRequests.size(), 1u);

  // Only one file of the list can be given new contents.
  m_ui.Clear();
  SelectRows({0, 1});
  Run(cmd::kReplaceWithFile);
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Select the one file in the file list whose contents to replace."});
  // The selection is checked before any file dialog is opened.
  EXPECT_TRUE(m_ui.openRequests.empty());
}

TEST_F(DesktopCommandsTest, ThePreviewFollowsTheSelectionAndItsPlaceIsKept) {
  StartOn();
  // Belongs to the first frame. The checks after the restart go through Frame() again rather than
  // through this reference.
  CPreviewPane& preview = *Frame().GetPreviewPane();
  EXPECT_TRUE(Frame().IsPreviewShown());
  Select("notes.TXT");
  EXPECT_EQ(preview.ShownKind(), PreviewKind::kText);
  EXPECT_EQ(preview.ShownText(), "old notes");
  Select("blob.DTX");
  EXPECT_EQ(preview.ShownKind(), PreviewKind::kHex);
  SelectRows({});
  Flush();
  EXPECT_EQ(preview.ShownKind(), std::nullopt);

  PressKey(List().GetInputWindow(), WXK_F3);
  EXPECT_FALSE(Frame().IsPreviewShown());
  // The state is stored as soon as it changes, and the frame started below takes its own from
  // there.
  EXPECT_EQ(StoredInt("PreviewPane"), 0);
  // Hidden, it reads nothing.
  Select("notes.TXT");
  EXPECT_EQ(preview.ShownKind(), std::nullopt);
  ASSERT_TRUE(CloseFrame());
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame().IsPreviewShown());
  Run(cmd::kViewPreviewPane);
  EXPECT_TRUE(Frame().IsPreviewShown());
  EXPECT_EQ(StoredInt("PreviewPane"), 1);
}

}  // namespace
}  // namespace quarry::test
