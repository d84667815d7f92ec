#pragma once
#include <string>

#include "platform/file.h"

namespace quarry {

// The right to replace an archive, shared by the program's processes: an
// exclusive advisory lock on the archive file while it is still the file at
// its path. Readers take no lock.
class CArchiveLock {
 public:
  enum Result { kLocked, kBusy, kCannotOpen };
  // Waits up to `seconds` for the lock on the file that `path` leads to:
  // kBusy when another writer held it all that time, kCannotOpen when the
  // file is there but cannot be opened. Locked at once when nothing is at
  // the path: there is nothing to replace yet.
  Result Acquire(const std::string& path, double seconds);
  // True when this holds the lock on the file that `path` leads to.
  bool Holds(const std::string& path) const;
  // Lets go of the lock held and takes `file`, which holds the lock on the
  // file now at `path`: a save's new archive, locked since it was made, so
  // that no other writer gets in between the two.
  void TakeOver(CFile& file, const std::string& path);
  // Why the file could not be opened, after kCannotOpen.
  int LastOpenError() const { return m_file.LastOpenError(); }
  void Release() noexcept;

 private:
  CFile m_file;
  std::string m_target;
};

}  // namespace quarry
