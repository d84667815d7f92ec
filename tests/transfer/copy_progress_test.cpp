// Progress within a large file: create, repack and extract pass on the bytes
// as they are copied, on the thread that shows the progress, with one job
// and with several, and a Cancel there stops them within the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "archive/rez_writer.h"
#include "archive/store_result.h"
#include "platform/interaction/byte_progress.h"
#include "platform/file_system.h"
#include "support/file_faults.h"
#include "support/scripted_ui_services.h"
#include "support/test_support.h"
#include "transfer/extractor.h"
#include "transfer/importer.h"

namespace quarry::test {
namespace {

// Records the bytes written so far each time some are passed on, and the
// thread they came on.
class CByteSink : public CScriptedUiServices {
 public:
  bool AdvanceProgress(uint64_t bytes) override {
    const std::lock_guard<std::mutex> held(m_mutex);
    seen.push_back((seen.empty() ? 0 : seen.back()) + bytes);
    if (std::this_thread::get_id() != m_thread) offThread = true;
    m_passedOn.notify_all();
    return seen.back() < stopAt;
  }
  // A worker about to copy its `calls`-th piece waits until the pieces
  // before it were passed on, so that they are seen one by one whatever
  // the threads' pace; never for long, so that nothing hangs.
  void WaitForPassedOn(size_t calls) {
    std::unique_lock<std::mutex> held(m_mutex);
    m_passedOn.wait_for(held, std::chrono::seconds(5), [&] { return seen.size() >= calls; });
  }

  std::vector<uint64_t> seen;
  bool offThread = false;
  // The user presses Cancel once this many bytes were shown.
  uint64_t stopAt = UINT64_MAX;

 private:
  const std::thread::id m_thread = std::this_thread::get_id();
  std::mutex m_mutex;
  std::condition_variable m_passedOn;
};

// Holds each write of a worker until the bytes of its earlier ones were passed on.
class PacedWorkers {
 public:
  explicit PacedWorkers(CByteSink& sink) {
    fault::SetHook(fault::FileOp::Write, [this, &sink] {
      if (std::this_thread::get_id() == m_main) return;
      sink.WaitForPassedOn(m_workerWrites++);
    });
  }
  ~PacedWorkers() { fault::SetHook(fault::FileOp::Write, nullptr); }

 private:
  const std::thread::id m_main = std::this_thread::get_id();
  size_t m_workerWrites = 0;
};

class CopyProgress : public ::testing::Test {
 protected:
  // Steps of the counter and a part of one: the copy advances several times.
  static constexpr uint64_t kLarge = 3 * CByteProgress::kStep + 123;

  void SetUp() override {
    Bytes bytes(kLarge);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    WriteFileBytes(dir / "large.dat", bytes);
    f.settings.ExtractDefault = 1;
    f.settings.DefaultFolder = dir / "out";
    f.settings.ProjectFolder = 0;
    f.settings.ExtractFolder = 1;
    MakeFolder(dir / "out");
  }
  // Writes the document to `path` as a save does.
  Outcome Write(unsigned jobs, CByteSink& sink, const std::string& path) {
    PacedWorkers paced(sink);
    CFile out;
    EXPECT_TRUE(out.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    StoreResult result;
    return CRezWriter(f.doc, sink, jobs).Write(out, result);
  }

  TempDir dir;
  DocFixture f;
};

TEST_F(CopyProgress, RisesWithinALargeEntryToItsSize) {
  const std::string archive = dir / "large.rez";
  struct Case {
    const char* what;
    std::function<void(unsigned, CByteSink&)> run;
  };
  const std::vector<Case> cases = {
      {"create",
       [&](unsigned jobs, CByteSink& sink) {
         f.doc.OnNewDocument();
         ASSERT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "large.dat"}, 0).Succeeded());
         EXPECT_TRUE(Write(jobs, sink, archive).Succeeded());
       }},
      {"repack",
       [&](unsigned jobs, CByteSink& sink) {
         ASSERT_TRUE(f.doc.OpenDocumentFile(archive));
         EXPECT_TRUE(Write(jobs, sink, dir / "repacked.rez").Succeeded());
       }},
      {"extract",
       [&](unsigned jobs, CByteSink& sink) {
         ASSERT_TRUE(f.doc.OpenDocumentFile(dir / "repacked.rez"));
         f.settings.Jobs = jobs;
         PacedWorkers paced(sink);
         EXPECT_EQ(CExtractor(f.doc, f.settings, sink).ExtractFiles({0}).kind, Outcome::kDone);
       }},
  };
  for (unsigned jobs : {1u, 4u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(jobs) + " jobs");
      CByteSink sink;
      c.run(jobs, sink);
      EXPECT_FALSE(sink.offThread);
      ASSERT_GE(sink.seen.size(), 4u) << ::testing::PrintToString(sink.seen);
      // Rising at every call.
      const auto fallsOrStays = [](uint64_t a, uint64_t b) { return b <= a; };
      EXPECT_TRUE(std::adjacent_find(sink.seen.begin(), sink.seen.end(), fallsOrStays) == sink.seen.end())
          << ::testing::PrintToString(sink.seen);
      EXPECT_EQ(sink.seen.back(), kLarge);
      EXPECT_EQ(sink.totals, (std::vector<std::pair<uint64_t, uint64_t>>{{1, kLarge}}));
    }
  }
  EXPECT_EQ(ReadFileBytes(dir / "out/large.dat"), ReadFileBytes(dir / "large.dat"));
}

