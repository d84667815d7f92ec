#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace quarry::test {
namespace {

// A refused or failed load must leave the archive that was open as it was.
class LoadKeepsOpenArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    TestFolder open;
    open.folders.push_back({"kept", 1, {}, {{"kept", "DTX", "abc", 2, 3}}});
    WriteFileBytes(dir / "open.rez", BuildRez(open));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "open.rez"));
    f.doc.MarkModified();
    before = CaptureState(f.doc);
  }
  TempDir dir;
  DocFixture f;
  TableState before;
};

// Inputs the load fuzzer found, minimized, next to readable archives that
// break the same rule. Each is refused with the damage message.
struct Case {
  const char* what;
  Bytes bytes;
  const char* reason;
};

// The root block (at 114, inside the banner) holds one folder record with
// an empty name and time 0, which loaded as an empty slot below the count.
const Bytes kNamelessFolder = {
      0x0d, 0x0a, 0x52, 0x65, 0x7a, 0x4d, 0x67, 0x72, 0x20, 0x56, 0x65, 0x72,
      0x73, 0x69, 0x6f, 0x6e, 0x20, 0x20, 0x20, 0x20, 0x20, 0x0d, 0x0a, 0x1a,
      0x01, 0x20, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5c,
      0x00, 0x00, 0x00, 0x00, 0xc1, 0x00, 0x00, 0x00, 0x00, 0xca, 0x9a, 0x3b,
      0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
      0xdf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x31, 0x36, 0x01, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x00, 0x6d, 0x6f, 0x64, 0x65,
      0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xb7, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x6d, 0x6f, 0x64, 0x65, 0x6c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x72, 0x7a, 0x0a, 0x4d, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x72,
      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x43, 0x42, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x6d, 0x6f, 0x64, 0x65, 0x6c, 0x00, 0x00, 0x00, 0x00, 0xb7,
      0x00, 0x00, 0x4d, 0x65, 0x7a, 0x0a, 0x4d, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x72};

TestFolder NamelessFolderWithTime() {
  TestFolder root;
  root.folders.push_back({"", 5, {}, {{"inside", "DTX", "abc", 1, 2}}});
  return root;
}

TEST_F(LoadKeepsOpenArchive, InputsTheFuzzerFoundAreRefused) {
  const Case cases[] = {
      {"nameless folder (fuzz)", kNamelessFolder, "a folder record is blank"},
  };
  for (const Case& c : cases) {
    f.ui.Clear();
    WriteFileBytes(dir / "bad.rez", c.bytes);
    EXPECT_FALSE(f.doc.OpenDocumentFile(dir / "bad.rez")) << c.what;
    EXPECT_EQ(f.ui.Texts(), std::vector<std::string>{std::string("File: 'bad.rez' is damaged and cannot be opened: ") +
                                                     c.reason + "."})
        << c.what;
    EXPECT_EQ(CaptureState(f.doc), before) << c.what;
  }
}

// Importing the disk folder "/" makes a nameless folder; older writers saved
// folder times as 0. Both must open again.
TEST_F(LoadKeepsOpenArchive, NamelessFoldersLoad) {
  for (int32_t time : {5, 0}) {
    TestFolder root = NamelessFolderWithTime();
    root.folders[0].time = time;
    WriteFileBytes(dir / "nameless.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "nameless.rez")) << time;
    EXPECT_EQ(f.doc.m_folderCount, 2);
    EXPECT_EQ(f.doc.m_folders[1].name, "");
    EXPECT_FALSE(f.doc.IsSlotEmpty(true, 1));
    EXPECT_EQ(f.doc.m_files[0].folder, 1);
  }
}

}  // namespace
}  // namespace quarry::test
