#pragma once
#include <string>
#include <vector>

#include "platform/file.h"

namespace quarry {

class CQuarryDoc;

// How a second archive differs from a first, entries known by their
// archive paths (folders' with a trailing "/"), each list in the order of
// the archive that holds its entries.
struct ArchiveDifference {
  struct Changed {
    std::string path;
    bool size = false;
    bool time = false;
    bool contents = false;  // compared only when asked
  };
  struct Renamed {
    std::string from;
    std::string to;
  };
  std::vector<std::string> added;
  std::vector<std::string> removed;
  std::vector<Changed> changed;
  // A file gone from one path and come at another with the same ID and bytes.
  std::vector<Renamed> renamed;

  bool Equal() const { return added.empty() && removed.empty() && changed.empty() && renamed.empty(); }
};

// Compares the archive `first` with `second`, whose contents are read from
// the open archives `firstFile` and `secondFile`. A file of the same path in
// both has changed when its size or time differs, or with `byContents` when
// its bytes do, whatever its time.
ArchiveDifference CompareArchives(const CQuarryDoc& first, CFile& firstFile, const CQuarryDoc& second,
                                  CFile& secondFile, bool byContents);

}  // namespace quarry
