// Extraction next to what is on disk already: the replace question and its
// answers, the stored times, and a destination that takes no file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "support/file_faults.h"
#include "support/test_support.h"
#include "transfer/extractor.h"
#include "transfer/transfer_messages.h"

namespace quarry::test {
namespace {

using Texts = std::vector<std::string>;
using Tree = std::vector<std::string>;
constexpr ReplaceAnswer kReplace = ReplaceAnswer::kReplace, kSkip = ReplaceAnswer::kSkip,
                        kReplaceAll = ReplaceAnswer::kReplaceAll, kSkipAll = ReplaceAnswer::kSkipAll,
                        kCancel = ReplaceAnswer::kCancel;

// Top folder with a.DTX, b.DTX and c.DTX, and folder "maps" (time 1100000000)
// with m.DTX; each file has its own time.
TestFolder KeepTree() {
  TestFolder root;
  root.files = {{"a", "DTX", "new a", 1000000001, 1}, {"b", "DTX", "new b", 1000000002, 2},
                {"c", "DTX", "new c", 1000000003, 3}};
  root.folders = {{"maps", 1100000000, {}, {{"m", "DTX", "new m", 1000000004, 4}}}};
  return root;
}

int64_t ModifiedTime(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtime;
}

class ExtractKeep : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "keep.rez", BuildRez(KeepTree()));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "keep.rez"));
    MakeFolder(out);
    f.settings.ExtractDefault = 1;
    f.settings.DefaultFolder = out;
    f.settings.ProjectFolder = 0;
    f.settings.ExtractFolder = 1;
    f.ui.Clear();
  }
  void TearDown() override { fault::Disarm(); }
  int Top(const std::string& name) const { return f.doc.FindFile(0, name); }
  std::string Question(const std::string& name) { return Format(msg::kReplaceOutput, (PathUnder(out, name)).c_str()); }
  TempDir dir;
  std::string out = dir / "out";
  DocFixture f;
};

