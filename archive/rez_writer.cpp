#include "archive/rez_writer.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <memory>
#include <map>

#include "archive/archive_limits.h"
#include "archive/contents_overlaps.h"
#include "archive/directory_records.h"
#include "archive/document_messages.h"
#include "archive/limit_messages.h"
#include "archive/placed_contents_copy.h"
#include "archive/quarry_doc.h"
#include "archive/rez_banner.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/folder_handle.h"
#include "platform/file_system.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "platform/work_pool.h"

namespace quarry {

// The folder of the disk files a save reads, kept open while they come from
// it: each is opened by its name there instead of walked to from the top.
class CDiskFolder {
 public:
  // 0, or why the file or its folder did not open.
  int Open(const std::string& path, CFile& file, unsigned flags) {
    const auto byPath = [&] { return file.Open(path, flags) ? 0 : file.LastOpenError(); };
    std::string parent = ParentPath(path);
    if (parent.empty()) return byPath();
    if (parent != m_path || !m_folder.IsOpen()) {
      m_path.clear();
      if (!m_folder.Open(parent)) {
        // A folder one may pass through but not read still opens its files by path.
        return errno == EACCES ? byPath() : errno;
      }
      m_path = std::move(parent);
    }
    return file.OpenIn(m_folder, LastPathComponent(path), flags) ? 0 : file.LastOpenError();
  }

 private:
  std::string m_path;
  CFolderHandle m_folder;
};

namespace {

// The refusal when the archive holds fewer bytes than its entries need.
Outcome ArchiveChanged(const std::string& path) { return Outcome::Refused(Format(msg::kArchiveChanged, path.c_str())); }

}  // namespace

// The old archive as the source of stored entries' contents.
class CStoredArchive {
 public:
  explicit CStoredArchive(const CQuarryDoc& doc) : m_path(doc.ArchivePath()), m_access(doc.OpenArchive(m_file)) {}
  CFile& File() { return m_file; }
  // Refused when the stored contents cannot be read: another file is at
  // the archive's path, or it does not open.
  Outcome Readable() const {
    // Another file at the path is no source of these contents.
    if (m_access == CQuarryDoc::ArchiveAccess::kChanged) return Changed();
    if (m_access != CQuarryDoc::ArchiveAccess::kOpen) {
      return Outcome::Refused(
          Format(msg::kErrorOpeningArchive, m_path.c_str(), ErrorReason(m_file.LastOpenError()).c_str()));
    }
    return Outcome{};
  }
  Outcome Changed() const { return ArchiveChanged(m_path); }
  void Close() {
    if (m_access == CQuarryDoc::ArchiveAccess::kOpen) m_file.Close();
  }

 private:
  const std::string& m_path;
  CFile m_file;
  const CQuarryDoc::ArchiveAccess m_access;
};

namespace {

// Small entries whose contents lie close together in the old archive are
// read in one piece and written in one. A load gives a folder's entries in
// the reverse order of their contents, so copied entry by entry, as the
// table order asks, no two copies of a repack could be merged.
class CContentsBatch {
 public:
  explicit CContentsBatch(CByteProgress& bytes) : m_bytes(bytes) {}

  static constexpr uint64_t kWindow = 1u << 20;
  static constexpr uint32_t kSmall = 64u << 10;

  bool Empty() const { return m_entries.empty(); }
  // True when the entry can go with those gathered so far.
  bool Takes(uint64_t offset, uint64_t size) const {
    if (size > kSmall) return false;
    if (Empty()) return true;
    const uint64_t low = std::min(m_low, offset);
    const uint64_t high = std::max(m_high, offset + size);
    return high - low <= kWindow;
  }
  // `at`: where the bytes go in the new file.
  void Add(uint64_t offset, uint64_t size, uint64_t at) {
    if (Empty()) {
      m_low = offset;
      m_high = offset;
      m_at = at;
    }
    m_low = std::min(m_low, offset);
    m_high = std::max(m_high, offset + size);
    m_entries.push_back({offset, size});
  }
  // Writes the gathered entries in the order they came, at the file
  // position or, `positioned`, where the first one goes; false when the
  // archive holds fewer bytes than they need.
  bool WriteOut(CFile& archive, CFile& out, bool positioned = false) {
    if (Empty()) return true;
    m_window.resize(static_cast<size_t>(m_high - m_low));
    const size_t got = archive.ReadAt(m_low, m_window.data(), m_window.size());
    const bool whole = got == m_window.size();
    if (whole) {
      m_out.clear();
      for (const auto& [offset, size] : m_entries) {
        const uint8_t* from = m_window.data() + (offset - m_low);
        m_out.insert(m_out.end(), from, from + size);
      }
      if (positioned) {
        out.WriteAt(m_at, m_out.data(), m_out.size());
      } else {
        out.Write(m_out.data(), m_out.size());
      }
      m_bytes.Add(m_out.size());
    }
    m_entries.clear();
    return whole;
  }

