#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarry {

// The first bytes of a file, read as the headers of its format lay them out.
// Callers check Has before they read.
class ProbeBytes {
 public:
  explicit ProbeBytes(std::string_view bytes) : m_bytes(bytes) {}
  bool Has(size_t position, size_t count) const { return position <= m_bytes.size() && count <= m_bytes.size() - position; }
  uint8_t At(size_t i) const { return static_cast<uint8_t>(m_bytes[i]); }
  uint32_t Le16(size_t i) const { return At(i) | At(i + 1) << 8; }
  uint32_t Be16(size_t i) const { return At(i) << 8 | At(i + 1); }
  uint32_t Le32(size_t i) const { return Le16(i) | Le16(i + 2) << 16; }
  uint32_t Be32(size_t i) const { return Be16(i) << 16 | Be16(i + 2); }
  bool StartsWith(std::string_view mark) const { return m_bytes.substr(0, mark.size()) == mark; }
  std::string_view Text(size_t position, size_t count) const { return m_bytes.substr(position, count); }
  size_t Size() const { return m_bytes.size(); }

 private:
  std::string_view m_bytes;
};

}  // namespace quarry
