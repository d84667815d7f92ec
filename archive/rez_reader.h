#pragma once
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/table_entries.h"
#include "platform/file.h"

namespace quarry {

// What a load read: the tables and the header of one archive file.
struct LoadedArchive {
  std::vector<FolderEntry> folders;
  std::vector<FileEntry> files;
  ArchiveHeader header;
};

// Reads the REZ layout: the banner, the header, and the directory blocks
// from the root block down, folders depth first and files in record order,
// into fresh tables. Every position and size is checked against the file,
// each block is read once, and every record lies inside its block, so the
// tables and the work grow with the file, not with what its records claim.
class CRezReader {
 public:
  explicit CRezReader(CFile& file) : m_file(file) {}

  // Nothing when the file does not begin with the banner. Throws
  // DamagedArchive, saying what is wrong, for a directory that does not hold
  // together, and CFileException when reading fails. The root comes without
  // a name: no record holds one.
  std::optional<LoadedArchive> Read();

 private:
  CFile& m_file;
};

}  // namespace quarry
