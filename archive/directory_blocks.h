#pragma once
#include <cstdint>
#include <map>

namespace quarry {

// The directory blocks a load has met. Each block belongs to exactly one
// folder: a block met again, or one that shares bytes with another, would let
// a few bytes describe any number of folders, so a load refuses both.
class DirectoryBlocks {
 public:
  // Throws DamagedArchive when [position, position + size) meets a block
  // already entered. Blocks of size 0 hold no records and are never entered.
  void Enter(uint32_t position, uint32_t size);
  // The block at `position` is read to its end; met again, it is shared, not a cycle.
  void Leave(uint32_t position);

 private:
  struct Extent {
    uint64_t end;
    bool open;
  };
  // By where each block begins; blocks never overlap, so the ends are in order too.
  std::map<uint64_t, Extent> m_blocks;
};

}  // namespace quarry
