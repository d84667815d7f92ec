#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_limits.h"

// The two kinds of record in a directory block.
namespace quarry {

inline constexpr uint32_t kFileRecordKind = 0;
inline constexpr uint32_t kFolderRecordKind = 1;

// Where each field of a record lies, from the record's first byte. The
// numbers are little-endian 32-bit words; the name follows the fixed part
// with its zero byte (a file record then has an empty second text).
namespace folder_record {
inline constexpr size_t kKind = 0;
inline constexpr size_t kDirPos = 4;
inline constexpr size_t kDirSize = 8;
inline constexpr size_t kTime = 12;
inline constexpr size_t kName = 16;
}  // namespace folder_record
namespace file_record {
inline constexpr size_t kKind = 0;
inline constexpr size_t kOffset = 4;
inline constexpr size_t kSize = 8;
inline constexpr size_t kTime = 12;
inline constexpr size_t kId = 16;
inline constexpr size_t kType = 20;
inline constexpr size_t kReserved = 24;
inline constexpr size_t kName = 28;
}  // namespace file_record

// The bytes of each record before its name.
inline constexpr uint32_t kFolderRecordFixedSize = folder_record::kName;
inline constexpr uint32_t kFileRecordFixedSize = file_record::kName;

struct FolderRecord {
  uint32_t dirPos = 0;
  uint32_t dirSize = 0;
  int32_t time = 0;
  std::string name;
};

struct FileRecord {
  uint32_t offset = 0;
  uint32_t size = 0;
  int32_t time = 0;
  int32_t id = 0;
  std::string type;        // as the user sees it ("DTX")
  std::string storedName;  // the entry's name up to its last dot
};

void AppendFolderRecord(std::vector<uint8_t>& image, const FolderRecord& record);
void AppendFileRecord(std::vector<uint8_t>& image, const FileRecord& record);
// The fixed part of a record (kFolderRecordFixedSize or kFileRecordFixedSize
// bytes); the name, which follows it, is the caller's to read.
FolderRecord DecodeFolderRecordFixed(const uint8_t* fixed);
FileRecord DecodeFileRecordFixed(const uint8_t* fixed);

// The type field holds the code's characters in reverse order, zero-filled.
std::array<uint8_t, kTypeFieldSize> EncodeTypeField(std::string_view type);
std::string DecodeTypeField(const uint8_t* field);

// The part of an entry name a file record stores. A name without a type is
// stored whole; one that ends in a dot and its type loses just that ending,
// as a load puts the two back together; any other name is cut at its last
// dot, or kept whole when it has no dot or its last dot is its first character.
std::string StoredName(std::string_view name, std::string_view type);
// The entry name a load makes of a record's stored name and type.
std::string LoadedName(std::string_view storedName, std::string_view type);
// The header's maxFileNameLen counts a name with its dot and type, as the
// format's first writer did, even for a name without a type.
size_t CountedNameLength(std::string_view storedName, std::string_view type);

}  // namespace quarry