TEST_F(ExtractKeep, EachAnswerReplacesOrKeepsAndAllAnswersAskNoMore) {
  struct Case {
    const char* label;
    std::deque<ReplaceAnswer> answers;
    int questions;
    std::string a, b, c;  // what the files hold afterwards
    Outcome::Kind kind;
    size_t kept;
  };
  // a.DTX and b.DTX are on disk; c.DTX is not.
  const std::vector<Case> cases = {
      {"replace, skip", {kReplace, kSkip}, 2, "new a", "old b", "new c", Outcome::kDone, 1},
      {"skip, replace", {kSkip, kReplace}, 2, "old a", "new b", "new c", Outcome::kDone, 1},
      {"replace all", {kReplaceAll}, 1, "new a", "new b", "new c", Outcome::kDone, 0},
      {"skip all", {kSkipAll}, 1, "old a", "old b", "new c", Outcome::kDone, 2},
      // What was written before the cancel stays; nothing after it is written.
      {"replace, cancel", {kReplace, kCancel}, 2, "new a", "old b", "", Outcome::kCancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (bool wholeFolder : {true, false}) {
      SCOPED_TRACE(wholeFolder ? "whole folder" : "selected files");
      WriteFileText(PathUnder(out, "a.DTX"), "old a");
      WriteFileText(PathUnder(out, "b.DTX"), "old b");
      std::filesystem::remove(PathUnder(out, "c.DTX"));
      std::filesystem::remove_all(PathUnder(out, "maps"));
      f.ui.Clear();
      f.ui.replaceAnswers = c.answers;
      CExtractor extractor(f.doc, f.settings, f.ui);
      const Outcome outcome = wholeFolder ? extractor.ExtractFolder(0) : extractor.ExtractFiles({Top("a.DTX"), Top("b.DTX"), Top("c.DTX")});
      EXPECT_EQ(outcome.kind, c.kind);
      const Texts asked = {Question("a.DTX"), Question("b.DTX")};
      EXPECT_EQ(f.ui.Texts(), Texts(asked.begin(), asked.begin() + c.questions));
      EXPECT_EQ(ReadFileText(PathUnder(out, "a.DTX")), c.a);
      EXPECT_EQ(ReadFileText(PathUnder(out, "b.DTX")), c.b);
      EXPECT_EQ(FileExists(PathUnder(out, "c.DTX")) ? ReadFileText(PathUnder(out, "c.DTX")) : "", c.c);
      EXPECT_EQ(outcome.skipped.size(), c.kept);
      EXPECT_TRUE(outcome.problems.empty());
    }
  }
}

TEST_F(ExtractKeep, AKeptFileIsNamedInTheOutcome) {
  WriteFileText(PathUnder(out, "b.DTX"), "old b");
  f.ui.replaceAnswers = {kSkip};
  const Outcome outcome = CExtractor(f.doc, f.settings, f.ui).ExtractFiles({Top("b.DTX")});
  EXPECT_EQ(outcome.skipped, Texts{Format(msg::kKeptOnDisk, (PathUnder(out, "b.DTX")).c_str())});
  EXPECT_EQ(outcome.kind, Outcome::kDone);
}

TEST_F(ExtractKeep, FilesAndFoldersGetTheTimesTheArchiveStores) {
  for (bool wholeFolder : {true, false}) {
    SCOPED_TRACE(wholeFolder ? "whole folder" : "selected files");
    TempDir fresh;
    f.settings.DefaultFolder = fresh.path();
    CExtractor extractor(f.doc, f.settings, f.ui);
    const int m = f.doc.FindFile(1, "m.DTX");
    ASSERT_GE(m, 0);
    const Outcome outcome = wholeFolder ? extractor.ExtractFolder(0) : extractor.ExtractFiles({m});
    ASSERT_EQ(outcome.kind, Outcome::kDone);
    EXPECT_EQ(ModifiedTime(fresh / "maps/m.DTX"), 1000000004);
    // Set after its files went in, the folder's time stays.
    EXPECT_EQ(ModifiedTime(fresh / "maps"), 1100000000);
    if (!wholeFolder) continue;
    EXPECT_EQ(ModifiedTime(fresh / "a.DTX"), 1000000001);
    EXPECT_EQ(ModifiedTime(fresh / "c.DTX"), 1000000003);
  }
  // A folder without a time keeps the time it was written at.
  TableBuilder(f.doc).Folder(1).time = 0;
  TempDir fresh;
  f.settings.DefaultFolder = fresh.path();
  ASSERT_EQ(CExtractor(f.doc, f.settings, f.ui).ExtractFolder(1).kind, Outcome::kDone);
  EXPECT_GT(ModifiedTime(fresh / "maps"), 1100000000);
  EXPECT_EQ(ModifiedTime(fresh / "maps/m.DTX"), 1000000004);
}

// A folder that takes no new file or folder (read-only, no permission, no
// room) ends the extraction at its first failure with one message.
TEST_F(ExtractKeep, AFolderThatTakesNothingEndsTheExtractionWithOneMessage) {
  struct Case {
    int error;
    int extractFolder;
    std::string operation, path;
  };
  const std::vector<Case> cases = {
      {EROFS, 1, "create a folder in", out},  // sub-folders come first
      {EACCES, 0, "create a file in", out},
      {ENOSPC, 0, "create a file in", out},
      {EPERM, 1, "create a folder in", out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    f.settings.ExtractFolder = c.extractFolder;
    CExtractor extractor(f.doc, f.settings, f.ui);
    // The archive and the destination open; everything after that fails.
    fault::ResetCounts();
    fault::Arm(fault::FileOp::Open, 3, c.error, true);
    try {
      extractor.ExtractFolder(0);
      ADD_FAILURE() << "not ended";
    } catch (const CFileException& e) {
      EXPECT_EQ(std::string(e.what()), "Could not " + c.operation + " '" + c.path + "': " + std::strerror(c.error));
    }
    fault::Disarm();
    EXPECT_EQ(ListTree(out), Tree{});
    EXPECT_TRUE(f.ui.shown.empty());
  }
}

// A stored name the disk cannot take (256 bytes with its type) fails alone:
// the files after it in its folder are written all the same.
TEST_F(ExtractKeep, ANameTheDiskRefusesIsReportedAndTheRestAreWritten) {
  const std::string stored(252, 'n');
  TestFolder root;
  root.folders = {{"maps", 0, {}, {{"a", "DTX", "a", 0, 1}, {stored, "DTX", "long", 0, 2}, {"z", "DTX", "z", 0, 3}}}};
  WriteFileBytes(dir / "long.rez", BuildRez(root));
  ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "long.rez"));
  const std::string output = PathUnder(out, "maps/" + stored + ".DTX");
  const std::string problem = Format(msg::kCantCreateOutput, output.c_str(), std::strerror(ENAMETOOLONG));
  for (bool fromList : {false, true}) {
    SCOPED_TRACE(fromList ? "selected files" : "whole archive");
    std::filesystem::remove_all(DiskPath(out));
    MakeFolder(out);
    CExtractor extractor(f.doc, f.settings, f.ui);
    const Outcome outcome = fromList ? extractor.ExtractFiles({0, 1, 2}) : extractor.ExtractFolder(0);
    EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
    ASSERT_EQ(outcome.problems.size(), 1u);
#ifdef _WIN32
    // Wine gives its own reason for the same refusal.
    // The message up to where its reason begins.
    const std::string reasonless = Format(msg::kCantCreateOutput, output.c_str(), "");
    EXPECT_EQ(outcome.problems[0].rfind(reasonless.substr(0, reasonless.find(": ") + 2), 0), 0u);
#else
    EXPECT_EQ(outcome.problems[0], problem);
#endif
    // No temporary file stays behind either.
    EXPECT_EQ(ListTree(out), (Tree{"maps/", "maps/a.DTX", "maps/z.DTX"}));
    EXPECT_EQ(ReadFileText(PathUnder(out, "maps/z.DTX")), "z");
  }
}

}  // namespace
}  // namespace quarry::test