 private:
  CByteProgress& m_bytes;
  std::vector<std::pair<uint64_t, uint64_t>> m_entries;  // offset and size
  uint64_t m_low = 0;
  uint64_t m_high = 0;
  uint64_t m_at = 0;
  std::vector<uint8_t> m_window;
  std::vector<uint8_t> m_out;
};

// Copies stored entries' contents from the old archive, to the file
// position or, `positioned`, to the places given. Entries that lie back to
// back in the old archive and go back to back go in one copy: a repack of
// an archive this program wrote is one copy a folder, where one a file left
// the writers waiting on each other for the new file.
class CStoredCopy {
 public:
  CStoredCopy(CFile& archive, CFile& out, bool positioned, CByteProgress& bytes)
      : m_archive(archive), m_out(out), m_positioned(positioned), m_bytes(bytes), m_batch(bytes) {}
  // False when the archive holds fewer bytes than the entries need.
  bool Copy(const FileEntry& entry, uint64_t at) {
    if (m_inRun && entry.offset == m_runOffset + m_runSize && at == m_runAt + m_runSize) {
      m_runSize += entry.size;
      return true;
    }
    if (!CopyRun()) return false;
    m_inRun = true;
    m_runOffset = entry.offset;
    m_runSize = entry.size;
    m_runAt = at;
    return true;
  }
  // Writes what is gathered; before bytes from elsewhere follow.
  bool Flush() { return CopyRun() && m_batch.WriteOut(m_archive, m_out, m_positioned); }

 private:
  bool CopyRun() {
    if (!m_inRun) return true;
    m_inRun = false;
    if (!m_batch.Takes(m_runOffset, m_runSize) && !m_batch.WriteOut(m_archive, m_out, m_positioned)) return false;
    if (m_batch.Takes(m_runOffset, m_runSize)) {
      m_batch.Add(m_runOffset, m_runSize, m_runAt);
      return true;
    }
    return m_out.CopyFrom(m_archive, m_runOffset, m_runSize, m_positioned ? &m_runAt : nullptr, &m_bytes) == m_runSize;
  }

