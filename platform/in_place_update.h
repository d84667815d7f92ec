#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace quarry {

// A change to a file that keeps it whole at every moment: new bytes only go
// after its end, are synced, and then one small write near its start (inside
// the first sector, which the disk writes in one piece) switches the file
// over to them. Until that write the file holds what it held; a failure
// cuts the appended bytes off again where it can. The file keeps its inode,
// owner, mode and every link.
class CInPlaceUpdate {
 public:
  explicit CInPlaceUpdate(const std::string& path) : m_path(path) {}
  ~CInPlaceUpdate() { Discard(); }
  CInPlaceUpdate(const CInPlaceUpdate&) = delete;
  CInPlaceUpdate& operator=(const CInPlaceUpdate&) = delete;

  // Opens the file for reading and writing, never creating it; false when
  // it cannot be opened (File().LastOpenError() tells why).
  bool Open();
  CFile& File() { return m_file; }
  // The length the file had when opened: where the appended bytes start.
  uint64_t OldLength() const { return m_oldLength; }

  // Makes the appended bytes durable; the switch must not reach the disk before them.
  void SyncAppended();
  // Writes `bytes` over `old` at `position` in one write and syncs. Throws
  // CFileException when it fails; Discard then puts `old` back.
  void Switch(uint64_t position, std::span<const uint8_t> old, std::span<const uint8_t> bytes);
  // Until a switch completed: puts back what a failed switch may have
  // written and cuts the file to its old length, as far as the system lets
  // it; the file stays open, and a file nothing was appended to is not
  // touched. An unfinished switch that cannot be taken back
  // keeps the appended bytes, which it may point to.
  void Discard() noexcept;

 private:
  std::string m_path;
  CFile m_file;
  uint64_t m_oldLength = 0;
  bool m_opened = false;
  bool m_done = false;
  // A switch was started: its position and the bytes it replaced.
  bool m_switching = false;
  uint64_t m_switchPosition = 0;
  std::vector<uint8_t> m_switchOld;
};

}  // namespace quarry
