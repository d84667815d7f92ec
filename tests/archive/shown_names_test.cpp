#include <gtest/gtest.h>

#include "archive/shown_names.h"
#include "platform/text/name_text.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// Typed names find entries by their stored bytes or by how they are shown.
TEST(ShownNames, TypedNamesFindFilesAndFoldersStoredOrShown) {
  DocFixture f;
  const std::string latin1 = "caf\xe9";  // no UTF-8: shown otherwise than stored
  FolderEntry a, odd;
  a.name = "A";
  odd.name = latin1;
  TableBuilder(f.doc).AddFolder(a);
  TableBuilder(f.doc).AddFolder(odd);
  const std::pair<std::string, std::string> files[] = {{"readme", ""}, {"x.dtx", "dtx"}, {latin1 + ".dat", "dat"}};
  for (const auto& [name, type] : files) {
    FileEntry file;
    file.folder = 1;
    file.offset = 1;
    file.name = name;
    file.type = type;
    TableBuilder(f.doc).AddFile(file);
  }
  const std::string shown = DecodeNameForDisplay(latin1);
  ASSERT_NE(shown, latin1);

  struct Case {
    int folder;
    std::string typed;
    int file, subFolder;
  };
  const Case cases[] = {
      {1, "readme", 0, -1},
      {1, "readme.", 0, -1},  // once shown with a dot after a name without a type
      {1, "x.dtx", 1, -1},
      {1, "x.dtx.", -1, -1},
      {1, latin1 + ".dat", 2, -1},
      {1, shown + ".dat", 2, -1},
      {0, "readme", -1, -1},  // another folder's
      {0, "A", -1, 1},
      {0, latin1, -1, 2},
      {0, shown, -1, 2},
      {0, "a", -1, -1},
      {1, "A", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FindFileShown(f.doc, c.folder, c.typed), c.file);
    EXPECT_EQ(FindChildFolderShown(f.doc, c.folder, c.typed), c.subFolder);
  }
}

}  // namespace
}  // namespace quarry::test
