#include "fuzz/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quarry::fuzz {

namespace {

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::abort();
}

std::string MakeFolder() {
  std::error_code error;
  std::string base = std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                         ? std::string("/dev/shm")
                         : std::filesystem::temp_directory_path().string();
  std::string pattern = base + "/quarry-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) Die("mkdtemp");
  return pattern;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& name) : m_folder(MakeFolder()), m_path(m_folder + "/" + name) {
  m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (m_fd < 0) Die("open scratch file");
}

ScratchFile::~ScratchFile() {
  ::close(m_fd);
  std::error_code error;
  std::filesystem::remove_all(m_folder, error);
}

void ScratchFile::Write(const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) Die("write scratch file");
    done += static_cast<size_t>(n);
  }
  if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) Die("truncate scratch file");
}

}  // namespace quarry::fuzz
