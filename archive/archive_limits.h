#pragma once
#include <cstddef>
#include <cstdint>

// What the REZ layout can hold. Nothing else limits an archive: its records
// nest freely, and the tables grow as far as memory allows.
namespace quarry {

// A name, folder or file, is one zero-ended text of at most this many bytes.
inline constexpr size_t kMaxNameLength = 255;
// A type code has a field of four bytes.
inline constexpr size_t kTypeFieldSize = 4;
// Every position and size in the file is 32-bit: an archive ends before 4 GiB.
inline constexpr uint64_t kLargestArchiveEnd = UINT32_MAX;

}  // namespace quarry
