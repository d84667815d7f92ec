/*
 * Converts 32-bit numbers to and from bytes by shifting, lowest byte first, so the result does not
 * depend on the machine's byte order.
 */
#pragma once
#include <cstdint>
#include <vector>

// Explicit little-endian encoding of the format's numbers.
namespace quarry::le {

inline uint32_t ReadU32(const uint8_t* p) {
  // Each byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  WriteU32(out.data() + at, v);
}

}  // namespace quarry::le
