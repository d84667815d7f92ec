#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quarry::test {
namespace {

// How directory blocks may lie: each belongs to one folder, apart from every
// other block, and holds its records whole.
class LoadBlocks : public ::testing::Test {
 protected:
  bool LoadBytes(const Bytes& bytes) {
    WriteFileBytes(dir / "crafted.rez", bytes);
    return f.doc.OpenDocumentFile(dir / "crafted.rez");
  }
  TempDir dir;
  DocFixture f;
};

// Root block: "textures" (25 bytes), "empty" (22 bytes), then the file
// record of "readme". The block of "textures" begins with "walls".
TestFolder ThreeLevels() {
  TestFolder textures{"textures", 1, {{"walls", 2, {}, {{"stone", "DTX", "abc", 3, 1}}}}, {{"brick", "DTX", "0123", 4, 2}}};
  return TestFolder{"", 0, {textures, {"empty", 5, {}, {}}}, {{"readme", "", "hello", 6, 3}}};
}

// Points the folder record at `record` to a block.
void PointRecord(Bytes& bytes, size_t record, uint32_t position, uint32_t size) {
  Put32(bytes, record + 4, position);
  Put32(bytes, record + 8, size);
}

TEST_F(LoadBlocks, BlocksMetTwiceOrSharingBytesAreRefused) {
  const Bytes good = BuildRez(ThreeLevels());
  const uint32_t root = Get32(good, 131);
  const uint32_t rootSize = Get32(good, 135);
  const uint32_t textures = Get32(good, root + 4);
  const uint32_t texturesSize = Get32(good, root + 8);
  const uint32_t walls = Get32(good, textures + 4);
  const size_t emptyRecord = root + 25;
  struct Case {
    const char* what;
    std::function<Bytes()> bytes;
    const char* reason;
  };
  const auto damaged = [&good](std::function<void(Bytes&)> damage) {
    return [&good, damage] {
      Bytes bytes = good;
      damage(bytes);
      return bytes;
    };
  };
  const Case cases[] = {
      // 2^17 folders from 750 bytes; the command-line tests load the 2^41 of
      // 40 levels, under a memory limit that a load of them would break.
      {"blocks shared level after level", [] { return SharedBlocksRez(16); }, "two folders share one directory block"},
      {"a sibling's block again",
       damaged([&](Bytes& b) { PointRecord(b, emptyRecord, textures, texturesSize); }),
       "two folders share one directory block"},
      {"a block inside another one", damaged([&](Bytes& b) { PointRecord(b, emptyRecord, textures + 1, 17); }),
       "two directory blocks overlap"},
      {"a block that runs into the next one",
       damaged([&](Bytes& b) { PointRecord(b, emptyRecord, walls - 1, 2); }), "two directory blocks overlap"},
      {"a block inside the block that leads to it",
       damaged([&](Bytes& b) { PointRecord(b, emptyRecord, root + 25, 22); }), "two directory blocks overlap"},
      // The second text of "readme" lies after the block: a record may not
      // borrow bytes that could belong to another block.
      {"a record past its block's end", damaged([&](Bytes& b) { Put32(b, 135, rootSize - 1); }),
       "a directory record runs past the end of its block"},
  };
  ASSERT_TRUE(LoadBytes(good));
  ASSERT_EQ(f.doc.FolderCount(), 4);
  const TableState before = CaptureState(f.doc);
  for (const Case& c : cases) {
    f.ui.Clear();
    EXPECT_FALSE(LoadBytes(c.bytes())) << c.what;
    EXPECT_EQ(f.ui.Texts(),
              std::vector<std::string>{std::string("Can't open 'crafted.rez': the archive is damaged: ") + c.reason})
        << c.what;
    EXPECT_EQ(CaptureState(f.doc), before) << c.what;
  }
}

// Far deeper than any call stack holds a call per level.
TEST_F(LoadBlocks, DeepNestingLoadsEveryLevel) {
  constexpr int kLevels = 30000;
  ASSERT_TRUE(LoadBytes(NestedRez(kLevels)));
  EXPECT_TRUE(f.ui.shown.empty());
  ASSERT_EQ(f.doc.FolderCount(), kLevels + 1);
  for (int i = 1; i <= kLevels; ++i) {
    ASSERT_EQ(f.doc.Folders()[i].parent, i - 1) << i;
    ASSERT_EQ(f.doc.Folders()[i].name, "d") << i;
  }
  ASSERT_EQ(f.doc.FileCount(), 1);
  EXPECT_EQ(f.doc.Files()[0].name, "leaf.DAT");
  EXPECT_EQ(f.doc.Files()[0].folder, kLevels);
}

}  // namespace
}  // namespace quarry::test
