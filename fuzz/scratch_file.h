#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarry::fuzz {

// One file, rewritten for every input, that the document opens by path.
// It lives in memory (/dev/shm) when the machine has it, so a run costs no
// disk traffic; its folder is removed when the object goes, or else by the
// next process that makes one.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Write(const uint8_t* data, size_t size);
  const std::string& Path() const { return m_path; }
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
  std::string m_path;
  int m_fd = -1;
};

}  // namespace quarry::fuzz
