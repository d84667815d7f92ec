/*
 * Splits the output range into pieces and gives each one two steps: a worker step that gathers its
 * bytes from the old archive and writes them at their own offset, and a step taken in piece order
 * that decides whether the copy goes on. Pieces can therefore land on disk out of order, while
 * progress towards the end is still reported in order. The two steps share a flag for a short
 * archive, and all pieces share `halted`, which the ordered step sets and the workers check before
 * they start. The placements must be sorted by `to` without gaps.
 */
#include "archive/placed_contents_copy.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "platform/file.h"
#include "platform/interaction/byte_progress.h"
#include "platform/work_pool.h"

namespace quarry {

namespace {

constexpr std::align_val_t kBufferAlignment{CFile::kUncachedAlignment};

// Memory from the aligned `new[]` has to be released with the same alignment, which a plain
// `delete[]` would not pass.
struct AlignedDelete {
  void operator()(uint8_t* buffer) const { ::operator delete[](buffer, kBufferAlignment); }
};
using PieceBuffer = std::unique_ptr<uint8_t[], AlignedDelete>;

// One piece's buffer for each thread that copies at a time, made when first
// needed and handed on after.
class CPieceBuffers {
 public:
  PieceBuffer Take() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_free.empty()) {
        PieceBuffer buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
      }
    }
    // Allocated outside the lock, so a thread that needs a new buffer doesn't hold up the others.
    return PieceBuffer(static_cast<uint8_t*>(::operator new[](CPlacedContentsCopy::kPieceBytes, kBufferAlignment)));
  }
  void Give(PieceBuffer buffer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_free.push_back(std::move(buffer));
  }

 private:
  std::mutex m_mutex;
  std::vector<PieceBuffer> m_free;
};

}  // namespace

// No piece is longer than kPieceBytes, so each fits one buffer. If the alignment were 4096, the
// range 5000 to 2100000 would give the ends 8192, 1048576, 2097152 and 2100000: a head, two
// aligned pieces and a tail.
std::vector<uint64_t> CPlacedContentsCopy::PieceEnds(uint64_t begin, uint64_t end) const {
  constexpr uint64_t align = CFile::kUncachedAlignment;
  const uint64_t firstAligned = (begin + align - 1) / align * align;
  const uint64_t lastAligned = end / align * align;
  // No aligned stretch lies inside the range, so it stays one piece.
  if (firstAligned >= lastAligned) return {end};
  // The unaligned head and tail are pieces of their own.
  std::vector<uint64_t> ends;
  if (firstAligned > begin) ends.push_back(firstAligned);
  for (uint64_t at = (firstAligned / kPieceBytes + 1) * kPieceBytes; at < lastAligned; at += kPieceBytes) {
    ends.push_back(at);
  }
  ends.push_back(lastAligned);
  if (end > lastAligned) ends.push_back(end);
  return ends;
}

bool CPlacedContentsCopy::Gather(const std::vector<ContentsPlacement>& placements, uint64_t begin, uint64_t end,
                                 uint8_t* buffer) {
  // Entries that lie back to back in the old archive too are read in one.
  uint64_t readFrom = 0;
  uint64_t readTo = begin;
  uint64_t readSize = 0;
  const auto readGathered = [&] {
    const bool whole = readSize == 0 || m_archive.ReadAt(readFrom, buffer + (readTo - begin), readSize) == readSize;
    readSize = 0;
    return whole;
  };
  // The first placement that reaches past `begin`; the binary search relies on the ascending
  // order.
  auto placement = std::partition_point(placements.begin(), placements.end(),
                                        [begin](const ContentsPlacement& p) { return p.to + p.size <= begin; });
  for (; placement != placements.end() && placement->to < end; ++placement) {
    const uint64_t low = std::max(begin, placement->to);
    const uint64_t high = std::min(end, placement->to + placement->size);
    if (high <= low) continue;
    const uint64_t from = placement->from + (low - placement->to);
    // Only the source is compared, because the targets already adjoin. 50 bytes from 100 and then
    // 30 from 150 become one read of 80.
    if (readSize > 0 && from == readFrom + readSize) {
      readSize += high - low;
      continue;
    }
    if (!readGathered()) return false;
    readFrom = from;
    readTo = low;
    readSize = high - low;
  }
  return readGathered();
}

PlacedCopyEnd CPlacedContentsCopy::Copy(const std::vector<ContentsPlacement>& placements, unsigned jobs,
                                        const std::function<bool(uint64_t end)>& written) {
  if (placements.empty()) return PlacedCopyEnd::kDone;
  const uint64_t begin = placements.front().to;
  const uint64_t end = placements.back().to + placements.back().size;
  constexpr uint64_t align = CFile::kUncachedAlignment;

  // Declared before `work`, and so destroyed after it, since the queued steps refer to these by
  // reference.
  CPieceBuffers buffers;
  std::atomic<bool> halted{false};
  PlacedCopyEnd result = PlacedCopyEnd::kDone;
  COrderedWork work(std::min(jobs, kMostJobs));
  work.PollWhileWaiting([this] { m_bytes.Poll(); });
  uint64_t pieceBegin = begin;
  for (const uint64_t pieceEnd : PieceEnds(begin, end)) {
    if (halted) break;
    auto archiveShort = std::make_shared<bool>(false);
    work.Add(
        [this, &placements, &buffers, &halted, pieceBegin, pieceEnd, archiveShort] {
          if (halted || m_bytes.Stopped()) return;
          PieceBuffer buffer = buffers.Take();
          if (!Gather(placements, pieceBegin, pieceEnd, buffer.get())) {
            *archiveShort = true;
            return;
          }
          const bool aligned = pieceBegin % align == 0 && pieceEnd % align == 0;
          (aligned ? m_uncached : m_out).WriteAt(pieceBegin, buffer.get(), pieceEnd - pieceBegin);
          m_bytes.Add(pieceEnd - pieceBegin);
          buffers.Give(std::move(buffer));
        },
        [&, pieceEnd, archiveShort] {
          // The first piece to end the copy sets the result; later ones leave it alone.
          if (halted) return;
          m_bytes.Poll();
          // Asked before `written`, because a worker that skipped its piece on a stop leaves
          // archiveShort false and the piece would pass as written.
          if (m_bytes.Stopped()) {
            result = PlacedCopyEnd::kStopped;
          } else if (*archiveShort) {
            result = PlacedCopyEnd::kArchiveShort;
          } else if (!written(pieceEnd)) {
            result = PlacedCopyEnd::kStopped;
          } else {
            return;
          }
          halted = true;
        });
    pieceBegin = pieceEnd;
  }
  work.Finish();
  return result;
}

}  // namespace quarry
