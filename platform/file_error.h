#pragma once
#include <stdexcept>
#include <string>

#include "platform/text/translation.h"

namespace quarry {

// The one exception for a failed operation on an open file or on the file
// system: it names the operation, the path and the system's reason.
// The system's reason for an errno value, as messages show it.
std::string ErrorReason(int error);

// True for the errors that say nothing at all can be made in a folder
// (no permission, a read-only or full file system), not only the one name.
bool FolderRefusesWrites(int error);

class CFileException : public std::runtime_error {
 public:
  CFileException(std::string operation, std::string path, int error);

  const std::string& Operation() const { return m_operation; }
  const std::string& Path() const { return m_path; }
  int Error() const { return m_error; }

 private:
  std::string m_operation;
  std::string m_path;
  int m_error;
};

}  // namespace quarry
