#pragma once
#include <string>
#include <vector>

#include "archive/outcome.h"
#include "archive/store_result.h"
#include "platform/interaction/byte_progress.h"
#include "platform/file.h"
#include "platform/interaction/ui_services.h"

namespace quarry {

class CQuarryDoc;
class CDiskFolder;
class CStoredArchive;

// Writes a document's tables in the REZ layout: banner, placeholder header,
// the contents of every file in file-table order (from the archive, or from
// the disk for pending entries; a range of the archive that several entries
// share is written once and shared again), the directory blocks from the highest
// folder down to the root, and the header again. The document is not
// changed: what was written comes back in a StoreResult.
class CRezWriter {
 public:
  // With more than one job a full write copies the contents on that many
  // threads, each to its final offset; the bytes written are the same.
  CRezWriter(const CQuarryDoc& doc, IUiServices& ui, unsigned jobs = 1)
      : m_doc(doc), m_ui(ui), m_jobs(jobs), m_bytes(ui) {}

  // Why the layout cannot hold the tables (a name, a type code, the size);
  // empty when it can.
  std::string StoreProblem() const;
  // Writes into `out`. Refused, with nothing to keep, when the archive's
  // contents cannot be read, cancelled when the user stops it; a pending
  // entry that cannot be read is left out and reported. Throws
  // CFileException when writing fails.
  Outcome Write(CFile& out, StoreResult& result);

  // The length a store that changes only what changed would leave the
  // archive at, whose file is `length` bytes long now, and how many of those
  // bytes no entry or directory would use.
  struct InPlaceSize {
    uint64_t length = 0;
    uint64_t unused = 0;
  };
  InPlaceSize InPlaceSizeFrom(uint64_t length) const;
  // Appends to the archive itself, from `end` (its length) on, the contents
  // of the pending entries and of copies (from their originals' bytes) and
  // then the whole directory; entries already stored keep their offsets. The header is not written: `result.header`
  // is the one that makes the file the new archive. Otherwise as Write.
  Outcome Append(CFile& archive, uint64_t end, StoreResult& result);

 private:
  // For each file slot, the earlier slot whose archive contents it shares
  // (the same offset and size), or -1.
  std::vector<int> SharedSlots() const;
  Outcome WriteContents(CFile& out, StoreResult& result);
  // WriteContents on m_jobs threads; leaves the file position at the end of the contents.
  Outcome WriteContentsOnWorkers(CFile& out, StoreResult& result);
  // WriteContents when every entry's contents come from `archive`, open to
  // read, and `uncached` writes to `out` past the system's cache: the
  // layout is known before the copy, which goes in aligned pieces on a few
  // threads.
  Outcome WriteStoredContents(CStoredArchive& archive, CFile& out, CFile& uncached, StoreResult& result);
  // Why a copy from the archive came out short: the user stopped it within
  // a file, or the archive holds fewer bytes than its entries need.
  Outcome CutShort() const;
  Outcome WriteDirectories(CFile& out, StoreResult& result);
  // The directory blocks for contents at `result.offsets`, placed from
  // `base` on; fills in the blocks' positions and sizes and the header.
  Outcome BuildDirectories(uint64_t base, StoreResult& result, std::vector<uint8_t>& image) const;
  // Starts a result from the document's header and block positions, with
  // `offsets` as the entries' offsets.
  void StartResult(StoreResult& result, std::vector<uint32_t> offsets) const;
  // Copies a pending entry's disk file to `out` at `pos`; false, with the
  // problem added to `outcome`, when it is no longer what was inserted.
  // `cut` is set when bytes of a short copy lie past `pos` and must go.
  bool CopyPending(const FileEntry& entry, CFile& out, uint64_t pos, Outcome& outcome, StoreResult& result,
                   bool& cut, CDiskFolder& folder);
  // Copies a pending entry's disk file, opened in `folder`, to `out`, at
  // `*at` or at its position, or appends it to `gathered` when given; why
  // it is no longer what was inserted, or empty. `copied` tells how many bytes were read.
  std::string CopyDiskFile(const FileEntry& entry, CFile& out, const uint64_t* at, uint64_t& copied,
                           std::vector<uint8_t>* gathered, CDiskFolder& folder);

  const CQuarryDoc& m_doc;
  IUiServices& m_ui;
  unsigned m_jobs;
  // The bytes of the contents written so far, an entry that shares its
  // contents with an earlier one counted as written.
  CByteProgress m_bytes;
};

}  // namespace quarry
