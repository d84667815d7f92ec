// The editor's Open says once which names no extraction can write.
#include <gtest/gtest.h>

#include "archive/disk_names.h"
#include "platform/text/text_format.h"
#include "support/fake_views.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// Opens each archive twice, first without views and then with a tree and a list attached. The open
// succeeds both times, but the warning is expected only with views. A listed line is the path
// inside the archive, a colon and the reason.
TEST(LoadNames, AnOpenWithViewsListsTheUnwritableNamesInOneMessageAndStillOpens) {
  const std::string noFile = std::string(": ") + msg::kNoFileName;
  const std::string noFolder = std::string(": ") + msg::kNoFolderName;
  TestFolder few;
  // The folder ".." is reported once. The file "inner" below it gets no line of its own, though it
  // counts among the 3 files.
  few.folders.push_back({"..", 0, {}, {{"inner", "DTX", "in", 0, 1}}});
  few.folders.push_back({"ok", 0, {}, {{"/a", "DTX", "a", 0, 2}, {"fine", "DTX", "f", 0, 3}}});
  // More than the message lists: the rest are counted.
  TestFolder many;
  std::string listed;
  for (int i = 0; i < 25; ++i) {
    many.files.push_back({"a/" + std::to_string(i), "", "x", 0, i});
    // The lines for 0 to 19 each end in a newline, so "and 5 more", which stands for 20 to 24,
    // gets its own line.
    if (i < 20) listed += "a/" + std::to_string(i) + noFile + "\n";
  }
  struct Case {
    const char* what;
    TestFolder root;
    std::string lines;  // empty: no message
    int files;
  };
  TestFolder none;
  // Windows allows no colon in a file name, so "YAML::XS.3pm" is expected to pass without a
  // message only on other systems.
  none.files.push_back({"YAML::XS", "3pm", "x", 0, 1});
  const std::vector<Case> cases = {
      {"few", few, ".." + noFolder + "\nok//a.DTX" + noFile, 3},
      {"many", many, listed + "and 5 more", 25},
#ifndef _WIN32
      {"none", none, "", 1},
#endif
  };
  for (const Case& c : cases) {
    for (bool withViews : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (withViews ? " in the editor" : " without views"));
      TempDir dir;
      WriteFileBytes(dir / "names.rez", BuildRez(c.root));
      FakeTree tree;
      FakeList list;
      DocFixture f;
      if (withViews) {
        f.doc.AddView(&tree);
        f.doc.AddView(&list);
      }
      ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "names.rez"));
      EXPECT_EQ(f.doc.FileCount(), c.files);
      std::vector<std::string> expected;
      if (withViews && !c.lines.empty()) expected = {Format(msg::kUnwritableNames, "names.rez", c.lines.c_str())};
      EXPECT_EQ(f.ui.Texts(), expected);
      if (!expected.empty()) EXPECT_EQ(f.ui.shown.front().type, MB_OK | MB_ICONWARNING);
    }
  }
}

}  // namespace
}  // namespace quarry::test
