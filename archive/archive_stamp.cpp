#include "archive/archive_stamp.h"

#include "platform/file_system.h"

namespace quarry {

ArchiveStamp StampOf(const std::string& path) {
  FileStatus status;
  if (path.empty() || !GetFileStatus(path, status)) return ArchiveStamp{};
  return {true, status.size, status.modifiedSeconds, status.modifiedNanoseconds, status.device, status.inode};
}

}  // namespace quarry
