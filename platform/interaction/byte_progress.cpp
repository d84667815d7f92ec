/*
 * Counts copied bytes from several threads and reports them to the progress in steps.
 */
#include "platform/interaction/byte_progress.h"

namespace quarry {

bool CByteProgress::Add(uint64_t bytes) {
  const uint64_t counted = m_counted.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  // The thread test must come first: m_passed is not atomic and belongs to the counter's own
  // thread.
  if (std::this_thread::get_id() == m_thread && counted - m_passed >= kStep) PassOn();
  return !Stopped();
}

void CByteProgress::PassOn() {
  const uint64_t counted = m_counted.load(std::memory_order_relaxed);
  if (counted == m_passed) return;
  if (!m_ui.AdvanceProgress(counted - m_passed)) m_stopped = true;
  m_passed = counted;
}

}  // namespace quarry
