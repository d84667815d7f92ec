#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file.h"

namespace quarry {

// Raised while reading a directory that does not hold together; the text
// says what is wrong, for the message that names the file.
class DamagedArchive : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the directory area of an archive with few system calls: the area
// from dataEnd to the end of the file is read in one piece, and blocks that
// other writers put elsewhere are read in windows. Every read is checked
// against the file's length.
class DirectorySource {
 public:
  DirectorySource(CFile& file, uint32_t dataEnd);

  uint64_t Length() const { return m_length; }
  void Read(uint64_t position, void* out, size_t count);
  uint32_t ReadU32(uint64_t position);
  // The text at `position` up to its zero byte (not included).
  std::string ReadText(uint64_t position);

 private:
  const uint8_t* Window(uint64_t position, size_t count);
  void Fill(uint64_t position, size_t count);

  CFile& m_file;
  uint64_t m_length;
  uint64_t m_windowStart = 0;
  std::vector<uint8_t> m_window;
};

}  // namespace quarry
