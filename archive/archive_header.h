#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace quarry {

inline constexpr size_t kHeaderSize = 44;
inline constexpr uint32_t kHeaderPosition = 127;
inline constexpr uint32_t kContentsStart = 171;  // banner + header

// Where each header field lies, from the header's first byte; every field
// is a little-endian 32-bit word but the last byte and its padding.
namespace header_field {
inline constexpr size_t kReserved0 = 0;
inline constexpr size_t kRootDirPos = 4;
inline constexpr size_t kRootDirSize = 8;
inline constexpr size_t kReserved12 = 12;
inline constexpr size_t kDataEnd = 16;
inline constexpr size_t kCreateTime = 20;
inline constexpr size_t kReserved24 = 24;
inline constexpr size_t kMaxFolderNameLen = 28;
inline constexpr size_t kMaxFileNameLen = 32;
inline constexpr size_t kReserved36 = 36;
inline constexpr size_t kReservedByte40 = 40;
inline constexpr size_t kPadding = 41;  // three bytes
}  // namespace header_field

// The header block that follows the banner. Fields this program gives no
// meaning to are kept so that a save writes them back as read.
struct ArchiveHeader {
  uint32_t reserved0 = 0;
  uint32_t rootDirPos = 0;
  uint32_t rootDirSize = 0;
  uint32_t reserved12 = 0;
  uint32_t dataEnd = 0;
  int32_t createTime = 0;
  uint32_t reserved24 = 0;
  uint32_t maxFolderNameLen = 0;
  uint32_t maxFileNameLen = 0;
  uint32_t reserved36 = 0;
  uint8_t reservedByte40 = 0;
  std::array<uint8_t, 3> padding{};

  bool operator==(const ArchiveHeader&) const = default;
};

// The header of a new archive, made at `createTime`. The root block's place
// and the end of the contents are left to the save that computes them.
ArchiveHeader NewArchiveHeader(int32_t createTime);

ArchiveHeader DecodeHeader(const uint8_t* bytes);
std::array<uint8_t, kHeaderSize> EncodeHeader(const ArchiveHeader& header);

}  // namespace quarry
