// A full save that copies the contents on several threads writes the very
// file one thread writes, and stops as cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "archive/store_fixture.h"
#include "support/file_faults.h"

namespace quarry::test {
namespace {

class StoreJobs : public ::testing::Test {
 protected:
  static constexpr int kPending = 300;

  // An archive with a range two entries share, and many pending files in two
  // folders among them one that vanished and one that grew since inserted.
  void Prepare(DocFixture& f) {
    TestFolder root;
    root.folders.push_back({"sub", 5, {}, {{"old", "DTX", std::string(70000, 'o'), 10, 1}}});
    root.files.push_back({"top", "WAV", "top contents", 11, 2});
    WriteFileBytes(dir / "in.rez", BuildRez(root));
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    f.doc.SetSaveChangesOnly(false);
    FileEntry shared = f.doc.Files().at(f.doc.FindFile(0, "top.WAV"));
    shared.name = "again.WAV";
    TableBuilder(f.doc).AddFile(shared);
    for (int i = 0; i < kPending; ++i) {
      const std::string path = dir / ("p" + std::to_string(i) + ".DAT");
      AddDiskFile(f.doc, i % 2, path, std::string(static_cast<size_t>(i * 37 % 5000), static_cast<char>('a' + i % 26)),
                  "DAT");
    }
    std::filesystem::remove(dir / "p17.DAT");
    WriteFileText(dir / "p200.DAT", "longer than it was when it was inserted, by far: " + std::string(9000, 'x'));
    f.doc.MarkModified();
  }
  TempDir dir;
};

TEST_F(StoreJobs, SeveralThreadsWriteTheBytesOneThreadWrites) {
  std::vector<std::string> problems[2];
  Bytes written[2];
  const unsigned jobs[2] = {1, 8};
  for (int run = 0; run < 2; ++run) {
    DocFixture f;
    Prepare(f);
    f.doc.SetSaveJobs(jobs[run]);
    const std::string out = dir / ("out" + std::to_string(jobs[run]) + ".rez");
    const Outcome outcome = f.doc.SaveAs(out);
    EXPECT_EQ(outcome.kind, Outcome::kDoneWithProblems);
    problems[run] = outcome.problems;
    written[run] = ReadFileBytes(out);
  }
  EXPECT_EQ(problems[1], problems[0]);
  ASSERT_EQ(problems[0].size(), 2u);
  EXPECT_NE(problems[0][0].find("p17.DAT"), std::string::npos) << problems[0][0];
  EXPECT_NE(problems[0][1].find("p200.DAT"), std::string::npos) << problems[0][1];
  EXPECT_TRUE(written[1] == written[0]);
  DocFixture reloaded;
  ASSERT_TRUE(reloaded.doc.OpenDocumentFile(dir / "out8.rez"));
  EXPECT_EQ(reloaded.doc.FileCount(), 3 + kPending - 2);
  const int top = reloaded.doc.FindFile(0, "top.WAV");
  const int again = reloaded.doc.FindFile(0, "again.WAV");
  ASSERT_GE(top, 0);
  ASSERT_GE(again, 0);
  EXPECT_EQ(reloaded.doc.Files()[again].offset, reloaded.doc.Files()[top].offset);
}

TEST_F(StoreJobs, CancelWithSeveralThreadsLeavesNoTemporaryFile) {
  for (const int step : {1, 150, kPending}) {
    SCOPED_TRACE(step);
    DocFixture f;
    Prepare(f);
    f.doc.SetSaveJobs(8);
    const Bytes old = ReadFileBytes(dir / "in.rez");
    const std::vector<std::string> before = ListTree(dir.path());
    f.ui.stopAtStep = step;
    EXPECT_EQ(f.doc.SaveWhole().kind, Outcome::kCancelled);
    EXPECT_EQ(ListTree(dir.path()), before);
    EXPECT_EQ(ReadFileBytes(dir / "in.rez"), old);
    EXPECT_TRUE(f.doc.IsModified());
  }
}

// Entries that lie back to back in the old archive, in the order they are
// written, go in a few copies instead of one a file.
TEST(StoreRuns, BackToBackContentsGoInFewCopies) {
  constexpr int kFiles = 24;
  TempDir dir;
  TestFolder root;
  root.folders.push_back({"sub", 5, {}, {}});
  for (int i = 0; i < kFiles; ++i) {
    TestFolder& folder = i % 2 ? root.folders[0] : root;
    folder.files.push_back({"f" + std::to_string(i), "DAT", std::string(100000 + i, static_cast<char>('a' + i)), 10, 1});
  }
  WriteFileBytes(dir / "in.rez", BuildRez(root));
  Bytes written[2];
  const unsigned jobs[2] = {1, 8};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(jobs[run]);
    DocFixture f;
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    f.doc.SetSaveJobs(jobs[run]);
    const std::string out = dir / ("out" + std::to_string(jobs[run]) + ".rez");
    fault::ResetCounts();
    ASSERT_EQ(f.doc.SaveAs(out).kind, Outcome::kDone);
    EXPECT_LT(fault::Count(fault::FileOp::Write), kFiles);
    written[run] = ReadFileBytes(out);
    ASSERT_EQ(f.doc.FileCount(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "f" + std::to_string(i) + ".DAT";
      const int slot = f.doc.FindFile(i % 2, name);
      ASSERT_GE(slot, 0) << name;
      EXPECT_EQ(StoredContents(f.doc, slot), std::string(100000 + i, static_cast<char>('a' + i))) << name;
    }
  }
  EXPECT_TRUE(written[1] == written[0]);
}

// With nothing to read from disk, a save copies on the calling thread
// whatever the jobs: copies into one file only queue on its lock.
TEST(StoreRuns, StoredContentsOnlyAreCopiedOnTheCallingThread) {
  TempDir dir;
  {
    DocFixture f;
    for (int i = 0; i < 40; ++i) {
      AddDiskFile(f.doc, 0, dir / ("f" + std::to_string(i) + ".DAT"), std::string(70000, 'a'), "DAT");
    }
    ASSERT_EQ(f.doc.SaveAs(dir / "in.rez").kind, Outcome::kDone);
  }
  DocFixture f;
  ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
  f.doc.SetSaveJobs(8);
  std::mutex mutex;
  std::set<std::thread::id> writers;
  fault::SetHook(fault::FileOp::Write, [&] {
    const std::lock_guard lock(mutex);
    writers.insert(std::this_thread::get_id());
  });
  const Outcome outcome = f.doc.SaveAs(dir / "out.rez");
  fault::SetHook(fault::FileOp::Write, {});
  EXPECT_EQ(outcome.kind, Outcome::kDone);
  EXPECT_EQ(writers, std::set<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
}  // namespace quarry::test
