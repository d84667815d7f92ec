#pragma once
#include <string>
#include <vector>

#include "support/test_support.h"

// Helpers shared by the save tests.
namespace quarry::test {

// Appends a pending entry the way import does: its disk file's path as
// name and disk path, offset 0, the size of the disk file.
inline int AddPending(CQuarryDoc& doc, int folder, const std::string& diskPath, const std::string& type,
                      uint32_t size, int32_t id = 900) {
  FileEntry& entry = doc.m_files[doc.m_fileCount];
  entry.folder = folder;
  entry.size = size;
  entry.time = 1200000000;
  entry.id = id;
  entry.offset = 0;
  entry.name = diskPath;
  entry.diskPath = diskPath;
  entry.type = type;
  doc.MarkModified();
  return doc.m_fileCount++;
}

// Writes a disk file and appends it as a pending entry.
inline int AddDiskFile(CQuarryDoc& doc, int folder, const std::string& path, const std::string& contents,
                       const std::string& type, int32_t id = 900) {
  WriteFileText(path, contents);
  return AddPending(doc, folder, path, type, static_cast<uint32_t>(contents.size()), id);
}

// Names of the file entries in table order.
inline std::vector<std::string> FileNames(const CQuarryDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.m_fileCount; ++i) names.push_back(doc.m_files[i].name);
  return names;
}

// The contents of entry i as the archive at m_archivePath holds them.
inline std::string StoredContents(const CQuarryDoc& doc, int i) {
  const Bytes bytes = ReadFileBytes(doc.m_archivePath);
  const FileEntry& entry = doc.m_files[i];
  return std::string(bytes.begin() + entry.offset, bytes.begin() + entry.offset + entry.size);
}

// A root with two sub-folders, one nested, and files at three depths.
inline TestFolder SaveSampleTree() {
  TestFolder root;
  TestFolder textures{"textures", 77, {}, {{"brick", "DTX", "0123456789", 100, 5}, {"moss", "DTX", "mm", 103, 8}}};
  textures.folders.push_back({"walls", 78, {}, {{"stone", "DTX", "abc", 101, 6}}});
  root.folders.push_back(textures);
  root.folders.push_back({"empty", 79, {}, {}});
  root.files.push_back({"readme", "", "hello", 102, 7});
  root.files.push_back({"tree", "ABC", "model!", 104, 9});
  return root;
}

}  // namespace quarry::test
