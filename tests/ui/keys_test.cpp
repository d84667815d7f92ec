// Keys pressed on the display in the panes: Enter and the context menu keys.
#include <filesystem>

#include "ui/frame/command_ids.h"
#include "ui/frame/edit_messages.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

// Presses keys in a pane of an editor opened on a small archive and checks the files written, the
// messages shown or the place of the context menu. Each case starts its own editor through
// StartOn() and ends with CloseFrame(), so no selection or setting in the window carries over to
// the next. This archive holds one folder with two files, which the menu test extends.
TestFolder TwoFiles() {
  TestFolder root;
  root.folders = {{"Maps", 0, {}, {{"a", "DAT", "alpha", 0, 1}, {"b", "DAT", "beta", 0, 2}}}};
  return root;
}

class KeysTest : public EditorTest {
 protected:
  void StartOn(const TestFolder& root) {
    ASSERT_TRUE(Start({WriteArchive("game.rez", root)}));
    // Drops whatever the start reported, so that later checks see the key's messages alone.
    m_ui.Clear();
  }
};

TEST_F(KeysTest, EnterInTheListExtractsTheSelectedFilesOrSaysWhatToSelect) {
  struct Case {
    int key;
    bool select;
    Names written;
    Names texts;
  };
  const Case cases[] = {
      {WXK_RETURN, true, {"b.DAT"}, {}},
      {WXK_NUMPAD_ENTER, true, {"b.DAT"}, {}},
      {WXK_RETURN, false, {}, {msg::kSelectToExtract}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.select);
    StartOn(TwoFiles());
    TempDir out;
    TransferSettings& settings = App().Settings();
    settings.ExtractDefault = 1;
    settings.ProjectFolder = 0;
    settings.ExtractFolder = 0;
    // A fresh folder for each case, so whatever is found in it was extracted by this key press.
    settings.DefaultFolder = out.path();
    // Chosen before the rows, because the list shows the files of the selected folder.
    SelectFolder(1);
    Frame().SetActivePane(1);
    SelectRows(c.select ? std::vector<long>{RowNamed("b.DAT")} : std::vector<long>{});
    PressKey(List().GetInputWindow(), c.key);
    Names written;
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
      written.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(m_ui.Texts(), c.texts);
    CloseFrame(true);
  }
}

TEST_F(KeysTest, TheMenuKeysOpenTheContextMenuAtTheChosenRowOrFolder) {
  struct Case {
    int pane;
    int key;
    int modifiers;
  };
  const Case cases[] = {
      {1, WXK_MENU, wxMOD_NONE},
      {1, WXK_F10, wxMOD_SHIFT},
      {0, WXK_MENU, wxMOD_NONE},
      {0, WXK_F10, wxMOD_SHIFT},
  };
  TestFolder root = TwoFiles();
  // More folders and files, so that the index 3 used below exists in both panes.
  for (int i = 0; i < 4; ++i) root.folders.push_back({"Other" + std::to_string(i), 0, {}, {}});
  for (int i = 0; i < 4; ++i) root.folders[0].files.push_back({"more" + std::to_string(i), "DAT", "m", 0, 10 + i});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pane << " " << c.key);
    StartOn(root);
    std::vector<wxPoint> shown;
    // Takes the place of the real popup, which would wait for a user. It writes to a local list,
    // so the frame is closed before that list goes.
    Frame().SetMenuPopup([&](wxMenu&, const wxPoint& at) { shown.push_back(at); });
    SelectFolder(1);
    Frame().SetActivePane(c.pane);
    wxRect chosen;
    wxWindow* pane = &Tree();
    if (c.pane == 1) {
      SelectRows({3});
      List().Report().FocusRow(3);
      chosen = List().ChosenRowScreenRect();
      pane = List().GetInputWindow();
    } else {
      Tree().ExpandAll();
      SelectFolder(3);
      chosen = Tree().SelectionScreenRect();
    }
    ASSERT_FALSE(chosen.IsEmpty());
    PressKey(pane, c.key, c.modifiers);
    ASSERT_EQ(shown.size(), 1u);
    // Both ends count: a row at y 100 that is 20 high has its bottom at 119.
    EXPECT_GE(shown[0].y, chosen.y);
    EXPECT_LE(shown[0].y, chosen.GetBottom());
    EXPECT_GE(shown[0].x, chosen.x);
    EXPECT_LE(shown[0].x, chosen.GetRight());
    CloseFrame(true);
  }
}

}  // namespace
}  // namespace quarry::test
