/*
 * Counts file operations by kind, runs test hooks ahead of them and decides whether a call is to
 * fail. InjectedError is where the parts meet: it runs the hooks, raises the count, then compares
 * it with the fault set by Arm, returning the error or 0. All of this lives in one process-wide
 * State, behind a recursive lock so that a hook can call back in.
 */
#include "support/file_faults.h"

#include <array>
#include <mutex>
#include <utility>

namespace quarry::fault {

namespace {
struct State {
  std::array<int, kFileOpCount> counts{};
  bool armed = false;
  FileOp op = FileOp::Open;
  int failAt = 0;
  int error = 0;
  bool persistent = false;
  FileOp hookOp = FileOp::Open;
  std::function<void()> hook;
  std::function<void(FileOp)> anyHook;
  bool inHook = false;
};
State& state() {
  static State s;
  return s;
}
// Workers of an extraction count and fail their operations too; a hook's
// own operations come back on the same thread.
std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}
using Held = std::lock_guard<std::recursive_mutex>;
}  // namespace

const char* FileOpName(FileOp op) {
  static constexpr const char* names[kFileOpCount] = {
      "open", "read", "write", "seek", "flush", "sync", "close", "rename", "remove"};
  return names[static_cast<int>(op)];
}

void Arm(FileOp op, int k, int error, bool persistent) {
  const Held held(lock());
  State& s = state();
  s.armed = true;
  s.op = op;
  // Kept as an absolute count: with 5 calls made and k = 2, call 7 fails. ResetCounts leaves it
  // alone, so call that before Arm, not after.
  s.failAt = s.counts[static_cast<int>(op)] + k;
  s.error = error;
  s.persistent = persistent;
}

void Disarm() {
  const Held held(lock());
  state().armed = false;
}

void ResetCounts() {
  const Held held(lock());
  state().counts.fill(0);
}

int Count(FileOp op) {
  const Held held(lock());
  return state().counts[static_cast<int>(op)];
}

void SetHook(FileOp op, std::function<void()> hook) {
  const Held held(lock());
  State& s = state();
  s.hookOp = op;
  s.hook = std::move(hook);
}

void SetHookOnAll(std::function<void(FileOp)> hook) { state().anyHook = std::move(hook); }

int InjectedError(FileOp op) {
  const Held held(lock());
  State& s = state();
  if (!s.inHook && ((s.hook && s.hookOp == op) || s.anyHook)) {
    s.inHook = true;
    // Clears the flag even when a hook throws; otherwise no hook would run again.
    struct Running {
      bool& flag;
      ~Running() { flag = false; }
    } running{s.inHook};
    // Copies: a hook may replace or remove itself.
    if (const std::function<void(FileOp)> any = s.anyHook) any(op);
    // Tested again because the hook just run may have changed this one.
    if (s.hook && s.hookOp == op) {
      const std::function<void()> hook = s.hook;
      hook();
    }
  }
  // Counted after the hooks, so operations made inside them take the earlier numbers.
  const int n = ++s.counts[static_cast<int>(op)];
  if (!s.armed || s.op != op) return 0;
  if (n == s.failAt || (s.persistent && n > s.failAt)) return s.error;
  return 0;
}

}  // namespace quarry::fault
