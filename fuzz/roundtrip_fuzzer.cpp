// Loads arbitrary bytes; whatever loads is saved under a new name and loaded
// again, and must come back as it was read: the same folders with their
// times, the same entries in every folder with the same contents. A save
// writes a folder's file records from the highest index down, so each
// folder's entries come back in reverse order. Offsets and block positions
// change, and the saved document must hold the new ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/directory_records.h"
#include "archive/rez_banner.h"
#include "fuzz/document_invariants.h"
#include "fuzz/scratch_file.h"
#include "support/test_support.h"

namespace {

using namespace quarry;

// Inputs whose entries claim more than this in all are not saved: overlapping
// entries would make a 64 KiB input a save of gigabytes.
constexpr uint64_t kMaxSavedContents = 4u << 20;

struct RoundTripHarness {
  fuzz::ScratchFile file{"fuzz.rez"};
  test::DocFixture loaded;
  test::DocFixture reloaded;
  const std::string savedPath = file.Folder() + "/saved.rez";
};

// The entries of each folder, by index in the file table, in table order.
std::vector<std::vector<int>> FilesByFolder(const CQuarryDoc& doc) {
  std::vector<std::vector<int>> byFolder(static_cast<size_t>(doc.FolderCount()));
  for (int i = 0; i < doc.FileCount(); ++i) byFolder[static_cast<size_t>(doc.Files()[i].folder)].push_back(i);
  return byFolder;
}

// What the save refuses before writing: names that do not fit a record.
bool Storable(const CQuarryDoc& doc) {
  for (int d = 1; d < doc.FolderCount(); ++d) {
    if (doc.Folders()[d].name.size() > kMaxNameLength) return false;
  }
  for (int i = 0; i < doc.FileCount(); ++i) {
    if (StoredName(doc.Files()[i].name, doc.Files()[i].type).size() > kMaxNameLength) return false;
  }
  return true;
}

std::string LastText(const CScriptedUiServices& ui) { return ui.shown.empty() ? "(no message)" : ui.shown.back().text; }

uint64_t ContentsTotal(const CQuarryDoc& doc) {
  uint64_t total = 0;
  for (int i = 0; i < doc.FileCount(); ++i) total += doc.Files()[i].size;
  return total;
}

void CheckSavedHeader(const ArchiveHeader& read, const CQuarryDoc& saved, const test::Bytes& bytes) {
  const ArchiveHeader written = DecodeHeader(bytes.data() + kBannerSize);
  ArchiveHeader kept = read;
  kept.rootDirPos = written.rootDirPos;
  kept.rootDirSize = written.rootDirSize;
  kept.dataEnd = written.dataEnd;
  kept.maxFolderNameLen = written.maxFolderNameLen;
  kept.maxFileNameLen = written.maxFileNameLen;
  if (!(written == kept)) fuzz::Fail("a header value the program does not compute was not written back");
  if (!(saved.Header() == written)) fuzz::Fail("the saved document's header differs from the file's");
  if (written.dataEnd != kContentsStart + ContentsTotal(saved)) fuzz::Fail("contents not back to back");
  if (uint64_t{written.rootDirPos} + written.rootDirSize != bytes.size()) fuzz::Fail("root block not last");
  size_t longestFolder = 0;
  size_t longestFile = 0;
  for (int d = 1; d < saved.FolderCount(); ++d) longestFolder = std::max(longestFolder, saved.Folders()[d].name.size());
  // The counted length has a dot and the type even where the name has no type:
  // such a name counts one byte more than it holds.
  for (int i = 0; i < saved.FileCount(); ++i) {
    const FileEntry& entry = saved.Files()[i];
    longestFile = std::max(longestFile, entry.name.size() + (entry.type.empty() ? 1 : 0));
  }
  if (written.maxFolderNameLen != longestFolder || written.maxFileNameLen != longestFile) {
    fuzz::Fail("longest-name fields wrong");
  }
}

void CheckSameTables(const CQuarryDoc& saved, const CQuarryDoc& reloaded) {
  if (reloaded.FolderCount() != saved.FolderCount() || reloaded.FileCount() != saved.FileCount()) {
    fuzz::Fail("the reloaded archive has other counts");
  }
  for (int d = 0; d < saved.FolderCount(); ++d) {
    const FolderEntry& a = saved.Folders()[d];
    const FolderEntry& b = reloaded.Folders()[d];
    if (a.name != b.name || a.parent != b.parent || a.time != b.time || a.dirPos != b.dirPos ||
        a.dirSize != b.dirSize) {
      fuzz::Fail("folder " + std::to_string(d) + " came back changed");
    }
  }
  const auto before = FilesByFolder(saved);
  const auto after = FilesByFolder(reloaded);
  for (size_t d = 0; d < before.size(); ++d) {
    if (before[d].size() != after[d].size()) fuzz::Fail("a folder came back with other entries");
    for (size_t k = 0; k < before[d].size(); ++k) {
      const FileEntry& a = saved.Files()[before[d][k]];
      const FileEntry& b = reloaded.Files()[after[d][after[d].size() - 1 - k]];
      if (a.name != b.name || a.type != b.type || a.size != b.size || a.time != b.time || a.id != b.id ||
          a.offset != b.offset) {
        fuzz::Fail("entry '" + a.name + "' came back as '" + b.name + "'");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RoundTripHarness h;
  CQuarryDoc& doc = h.loaded.doc;
  h.loaded.ui.Clear();
  h.reloaded.ui.Clear();
  h.file.Write(data, size);
  if (!doc.OpenDocumentFile(h.file.Path()) || ContentsTotal(doc) > kMaxSavedContents) return 0;
  if (std::string broken = fuzz::BrokenInvariant(doc, size); !broken.empty()) fuzz::Fail(broken);

  const test::TableState read = test::CaptureState(doc);
  if (!doc.SaveAs(h.savedPath).Succeeded()) {
    if (Storable(doc)) fuzz::Fail("the save refused a loaded archive: " + LastText(h.loaded.ui));
    if (!test::StateEquals(read, doc)) fuzz::Fail("a refused save changed the document");
    return 0;
  }
  if (!Storable(doc)) fuzz::Fail("a name too long for its record was saved");
  if (doc.IsModified() || doc.ArchivePath() != h.savedPath || doc.Folders()[0].name != "saved.rez") {
    fuzz::Fail("the saved document does not describe the new archive");
  }
  if (!h.reloaded.doc.OpenDocumentFile(h.savedPath)) {
    fuzz::Fail("a saved archive does not load: " + LastText(h.reloaded.ui));
  }

  const test::Bytes saved = test::ReadFileBytes(h.savedPath);
  if (std::string broken = fuzz::BrokenInvariant(h.reloaded.doc, saved.size()); !broken.empty()) fuzz::Fail(broken);
  CheckSavedHeader(read.header, doc, saved);
  CheckSameTables(doc, h.reloaded.doc);
  // The save keeps the table order; only the offsets are new.
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& before = read.files[i];
    const FileEntry& after = doc.Files()[i];
    if (before.name != after.name || before.size != after.size) fuzz::Fail("the save reordered the table");
    if (after.size && std::memcmp(data + before.offset, saved.data() + after.offset, after.size) != 0) {
      fuzz::Fail("the contents of '" + after.name + "' changed");
    }
  }
  return 0;
}
