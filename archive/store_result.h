#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_header.h"
#include "archive/table_entries.h"

namespace quarry {

// What a store wrote into the new archive file. The document takes these
// values over only once that file has replaced the archive, so a save that
// fails anywhere leaves every offset, name and block position as it was.
struct StoreResult {
  // The new offset of each file slot; 0 for a pending entry left out.
  std::vector<uint32_t> offsets;
  std::vector<uint32_t> dirPos;
  std::vector<uint32_t> dirSize;
  ArchiveHeader header;
  // A pending entry could not be read and stays pending.
  bool leftOutPending = false;
};

}  // namespace quarry
