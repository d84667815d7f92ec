/*
 * Builds the folder and file records of a directory block and decodes their fixed parts. An append
 * grows the image by the fixed part, fills it in through the offset constants, then adds the
 * zero-ended name. The name helpers split an entry name into stored name and type for a save and
 * join them again for a load.
 */
#include "archive/directory_records.h"

#include <algorithm>

#include "archive/little_endian.h"

namespace quarry {

namespace {
// Room for a record's fixed part at the end of the image.
uint8_t* AppendFixedPart(std::vector<uint8_t>& image, size_t size) {
  // The returned pointer holds only until the image grows again, so callers fill in the fixed part
  // before they append a name.
  const size_t at = image.size();
  image.resize(at + size);
  return image.data() + at;
}

void AppendText(std::vector<uint8_t>& image, std::string_view text) {
  image.insert(image.end(), text.begin(), text.end());
  image.push_back(0);
}
}  // namespace

void AppendFolderRecord(std::vector<uint8_t>& image, const FolderRecord& r) {
  using namespace folder_record;
  uint8_t* fixed = AppendFixedPart(image, kFolderRecordFixedSize);
  le::WriteU32(fixed + kKind, kFolderRecordKind);
  le::WriteU32(fixed + kDirPos, r.dirPos);
  le::WriteU32(fixed + kDirSize, r.dirSize);
  le::WriteU32(fixed + kTime, static_cast<uint32_t>(r.time));
  AppendText(image, r.name);
}

void AppendFileRecord(std::vector<uint8_t>& image, const FileRecord& r) {
  using namespace file_record;
  uint8_t* fixed = AppendFixedPart(image, kFileRecordFixedSize);
  le::WriteU32(fixed + kKind, kFileRecordKind);
  le::WriteU32(fixed + kOffset, r.offset);
  le::WriteU32(fixed + kSize, r.size);
  le::WriteU32(fixed + kTime, static_cast<uint32_t>(r.time));
  le::WriteU32(fixed + kId, static_cast<uint32_t>(r.id));
  const auto type = EncodeTypeField(r.type);
  std::copy(type.begin(), type.end(), fixed + kType);
  le::WriteU32(fixed + kReserved, 0);
  AppendText(image, r.storedName);
  AppendText(image, "");
}

FolderRecord DecodeFolderRecordFixed(const uint8_t* fixed) {
  using namespace folder_record;
  FolderRecord r;
  r.dirPos = le::ReadU32(fixed + kDirPos);
  r.dirSize = le::ReadU32(fixed + kDirSize);
  r.time = le::ReadI32(fixed + kTime);
  return r;
}

// Leaves storedName empty and does not read the kind or the reserved word; the caller must already
// know this is a file record.
FileRecord DecodeFileRecordFixed(const uint8_t* fixed) {
  using namespace file_record;
  FileRecord r;
  r.offset = le::ReadU32(fixed + kOffset);
  r.size = le::ReadU32(fixed + kSize);
  r.time = le::ReadI32(fixed + kTime);
  r.id = le::ReadI32(fixed + kId);
  r.type = DecodeTypeField(fixed + kType);
  return r;
}

std::array<uint8_t, kTypeFieldSize> EncodeTypeField(std::string_view type) {
  std::array<uint8_t, kTypeFieldSize> field{};
  // A longer type loses its end, not its start: "ABCDE" is cut to "ABCD" and stored as "DCBA".
  const size_t n = type.size() < kTypeFieldSize ? type.size() : kTypeFieldSize;
  // "DTX" becomes X, T, D and a zero byte.
  for (size_t i = 0; i < n; ++i) field[i] = static_cast<uint8_t>(type[n - 1 - i]);
  return field;
}

std::string DecodeTypeField(const uint8_t* field) {
  // A four-character type fills the field and has no zero byte, so the count must also stop at the
  // field's size.
  size_t n = 0;
  while (n < kTypeFieldSize && field[n] != 0) ++n;
  std::string type;
  for (size_t i = n; i > 0; --i) type.push_back(static_cast<char>(field[i - 1]));
  return type;
}

std::string StoredName(std::string_view name, std::string_view type) {
  // A name without a type is stored whole: its dots are its own.
  if (type.empty()) return std::string(name);
  // Cutting ".DTX" at its last dot would keep it whole, and it would load as ".DTX.DTX".
  if (name.size() > type.size() && name[name.size() - type.size() - 1] == '.' && name.ends_with(type)) {
    // "wall.DTX" with type "DTX" gives "wall". The size test above keeps the index of the dot from
    // going below zero.
    return std::string(name.substr(0, name.size() - type.size() - 1));
  }
  // Reached when the name does not end in its type: "wall.old.tga" with type "DTX" is stored as
  // "wall.old" and loads as "wall.old.DTX".
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string LoadedName(std::string_view storedName, std::string_view type) {
  std::string name(storedName);
  if (!type.empty()) name.append(".").append(type);
  return name;
}

size_t CountedNameLength(std::string_view storedName, std::string_view type) {
  // "wall" with type "DTX" counts 4 + 1 + 3 = 8; without a type it still counts 5.
  return storedName.size() + 1 + type.size();
}

}  // namespace quarry