TEST_F(CopyProgress, ACancelWithinALargeEntryStopsThere) {
  const std::string archive = dir / "large.rez";
  {
    CByteSink quiet;
    f.doc.OnNewDocument();
    ASSERT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "large.dat"}, 0).Succeeded());
    ASSERT_TRUE(Write(1, quiet, archive).Succeeded());
  }
  WriteFileBytes(dir / "again.dat", ReadFileBytes(dir / "large.dat"));
  struct Case {
    const char* what;
    std::function<Outcome(unsigned, CByteSink&)> run;
  };
  const std::vector<Case> cases = {
      {"create",
       [&](unsigned jobs, CByteSink& sink) {
         f.doc.OnNewDocument();
         EXPECT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "large.dat"}, 0).Succeeded());
         return Write(jobs, sink, dir / "new.rez");
       }},
      {"repack",
       [&](unsigned jobs, CByteSink& sink) {
         EXPECT_TRUE(f.doc.OpenDocumentFile(archive));
         return Write(jobs, sink, dir / "repacked.rez");
       }},
      {"repack through the cache",
       [&](unsigned jobs, CByteSink& sink) {
         EXPECT_TRUE(f.doc.OpenDocumentFile(archive));
         // The output, the archive, then its uncached handle, where there is one.
         fault::Arm(fault::FileOp::Open, 3, EACCES, false);
         const Outcome outcome = Write(jobs, sink, dir / "repacked.rez");
         fault::Disarm();
         return outcome;
       }},
      {"save of the changes",
       [&](unsigned jobs, CByteSink& sink) {
         EXPECT_TRUE(f.doc.OpenDocumentFile(archive));
         EXPECT_TRUE(CImporter(f.doc, f.settings, f.ui).AddFiles({dir / "again.dat"}, 0).Succeeded());
         WriteFileBytes(dir / "appended.rez", ReadFileBytes(archive));
         CFile file;
         EXPECT_TRUE(file.Open(dir / "appended.rez", CFile::modeReadWrite));
         StoreResult result;
         PacedWorkers paced(sink);
         return CRezWriter(f.doc, sink, jobs).Append(file, file.GetLength(), result);
       }},
      {"extract",
       [&](unsigned jobs, CByteSink& sink) {
         EXPECT_TRUE(f.doc.OpenDocumentFile(archive));
         f.settings.Jobs = jobs;
         PacedWorkers paced(sink);
         return CExtractor(f.doc, f.settings, sink).ExtractFiles({0});
       }},
  };
  for (unsigned jobs : {1u, 4u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(jobs) + " jobs");
      CByteSink sink;
      sink.stopAt = CByteProgress::kStep;
      EXPECT_EQ(c.run(jobs, sink).kind, Outcome::kCancelled);
      ASSERT_FALSE(sink.seen.empty());
      EXPECT_LT(sink.seen.back(), kLarge) << ::testing::PrintToString(sink.seen);
      EXPECT_TRUE(ListTree(dir / "out").empty());
    }
  }
}

}  // namespace
}  // namespace quarry::test
