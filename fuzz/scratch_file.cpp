/*
 * Keeps one file on disk and replaces its bytes for each input. The constructor picks a base
 * folder, clears what ended processes left there, makes a folder named after this process and
 * opens the file inside it. Write reuses that one descriptor, and the destructor closes it and
 * deletes the folder. A failed mkdir, open, write or truncate ends the process through Die, so
 * callers have no error to handle.
 */
#include "fuzz/scratch_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace quarry::fuzz {

namespace {

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::abort();
}

constexpr std::string_view kPrefix = "quarry-fuzz-";

// libFuzzer often ends a process without running destructors, so each
// folder is named after its process and those of ended processes are
// removed by the next one.
void RemoveLeftovers(const std::filesystem::path& base) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPrefix)) continue;
    const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
    // Signal 0 delivers nothing and just tests whether the process exists. Other errors keep the
    // folder: EPERM means a live process of another user.
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

std::string MakeFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error) &&
                                             ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  RemoveLeftovers(base);
  const std::string folder = (base / (std::string(kPrefix) + std::to_string(::getpid()))).string();
  // An ended process with the same number may have left this folder. RemoveLeftovers keeps it, as
  // the number is alive again, and mkdir would fail on it.
  std::filesystem::remove_all(folder, error);
  if (::mkdir(folder.c_str(), 0700) != 0) Die("mkdir scratch folder");
  return folder;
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
  // Cuts off the tail of a longer earlier input: 40 bytes written after 100 leave 60 old ones.
  // Size 0 skips the loop and empties the file.
  if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) Die("truncate scratch file");
}

}  // namespace quarry::fuzz
