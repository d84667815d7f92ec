#include "archive/rez_reader.h"

#include <algorithm>
#include <array>

#include "archive/directory_records.h"
#include "archive/directory_source.h"
#include "archive/rez_banner.h"

namespace quarry {

std::optional<LoadedArchive> CRezReader::Read(const std::string& rootName) {
  std::array<uint8_t, kBannerSize + kHeaderSize> start{};
  const size_t got = m_file.ReadAt(0, start.data(), start.size());
  if (got < kBannerSignatureSize || !HasRezSignature(start.data())) return std::nullopt;
  if (got < start.size()) throw DamagedArchive("the file is too short to hold a header");

  m_loaded = LoadedArchive{};
  m_openBlocks.clear();
  m_loaded.header = DecodeHeader(start.data() + kBannerSize);
  FolderEntry root = RootFolderEntry(rootName);
  root.dirPos = m_loaded.header.rootDirPos;
  root.dirSize = m_loaded.header.rootDirSize;
  m_loaded.folders.push_back(std::move(root));
  DirectorySource source(m_file, m_loaded.header.dataEnd);
  ReadBlock(source, m_loaded.header.rootDirPos, m_loaded.header.rootDirSize);
  return std::move(m_loaded);
}

void CRezReader::ReadBlock(DirectorySource& source, uint32_t position, uint32_t size) {
  // An empty block reads nothing: its position need not lie inside the file,
  // as after a save whose folder table was empty.
  if (size == 0) return;
  if (uint64_t{position} + size > source.Length()) throw DamagedArchive("a directory block lies outside the file");
  if (std::find(m_openBlocks.begin(), m_openBlocks.end(), position) != m_openBlocks.end()) {
    throw DamagedArchive("its directory blocks nest in a cycle");
  }
  m_openBlocks.push_back(position);

  const int32_t parent = static_cast<int32_t>(m_loaded.folders.size()) - 1;
  uint64_t at = position;
  uint64_t consumed = 0;
  // Folder and file records may stand in any order; each file belongs to the
  // block's folder whatever sub-folders came before it.
  while (consumed < size) {
    const uint32_t kind = source.ReadU32(at);
    if (kind != kFileRecordKind) {
      FolderEntry folder;
      folder.parent = parent;
      // Where the block lies in this file; a save computes them afresh.
      folder.dirPos = source.ReadU32(at + 4);
      folder.dirSize = source.ReadU32(at + 8);
      folder.time = static_cast<int32_t>(source.ReadU32(at + 12));
      folder.name = source.ReadText(at + kFolderRecordFixedSize);
      const uint64_t length = kFolderRecordFixedSize + folder.name.size() + 1;
      at += length;
      consumed += length;
      // A nameless folder is fine (importing "/" makes one), but not one
      // that would stand in the table as an empty slot.
      if (folder == FolderEntry{}) throw DamagedArchive("a folder record is blank");
      const uint32_t blockPos = folder.dirPos;
      const uint32_t blockSize = folder.dirSize;
      m_loaded.folders.push_back(std::move(folder));
      ReadBlock(source, blockPos, blockSize);
    } else {
      FileEntry entry;
      entry.folder = parent;
      entry.offset = source.ReadU32(at + 4);
      entry.size = source.ReadU32(at + 8);
      entry.time = static_cast<int32_t>(source.ReadU32(at + 12));
      entry.id = static_cast<int32_t>(source.ReadU32(at + 16));
      uint8_t typeField[kTypeFieldSize];
      source.Read(at + 20, typeField, kTypeFieldSize);
      entry.type = DecodeTypeField(typeField);
      const std::string storedName = source.ReadText(at + kFileRecordFixedSize);
      const uint64_t length = kFileRecordFixedSize + storedName.size() + 2;
      source.Read(at + length - 1, typeField, 1);  // the empty second text must be in the file
      at += length;
      consumed += length;
      // Offset 0 marks a pending entry; contents never lie in the banner or header.
      if (entry.offset < kContentsStart || uint64_t{entry.offset} + entry.size > source.Length()) {
        throw DamagedArchive("an entry's contents lie outside the file");
      }
      entry.name = LoadedName(storedName, entry.type);
      m_loaded.files.push_back(std::move(entry));
    }
  }
  m_openBlocks.pop_back();
}

}  // namespace quarry
