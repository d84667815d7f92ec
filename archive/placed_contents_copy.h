#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace quarry {

class CByteProgress;
class CFile;

// Where one entry's bytes are in the old archive and where they go in the new file.
struct ContentsPlacement {
  uint64_t from = 0;
  uint64_t size = 0;
  uint64_t to = 0;
};

enum class PlacedCopyEnd { kDone, kStopped, kArchiveShort };

// Copies contents that all come from the old archive and lie back to back
// in the new file, from placements.front().to on, in pieces of kPieceBytes
// on up to kMostJobs threads: with no disk file to read, the work is
// copying memory, and the new file's writes are where the time goes.
// Pieces whose ends are aligned go through `uncached` (opened with
// CFile::OpenUncached on `out`), the head and tail through `out`. Each
// piece's bytes are added to `bytes` and passed on in its turn;
// `written(end)` runs on the calling thread in order once every byte
// before `end` is written; false from it, or `bytes` asking to stop, stops
// the copy. Throws CFileException when reading or writing fails.
class CPlacedContentsCopy {
 public:
  static constexpr uint64_t kPieceBytes = 1u << 20;
  // Each worker holds one piece: the memory stays bounded whatever the jobs.
  static constexpr unsigned kMostJobs = 4;

  CPlacedContentsCopy(CFile& archive, CFile& out, CFile& uncached, CByteProgress& bytes)
      : m_archive(archive), m_out(out), m_uncached(uncached), m_bytes(bytes) {}

  PlacedCopyEnd Copy(const std::vector<ContentsPlacement>& placements, unsigned jobs,
                     const std::function<bool(uint64_t end)>& written);

 private:
  // The piece's ends, in the new file, from `begin` to `end`.
  std::vector<uint64_t> PieceEnds(uint64_t begin, uint64_t end) const;
  // Reads [begin, end) of the new file into `buffer`; false when the archive is short.
  bool Gather(const std::vector<ContentsPlacement>& placements, uint64_t begin, uint64_t end, uint8_t* buffer);

  CFile& m_archive;
  CFile& m_out;
  CFile& m_uncached;
  CByteProgress& m_bytes;
};

}  // namespace quarry
