// A full save that copies the contents on several threads writes the very
// file one thread writes, and stops as cleanly.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "archive/document_messages.h"
#include "archive/placed_contents_copy.h"
#include "platform/text/text_format.h"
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

// With nothing to read from disk, a save copies in aligned pieces on a few
// threads; where the file cannot be written past the cache it copies on the
// calling thread. Either way the file is the same, and an open that fails
// anywhere else abandons the save.
// Entries across several pieces of a copy, one larger than a piece, one empty.
constexpr int kSpreadFiles = 30;
void WriteSpreadArchive(const std::string& path) {
  TestFolder root;
  root.folders.push_back({"sub", 5, {}, {}});
  for (int i = 0; i < kSpreadFiles; ++i) {
    TestFolder& folder = i % 2 ? root.folders[0] : root;
    const size_t size = i == 7 ? 2500000 : i == 8 ? 0 : static_cast<size_t>(50000 + i * 3001);
    folder.files.push_back({"f" + std::to_string(i), "DAT", std::string(size, static_cast<char>('a' + i)), 10, 1});
  }
  WriteFileBytes(path, BuildRez(root));
}

TEST(StoreRuns, StoredContentsOnlyWriteOneFileWhateverTheWay) {
  TempDir dir;
  WriteSpreadArchive(dir / "in.rez");
  // The save's own operations are counted, and the `failing`-th of `op` fails when given.
  const auto save = [&](unsigned jobs, const std::string& name, int failing = 0,
                        fault::FileOp op = fault::FileOp::Open) {
    DocFixture f;
    EXPECT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    f.doc.SetSaveJobs(jobs);
    fault::ResetCounts();
    if (failing) fault::Arm(op, failing, op == fault::FileOp::Open ? EACCES : EIO, false);
    const Outcome::Kind kind = f.doc.SaveAs(dir / name).kind;
    fault::Disarm();
    return kind;
  };
  std::mutex mutex;
  std::set<std::thread::id> writers;
  fault::SetHook(fault::FileOp::Write, [&] {
    const std::lock_guard lock(mutex);
    writers.insert(std::this_thread::get_id());
  });
  ASSERT_EQ(save(8, "jobs8.rez"), Outcome::kDone);
  fault::SetHook(fault::FileOp::Write, {});
  EXPECT_LE(writers.size(), CPlacedContentsCopy::kMostJobs + 1);
  ASSERT_EQ(save(1, "jobs1.rez"), Outcome::kDone);
  const int opens = fault::Count(fault::FileOp::Open);
  const int writes = fault::Count(fault::FileOp::Write);
  const int syncs = fault::Count(fault::FileOp::Sync);
  EXPECT_GT(writes, 5);  // the pieces, head and tail, the directory, the header
  const Bytes written = ReadFileBytes(dir / "jobs1.rez");
  EXPECT_TRUE(ReadFileBytes(dir / "jobs8.rez") == written);

  const std::vector<std::string> before = ListTree(dir.path());
  int savedAnyway = 0;
  for (int k = 1; k <= opens; ++k) {
    SCOPED_TRACE(k);
    if (save(4, "out.rez", k) != Outcome::kDone) {
      EXPECT_EQ(ListTree(dir.path()), before);
      continue;
    }
    ++savedAnyway;
    EXPECT_TRUE(ReadFileBytes(dir / "out.rez") == written);
    std::filesystem::remove(dir / "out.rez");
  }
  // A write or sync that fails before the new file takes the name leaves nothing.
  for (const auto& [op, count] : {std::pair{fault::FileOp::Write, writes}, std::pair{fault::FileOp::Sync, syncs}}) {
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE(std::string(fault::FileOpName(op)) + " #" + std::to_string(k));
      const Outcome::Kind kind = save(4, "out.rez", k, op);
      if (kind == Outcome::kDoneWithProblems) {
        // Only the folder's sync comes after the rename.
        EXPECT_EQ(op, fault::FileOp::Sync);
        EXPECT_TRUE(ReadFileBytes(dir / "out.rez") == written);
        std::filesystem::remove(dir / "out.rez");
        continue;
      }
      EXPECT_EQ(kind, Outcome::kRefused);
      EXPECT_EQ(ListTree(dir.path()), before);
    }
  }
  // Only the uncached handle may fail without stopping the save, where there is one.
  CFile archive;
  ASSERT_TRUE(archive.Open(dir / "in.rez", CFile::modeRead));
  CFile uncached;
  EXPECT_EQ(savedAnyway, uncached.OpenUncached(archive) ? 1 : 0);
}

TEST(StoreRuns, AStoredOnlySaveStopsAtCancelAndAtAShortenedArchive) {
  TempDir dir;
  WriteSpreadArchive(dir / "in.rez");
  const std::vector<std::string> before = ListTree(dir.path());
  for (unsigned jobs : {1u, 4u}) {
    for (int step : {1, 9, kSpreadFiles}) {
      SCOPED_TRACE("jobs " + std::to_string(jobs) + ", stop at " + std::to_string(step));
      DocFixture f;
      ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
      f.doc.SetSaveJobs(jobs);
      f.ui.stopAtStep = step;
      EXPECT_EQ(f.doc.SaveAs(dir / "out.rez").kind, Outcome::kCancelled);
      EXPECT_EQ(ListTree(dir.path()), before);
    }
    SCOPED_TRACE("jobs " + std::to_string(jobs) + ", the archive cut short while it is copied");
    DocFixture f;
    ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "in.rez"));
    f.doc.SetSaveJobs(jobs);
    std::atomic<bool> cut{false};
    fault::SetHook(fault::FileOp::Read, [&] {
      if (!cut.exchange(true)) std::filesystem::resize_file(dir / "in.rez", 1000000);
    });
    const Outcome outcome = f.doc.SaveAs(dir / "out.rez");
    fault::SetHook(fault::FileOp::Read, {});
    EXPECT_EQ(outcome.kind, Outcome::kRefused);
    EXPECT_EQ(outcome.problems, std::vector<std::string>{Format(msg::kArchiveChanged, (dir / "in.rez").c_str())});
    EXPECT_EQ(ListTree(dir.path()), before);
    WriteSpreadArchive(dir / "in.rez");
  }
}

}  // namespace
}  // namespace quarry::test
