#include "archive/document_views.h"

#include <algorithm>

namespace quarry {

int IndexAfterInsert(const std::vector<int>& inserted, int index) {
  if (index < 0) return index;
  // Ascending final indexes: each one at or before the index pushes it on.
  for (int at : inserted) {
    if (at > index) break;
    ++index;
  }
  return index;
}

int IndexAfterRemove(const std::vector<int>& removed, int index) {
  if (index < 0) return index;
  const auto below = std::lower_bound(removed.begin(), removed.end(), index);
  if (below != removed.end() && *below == index) return -1;
  return index - static_cast<int>(below - removed.begin());
}

}  // namespace quarry
