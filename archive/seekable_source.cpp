/*
 * Gives a caller a message to show before loading when the path cannot be sought.
 */
#include "archive/seekable_source.h"

#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

std::string UnseekableArchiveProblem(const std::string& path) {
  FileStatus status;
  // A failed status query also yields the empty string, leaving the error to the load.
  if (!GetFileStatus(path, status) || status.isRegular || status.isFolder) return std::string();
  return Format(N_("Cannot read '%s': it is a pipe or a device, and a REZ archive is read by seeking "
                   "to its directory; save it to a file first."),
                path.c_str());
}

}  // namespace quarry
