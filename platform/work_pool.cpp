/*
 * Runs work on a few threads and gives the ends back to the calling thread in the order of the Add
 * calls. Add puts an item in m_order and, if it has work, in m_queue; Work takes it from there,
 * Run marks it done, and FinishFront takes it off m_order and runs its finish. m_mutex guards the
 * queue, the stop flag and an item's done and error, while m_order is used by the calling thread
 * without it.
 */
#include "platform/work_pool.h"

#include <algorithm>

namespace quarry {

// hardware_concurrency may give 0 when the count is not known; the clamp makes that one thread.
unsigned DefaultJobs() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxJobs); }

unsigned JobsFor(unsigned jobs) { return jobs == 0 ? DefaultJobs() : std::min(jobs, kMaxJobs); }

COrderedWork::COrderedWork(unsigned jobs) {
  if (jobs <= 1) return;
  // Two items per worker keep them all busy while the finishes run.
  m_window = jobs * 2;
  m_threads.reserve(jobs);
  for (unsigned i = 0; i < jobs; ++i) m_threads.emplace_back([this] { Work(); });
}

COrderedWork::~COrderedWork() { Stop(); }

void COrderedWork::Stop() noexcept {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_workGiven.notify_all();
  for (std::thread& thread : m_threads) thread.join();
  m_threads.clear();
}

void COrderedWork::Work() {
  for (;;) {
    std::shared_ptr<Item> item;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_workGiven.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_queue.empty()) return;
      item = std::move(m_queue.front());
      m_queue.pop_front();
    }
    Run(*item);
  }
}

void COrderedWork::Run(Item& item) {
  std::exception_ptr error;
  try {
    item.work();
  } catch (...) {
    error = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    item.error = error;
    item.done = true;
  }
  m_workDone.notify_all();
}

void COrderedWork::Add(std::function<void()> work, std::function<void()> finish) {
  if (m_threads.empty()) {
    if (work) work();
    if (finish) finish();
    return;
  }
  auto item = std::make_shared<Item>();
  item->finish = std::move(finish);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (work) {
      item->work = std::move(work);
      m_queue.push_back(item);
    } else {
      item->done = true;
    }
  }
  m_order.push_back(std::move(item));
  m_workGiven.notify_one();
  // Takes what is done already, without waiting. With 4 jobs the window is 8, so a ninth item left
  // in m_order makes the loop below wait for the oldest.
  FinishFront(false);
  while (m_order.size() > m_window) FinishFront(true);
}

void COrderedWork::FinishFront(bool wait) {
  while (!m_order.empty()) {
    std::shared_ptr<Item> front = m_order.front();
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      // Work no worker has begun is done here rather than waited for.
      if (wait && !m_queue.empty() && m_queue.front() == front) {
        // Both queues keep the order given, so the oldest item, if not begun, can only stand at
        // the front here.
        m_queue.pop_front();
        lock.unlock();
        Run(*front);
        lock.lock();
      }
      const auto done = [&] { return front->done; };
      while (wait && !done()) {
        if (!m_poll) {
          m_workDone.wait(lock, done);
        } else if (!m_workDone.wait_for(lock, kPollInterval, done)) {
          // A worker needs the mutex to mark its item done, so the poll runs without it.
          lock.unlock();
          m_poll();
          lock.lock();
        }
      }
      if (!front->done) return;
    }
    // Taken off before the rethrow or the finish can throw, so that a later call does not meet the
    // item again.
    m_order.pop_front();
    wait = false;
    if (front->error) {
      m_failed = true;
      std::rethrow_exception(front->error);
    }
    if (front->finish) front->finish();
  }
}

void COrderedWork::Finish() {
  while (!m_order.empty()) FinishFront(true);
}

void COrderedWork::Abandon() {
  // Work not begun is dropped, and never says anything.
  Stop();
  const std::deque<std::shared_ptr<Item>> order = std::move(m_order);
  m_order.clear();
  if (m_failed) return;
  for (const std::shared_ptr<Item>& item : order) {
    if (item->error) std::rethrow_exception(item->error);
  }
}

}  // namespace quarry
