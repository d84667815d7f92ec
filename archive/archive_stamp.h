#pragma once
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace quarry {

// Identity of the archive file as it was last loaded or saved, so that a
// change by another program is noticed before the file is read again.
struct ArchiveStamp {
  bool valid = false;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  uint64_t device = 0;
  uint64_t inode = 0;

  bool operator==(const ArchiveStamp&) const = default;
};

// The identity of the file at `path`; not valid when there is none.
ArchiveStamp StampOf(const std::string& path);
// The identity of an open file, whatever its path names by now.
ArchiveStamp StampOf(const CFile& file);

}  // namespace quarry
