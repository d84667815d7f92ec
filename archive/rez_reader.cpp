#include "archive/rez_reader.h"

#include <array>

#include "archive/directory_blocks.h"
#include "archive/directory_records.h"
#include "archive/directory_source.h"
#include "archive/rez_banner.h"
#include "platform/text/translation.h"

namespace quarry {

namespace {

// A block being read, and the folder whose block it is.
struct OpenBlock {
  uint32_t position;
  uint64_t at;
  uint64_t end;
  int32_t folder;
};

FolderEntry ReadFolderRecord(DirectorySource& source, uint64_t at, int32_t parent, uint64_t& length) {
  uint8_t fixed[kFolderRecordFixedSize];
  source.Read(at, fixed, sizeof fixed);
  FolderRecord record = DecodeFolderRecordFixed(fixed);
  FolderEntry folder;
  folder.parent = parent;
  // Where the block lies in this file; a save computes them afresh.
  folder.dirPos = record.dirPos;
  folder.dirSize = record.dirSize;
  folder.time = record.time;
  folder.name = source.ReadText(at + folder_record::kName);
  length = kFolderRecordFixedSize + folder.name.size() + 1;
  // A nameless folder is fine (importing "/" makes one), but not one
  // that would stand in the table as an empty slot.
  if (folder == FolderEntry{}) throw DamagedArchive(N_("a folder record is blank"));
  return folder;
}

FileEntry ReadFileRecord(DirectorySource& source, uint64_t at, int32_t folder, uint64_t& length) {
  uint8_t fixed[kFileRecordFixedSize];
  source.Read(at, fixed, sizeof fixed);
  FileRecord record = DecodeFileRecordFixed(fixed);
  FileEntry entry;
  entry.folder = folder;
  entry.offset = record.offset;
  entry.size = record.size;
  entry.time = record.time;
  entry.id = record.id;
  entry.type = std::move(record.type);
  const std::string storedName = source.ReadText(at + file_record::kName);
  // The stored name, then the empty second text.
  length = kFileRecordFixedSize + storedName.size() + 2;
  // Offset 0 marks a pending entry; contents never lie in the banner or header.
  if (entry.offset < kContentsStart || uint64_t{entry.offset} + entry.size > source.Length()) {
    throw DamagedArchive(N_("an entry's contents lie outside the file"));
  }
  entry.name = LoadedName(storedName, entry.type);
  return entry;
}

// Reads the blocks from the root's down with a stack of the blocks being
// read instead of a call per level, so that the depth of the folders costs
// memory in proportion to the file, never the program's stack.
void ReadDirectory(DirectorySource& source, LoadedArchive& loaded) {
  DirectoryBlocks blocks;
  std::vector<OpenBlock> open;
  const auto enter = [&](uint32_t position, uint32_t size, int32_t folder) {
    // An empty block reads nothing: its position need not lie inside the file,
    // as after a save whose folder table was empty.
    if (size == 0) return;
    if (uint64_t{position} + size > source.Length())
      throw DamagedArchive(N_("a directory block lies outside the file"));
    blocks.Enter(position, size);
    open.push_back({position, position, uint64_t{position} + size, folder});
  };
  enter(loaded.header.rootDirPos, loaded.header.rootDirSize, 0);
  while (!open.empty()) {
    OpenBlock& block = open.back();
    if (block.at == block.end) {
      blocks.Leave(block.position);
      open.pop_back();
      continue;
    }
    // Folder and file records may stand in any order; each file belongs to the
    // block's folder whatever sub-folders came before it.
    const uint64_t at = block.at;
    const int32_t parent = block.folder;
    // No record reaches into the bytes after its block: with blocks apart,
    // each byte of the directory serves one record at most.
    const auto advance = [&block](uint64_t length) {
      if (length > block.end - block.at) throw DamagedArchive(N_("a directory record runs past the end of its block"));
      block.at += length;
    };
    uint64_t length = 0;
    if (source.ReadU32(at + file_record::kKind) != kFileRecordKind) {
      FolderEntry folder = ReadFolderRecord(source, at, parent, length);
      advance(length);
      const uint32_t position = folder.dirPos;
      const uint32_t size = folder.dirSize;
      loaded.folders.push_back(std::move(folder));
      // The folder's own block is read in full before the rest of this one.
      enter(position, size, static_cast<int32_t>(loaded.folders.size()) - 1);
    } else {
      loaded.files.push_back(ReadFileRecord(source, at, parent, length));
      advance(length);
    }
  }
}

}  // namespace

std::optional<LoadedArchive> CRezReader::Read() {
  std::array<uint8_t, kBannerSize + kHeaderSize> start{};
  const size_t got = m_file.ReadAt(0, start.data(), start.size());
  if (got < kBannerSignatureSize || !HasRezSignature(start.data())) return std::nullopt;
  if (got < start.size()) throw DamagedArchive(N_("the file is too short to hold a header"));

  LoadedArchive loaded;
  loaded.header = DecodeHeader(start.data() + kBannerSize);
  FolderEntry root = RootFolderEntry({});
  root.dirPos = loaded.header.rootDirPos;
  root.dirSize = loaded.header.rootDirSize;
  loaded.folders.push_back(std::move(root));
  DirectorySource source(m_file, loaded.header.dataEnd);
  ReadDirectory(source, loaded);
  return loaded;
}

}  // namespace quarry
