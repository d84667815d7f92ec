#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarry {

class CByteProgress;
class CFolderHandle;
struct FileStatus;

// An unbuffered binary file. Open reports failure by its result (the caller
// decides on the message); every later failure raises CFileException.
class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0,
    modeWrite = 0x1,
    modeReadWrite = 0x2,
    modeCreate = 0x1000,  // create, or empty an existing file
    modeCreateNew = 0x2000,  // create; fail when anything, even a link, is at the path
    modeNoFollow = 0x4000,   // fail when the path itself is a symbolic link
    typeBinary = 0x8000,  // files are always binary; kept for readability
    modeNonBlocking = 0x10000,  // opening never waits, as it would on a FIFO without a writer
  };
  enum class SeekFrom { begin, current, end };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // False when the file cannot be opened; LastOpenError() tells why.
  bool Open(const std::string& path, unsigned flags, unsigned createMode = 0666);
  // Opens `name`, one path component, inside an open folder; a symbolic
  // link at the name is never followed.
  bool OpenIn(const CFolderHandle& folder, const std::string& name, unsigned flags, unsigned createMode = 0666);
  int LastOpenError() const { return m_openError; }
  // Every write through a handle OpenUncached gave starts, ends and reads
  // its memory at multiples of this.
  static constexpr size_t kUncachedAlignment = 4096;
  // Opens another handle for writing on the file `file` has open, whose
  // writes go to the disk past the system's cache: a large copy written
  // through the cache is copied once more into it and written out from
  // there. False where the system or the file system has no such writes
  // for this alignment.
  bool OpenUncached(const CFile& file);
  bool IsOpen() const { return m_fd >= 0; }

  // Reads up to `count` bytes; fewer only at the end of the file.
  size_t Read(void* buffer, size_t count);
  // Reads at `position` without moving the file position.
  size_t ReadAt(uint64_t position, void* buffer, size_t count);
  void Write(const void* buffer, size_t count);
  // Writes at `position`; threads may write different ranges of one file at
  // once. Where the file position is left is the system's: seek before Write.
  void WriteAt(uint64_t position, const void* buffer, size_t count);
  uint64_t Seek(int64_t offset, SeekFrom from);
  uint64_t GetLength();
  // Cuts or extends the file to `length` bytes.
  void SetLength(uint64_t length);
  void Flush();
  void Sync();
  void Close();
  // Closes without reporting errors; for clean-up after a failure.
  void Abort() noexcept;
  // Trades open files with `other`, each with the lock it holds.
  void Swap(CFile& other) noexcept;

  // Copies `count` bytes from `source` at `position` to this file's current
  // position, or to `at` without moving it, in bounded pieces (the kernel's
  // file-to-file copy where it can). Returns the bytes copied: fewer when
  // the source ends early, or when `progress` asks to stop (it says so
  // then). Each piece copied is added to `progress`.
  uint64_t CopyFrom(CFile& source, uint64_t position, uint64_t count, const uint64_t* at = nullptr,
                    CByteProgress* progress = nullptr);

  // Starts the system writing every `step` bytes out to disk while more are
  // written, so that a final Sync has little left to wait for.
  void WriteBackEvery(uint64_t step) { m_writeBackStep = step; }

  const std::string& GetFilePath() const { return m_path; }
  // The status of the open file itself, whatever its path names by now.
  bool GetStatus(FileStatus& status) const;
  // Takes the exclusive advisory lock on the file without waiting; false
  // when another open file holds it. Closing the file gives it up.
  bool TryLock();
  // Gives the file to this user and group: false when the system does not
  // let this process do so (only root may give a file away). Throws on
  // any other failure. Windows keeps no such owner: always true there.
  bool SetOwner(uint32_t owner, uint32_t group);
  // Sets the time the file was last modified (and accessed).
  void SetModifiedTime(int64_t seconds);

 private:
  bool OpenRelative(int folderFd, const std::string& name, const std::string& shownPath, unsigned flags,
                    unsigned createMode);
  [[noreturn]] void Fail(const char* operation, int error) const;
  // Copies the rest of CopyFrom's bytes, from `done` on, through a plain buffer.
  uint64_t CopyInPieces(CFile& source, uint64_t position, uint64_t count, uint64_t done, const uint64_t* at,
                        CByteProgress* progress);
  // Write and WriteAt: at the file position when `position` is null.
  void WriteFrom(const uint64_t* position, const void* buffer, size_t count);
  void Written(uint64_t count);

  int m_fd = -1;
  int m_openError = 0;
  std::string m_path;
  uint64_t m_writeBackStep = 0;
  std::atomic<uint64_t> m_unsubmitted = 0;
};

}  // namespace quarry
