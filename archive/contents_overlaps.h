#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quarry {

class CQuarryDoc;

// Entries whose stored contents share bytes of the archive. A writer gives
// each entry bytes of its own; entries that share them come from a damaged or
// crafted archive, whose extraction can write far more than the file holds.
struct ContentsOverlaps {
  // Pairs of file indexes, the one stored first first, at most the number asked for.
  std::vector<std::pair<int, int>> pairs;
  // Every overlapping pair, listed or not.
  uint64_t count = 0;
};
ContentsOverlaps FindContentsOverlaps(const CQuarryDoc& doc, size_t listed);

// The bytes an extraction of every entry writes.
uint64_t ContentsTotal(const CQuarryDoc& doc);

}  // namespace quarry
