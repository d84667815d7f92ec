#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "archive/table_entries.h"
#include "platform/file.h"

namespace quarry {

// An entry's contents read from the open archive in bounded pieces, front to
// back, so that no entry passes through memory whole.
class CEntryContents {
 public:
  static constexpr size_t kPiece = 1 << 20;

  CEntryContents(CFile& archive, const FileEntry& entry);

  // False when the archive ends before the entry's contents do; checked
  // before anything is read, and again as the pieces come.
  bool Whole() const { return m_whole; }
  // The next piece; empty once all of them were read or the archive ended.
  std::string_view Next();

 private:
  CFile& m_archive;
  uint64_t m_position;
  uint64_t m_left;
  bool m_whole;
  std::vector<char> m_buffer;
};

}  // namespace quarry
