// Progress within a large file: create, repack and extract pass on the bytes
// as they are copied, on the thread that shows the progress, with one job
// and with several.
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
  void AdvanceProgress(uint64_t bytes) override {
    const std::lock_guard<std::mutex> held(m_mutex);
    seen.push_back((seen.empty() ? 0 : seen.back()) + bytes);
    if (std::this_thread::get_id() != m_thread) offThread = true;
    m_passedOn.notify_all();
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
  void Write(unsigned jobs, CByteSink& sink, const std::string& path) {
    PacedWorkers paced(sink);
    CFile out;
    ASSERT_TRUE(out.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    StoreResult result;
    EXPECT_TRUE(CRezWriter(f.doc, sink, jobs).Write(out, result).Succeeded());
    out.Close();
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
         Write(jobs, sink, archive);
       }},
      {"repack",
       [&](unsigned jobs, CByteSink& sink) {
         ASSERT_TRUE(f.doc.OpenDocumentFile(archive));
         Write(jobs, sink, dir / "repacked.rez");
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

}  // namespace
}  // namespace quarry::test
