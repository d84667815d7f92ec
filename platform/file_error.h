#pragma once
#include <stdexcept>
#include <string>

namespace quarry {

// The one exception for a failed operation on an open file or on the file
// system: it names the operation, the path and the system's reason.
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
