#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace quarry {

inline constexpr size_t kHeaderSize = 44;
inline constexpr uint32_t kHeaderPosition = 127;
inline constexpr uint32_t kContentsStart = 171;  // banner + header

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
