// Writes the seed corpus for the load fuzzers into the folder it is given:
// small archives of the shapes the loader must handle, made by the tests'
// own writer, plus two that other writers could produce.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

using namespace quarry::test;

// dataEnd 0, as a writer that leaves it unset would: the directory is then
// not where the header says the directory area begins.
Bytes WithoutDataEnd(const TestFolder& root) {
  Bytes bytes = BuildRez(root);
  Put32(bytes, 143, 0);
  return bytes;
}

// A folder record after the root's first file record: the block ends there.
Bytes WithFolderAfterFile() {
  TestFolder root;
  root.files.push_back({"first", "TXT", "1", 5, 1});
  Bytes bytes = BuildRez(root);
  const uint32_t end = static_cast<uint32_t>(bytes.size());
  const uint32_t record[] = {1, 171, 0, 0};  // kind, position, size, time; then an empty name
  for (size_t i = 0; i < 4; ++i) Put32(bytes, end + 4 * i, record[i]);
  bytes.push_back(0);
  Put32(bytes, 135, Get32(bytes, 135) + 17);
  return bytes;
}

// Folders up to the table's limit: 254 under the root.
TestFolder ManyFolders() {
  TestFolder root;
  for (int i = 0; i < 254; ++i) root.folders.push_back({"f" + std::to_string(i), i, {}, {}});
  root.folders.back().files.push_back({"last", "DTX", "z", 1, 1});
  return root;
}

// Forty folder records sharing one block of 250 files: the file table's
// limit reached from a 10 KiB file.
Bytes SharedBlocks() {
  TestFolder root;
  TestFolder shared{"shared", 1, {}, {}};
  for (int i = 0; i < 250; ++i) shared.files.push_back({"s" + std::to_string(i), "DTX", "", 0, i});
  shared.files.front().contents = "content";
  root.folders.push_back(shared);
  Bytes bytes = BuildRez(root);
  const uint32_t position = Get32(bytes, 131);
  const Bytes record(bytes.begin() + position, bytes.end());  // the root block: one folder record
  for (int copy = 1; copy < 40; ++copy) bytes.insert(bytes.end(), record.begin(), record.end());
  Put32(bytes, 135, static_cast<uint32_t>(bytes.size() - position));
  return bytes;
}

std::vector<std::pair<std::string, Bytes>> Seeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  seeds.push_back({"empty-root", BuildRez(TestFolder{})});

  TestFolder files;
  files.files = {{"texture", "DTX", "0123456789", 100, 1}, {"model", "ABC", "mm", 101, 2},
                 {"noType", "", "x", 102, 3},              {"four", "WAVE", "riff", 103, 4},
                 {"one", "S", "", 104, 5},                 {"caf\xe9", "TXT", "latin", 105, 6}};
  seeds.push_back({"files", BuildRez(files)});

  TestFolder nested;
  TestFolder deepest{"deepest", 30, {}, {{"leaf", "DAT", "leaf", 7, 70}}};
  TestFolder middle{"middle", 20, {deepest, {"emptyBeside", 21, {}, {}}}, {{"mid", "DTX", "abc", 8, 80}}};
  nested.folders = {{"empty", 10, {}, {}}, middle, {"last", 11, {}, {{"z", "ZZZZ", "zz", 9, 90}}}};
  nested.files = {{"top", "TXT", "top", 1, 1}};
  seeds.push_back({"nested", BuildRez(nested)});

  TestFolder emptyFolders;
  for (const char* name : {"a", "b", "c"}) emptyFolders.folders.push_back({name, 0, {}, {}});
  seeds.push_back({"empty-folders", BuildRez(emptyFolders)});

  seeds.push_back({"no-data-end", WithoutDataEnd(nested)});
  seeds.push_back({"folder-after-file", WithFolderAfterFile()});
  seeds.push_back({"many-folders", BuildRez(ManyFolders())});
  seeds.push_back({"shared-blocks", SharedBlocks()});
  // 2^41 folders claimed by 1.6 KB, and folders nested deeper than a stack
  // holds a call per level (the fuzzer reads the first 64 KiB of it, its
  // top levels, as it lays the root block first).
  seeds.push_back({"shared-levels", SharedBlocksRez(40)});
  seeds.push_back({"deep-nesting", NestedRez(30000)});
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const auto& [name, bytes] : Seeds()) WriteFileBytes(std::string(argv[1]) + "/" + name + ".rez", bytes);
  return 0;
}
