#pragma once
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "archive/name_rules.h"
#include "support/test_support.h"

// Helpers shared by the save tests and the views' tests.
namespace quarry::test {

// Inserts a pending entry the way import does: named after its disk file,
// the size of the disk file. Returns its index.
inline int AddPending(CQuarryDoc& doc, int folder, const std::string& diskPath, const std::string& type,
                      uint32_t size) {
  FileEntry entry;
  entry.size = size;
  entry.time = 1200000000;
  entry.name = NameFromDiskPath(diskPath).name;
  entry.diskPath = diskPath;
  entry.type = type;
  const int index = doc.FileCount();
  EXPECT_EQ(doc.InsertFiles({entry}, folder).kind, Outcome::kDone) << diskPath;
  EXPECT_EQ(doc.FileCount(), index + 1) << diskPath;
  return index;
}

// Writes a disk file and inserts it as a pending entry.
inline int AddDiskFile(CQuarryDoc& doc, int folder, const std::string& path, const std::string& contents,
                       const std::string& type) {
  WriteFileText(path, contents);
  return AddPending(doc, folder, path, type, static_cast<uint32_t>(contents.size()));
}

// A text with the unique part of every temporary file name as "*", so that
// messages naming one can be compared.
inline std::string MaskTemporary(const std::string& text) {
  static const std::regex unique(R"(\.quarry-[0-9]+-[0-9a-f]{16})");
  return std::regex_replace(text, unique, ".quarry-*");
}

// Names of the file entries in table order.
inline std::vector<std::string> FileNames(const CQuarryDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.FileCount(); ++i) names.push_back(doc.Files()[i].name);
  return names;
}

// The contents of entry i as the archive at ArchivePath() holds them.
inline std::string StoredContents(const CQuarryDoc& doc, int i) {
  const Bytes bytes = ReadFileBytes(doc.ArchivePath());
  const FileEntry& entry = doc.Files()[i];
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
