// Bytes counted on any thread reach the progress only on its own thread:
// as they come when copied there, when it polls while it waits for workers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/interaction/byte_progress.h"
#include "platform/work_pool.h"

namespace quarry::test {
namespace {

class CBytesSeen : public IUiServices {
 public:
  int MessageBox(const std::string&, unsigned) override { return IDOK; }
  ReplaceAnswer AskReplace(const std::string&) override { return ReplaceAnswer::kCancel; }
  std::string BrowseForFolder(OwnerWindow, const std::string&) override { return {}; }
  bool OpenFileDialog(const FileDialogRequest&, std::vector<std::string>&) override { return false; }
  bool SaveFileDialog(const FileDialogRequest&, std::string&) override { return false; }
  void AddToRecentFileList(const std::string&) override {}
  bool AdvanceProgress(uint64_t bytes) override {
    passed.push_back(bytes);
    if (std::this_thread::get_id() != m_thread) offThread = true;
    return passed.size() < stopAtPass;
  }

  std::vector<uint64_t> passed;
  bool offThread = false;
  // The pass on at which the user asks to stop.
  size_t stopAtPass = SIZE_MAX;

 private:
  const std::thread::id m_thread = std::this_thread::get_id();
};

TEST(ByteProgress, PassesOnEveryStepOnItsThreadAndTheRestAtTheEnd) {
  constexpr uint64_t kStep = CByteProgress::kStep;
  CBytesSeen ui;
  {
    CByteProgress bytes(ui);
    bytes.Add(kStep - 1);
    EXPECT_TRUE(ui.passed.empty());
    bytes.Add(2);
    bytes.Add(kStep);
    // Counted on another thread: passed on only once this one polls.
    std::thread([&] { bytes.Add(kStep); }).join();
    EXPECT_EQ(ui.passed, (std::vector<uint64_t>{kStep + 1, kStep}));
    bytes.Poll();
    bytes.Poll();
    EXPECT_EQ(ui.passed, (std::vector<uint64_t>{kStep + 1, kStep, kStep}));
    bytes.Add(5);
  }
  EXPECT_EQ(ui.passed, (std::vector<uint64_t>{kStep + 1, kStep, kStep, 5}));
  EXPECT_FALSE(ui.offThread);
}

TEST(ByteProgress, AStopAskedAtAPassOnStopsCountersOnEveryThread) {
  constexpr uint64_t kStep = CByteProgress::kStep;
  CBytesSeen ui;
  ui.stopAtPass = 2;
  CByteProgress bytes(ui);
  EXPECT_TRUE(bytes.Add(kStep));
  EXPECT_FALSE(bytes.Stopped());
  // Counted on a worker, the stop comes with the poll that passes it on.
  bool workerGoesOn = false;
  std::thread([&] { workerGoesOn = bytes.Add(1); }).join();
  EXPECT_TRUE(workerGoesOn);
  bytes.Poll();
  EXPECT_TRUE(bytes.Stopped());
  EXPECT_FALSE(bytes.Add(1));
  std::thread([&] { workerGoesOn = bytes.Add(1); }).join();
  EXPECT_FALSE(workerGoesOn);
}

TEST(OrderedWork, PollsOnTheCallingThreadWhileAWorkerWorks) {
  std::mutex mutex;
  std::condition_variable changed;
  bool begun = false;
  int polls = 0;
  bool polledOffThread = false;
  const std::thread::id caller = std::this_thread::get_id();
  bool finished = false;
  {
    COrderedWork work(2);
    work.PollWhileWaiting([&] {
      const std::lock_guard<std::mutex> held(mutex);
      ++polls;
      if (std::this_thread::get_id() != caller) polledOffThread = true;
      changed.notify_all();
    });
    // The work holds its worker until the calling thread polled a few times;
    // never for long, so that nothing hangs.
    work.Add(
        [&] {
          std::unique_lock<std::mutex> held(mutex);
          begun = true;
          changed.notify_all();
          changed.wait_for(held, std::chrono::seconds(10), [&] { return polls >= 3; });
        },
        [&] { finished = true; });
    {
      // Begun by a worker, the work is not done on this thread.
      std::unique_lock<std::mutex> held(mutex);
      changed.wait(held, [&] { return begun; });
    }
    work.Finish();
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(polls, 3);
  EXPECT_FALSE(polledOffThread);
}

}  // namespace
}  // namespace quarry::test
