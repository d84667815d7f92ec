/*
 * Tests the archive check, the wording of its findings and the archive summary on a small archive
 * built in a temporary folder. The fixture writes the archive, loads it into `f` and keeps its
 * bytes as the measure for the expected sizes. The tests that damage a table load the same file
 * into a document of their own, so that `f` still gives the values of the sound archive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/archive_check.h"
#include "archive/archive_summary.h"
#include "archive/archive_header.h"
#include "support/test_support.h"

namespace quarry::test {
namespace {

// Two folders, the top one and maps, and three files of 4000, 11 and 25 bytes: 4036 bytes of
// contents in all.
class ArchiveFacts : public ::testing::Test {
 protected:
  void SetUp() override {
    TestFolder root;
    root.folders.push_back({"maps", 5, {}, {{"harbour", "DAT", std::string(4000, 'h'), 10, 1}}});
    root.files.push_back({"readme", "TXT", "hello there", 11, 2});
    root.files.push_back({"logo", "BMP", std::string(25, 'l'), 12, 3});
    bytes = BuildRez(root);
    path = dir / "facts.rez";
    WriteFileBytes(path, bytes);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    ASSERT_EQ(f.doc.FileCount(), 3);
  }
  TempDir dir;
  DocFixture f;
  Bytes bytes;
  std::string path;
};

std::string Plain(std::string_view text) { return std::string(text); }

TEST_F(ArchiveFacts, ACheckFindsEachFaultOnceAndAWellFormedArchiveClean) {
  const ArchiveCheck clean = CheckArchive(f.doc);
  EXPECT_TRUE(clean.Clean());
  EXPECT_EQ(clean.folders, 2);
  EXPECT_EQ(clean.files, 3);
  EXPECT_EQ(clean.extractBytes, 4000u + 11u + 25u);

  // `make` damages the tables of a loaded document, and `lines` is the whole list of findings it
  // must give, so that a fault reported twice fails as well.
  struct Case {
    const char* fault;
    std::function<void(CQuarryDoc&)> make;
    std::vector<std::string> lines;
  };
  // The first case puts the end one byte past the file. In the second, readme's 11 bytes at offset
  // 100 end at 111, before the contents area begins at 171.
  const Case cases[] = {
      {"the header's end lies past the file",
       [](CQuarryDoc& doc) { TableBuilder(doc).Header().dataEnd = static_cast<uint32_t>(doc.Stamp().size + 1); },
       {"header: the contents area ends at " + std::to_string(bytes.size() + 1) + ", outside the file (" +
        std::to_string(bytes.size()) + " bytes)"}},
      {"contents begin inside the header",
       [](CQuarryDoc& doc) { TableBuilder(doc).File(FileNamed(doc, "readme.TXT")).offset = 100; },
       {"readme.TXT: contents at 100 to 111 lie outside the contents area (171 to " + std::to_string(f.doc.Header().dataEnd) + ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DocFixture g;
    ASSERT_TRUE(g.doc.OpenDocumentFile(path));
    c.make(g.doc);
    const ArchiveCheck check = CheckArchive(g.doc);
    EXPECT_FALSE(check.Clean());
    std::vector<std::string> lines;
    for (const CheckFinding& finding : check.findings) lines.push_back(FindingLine(finding, Plain));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ArchiveFacts, FindingLinesNameEachPathAsShown) {
  DocFixture g;
  ASSERT_TRUE(g.doc.OpenDocumentFile(path));
  const int readme = FileNamed(g.doc, "readme.TXT");
  const int logo = FileNamed(g.doc, "logo.BMP");
  // The logo's 25 bytes now begin where readme's 11 do, which makes one overlapping pair: one
  // finding names the two files, the other gives the total.
  TableBuilder(g.doc).File(logo).offset = g.doc.Files()[readme].offset;
  const ArchiveCheck check = CheckArchive(g.doc);
  ASSERT_EQ(check.findings.size(), 2u);
  const auto quoted = [](std::string_view text) { return "<" + std::string(text) + ">"; };
  // The brackets show that both paths go through the function given. Which of the two comes first
  // is left open.
  const std::string pair = FindingLine(check.findings[0], quoted);
  EXPECT_NE(pair.find("> and <"), std::string::npos) << pair;
  EXPECT_NE(pair.find(": their contents overlap ("), std::string::npos) << pair;
  EXPECT_EQ(FindingLine(check.findings[1], quoted), "1 pair of entries overlaps in all");
}

TEST_F(ArchiveFacts, TheSummaryCountsTheBytesAQuickSaveLeavesUnused) {
  const ArchiveSummary loaded = SummarizeArchive(f.doc);
  EXPECT_EQ(loaded.sizeOnDisk, bytes.size());
  EXPECT_EQ(loaded.folders, 2);
  EXPECT_EQ(loaded.files, 3);
  EXPECT_EQ(loaded.contentsBytes, 4036u);
  EXPECT_EQ(loaded.unusedBytes, 0u);

  // Removed contents and the old directory stay in the file.
  f.doc.SetSaveChangesOnly(true);
  // Takes the logo's 25 bytes out of the count: 4036 - 25 = 4011.
  ASSERT_TRUE(f.doc.DeleteFiles({FileNamed(f.doc, "logo.BMP")}).Succeeded());
  ASSERT_TRUE(f.doc.Save().Succeeded());
  const ArchiveSummary saved = SummarizeArchive(f.doc);
  ASSERT_GT(saved.sizeOnDisk, bytes.size()) << "the save did not append";
  EXPECT_EQ(saved.sizeOnDisk, ReadFileBytes(path).size());
  EXPECT_EQ(saved.contentsBytes, 4011u);
  // Of the old file, all that lies past kContentsStart is unused except the 4011 bytes still
  // referred to: the logo's bytes and the old directory.
  EXPECT_EQ(saved.unusedBytes, bytes.size() - kContentsStart - 4011u);
}

}  // namespace
}  // namespace quarry::test
