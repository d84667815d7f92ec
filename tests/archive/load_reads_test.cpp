#include <gtest/gtest.h>

#include <string>

#include "archive/archive_header.h"
#include "support/file_faults.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

constexpr int kFiles = 2000;
constexpr size_t kContentsSize = 1u << 20;

TestFolder ManyFiles() {
  TestFolder root;
  root.files.push_back({"big", "DAT", std::string(kContentsSize, 'c'), 0, 0});
  for (int i = 1; i < kFiles; ++i) root.files.push_back({"f" + std::to_string(i), "DTX", "", 0, i});
  return root;
}

// The same archive with its root block moved in front of the contents, as a
// writer that puts the directory first would lay it out.
Bytes DirectoryFirst(Bytes bytes) {
  const uint32_t position = Get32(bytes, 131);
  const uint32_t size = Get32(bytes, 135);
  const Bytes block(bytes.begin() + position, bytes.begin() + position + size);
  bytes.resize(position);
  bytes.insert(bytes.begin() + kContentsStart, block.begin(), block.end());
  Put32(bytes, 131, kContentsStart);
  Put32(bytes, 143, static_cast<uint32_t>(bytes.size()));
  Bytes shifted = bytes;
  for (uint32_t at = kContentsStart; at < kContentsStart + size;) {
    Put32(shifted, at + 4, Get32(bytes, at + 4) + size);  // every record here is a file record
    at += 28;
    while (bytes[at] != 0) ++at;
    at += 2;
  }
  return shifted;
}

// A load reads the directory in a handful of reads, wherever it lies, not
// one read per record.
TEST(LoadReads, TheDirectoryTakesAHandfulOfReads) {
  const Bytes atTheEnd = BuildRez(ManyFiles());
  const struct {
    const char* layout;
    Bytes bytes;
  } cases[] = {{"directory at the end", atTheEnd}, {"directory first", DirectoryFirst(atTheEnd)}};
  for (const auto& c : cases) {
    TempDir dir;
    DocFixture f;
    WriteFileBytes(dir / "many.rez", c.bytes);
    fault::ResetCounts();
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "many.rez")) << c.layout;
    EXPECT_LE(fault::Count(fault::FileOp::Read), 4) << c.layout;
    ASSERT_EQ(f.doc.FileCount(), kFiles) << c.layout;
    EXPECT_EQ(f.doc.Files()[kFiles - 1].name, "f" + std::to_string(kFiles - 1) + ".DTX") << c.layout;
    EXPECT_EQ(f.doc.Files()[0].size, kContentsSize) << c.layout;
  }
}

}  // namespace
}  // namespace quarry::test
