#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarry {

// The number of threads per-file work is spread over by default: the cores,
// at most kMaxJobs; more only contend for the same disk.
inline constexpr unsigned kMaxJobs = 16;
unsigned DefaultJobs();
// `jobs` as asked (0: the default), within 1 and kMaxJobs.
unsigned JobsFor(unsigned jobs);

// Work done on a few threads whose ends are taken back on the calling thread
// in the order the work was given: each item's work runs on a worker, its
// finish later on the calling thread, once the work and every earlier item
// are done; work that no worker has begun when the calling thread needs its
// end is done there. Messages, questions and counts belong in the finish, so that
// they come in the same order whatever the number of threads. With one job
// the work runs on the calling thread, at once, followed by its finish.
// A work that throws hands the exception to the calling thread in place of
// its finish. Only a bounded number of items wait at a time, so that the
// memory and the descriptors they hold stay bounded.
class COrderedWork {
 public:
  explicit COrderedWork(unsigned jobs);
  // Work not begun is dropped; work under way is waited for.
  ~COrderedWork();
  COrderedWork(const COrderedWork&) = delete;
  COrderedWork& operator=(const COrderedWork&) = delete;

  // An empty `work` has only its finish, run in its turn.
  void Add(std::function<void()> work, std::function<void()> finish);
  // Waits for all the work given and runs the finishes left.
  void Finish();
  // Runs `poll` on the calling thread every kPollInterval while it waits
  // for a work, so that it can show how far the workers are.
  static constexpr std::chrono::milliseconds kPollInterval{100};
  void PollWhileWaiting(std::function<void()> poll) { m_poll = std::move(poll); }
  // For a failure of the calling thread: drops the work not begun, waits
  // for the rest and runs no finish, but raises the failure of an earlier
  // work not taken yet, which came first. Nothing can be added afterwards.
  void Abandon();

 private:
  struct Item {
    std::function<void()> work;
    std::function<void()> finish;
    std::exception_ptr error;
    bool done = false;
  };
  void Work();
  void Run(Item& item);
  // Runs the finishes of the items done at the front; with `wait`, of at least one.
  void FinishFront(bool wait);
  void Stop() noexcept;

  std::mutex m_mutex;
  std::condition_variable m_workGiven;
  std::condition_variable m_workDone;
  // Not begun yet; the workers take from the front.
  std::deque<std::shared_ptr<Item>> m_queue;
  // Every item whose finish is still to run, in the order given; the calling thread's.
  std::deque<std::shared_ptr<Item>> m_order;
  std::function<void()> m_poll;
  size_t m_window = 0;
  bool m_stopping = false;
  // A failure of a work was raised to the calling thread.
  bool m_failed = false;
  std::vector<std::thread> m_threads;
};

}  // namespace quarry
