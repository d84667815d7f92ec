/*
 * Turns errno values into the text and the exception that failed file operations report, and picks
 * out the codes that rule out a whole folder.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {
std::string Describe(const std::string& operation, const std::string& path, int error) {
  // TRANSLATORS: the operation ("read", "set the owner of"), the path and the system's reason.
  return Format(N_("Could not %s '%s': %s"), Translated(operation.c_str()).c_str(), path.c_str(),
                ErrorReason(error).c_str());
}
}  // namespace

std::string ErrorReason(int error) { return std::strerror(error); }

bool FolderRefusesWrites(int error) {
#ifdef EDQUOT
  // The macro is missing on some systems, so the test is compiled only where it exists.
  if (error == EDQUOT) return true;
#endif
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC;
}

// The base class is built before the members, so Describe still sees both strings whole before
// they are moved from.
CFileException::CFileException(std::string operation, std::string path, int error)
    : std::runtime_error(Describe(operation, path, error)),
      m_operation(std::move(operation)),
      m_path(std::move(path)),
      m_error(error) {}

}  // namespace quarry
