/*
 * Builds an archive's stamp from the file status of a path or an open file; both forms share one
 * conversion, so their results compare directly, and a failed query gives the invalid default
 * stamp.
 */
#include "archive/archive_stamp.h"

#include "platform/file_system.h"

namespace quarry {

namespace {
ArchiveStamp StampOf(const FileStatus& status) {
  return {true, status.size, status.modifiedSeconds, status.modifiedNanoseconds, status.device, status.inode};
}
}  // namespace

ArchiveStamp StampOf(const std::string& path) {
  FileStatus status;
  if (path.empty() || !GetFileStatus(path, status)) return ArchiveStamp{};
  return StampOf(status);
}

ArchiveStamp StampOf(const CFile& file) {
  FileStatus status;
  if (!file.GetStatus(status)) return ArchiveStamp{};
  return StampOf(status);
}

}  // namespace quarry
