/*
 * Remembers cut files and folders as snapshots, each with its index, its entry and a folder path,
 * and finds them again in a table that may have changed since. Marking replaces the earlier set
 * and gives it a new mark. A lookup tries the remembered index first and then searches the whole
 * table. Lookups leave the snapshots as they are, so the indexes they give hold only until the
 * document changes again.
 */
#include "ui/desktop/cut_entries.h"

#include <unistd.h>

#include "archive/shown_names.h"

namespace quarry {

namespace {

// The same entry by what a save leaves as it was: a save moves contents
// and gives pending entries their short names, and folders shift in the
// table as others come and go.
bool SameFile(const FileEntry& a, const FileEntry& b) {
  return a.id == b.id && a.size == b.size && a.time == b.time && a.type == b.type && a.name == b.name;
}

bool IsFolderIndex(const CQuarryDoc& doc, int folder) { return folder >= 0 && folder < doc.FolderCount(); }

}  // namespace

// The process id keeps the marks of two running programs apart, the counter those of one object:
// process 4711 gives "4711:1", then "4711:2". Clear leaves the counter alone, so that an old mark
// does not come back.
void CCutEntries::NewMark() { m_mark = std::to_string(::getpid()) + ":" + std::to_string(++m_cuts); }

void CCutEntries::MarkEntries(const CQuarryDoc& doc, const std::vector<int>& files, const std::vector<int>& folders) {
  Clear();
  for (int file : files) {
    if (file < 0 || file >= doc.FileCount()) continue;
    const FileEntry& entry = doc.Files()[static_cast<size_t>(file)];
    m_files.push_back({file, entry, IsFolderIndex(doc, entry.folder) ? FolderArchivePath(doc, entry.folder) : ""});
  }
  for (int folder : folders) {
    if (IsFolderIndex(doc, folder)) m_folders.push_back({folder, doc.Folders()[folder], FolderArchivePath(doc, folder)});
  }
  if (!IsEmpty()) NewMark();
}

void CCutEntries::Clear() {
  m_files.clear();
  m_folders.clear();
  m_mark.clear();
}

int CCutEntries::IndexNow(const CQuarryDoc& doc, size_t marked) const {
  const auto& [index, entry, folderPath] = m_files[marked];
  // Only the upper bound is checked: MarkEntries stores no negative index, but the table may have
  // shrunk. The entry is compared as well, since another one may stand at that index by now.
  if (index < doc.FileCount() && doc.Files()[static_cast<size_t>(index)] == entry) return index;
  // Other changes moved it in the table: the same entry in the same folder.
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& now = doc.Files()[static_cast<size_t>(i)];
    if (SameFile(entry, now) && IsFolderIndex(doc, now.folder) && FolderArchivePath(doc, now.folder) == folderPath) {
      return i;
    }
  }
  return -1;
}

std::vector<int> CCutEntries::Files(const CQuarryDoc& doc) const {
  std::vector<int> files;
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (const int index = IndexNow(doc, i); index >= 0) files.push_back(index);
  }
  return files;
}

bool CCutEntries::AnyLeft(const CQuarryDoc& doc) const { return !Folders(doc).empty() || !Files(doc).empty(); }

int CCutEntries::FolderNow(const CQuarryDoc& doc, size_t marked) const {
  const auto& [index, entry, path] = m_folders[marked];
  const auto matches = [&](int folder) {
    FolderEntry now = doc.Folders()[static_cast<size_t>(folder)];
    // The parent is an index too, and shifts when a folder before it goes, say from 5 to 4. Taking
    // the marked one leaves it out of the comparison; the path tells where the folder is.
    now.parent = entry.parent;
    return now == entry && FolderArchivePath(doc, folder) == path;
  };
  if (IsFolderIndex(doc, index) && matches(index)) return index;
  for (int f = 0; f < doc.FolderCount(); ++f) {
    if (matches(f)) return f;
  }
  return -1;
}

std::vector<int> CCutEntries::Folders(const CQuarryDoc& doc) const {
  std::vector<int> folders;
  for (size_t i = 0; i < m_folders.size(); ++i) {
    if (const int index = FolderNow(doc, i); index >= 0) folders.push_back(index);
  }
  return folders;
}

}  // namespace quarry
