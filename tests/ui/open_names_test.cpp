// The editor opens an archive whose names no disk file can have, and says so once.
#include "archive/disk_names.h"
#include "platform/text/text_format.h"
#include "ui/editor_fixture.h"

namespace quarry::test {
namespace {

using OpenNamesTest = EditorTest;

TEST_F(OpenNamesTest, StartAndOpenEachShowOneMessageAndTheArchiveOpens) {
  TestFolder root;
  root.folders.push_back({"..", 0, {}, {{"inner", "DTX", "in", 0, 1}}});
  root.files.push_back({"/a", "", "a", 0, 2});
  root.files.push_back({"fine", "DTX", "f", 0, 3});
  const std::string text = Format(msg::kUnwritableNames, "names.rez",
                                  (std::string("..: ") + msg::kNoFolderName + "\n/a: " + msg::kNoFileName).c_str());
  ASSERT_TRUE(Start({WriteArchive("names.rez", root)}));
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{text});
  EXPECT_EQ(Frame().GetTitle(), "names.rez - Quarry");
  EXPECT_EQ(Doc().FileCount(), 3);

  // Opened again from within, by path as a drop or the recent files do.
  m_ui.Clear();
  ASSERT_TRUE(App().OpenArchive(m_home / "names.rez"));
  EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{text});
}

}  // namespace
}  // namespace quarry::test