  CFile& m_archive;
  CFile& m_out;
  const bool m_positioned;
  CByteProgress& m_bytes;
  CContentsBatch m_batch;
  bool m_inRun = false;
  uint64_t m_runOffset = 0;
  uint64_t m_runSize = 0;
  uint64_t m_runAt = 0;
};

// A save in place appends the entry's contents: a pending entry's from its
// disk file, a copy's from its original's bytes in the archive.
bool AppendsContents(const FileEntry& entry) { return entry.IsPending() || entry.copied; }

// The offsets entries keep when the archive is changed in place: their own,
// or none yet for contents still to append.
std::vector<uint32_t> KeptOffsets(const std::vector<FileEntry>& files) {
  std::vector<uint32_t> offsets;
  offsets.reserve(files.size());
  for (const FileEntry& entry : files) offsets.push_back(AppendsContents(entry) ? 0 : entry.offset);
  return offsets;
}

}  // namespace

std::vector<int> CRezWriter::SharedSlots() const {
  std::vector<int> shared(m_doc.Files().size(), -1);
  std::map<std::pair<uint32_t, uint32_t>, int> first;  // offset and size
  for (size_t i = 0; i < m_doc.Files().size(); ++i) {
    const FileEntry& entry = m_doc.Files()[i];
    // Empty entries take their place in the order as they always have.
    if (entry.IsPending() || entry.size == 0 || entry.copied) continue;
    const auto [at, added] = first.try_emplace({entry.offset, entry.size}, static_cast<int>(i));
    if (!added) shared[i] = at->second;
  }
  return shared;
}

std::string CRezWriter::StoreProblem() const {
  for (int d = 1; d < m_doc.FolderCount(); ++d) {
    const std::string& name = m_doc.Folders()[d].name;
    if (name.size() > kMaxNameLength) return msg::SaveFolderNameTooLong(name);
  }
  uint64_t contentsEnd = kContentsStart;
  const std::vector<int> shared = SharedSlots();
  for (size_t i = 0; i < m_doc.Files().size(); ++i) {
    const FileEntry& entry = m_doc.Files()[i];
    const std::string name = entry.name;
    // The record holds the name up to its last dot; the type has a field of its own.
    if (StoredName(name, entry.type).size() > kMaxNameLength) return msg::SaveFileNameTooLong(name);
    if (entry.type.size() > kTypeFieldSize) return msg::SaveTypeTooLong(name, entry.type);
    if (shared[i] < 0) contentsEnd += entry.size;
  }
  if (contentsEnd > kLargestArchiveEnd) return msg::ArchiveTooLarge();
  return std::string();
}

Outcome CRezWriter::Write(CFile& out, StoreResult& result) {
  if (std::string problem = StoreProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  StartResult(result, std::vector<uint32_t>(m_doc.Files().size(), 0));
  m_ui.SetProgressTotal(m_doc.Files().size(), ContentsTotal(m_doc));

  out.Write(RezBanner().data(), kBannerSize);
  const auto placeholder = EncodeHeader(m_doc.Header());
  out.Write(placeholder.data(), placeholder.size());
  Outcome outcome = WriteContents(out, result);
  if (!outcome.Succeeded()) return outcome;
  outcome.Absorb(WriteDirectories(out, result));
  if (!outcome.Succeeded()) return outcome;
  out.Seek(kHeaderPosition, CFile::SeekFrom::begin);
  const auto header = EncodeHeader(result.header);
  out.Write(header.data(), header.size());
  out.Flush();
  m_bytes.Poll();
  return outcome;
}

Outcome CRezWriter::WriteContents(CFile& out, StoreResult& result) {
  // Copies from the old archive through the cache all queue on the new
  // file's lock: threads pay there only where disk files are opened and read.
  const bool readsDisk = std::any_of(m_doc.Files().begin(), m_doc.Files().end(), [](const FileEntry& e) { return e.IsPending(); });
  if (m_jobs > 1 && readsDisk) return WriteContentsOnWorkers(out, result);
  CStoredArchive archive(m_doc);
  if (!readsDisk && !m_doc.Files().empty()) {
    if (Outcome refused = archive.Readable(); !refused.Succeeded()) return refused;
    if (CFile uncached; uncached.OpenUncached(out)) return WriteStoredContents(archive, out, uncached, result);
  }
  Outcome outcome;
  // Otherwise not reported yet: only an entry whose contents are in the archive needs it.
  CStoredCopy stored(archive.File(), out, false, m_bytes);
  CDiskFolder folder;
  uint64_t pos = kContentsStart;
  bool wroteOverShortCopy = false;
  const std::vector<int> shared = SharedSlots();

  for (size_t i = 0; i < m_doc.Files().size(); ++i) {
    const FileEntry& entry = m_doc.Files()[i];
    if (m_bytes.Stopped() || !m_ui.StepProgress(entry.name, entry.size)) return Outcome::Cancelled();
    // The slot it shares with came first and was written, or the save ended there.
    if (shared[i] >= 0) {
      result.offsets[i] = result.offsets[shared[i]];
      m_bytes.Add(entry.size);
      continue;
    }
    if (!entry.IsPending()) {
      if (Outcome refused = archive.Readable(); !refused.Succeeded()) return refused;
      if (!stored.Copy(entry, pos)) return CutShort();
    } else {
      if (!stored.Flush()) return CutShort();
      if (!CopyPending(entry, out, pos, outcome, result, wroteOverShortCopy, folder)) continue;
    }
    result.offsets[i] = static_cast<uint32_t>(pos);
    pos += entry.size;
  }

  if (!stored.Flush()) return CutShort();
  if (m_bytes.Stopped()) return Outcome::Cancelled();
  out.Flush();
  if (wroteOverShortCopy) out.SetLength(pos);
  result.header.dataEnd = static_cast<uint32_t>(pos);
  archive.Close();
  return outcome;
}

namespace {

// A run of file slots that one worker copies, from `at` on in the new file.
struct ContentsPiece {
  static constexpr size_t kSlots = 128;
  static constexpr uint64_t kBytes = 1u << 20;
  // A piece goes on while stored entries lie back to back, up to this, so
  // that they go in one copy.
  static constexpr uint64_t kRunBytes = 64u << 20;
  // Every open and close of the process's threads waits on its one table
  // of open files: past about six threads that open a disk file each,
  // they spin there longer than they copy.
  static constexpr unsigned kMostJobs = 6;

  size_t begin = 0;
  size_t end = 0;
  uint64_t at = 0;
  // The pending entry left out, `end` when none, and why.
  size_t failed = 0;
  std::string reason;
  // The archive held fewer bytes than its entries need.
  bool archiveShort = false;
};

}  // namespace

Outcome CRezWriter::WriteContentsOnWorkers(CFile& out, StoreResult& result) {
  const std::vector<FileEntry>& files = m_doc.Files();
  const unsigned jobs = std::min(m_jobs, ContentsPiece::kMostJobs);
  const std::vector<int> shared = SharedSlots();
  CStoredArchive archive(m_doc);
  const bool readsArchive = std::any_of(files.begin(), files.end(), [](const FileEntry& e) { return !e.IsPending(); });
  if (Outcome refused = archive.Readable(); readsArchive && !refused.Succeeded()) return refused;
  // Each piece's place follows from the sizes inserted. A pending file that
  // is left out moves everything after it: the pieces from there on are
  // laid out and copied again, so the file is the one a single thread writes.
  // Small disk files that follow each other go out in one write: writers
  // of one file wait for each other's every write.
  const auto copyPiece = [&](ContentsPiece& piece) {
    CStoredCopy stored(archive.File(), out, true, m_bytes);
    CDiskFolder folder;
    std::vector<uint8_t> gathered;
    uint64_t gatheredAt = piece.at;
    uint64_t at = piece.at;
    const auto writeGathered = [&] {
      if (!gathered.empty()) out.WriteAt(gatheredAt, gathered.data(), gathered.size());
      m_bytes.Add(gathered.size());
      gathered.clear();
    };
    for (size_t i = piece.begin; i < piece.end; ++i) {
      const FileEntry& entry = files[i];
      if (shared[i] >= 0) continue;
      const bool gathers = entry.IsPending() && entry.size <= CContentsBatch::kSmall;
      if (!gathers) writeGathered();
      if (!entry.IsPending()) {
        if (!stored.Copy(entry, at)) {
          piece.archiveShort = true;
          return;
        }
      } else {
        if (!stored.Flush()) {
          piece.archiveShort = true;
          return;
        }
        if (gathers && gathered.empty()) gatheredAt = at;
        uint64_t copied = 0;
        piece.reason = CopyDiskFile(entry, out, &at, copied, gathers ? &gathered : nullptr, folder);
        if (!piece.reason.empty()) {
          piece.failed = i;
          writeGathered();
          return;
        }
      }
      at += entry.size;
    }
    writeGathered();
    if (!stored.Flush()) piece.archiveShort = true;
  };

  Outcome outcome;
  size_t start = 0;
  uint64_t pos = kContentsStart;
  bool cut = false;
  enum class Stop { kNone, kLaidOutAgain, kCancelled, kChanged } stop = Stop::kNone;
  while (start < files.size() && stop != Stop::kCancelled && stop != Stop::kChanged) {
    stop = Stop::kNone;
    std::atomic<bool> halted{false};
    COrderedWork work(jobs);
    work.PollWhileWaiting([this] { m_bytes.Poll(); });
    const auto finishPiece = [&](const ContentsPiece& piece) {
      if (stop != Stop::kNone) return;
      const auto halt = [&](Stop why) {
        stop = why;
        halted = true;
      };
      // Stopped within a file, the piece may be cut short anywhere.
      if (m_bytes.Stopped()) return halt(Stop::kCancelled);
      if (piece.archiveShort) return halt(Stop::kChanged);
      for (size_t i = piece.begin; i < piece.end; ++i) {
        const FileEntry& entry = files[i];
        if (!m_ui.StepProgress(entry.name, entry.size)) return halt(Stop::kCancelled);
        if (shared[i] >= 0) {
          result.offsets[i] = result.offsets[shared[i]];
          m_bytes.Add(entry.size);
          continue;
        }
        if (i == piece.failed) {
          outcome.AddProblem(
              Format(msg::kErrorAdding, entry.diskPath.c_str(), Translated(piece.reason.c_str()).c_str()));
          result.leftOutPending = true;
          // Bytes copied after this one are at the wrong places.
          start = i + 1;
          cut = true;
          return halt(Stop::kLaidOutAgain);
        }
        result.offsets[i] = static_cast<uint32_t>(pos);
        pos += entry.size;
      }
    };
    // A few pieces per worker even in a small save, so that all take part.
    const size_t slots = std::clamp<size_t>((files.size() - start) / (jobs * 4), 1, ContentsPiece::kSlots);
    uint64_t at = pos;
    for (size_t i = start; i < files.size() && !halted;) {
      auto piece = std::make_shared<ContentsPiece>();
      piece->begin = i;
      piece->at = at;
      const FileEntry* last = nullptr;  // the last entry the piece writes
      const auto continuesRun = [&](const FileEntry& entry) {
        return last && !last->IsPending() && !entry.IsPending() && entry.offset == uint64_t{last->offset} + last->size &&
               at - piece->at < ContentsPiece::kRunBytes;
      };
      while (i < files.size() && (shared[i] >= 0 || continuesRun(files[i]) ||
                                  (i - piece->begin < slots && at - piece->at < ContentsPiece::kBytes))) {
        if (shared[i] < 0) {
          at += files[i].size;
          last = &files[i];
        }
        ++i;
      }
      piece->end = i;
      piece->failed = i;
      work.Add(
          [&, piece] {
            if (!halted && !m_bytes.Stopped()) copyPiece(*piece);
          },
          [&, piece] { finishPiece(*piece); });
    }
    work.Finish();
    if (stop == Stop::kNone) break;
  }
  if (stop == Stop::kCancelled) return Outcome::Cancelled();
  if (stop == Stop::kChanged) return archive.Changed();
  if (cut) out.SetLength(pos);
  out.Seek(static_cast<int64_t>(pos), CFile::SeekFrom::begin);
  out.Flush();
  result.header.dataEnd = static_cast<uint32_t>(pos);
  archive.Close();
  return outcome;
}

Outcome CRezWriter::WriteStoredContents(CStoredArchive& archive, CFile& out, CFile& uncached, StoreResult& result) {
  const std::vector<FileEntry>& files = m_doc.Files();
  const std::vector<int> shared = SharedSlots();
  std::vector<ContentsPlacement> placements;
  uint64_t pos = kContentsStart;
  for (size_t i = 0; i < files.size(); ++i) {
    if (shared[i] >= 0) {
      result.offsets[i] = result.offsets[shared[i]];
      continue;
    }
    placements.push_back({files[i].offset, files[i].size, pos});
    result.offsets[i] = static_cast<uint32_t>(pos);
    pos += files[i].size;
  }
  // An entry is named once its first bytes are written, an entry that
  // shares another's bytes after that one; at the end every entry left.
  size_t stepped = 0;
  const auto stepUpTo = [&](uint64_t end) {
    for (; stepped < files.size(); ++stepped) {
      const FileEntry& entry = files[stepped];
      if (end < pos && shared[stepped] < 0 && result.offsets[stepped] >= end) break;
      if (!m_ui.StepProgress(entry.name, entry.size)) return false;
      if (shared[stepped] >= 0) m_bytes.Add(entry.size);
    }
    return true;
  };
  // Writes within the file's length wait for no other: extending it takes the file's lock.
  out.SetLength(pos);
  switch (CPlacedContentsCopy(archive.File(), out, uncached, m_bytes).Copy(placements, m_jobs, stepUpTo)) {
    case PlacedCopyEnd::kStopped:
      return Outcome::Cancelled();
    case PlacedCopyEnd::kArchiveShort:
      return archive.Changed();
    case PlacedCopyEnd::kDone:
      break;
  }
  if (!stepUpTo(pos)) return Outcome::Cancelled();
  uncached.Close();
  out.Seek(static_cast<int64_t>(pos), CFile::SeekFrom::begin);
  out.Flush();
  result.header.dataEnd = static_cast<uint32_t>(pos);
  archive.Close();
  return Outcome{};
}

Outcome CRezWriter::CutShort() const {
  return m_bytes.Stopped() ? Outcome::Cancelled() : ArchiveChanged(m_doc.ArchivePath());
}

Outcome CRezWriter::WriteDirectories(CFile& out, StoreResult& result) {
  std::vector<uint8_t> image;
  Outcome outcome = BuildDirectories(result.header.dataEnd, result, image);
  if (!outcome.Succeeded()) return outcome;
  out.Write(image.data(), image.size());
  out.Flush();
  return outcome;
}

Outcome CRezWriter::BuildDirectories(uint64_t base, StoreResult& result, std::vector<uint8_t>& image) const {
  const int folderCount = m_doc.FolderCount();
  ArchiveHeader& header = result.header;
  header.maxFolderNameLen = 0;
  header.maxFileNameLen = 0;

  // Each folder's sub-folders in table order and its files last first, as
  // the records have always been written; one pass over each table.
  std::vector<std::vector<int>> subFolders(folderCount);
  std::vector<std::vector<int>> files(folderCount);
  for (int j = 1; j < folderCount; ++j) {
    const int32_t parent = m_doc.Folders()[j].parent;
    if (parent >= 0 && parent < j) subFolders[parent].push_back(j);
  }
  for (int i = m_doc.FileCount() - 1; i >= 0; --i) {
    const int32_t folder = m_doc.Files()[i].folder;
    if (folder >= 0 && folder < folderCount && result.offsets[i] != 0) files[folder].push_back(i);
  }

  image.clear();
  // Children before parents: a folder record needs its block's final position and size.
  for (int d = folderCount - 1; d >= 0; --d) {
    const size_t start = image.size();
    result.dirPos[d] = static_cast<uint32_t>(base + start);
    if (d == 0) header.rootDirPos = result.dirPos[d];
    for (int j : subFolders[d]) {
      const FolderEntry& folder = m_doc.Folders()[j];
      AppendFolderRecord(image, {result.dirPos[j], result.dirSize[j], folder.time, folder.name});
      header.maxFolderNameLen = std::max(header.maxFolderNameLen, static_cast<uint32_t>(folder.name.size()));
    }
    for (int i : files[d]) {
      const FileEntry& entry = m_doc.Files()[i];
      std::string stored = StoredName(entry.name, entry.type);
      const size_t counted = CountedNameLength(stored, entry.type);
      AppendFileRecord(image, {result.offsets[i], entry.size, entry.time, entry.id, entry.type, std::move(stored)});
      header.maxFileNameLen = std::max(header.maxFileNameLen, static_cast<uint32_t>(counted));
    }
    result.dirSize[d] = static_cast<uint32_t>(image.size() - start);
    // The format follows every block but the root's with as many zero bytes
    // as the block holds; archives written elsewhere have them, and a save
    // keeps the layout those writers give, byte for byte.
    if (d != 0) image.resize(image.size() + result.dirSize[d], 0);
    if (base + image.size() > kLargestArchiveEnd) return Outcome::Refused(msg::ArchiveTooLarge());
  }
  // An empty folder table leaves the root's size 0.
  header.rootDirSize = result.dirSize.empty() ? 0 : result.dirSize[0];
  return Outcome{};
}

void CRezWriter::StartResult(StoreResult& result, std::vector<uint32_t> offsets) const {
  result = StoreResult{};
  result.header = m_doc.Header();
  result.offsets = std::move(offsets);
  for (const FolderEntry& folder : m_doc.Folders()) {
    result.dirPos.push_back(folder.dirPos);
    result.dirSize.push_back(folder.dirSize);
  }
}

std::string CRezWriter::CopyDiskFile(const FileEntry& entry, CFile& out, const uint64_t* at, uint64_t& copied,
                                     std::vector<uint8_t>* gathered, CDiskFolder& folder) {
  // A FIFO must not stop the save, and a file that is no longer the one
  // inserted, of the size inserted, has no contents to keep.
  copied = 0;
  CFile disk;
  FileStatus status;
  if (int error = folder.Open(entry.diskPath, disk, CFile::modeRead | CFile::modeNonBlocking)) {
    return ErrorReason(error);
  }
  if (!disk.GetStatus(status) || !status.isRegular || status.size != entry.size) return msg::kChangedSinceInserted;
  if (gathered) {
    const size_t before = gathered->size();
    gathered->resize(before + entry.size);
    copied = disk.ReadAt(0, gathered->data() + before, entry.size);
    if (copied != entry.size) gathered->resize(before);
  } else {
    copied = out.CopyFrom(disk, 0, entry.size, at, &m_bytes);
  }
  disk.Close();
  // The disk file shrank since it was inserted: its bytes are not kept.
  return copied == entry.size ? std::string() : std::string(msg::kChangedSinceInserted);
}

bool CRezWriter::CopyPending(const FileEntry& entry, CFile& out, uint64_t pos, Outcome& outcome, StoreResult& result,
                             bool& cut, CDiskFolder& folder) {
  uint64_t copied = 0;
  const std::string reason = CopyDiskFile(entry, out, nullptr, copied, nullptr, folder);
  if (reason.empty()) return true;
  // Stopped within the file: the caller ends the save.
  if (m_bytes.Stopped()) return false;
  outcome.AddProblem(Format(msg::kErrorAdding, entry.diskPath.c_str(), Translated(reason.c_str()).c_str()));
  result.leftOutPending = true;
  if (copied > 0) {
    out.Seek(static_cast<int64_t>(pos), CFile::SeekFrom::begin);
    cut = true;
  }
  return false;
}

CRezWriter::InPlaceSize CRezWriter::InPlaceSizeFrom(uint64_t length) const {
  // The bytes the kept entries use, each range that entries share or
  // overlap in counted once, as archives written elsewhere may have them.
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  uint64_t pending = 0;
  for (const FileEntry& entry : m_doc.Files()) {
    if (AppendsContents(entry)) {
      pending += entry.size;
    } else if (entry.size > 0) {
      ranges.emplace_back(entry.offset, uint64_t{entry.offset} + entry.size);
    }
  }
  std::sort(ranges.begin(), ranges.end());
  uint64_t used = kContentsStart;
  uint64_t reached = 0;
  for (const auto& [begin, end] : ranges) {
    const uint64_t from = std::max(begin, reached);
    if (end > from) used += end - from;
    reached = std::max(reached, end);
  }
  // The directory's size does not depend on the offsets, only on which entries have one.
  StoreResult scratch;
  StartResult(scratch, KeptOffsets(m_doc.Files()));
  for (size_t i = 0; i < m_doc.Files().size(); ++i) {
    if (AppendsContents(m_doc.Files()[i])) scratch.offsets[i] = 1;
  }
  std::vector<uint8_t> image;
  BuildDirectories(0, scratch, image);
  const uint64_t newLength = length + pending + image.size();
  const uint64_t kept = used + pending + image.size();
  return {newLength, newLength > kept ? newLength - kept : 0};
}

Outcome CRezWriter::Append(CFile& archive, uint64_t end, StoreResult& result) {
  if (std::string problem = StoreProblem(); !problem.empty()) return Outcome::Refused(std::move(problem));
  StartResult(result, KeptOffsets(m_doc.Files()));
  size_t pendingCount = 0;
  uint64_t pendingBytes = 0;
  for (const FileEntry& entry : m_doc.Files()) {
    if (!AppendsContents(entry)) continue;
    ++pendingCount;
    pendingBytes += entry.size;
  }
  m_ui.SetProgressTotal(pendingCount, pendingBytes);
  Outcome outcome;
  uint64_t pos = end;
  bool cut = false;
  archive.Seek(static_cast<int64_t>(pos), CFile::SeekFrom::begin);
  CDiskFolder folder;
  for (size_t i = 0; i < m_doc.Files().size(); ++i) {
    const FileEntry& entry = m_doc.Files()[i];
    if (!AppendsContents(entry)) continue;
    if (m_bytes.Stopped() || !m_ui.StepProgress(entry.name, entry.size)) return Outcome::Cancelled();
    if (pos + entry.size > kLargestArchiveEnd) return Outcome::Refused(msg::ArchiveTooLarge());
    if (entry.copied) {
      // A copy gets bytes of its own from the original's, which lie before the old end.
      if (archive.CopyFrom(archive, entry.offset, entry.size, nullptr, &m_bytes) < entry.size) {
        return CutShort();
      }
    } else if (!CopyPending(entry, archive, pos, outcome, result, cut, folder)) {
      continue;
    }
    result.offsets[i] = static_cast<uint32_t>(pos);
    pos += entry.size;
  }
  if (m_bytes.Stopped()) return Outcome::Cancelled();
  if (cut) archive.SetLength(pos);
  result.header.dataEnd = static_cast<uint32_t>(pos);
  std::vector<uint8_t> image;
  outcome.Absorb(BuildDirectories(pos, result, image));
  if (!outcome.Succeeded()) return outcome;
  archive.Write(image.data(), image.size());
  archive.Flush();
  m_bytes.Poll();
  return outcome;
}

}  // namespace quarry
