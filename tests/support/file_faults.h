#pragma once
#include <functional>

#include "platform/fault_injection.h"

#ifndef QUARRY_FILE_FAULTS
#error "faults need the core built with the seam: set QUARRY_FILE_FAULTS on the test binary"
#endif

// Tests make the k-th call of one kind of file operation fail with a chosen
// errno, once or from then on. Every operation is counted whether or not a
// fault is armed, so a test can run an operation cleanly first and learn how
// many calls to walk.
namespace quarry::fault {

const char* FileOpName(FileOp op);

// Fail the k-th (1-based, counted from now) call of `op` with `error`;
// persistent: that call and every later one of the same kind.
void Arm(FileOp op, int k, int error, bool persistent);
void Disarm();
void ResetCounts();
int Count(FileOp op);

// Runs `hook` before every later call of `op`, ahead of any armed fault: a
// test changes the disk at the very moment between two steps of a command.
// One hook at a time: it replaces the last one, and an empty hook removes
// it. Operations the hook itself makes do not run it.
void SetHook(FileOp op, std::function<void()> hook);
// The same before every operation of any kind, told which; apart from the hook above.
void SetHookOnAll(std::function<void(FileOp)> hook);

}  // namespace quarry::fault
