#pragma once
#include <cstdint>

namespace quarry {

class CQuarryDoc;

// The facts of an archive as a whole that Properties shows.
struct ArchiveSummary {
  uint64_t sizeOnDisk = 0;     // the file's length when it was loaded or saved
  int folders = 0;             // the top folder included
  int files = 0;
  uint64_t contentsBytes = 0;  // what the entries hold, each counted
  // Bytes of the file that no entry, directory or the header uses: a save
  // that writes only what changed leaves the old directory and removed
  // contents behind.
  uint64_t unusedBytes = 0;
};
ArchiveSummary SummarizeArchive(const CQuarryDoc& doc);

}  // namespace quarry
