#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/interaction/ui_services.h"

namespace quarry {

// The bytes long work copies, counted by whichever thread copies them and
// passed on to the progress only on the thread that made the counter, the
// one that runs the progress: a copy on that thread passes them on every
// kStep bytes as it goes, a copy on a worker only counts, and the waiting
// thread passes on what came meanwhile each time it polls. Counting is one
// atomic add; the rest is passed on at the end. Once the progress asks to
// stop, every copy that counts here stops at its next piece.
class CByteProgress {
 public:
  static constexpr uint64_t kStep = 4u << 20;

  explicit CByteProgress(IUiServices& ui) : m_ui(ui), m_thread(std::this_thread::get_id()) {}
  ~CByteProgress() { PassOn(); }
  CByteProgress(const CByteProgress&) = delete;
  CByteProgress& operator=(const CByteProgress&) = delete;

  // Any thread; false once the progress asked to stop.
  bool Add(uint64_t bytes);
  // The progress asked to stop; a copy cut short for it is no fault of its source.
  bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }
  // The counter's own thread only.
  void Poll() { PassOn(); }

 private:
  void PassOn();

  IUiServices& m_ui;
  const std::thread::id m_thread;
  std::atomic<uint64_t> m_counted{0};
  std::atomic<bool> m_stopped{false};
  uint64_t m_passed = 0;
};

}  // namespace quarry
