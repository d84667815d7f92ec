// Keys pressed on the display in the panes: Enter and the context menu keys.
#include <filesystem>

#include "ui/command_ids.h"
#include "ui/edit_messages.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

TestFolder TwoFiles() {
  TestFolder root;
  root.folders = {{"Maps", 0, {}, {{"a", "DAT", "alpha", 0, 1}, {"b", "DAT", "beta", 0, 2}}}};
  return root;
}

class KeysTest : public EditorTest {
 protected:
  void StartOn(const TestFolder& root) {
    ASSERT_TRUE(Start({WriteArchive("game.rez", root)}));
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
    settings.DefaultFolder = out.path();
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

}  // namespace
}  // namespace quarry::test
