#include "archive/directory_source.h"

#include <algorithm>
#include <cstring>

#include "archive/archive_header.h"
#include "archive/directory_records.h"
#include "archive/limit_messages.h"
#include "archive/little_endian.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {
// A directory area larger than this is not read in one piece up front.
constexpr uint64_t kMaxWholeArea = 64u << 20;
constexpr size_t kWindowSize = 256u << 10;
}  // namespace

DirectorySource::DirectorySource(CFile& file, uint32_t dataEnd) : m_file(file), m_length(file.GetLength()) {
  if (dataEnd >= kContentsStart && dataEnd <= m_length && m_length - dataEnd <= kMaxWholeArea) {
    Fill(dataEnd, static_cast<size_t>(m_length - dataEnd));
  }
}

void DirectorySource::Fill(uint64_t position, size_t count) {
  m_window.resize(count);
  const size_t got = m_file.ReadAt(position, m_window.data(), count);
  m_window.resize(got);
  m_windowStart = position;
}

const uint8_t* DirectorySource::Window(uint64_t position, size_t count) {
  if (position > m_length || count > m_length - position) {
    throw DamagedArchive(N_("its directory runs past the end of the file"));
  }
  const bool inside = position >= m_windowStart && position - m_windowStart + count <= m_window.size();
  if (!inside) {
    Fill(position, static_cast<size_t>(std::min<uint64_t>(m_length - position, std::max(count, kWindowSize))));
    if (m_window.size() < count) throw DamagedArchive(N_("the file ended while its directory was read"));
  }
  return m_window.data() + (position - m_windowStart);
}

void DirectorySource::Read(uint64_t position, void* out, size_t count) {
  std::memcpy(out, Window(position, count), count);
}

uint32_t DirectorySource::ReadU32(uint64_t position) { return le::ReadU32(Window(position, 4)); }

std::string DirectorySource::ReadText(uint64_t position) {
  std::string text;
  for (;;) {
    if (position >= m_length) throw DamagedArchive(N_("a name runs past the end of the file"));
    // Search what the window already holds; asking for a full window from
    // every name would read the file again for each record.
    const bool inside = position >= m_windowStart && position - m_windowStart < m_window.size();
    const size_t available =
        inside ? static_cast<size_t>(m_window.size() - (position - m_windowStart))
               : static_cast<size_t>(std::min<uint64_t>(m_length - position, kWindowSize));
    const uint8_t* bytes = Window(position, available);
    const void* zero = std::memchr(bytes, 0, available);
    const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : available;
    text.append(reinterpret_cast<const char*>(bytes), n);
    // The format holds names of up to 255 bytes; a longer one could not be
    // saved again, and thousands of them would cost memory out of all
    // proportion to the file.
    if (text.size() > kMaxNameLength) throw DamagedArchive(msg::DamagedNameTooLong());
    if (zero) return text;
    position += n;
  }
}

}  // namespace quarry
