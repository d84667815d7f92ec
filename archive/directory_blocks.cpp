/*
 * Keeps the byte ranges of the directory blocks a load has entered and refuses a new one that
 * touches any of them. Enter has to come before Leave for a position, as Leave throws
 * std::out_of_range for a block it cannot find.
 */
#include "archive/directory_blocks.h"

#include <iterator>

#include "archive/directory_source.h"
#include "platform/text/translation.h"

namespace quarry {

void DirectoryBlocks::Enter(uint32_t position, uint32_t size) {
  // Summed in 64 bits, as a block near 4 GiB would wrap in 32 and seem to end before it begins.
  const uint64_t end = uint64_t{position} + size;
  auto next = m_blocks.upper_bound(position);
  if (next != m_blocks.begin()) {
    // Stored blocks are disjoint, so only the two neighbours can collide. With 100 to 150 stored,
    // a block at 120 fails here and one from 80 to 110 fails at the next check.
    const auto before = std::prev(next);
    if (before->first == position && before->second.end == end) {
      throw DamagedArchive(before->second.open ? N_("its directory blocks nest in a cycle")
                                               : N_("two folders share one directory block"));
    }
    if (before->second.end > position) throw DamagedArchive(N_("two directory blocks overlap"));
  }
  if (next != m_blocks.end() && next->first < end) throw DamagedArchive(N_("two directory blocks overlap"));
  m_blocks.emplace_hint(next, position, Extent{end, true});
}

void DirectoryBlocks::Leave(uint32_t position) { m_blocks.at(position).open = false; }

}  // namespace quarry
