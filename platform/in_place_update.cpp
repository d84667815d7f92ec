#include "platform/in_place_update.h"

#include "platform/file_error.h"

namespace quarry {

bool CInPlaceUpdate::Open() {
  if (!m_file.Open(m_path, CFile::modeReadWrite | CFile::typeBinary)) return false;
  m_oldLength = m_file.GetLength();
  m_opened = true;
  return true;
}

void CInPlaceUpdate::SyncAppended() {
  m_file.Flush();
  m_file.Sync();
}

void CInPlaceUpdate::Switch(uint64_t position, std::span<const uint8_t> old, std::span<const uint8_t> bytes) {
  m_switching = true;
  m_switchPosition = position;
  m_switchOld.assign(old.begin(), old.end());
  m_file.Seek(static_cast<int64_t>(position), CFile::SeekFrom::begin);
  m_file.Write(bytes.data(), bytes.size());
  m_file.Sync();
  m_done = true;
}

void CInPlaceUpdate::Discard() noexcept {
  if (!m_opened || m_done || !m_file.IsOpen()) return;
  m_opened = false;
  try {
    if (m_switching) {
      // The switch may have reached the disk: it points to the appended
      // bytes until the old bytes are back in place for certain.
      m_file.Seek(static_cast<int64_t>(m_switchPosition), CFile::SeekFrom::begin);
      m_file.Write(m_switchOld.data(), m_switchOld.size());
      m_file.Sync();
    }
    if (m_file.GetLength() != m_oldLength) m_file.SetLength(m_oldLength);
  } catch (const CFileException&) {
    // The file is whole either way; only the unused bytes stay.
  }
}

}  // namespace quarry
