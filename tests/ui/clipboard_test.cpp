// File lists through the clipboard as other programs hand them over: what
// a uri-list names, and what Copy offers and Paste takes, read and written
// by xclip on the display.
#include <algorithm>
#include <sstream>

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include "ui/frame/command_ids.h"
#include "ui/editor_fixture.h"
#include "ui/list/file_list_data.h"
#include "ui/common/wx_text.h"

namespace quarry::test {
namespace {

using Names = std::vector<std::string>;

TEST(UriListTest, NamesTheLocalPathsWhateverTheLineEnds) {
  struct Case {
    std::string text;
    Names paths;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"file:///etc/hostname\n", {"/etc/hostname"}},
      {"file:///a\nfile:///b", {"/a", "/b"}},
      {"file:///a\r\nfile:///b\r\n", {"/a", "/b"}},
      {"file:///a\r\nfile:///b\r\n\0"s, {"/a", "/b"}},
      {"file:///a\n\0file:///b\n"s, {"/a"}},
      {"file:///a%20b/%C3%A9t%c3%a9%25\n", {"/a b/\xC3\xA9t\xC3\xA9%"}},
      {"file:///latin%E9\n", {"/latin\xE9"}},
      {"file:///bad%2\nfile:///bad%zz\n", {"/bad%2", "/bad%zz"}},
      {"FILE://localhost/x\nfile:/y\n", {"/x", "/y"}},
      {"# a comment\r\nhttp://host/z\r\nfile://elsewhere/z\r\nfile:z\r\n\r\nfile:///ok\r\n", {"/ok"}},
      // A %00 would cut the name short, to another file.
      {"file:///etc/passwd%00.png\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PathsOfUriList(c.text), c.paths);
  }
}

class ClipboardTest : public EditorTest {
 protected:
  void SetUp() override {
    TestFolder root;
    root.folders = {{"Maps", 0, {}, {{"a", "DAT", "alpha", 0, 1}, {"b", "DAT", "beta", 0, 2}}}};
    ASSERT_TRUE(Start({WriteArchive("game.rez", root)}));
    m_ui.Clear();
  }
  void TearDown() override {
    // Taking the clipboard back ends the xclip that served it.
    PutOnClipboard(new wxTextDataObject("done"));
    wxTheClipboard->Clear();
  }
  // Puts bytes on the clipboard as another program does; xclip goes on
  // serving them in the background.
  static void XclipIn(const std::string& target, const std::string& bytes) {
    TempDir dir;
    WriteFileText(dir / "in", bytes);
    const std::string command = "xclip -selection clipboard -t " + target + " -i " + (dir / "in");
    ASSERT_EQ(wxExecute(ToWx("sh -c '" + command + " >/dev/null 2>&1'"), wxEXEC_SYNC), 0);
  }
  // What the clipboard gives another program for a target, read by xclip
  // while the window answers the display.
  static std::string XclipOut(const std::string& target) {
    TempDir dir;
    const std::string command = "xclip -selection clipboard -o -t " + target + " >" + (dir / "out");
    EXPECT_EQ(wxExecute(ToWx("sh -c '" + command + " 2>/dev/null'"), wxEXEC_SYNC), 0) << target;
    return ReadFileText(dir / "out");
  }
};

TEST_F(ClipboardTest, PasteTakesAFileListThatAnotherProgramCopied) {
  const std::string one = m_home / "one file.txt";
  const std::string two = m_home / "two.txt";
  WriteFileText(one, "1");
  WriteFileText(two, "2");
  XclipIn("text/uri-list", "file://" + (m_home / "one%20file.txt") + "\nfile://" + two + "\n");
  SelectFolder(1);
  Frame().SetActivePane(1);
  Run(cmd::kEditPaste);
  EXPECT_EQ(FileNames(1), (Names{"a.DAT", "b.DAT", "one file.txt", "two.txt"}));
  EXPECT_EQ(m_ui.Texts(), Names{});
}

TEST_F(ClipboardTest, CopyOffersTheFilesAsAUriListAndAsText) {
  SelectFolder(1);
  Frame().SetActivePane(1);
  SelectRows({0, 1});
  Run(cmd::kEditCopy);
  const Names paths = ClipboardFileList();
  ASSERT_EQ(paths.size(), 2u);
  // No NUL after the list, and the paths as text beside it.
  EXPECT_EQ(XclipOut("text/uri-list"), "file://" + paths[0] + "\r\nfile://" + paths[1] + "\r\n");
  EXPECT_EQ(XclipOut("text/plain"), paths[0] + "\n" + paths[1]);
  EXPECT_EQ(XclipOut("UTF8_STRING"), paths[0] + "\n" + paths[1]);
  // One TIMESTAMP among the targets, and it tells the time.
  std::istringstream targets(XclipOut("TARGETS"));
  Names listed;
  for (std::string line; std::getline(targets, line);) listed.push_back(line);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "TIMESTAMP"), 1);
  EXPECT_NE(std::count(listed.begin(), listed.end(), "text/plain"), 0);
  EXPECT_NE(XclipOut("TIMESTAMP"), "");
}

}  // namespace
}  // namespace quarry::test
