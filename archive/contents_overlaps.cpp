#include "archive/contents_overlaps.h"

#include <algorithm>
#include <map>

#include "archive/quarry_doc.h"

namespace quarry {

ContentsOverlaps FindContentsOverlaps(const CQuarryDoc& doc, size_t listed) {
  // Stored entries by where their contents begin; empty ones share no byte,
  // and copies get bytes of their own at the next save.
  std::vector<int> order;
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& entry = doc.Files()[i];
    if (!entry.IsPending() && entry.size > 0 && !entry.copied) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&doc](int a, int b) { return doc.Files()[a].offset < doc.Files()[b].offset; });
  ContentsOverlaps overlaps;
  // The entries begun so far whose contents still run, by where they end:
  // each overlaps every later entry that begins before that end.
  std::multimap<uint64_t, int> running;
  for (int i : order) {
    const FileEntry& entry = doc.Files()[i];
    running.erase(running.begin(), running.upper_bound(entry.offset));
    overlaps.count += running.size();
    for (auto it = running.begin(); it != running.end() && overlaps.pairs.size() < listed; ++it) {
      overlaps.pairs.emplace_back(it->second, i);
    }
    running.emplace(uint64_t{entry.offset} + entry.size, i);
  }
  return overlaps;
}

uint64_t ContentsTotal(const CQuarryDoc& doc) {
  uint64_t total = 0;
  for (const FileEntry& entry : doc.Files()) total += entry.size;
  return total;
}

}  // namespace quarry
