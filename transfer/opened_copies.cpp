/*
 * Hands extracted copies of entries to other programs and takes edits back into the document. Open
 * extracts a copy and records its file stamp; CheckForChanges compares each recorded stamp with
 * the disk, and on a Yes sends the copy through Update to the importer. Since table indexes can
 * shift between the two, EntryOf finds the entry again by id and name before anything is replaced.
 */
#include "transfer/opened_copies.h"

#include <cerrno>

#include "archive/document_messages.h"
#include "platform/disk_path.h"
#include "platform/file_error.h"
#include "platform/file.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "transfer/desktop_export.h"
#include "transfer/importer.h"
#include "transfer/transfer_messages.h"

namespace quarry {

namespace {

// Device and inode count as well as size and time, so a different file moved onto the same path is
// noticed even when its size and time match.
bool SameStamp(const FileStatus& a, const FileStatus& b) {
  return a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
         a.modifiedNanoseconds == b.modifiedNanoseconds && a.device == b.device && a.inode == b.inode;
}

}  // namespace

std::string COpenedCopies::Open(int file) {
  if (file < 0 || file >= m_doc.FileCount()) return std::string();
  ExportedCopies copies = CDesktopExport(m_doc, m_folder, m_ui).ExportFiles({file});
  ReportOutcome(m_ui, copies.outcome);
  if (copies.paths.size() != 1) return std::string();
  Copy copy;
  copy.path = copies.paths.front();
  copy.archivePath = m_doc.ArchivePath();
  copy.file = file;
  copy.id = m_doc.Files()[file].id;
  copy.name = m_doc.Files()[file].name;
  // This first stamp is the baseline for CheckForChanges; a copy that cannot be stamped is not
  // tracked, and the caller gets an empty path.
  if (!GetFileStatus(copy.path, copy.seen)) return std::string();
  m_copies.push_back(copy);
  return copy.path;
}

std::vector<std::string> COpenedCopies::Folders() const {
  std::vector<std::string> folders;
  for (const Copy& copy : m_copies) folders.push_back(ParentPath(copy.path));
  return folders;
}

int COpenedCopies::EntryOf(const Copy& copy) const {
  // Ids and names are compared only within the archive the copy came from, since another archive
  // may hold an equal pair.
  if (copy.archivePath != m_doc.ArchivePath()) return -1;
  const auto same = [&](int i) { return m_doc.Files()[i].id == copy.id && m_doc.Files()[i].name == copy.name; };
  // The remembered index is tried first; the full scan runs only when the table has changed around
  // the entry.
  if (copy.file < m_doc.FileCount() && same(copy.file)) return copy.file;
  for (int i = 0; i < m_doc.FileCount(); ++i) {
    if (same(i)) return i;
  }
  return -1;
}

bool COpenedCopies::CheckForChanges() {
  bool updated = false;
  for (Copy& copy : m_copies) {
    FileStatus now;
    // A program that saves by renaming leaves no file for a moment: ask once it is back.
    if (!GetFileStatus(copy.path, now) || !now.isRegular || SameStamp(now, copy.seen)) continue;
    // Stored before the question, so a No, a failed update or a vanished entry is not raised again
    // until the copy's stamp changes once more.
    copy.seen = now;
    const int file = EntryOf(copy);
    if (file < 0) continue;
    copy.file = file;
    const std::string question = Format(msg::kCopyChanged, DecodeNameForDisplay(copy.name).c_str());
    if (m_ui.MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) continue;
    const Outcome outcome = Update(copy, file);
    ReportOutcome(m_ui, outcome);
    updated = updated || outcome.Succeeded();
  }
  return updated;
}

Outcome COpenedCopies::Update(const Copy& copy, int file) {
  const std::string folder = m_folder.NewSubFolder();
  const std::string snapshot = JoinPath(folder, copy.name);
  CFile from;
  CFile to;
  if (!from.Open(copy.path, CFile::modeRead | CFile::typeBinary)) {
    return Outcome::Refused(Format(msg::kErrorOpening, copy.path.c_str(), ErrorReason(from.LastOpenError()).c_str()));
  }
  if (folder.empty() || !to.Open(snapshot, CFile::modeWrite | CFile::modeCreateNew | CFile::typeBinary, 0600)) {
    const int error = folder.empty() ? errno : to.LastOpenError();
    return Outcome::Refused(Format(msg::kCantCreateOutput, snapshot.c_str(), ErrorReason(error).c_str()));
  }
  to.CopyFrom(from, 0, from.GetLength());
  // Closed before the importer is given the path, so that it gets a finished file.
  to.Close();
  return CImporter(m_doc, m_settings, m_ui).ReplaceFileContents(file, snapshot);
}

}  // namespace quarry
