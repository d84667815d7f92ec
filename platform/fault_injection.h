#pragma once

// A seam beneath the file object and the file-system helpers: each operation
// asks it first whether to fail, and with which errno. Only the core the
// tests link (built with QUARRY_FILE_FAULTS) answers, through the faults the
// tests arm (tests/support/file_faults.h); in the programs the answer is a
// constant 0 and the check compiles away.
namespace quarry::fault {

enum class FileOp { Open, Read, Write, Seek, Flush, Sync, Close, Rename, Remove };
inline constexpr int kFileOpCount = 9;

#ifdef QUARRY_FILE_FAULTS
// 0, or the errno to fail with.
int InjectedError(FileOp op);
#else
constexpr int InjectedError(FileOp) { return 0; }
#endif

}  // namespace quarry::fault
