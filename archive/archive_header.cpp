/*
 * Converts the archive header between its 44-byte little-endian block and a struct, and fills in
 * the starting values for a new archive. Decoding and encoding use the same offsets, so a block
 * that is read and written back unchanged keeps its bytes, reserved ones included.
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

// No length is checked here: the caller must pass at least kHeaderSize readable bytes.
ArchiveHeader DecodeHeader(const uint8_t* b) {
  ArchiveHeader h;
  h.reserved0 = le::ReadU32(b + 0);
  h.rootDirPos = le::ReadU32(b + 4);
  h.rootDirSize = le::ReadU32(b + 8);
  h.reserved12 = le::ReadU32(b + 12);
  h.dataEnd = le::ReadU32(b + 16);
  h.createTime = le::ReadI32(b + 20);
  h.reserved24 = le::ReadU32(b + 24);
  h.maxFolderNameLen = le::ReadU32(b + 28);
  h.maxFileNameLen = le::ReadU32(b + 32);
  h.reserved36 = le::ReadU32(b + 36);
  h.reservedByte40 = b[40];
  h.padding = {b[41], b[42], b[43]};
  return h;
}

std::array<uint8_t, kHeaderSize> EncodeHeader(const ArchiveHeader& h) {
  std::array<uint8_t, kHeaderSize> b{};
  le::WriteU32(&b[0], h.reserved0);
  le::WriteU32(&b[4], h.rootDirPos);
  le::WriteU32(&b[8], h.rootDirSize);
  le::WriteU32(&b[12], h.reserved12);
  le::WriteU32(&b[16], h.dataEnd);
  // The cast keeps the bits, so a negative time survives: -1 is written as four FF bytes and
  // ReadI32 gives -1 again.
  le::WriteU32(&b[20], static_cast<uint32_t>(h.createTime));
  le::WriteU32(&b[24], h.reserved24);
  le::WriteU32(&b[28], h.maxFolderNameLen);
  le::WriteU32(&b[32], h.maxFileNameLen);
  le::WriteU32(&b[36], h.reserved36);
  b[40] = h.reservedByte40;
  b[41] = h.padding[0];
  b[42] = h.padding[1];
  b[43] = h.padding[2];
  return b;
}

}  // namespace quarry
