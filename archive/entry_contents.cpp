/*
 * Reads one entry piece by piece into a single buffer that is used again for each piece, so a
 * returned view holds only until the next call.
 */
#include "archive/entry_contents.h"

#include <algorithm>

namespace quarry {

CEntryContents::CEntryContents(CFile& archive, const FileEntry& entry)
    : m_archive(archive),
      m_position(entry.offset),
      m_left(entry.size),
      m_whole(archive.GetLength() >= uint64_t{entry.offset} + entry.size) {
  // An entry reaching past the archive's end yields no piece at all.
  if (!m_whole) m_left = 0;
}

std::string_view CEntryContents::Next() {
  if (m_left == 0) return {};
  m_buffer.resize(static_cast<size_t>(std::min<uint64_t>(m_left, kPiece)));
  const size_t got = m_archive.ReadAt(m_position, m_buffer.data(), m_buffer.size());
  if (got < m_buffer.size()) {
    // The file was cut while it was read.
    m_whole = false;
    m_left = 0;
    return {};
  }
  m_position += got;
  m_left -= got;
  return {m_buffer.data(), got};
}

}  // namespace quarry
