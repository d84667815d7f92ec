/*
 * Turns the archive header into its 44 bytes and back, and makes the starting header of a new
 * archive. DecodeHeader and EncodeHeader use the same offsets and carry over the reserved words
 * and padding, so a header decoded and encoded again gives the same bytes. A save in place counts
 * on this: it encodes the loaded header to tell the update which old bytes it replaces.
 */
#include "archive/archive_header.h"

#include "archive/little_endian.h"

namespace quarry {

ArchiveHeader NewArchiveHeader(int32_t createTime) {
  ArchiveHeader h;
  h.reserved0 = 1;
  h.createTime = createTime;
  h.maxFolderNameLen = 255;
  h.maxFileNameLen = 255;
  h.reservedByte40 = 1;
  return h;
}

// The caller must supply at least kHeaderSize readable bytes; neither the length nor any field's
// value is checked here.
ArchiveHeader DecodeHeader(const uint8_t* b) {
  using namespace header_field;
  ArchiveHeader h;
  h.reserved0 = le::ReadU32(b + kReserved0);
  h.rootDirPos = le::ReadU32(b + kRootDirPos);
  h.rootDirSize = le::ReadU32(b + kRootDirSize);
  h.reserved12 = le::ReadU32(b + kReserved12);
  h.dataEnd = le::ReadU32(b + kDataEnd);
  h.createTime = le::ReadI32(b + kCreateTime);
  h.reserved24 = le::ReadU32(b + kReserved24);
  h.maxFolderNameLen = le::ReadU32(b + kMaxFolderNameLen);
  h.maxFileNameLen = le::ReadU32(b + kMaxFileNameLen);
  h.reserved36 = le::ReadU32(b + kReserved36);
  h.reservedByte40 = b[kReservedByte40];
  h.padding = {b[kPadding], b[kPadding + 1], b[kPadding + 2]};
  return h;
}

std::array<uint8_t, kHeaderSize> EncodeHeader(const ArchiveHeader& h) {
  using namespace header_field;
  std::array<uint8_t, kHeaderSize> b{};
  le::WriteU32(&b[kReserved0], h.reserved0);
  le::WriteU32(&b[kRootDirPos], h.rootDirPos);
  le::WriteU32(&b[kRootDirSize], h.rootDirSize);
  le::WriteU32(&b[kReserved12], h.reserved12);
  le::WriteU32(&b[kDataEnd], h.dataEnd);
  // The cast keeps the bits, so a negative time survives: -1 is stored as four FF bytes.
  le::WriteU32(&b[kCreateTime], static_cast<uint32_t>(h.createTime));
  le::WriteU32(&b[kReserved24], h.reserved24);
  le::WriteU32(&b[kMaxFolderNameLen], h.maxFolderNameLen);
  le::WriteU32(&b[kMaxFileNameLen], h.maxFileNameLen);
  le::WriteU32(&b[kReserved36], h.reserved36);
  b[kReservedByte40] = h.reservedByte40;
  for (size_t i = 0; i < h.padding.size(); ++i) b[kPadding + i] = h.padding[i];
  return b;
}

}  // namespace quarry
