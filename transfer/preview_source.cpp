/*
 * Opens the source of one entry, either its pending disk file or its range in the archive, and
 * reads it from the front on demand. The constructor settles file, start and size or leaves a
 * problem text; Prefix then extends a cached buffer.
 */
#include "transfer/preview_source.h"

#include <algorithm>

#include "archive/document_messages.h"
#include "platform/file_error.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"

namespace quarry {

// Each early return leaves m_source null and m_size 0, so Prefix gives an empty view after a
// problem.
CPreviewSource::CPreviewSource(const CQuarryDoc& doc, int file) {
  if (file < 0 || file >= doc.FileCount()) {
    m_problem = N_("No such file.");
    return;
  }
  const FileEntry& entry = doc.Files()[file];
  if (entry.IsPending() && !entry.diskPath.empty()) {
    if (!m_file.Open(entry.diskPath, CFile::modeRead | CFile::modeNonBlocking | CFile::typeBinary)) {
      m_problem = Format(msg::kErrorOpening, entry.diskPath.c_str(), ErrorReason(m_file.LastOpenError()).c_str());
      return;
    }
    m_position = 0;
  } else {
    switch (doc.OpenArchive(m_file)) {
      case CQuarryDoc::ArchiveAccess::kOpen: break;
      case CQuarryDoc::ArchiveAccess::kChanged:
        m_problem = Format(msg::kArchiveChanged, doc.ArchivePath().c_str());
        return;
      case CQuarryDoc::ArchiveAccess::kCannotOpen:
        m_problem = doc.CannotOpenArchiveText(m_file);
        return;
    }
    m_position = entry.offset;
  }
  const uint64_t length = m_file.GetLength();
  // An entry of 500 bytes at offset 1000 in a file of 1200 gets 200; a start at or past the end
  // gets 0 rather than a wrapped difference.
  m_size = length > m_position ? std::min<uint64_t>(entry.size, length - m_position) : 0;
  m_source = &m_file;
}

// The view points into m_bytes, so a later call with a larger limit may invalidate it.
std::string_view CPreviewSource::Prefix(uint64_t limit) {
  const uint64_t wanted = std::min(limit, m_size);
  if (m_source && m_bytes.size() < wanted) {
    const size_t had = m_bytes.size();
    m_bytes.resize(wanted);
    const size_t got = m_source->ReadAt(m_position + had, m_bytes.data() + had, wanted - had);
    // Trimmed to what arrived, so after a short read the next call goes on from there and no
    // filler bytes are shown.
    m_bytes.resize(had + got);
  }
  return std::string_view(m_bytes).substr(0, std::min<uint64_t>(wanted, m_bytes.size()));
}

}  // namespace quarry
