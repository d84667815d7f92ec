// Writing the document's tables out as an archive file.
#include <algorithm>
#include <limits>

#include "archive/directory_records.h"
#include "archive/document_messages.h"
#include "archive/quarry_doc.h"
#include "archive/rez_banner.h"
#include "platform/disk_path.h"
#include "platform/text_format.h"

namespace quarry {

namespace {

// Positions and sizes in the file are 32-bit.
constexpr uint64_t kLargestFileEnd = std::numeric_limits<uint32_t>::max();
// Only a starting capacity for the directory image, which grows past it when the records need
// more.
constexpr size_t kDirectoryImageStart = 64000;

}  // namespace

// Runs before Store writes a byte and stops at the first broken limit after one message. The
// folder loop starts at 1 because the root gets no record, so its name is never stored.
bool CQuarryDoc::CheckStorable() {
  for (int d = 1; d < m_folderCount; ++d) {
    const std::string& name = m_folders[d].name;
    if (name.size() > kMaxNameLength) {
      m_ui.MessageBox(Format(msg::kSaveFolderNameTooLong, name.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
  }
  // Summed in 64 bits so that a total past the 32-bit limit shows in the comparison below. Only
  // contents count here; WriteDirectories tests the end again once the directory size is known.
  uint64_t contentsEnd = kContentsStart;
  for (int i = 0; i < m_fileCount; ++i) {
    const FileEntry& entry = m_files[i];
    const std::string name = entry.DisplayName();
    // The record holds the name up to its last dot; the type has a field of its own.
    if (StoredName(name, entry.type).size() > kMaxNameLength) {
      m_ui.MessageBox(Format(msg::kSaveFileNameTooLong, name.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
    if (entry.type.size() > kTypeFieldSize) {
      m_ui.MessageBox(Format(msg::kSaveTypeTooLong, name.c_str(), entry.type.c_str()), MB_OK | MB_ICONERROR);
      return false;
    }
    contentsEnd += entry.size;
  }
  if (contentsEnd > kLargestFileEnd) {
    m_ui.MessageBox(msg::kArchiveTooLarge, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// Works on a local StoreResult and leaves the tables as they are. m_stored is set only after
// everything is written, so it stays empty when a store fails.
bool CQuarryDoc::Store(CArchive& ar) {
  m_stored.reset();
  if (!CheckStorable()) return false;
  CFile& out = *ar.GetFile();
  StoreResult result;
  result.header = m_header;
  result.offsets.assign(static_cast<size_t>(m_fileCount), 0);
  for (const FolderEntry& folder : m_folders) {
    result.dirPos.push_back(folder.dirPos);
    result.dirSize.push_back(folder.dirSize);
  }

  out.Write(RezBanner().data(), kBannerSize);
  // The final positions are not known yet, so the old header holds the space until the seek below
  // lets the finished one overwrite it.
  const auto placeholder = EncodeHeader(m_header);
  out.Write(placeholder.data(), placeholder.size());
  if (!WriteContents(ar, result)) return false;
  if (!WriteDirectories(ar, result)) return false;
  // An empty folder table leaves the cleared root slot's size, 0.
  result.header.rootDirSize = result.dirSize[0];
  out.Seek(kHeaderPosition, CFile::SeekFrom::begin);
  const auto header = EncodeHeader(result.header);
  out.Write(header.data(), header.size());
  out.Flush();
  m_stored = std::move(result);
  return true;
}

bool CQuarryDoc::WriteContents(CArchive& ar, StoreResult& result) {
  CFile& out = *ar.GetFile();
  // Not reported yet: only an entry whose contents are in the archive needs it.
  CFile archive;
  const bool archiveOpen = !m_archivePath.empty() && archive.Open(m_archivePath, CFile::modeRead);
  // Moves only past entries copied whole, so the contents stand without gaps: with sizes 10, 5 and
  // 20, where the second cannot be read, the third starts at kContentsStart + 10.
  uint64_t pos = kContentsStart;
  bool wroteOverShortCopy = false;

  for (int i = 0; i < m_fileCount; ++i) {
    const FileEntry& entry = m_files[i];
    m_ui.StepProgress(entry.DisplayName());
    if (!entry.IsPending()) {
      if (!archiveOpen) {
        m_ui.MessageBox(Format(msg::kErrorOpeningArchive, m_archivePath.c_str()), MB_OK | MB_ICONERROR);
        return false;
      }
      if (out.CopyFrom(archive, entry.offset, entry.size) != entry.size) {
        m_ui.MessageBox(Format(msg::kArchiveChanged, m_archivePath.c_str()), MB_OK | MB_ICONERROR);
        return false;
      }
    } else {
      CFile disk;
      if (!disk.Open(entry.diskPath, CFile::modeRead)) {
        m_ui.MessageBox(Format(msg::kErrorAdding, entry.diskPath.c_str()), MB_OK | MB_ICONERROR);
        result.leftOutPending = true;
        continue;
      }
      const uint64_t copied = out.CopyFrom(disk, 0, entry.size);
      disk.Close();
      if (copied != entry.size) {
        // The disk file shrank since it was inserted: its bytes are not kept.
        m_ui.MessageBox(Format(msg::kErrorAdding, entry.diskPath.c_str()), MB_OK | MB_ICONERROR);
        result.leftOutPending = true;
        if (copied > 0) {
          // Goes back so that whatever is written next starts at pos, over the partial bytes. The
          // SetLength after the loop cuts off what later entries did not cover.
          out.Seek(static_cast<int64_t>(pos), CFile::SeekFrom::begin);
          wroteOverShortCopy = true;
        }
        continue;
      }
    }
    // Fits 32 bits because CheckStorable has bounded the sum of all sizes. An entry skipped above
    // keeps offset 0, which no stored entry has.
    result.offsets[i] = static_cast<uint32_t>(pos);
    pos += entry.size;
  }

  out.Flush();
  if (wroteOverShortCopy) out.SetLength(pos);
  result.header.dataEnd = static_cast<uint32_t>(pos);
  if (archiveOpen) archive.Close();
  return true;
}

bool CQuarryDoc::WriteDirectories(CArchive& ar, StoreResult& result) {
  CFile& out = *ar.GetFile();
  ArchiveHeader& header = result.header;
  header.maxFolderNameLen = 0;
  header.maxFileNameLen = 0;
  std::vector<uint8_t> image;
  image.reserve(kDirectoryImageStart);
  const uint64_t base = header.dataEnd;

  // Children before parents: a folder record needs its block's final position and size.
  for (int d = m_folderCount - 1; d >= 0; --d) {
    const size_t start = image.size();
    result.dirPos[d] = static_cast<uint32_t>(base + start);
    if (d == 0) header.rootDirPos = result.dirPos[d];
    // A sub-folder stands after its parent, so this scan meets every child of d, and each child's
    // position and size were set on an earlier turn of the outer loop.
    for (int j = d + 1; j < m_folderCount; ++j) {
      const FolderEntry& folder = m_folders[j];
      if (folder.parent != d) continue;
      AppendFolderRecord(image, {result.dirPos[j], result.dirSize[j], folder.time, folder.name});
      header.maxFolderNameLen = std::max(header.maxFolderNameLen, static_cast<uint32_t>(folder.name.size()));
    }
    for (int i = m_fileCount - 1; i >= 0; --i) {
      const FileEntry& entry = m_files[i];
      // Offset 0 means WriteContents left the entry out, so it gets no record.
      if (entry.folder != d || result.offsets[i] == 0) continue;
      const std::string name = entry.DisplayName();
      AppendFileRecord(image,
                       {result.offsets[i], entry.size, entry.time, entry.id, entry.type, StoredName(name, entry.type)});
      header.maxFileNameLen = std::max(header.maxFileNameLen, static_cast<uint32_t>(name.size()));
    }
    result.dirSize[d] = static_cast<uint32_t>(image.size() - start);
    // Each block but the root's is followed by as many zero bytes, which dirSize does not count: a
    // 40-byte block at image position 0 puts the next block at 80.
    if (d != 0) image.resize(image.size() + result.dirSize[d], 0);
  }

  if (base + image.size() > kLargestFileEnd) {
    m_ui.MessageBox(msg::kArchiveTooLarge, MB_OK | MB_ICONERROR);
    return false;
  }
  out.Write(image.data(), image.size());
  out.Flush();
  return true;
}

}  // namespace quarry
