/*
 * Checks the folder and file tables of a loaded document against the rules other code relies on
 * when it indexes them, stopping at the first one broken. An empty result means all of them hold;
 * Fail turns a description into an abort.
 */
#include "fuzz/document_invariants.h"

#include <cstdio>
#include <cstdlib>

#include "archive/archive_header.h"

namespace quarry::fuzz {

namespace {

std::string Slot(const char* table, int i, const char* what) {
  return std::string(table) + " slot " + std::to_string(i) + ": " + what;
}

}  // namespace

std::string BrokenInvariant(const CQuarryDoc& doc, uint64_t archiveLength) {
  const int folders = doc.FolderCount();
  const int files = doc.FileCount();
  // No slot stands empty: a blank folder would be a folder without a name, time or block.
  for (int i = 0; i < folders; ++i) {
    if (doc.Folders()[i] == FolderEntry{}) return Slot("folder", i, "empty");
  }

  if (folders > 0 && doc.Folders()[0].parent != -1) return "the root's parent is not -1";
  for (int i = 1; i < folders; ++i) {
    const int parent = doc.Folders()[i].parent;
    // Parents with lower indexes mean every chain of parents reaches folder 0 and none can loop.
    if (parent < 0 || parent >= i) return Slot("folder", i, "parent not a used folder below it");
  }
  for (int i = 0; i < files; ++i) {
    const FileEntry& entry = doc.Files()[i];
    if (entry.folder < 0 || entry.folder >= folders) return Slot("file", i, "folder not a used slot");
    // The sum is made in 64 bits: offset 4294967295 plus size 2 would wrap to 1 in 32 bits and
    // pass.
    if (entry.offset < kContentsStart || uint64_t{entry.offset} + entry.size > archiveLength) {
      return Slot("file", i, "contents outside the archive");
    }
  }
  return {};
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace quarry::fuzz
