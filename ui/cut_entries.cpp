/*
 * Remembers which files or which folder were cut and finds them again after the document has
 * changed. MarkFiles or MarkFolder copies the entries with their archive paths and makes a new
 * mark; a later lookup compares those copies with the document, trying the old index first and
 * then searching the table. Files and a folder are not marked together, because both markings
 * start with Clear.
 */
#include "ui/cut_entries.h"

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

// The process id and a running count, such as 4211:3. Clear leaves the count alone, so a later cut
// gets a different mark.
void CCutEntries::NewMark() { m_mark = std::to_string(::getpid()) + ":" + std::to_string(++m_cuts); }

void CCutEntries::MarkFiles(const CQuarryDoc& doc, const std::vector<int>& files) {
  Clear();
  for (int file : files) {
    if (file < 0 || file >= doc.FileCount()) continue;
    const FileEntry& entry = doc.m_files[static_cast<size_t>(file)];
    m_files.push_back({file, entry, IsFolderIndex(doc, entry.folder) ? FolderArchivePath(doc, entry.folder) : ""});
  }
  // When no index was valid, the mark stays empty, as Clear left it.
  if (!m_files.empty()) NewMark();
}

void CCutEntries::MarkFolder(const CQuarryDoc& doc, int folder) {
  Clear();
  if (!IsFolderIndex(doc, folder)) return;
  m_folder = folder;
  m_folderEntry = doc.m_folders[static_cast<size_t>(folder)];
  m_folderPath = FolderArchivePath(doc, folder);
  NewMark();
}

void CCutEntries::Clear() {
  m_files.clear();
  m_folder = -1;
  m_folderPath.clear();
  m_mark.clear();
}

int CCutEntries::IndexNow(const CQuarryDoc& doc, size_t marked) const {
  const auto& [index, entry, folderPath] = m_files[marked];
  // There is no test for a negative index, because MarkFiles stores only valid ones.
  if (index < doc.FileCount() && doc.m_files[static_cast<size_t>(index)] == entry) return index;
  // Other changes moved it in the table: the same entry in the same folder.
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& now = doc.m_files[static_cast<size_t>(i)];
    if (SameFile(entry, now) && IsFolderIndex(doc, now.folder) && FolderArchivePath(doc, now.folder) == folderPath) {
      return i;
    }
  }
  return -1;
}

// Entries that can't be found again are left out, so the result may be shorter than what was
// marked.
std::vector<int> CCutEntries::Files(const CQuarryDoc& doc) const {
  std::vector<int> files;
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (const int index = IndexNow(doc, i); index >= 0) files.push_back(index);
  }
  return files;
}

bool CCutEntries::AnyLeft(const CQuarryDoc& doc) const {
  if (m_folder >= 0) return Folder(doc) >= 0;
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (IndexNow(doc, i) >= 0) return true;
  }
  return false;
}

int CCutEntries::Folder(const CQuarryDoc& doc) const {
  if (m_folder < 0) return -1;
  const auto matches = [&](int folder) {
    FolderEntry now = doc.m_folders[static_cast<size_t>(folder)];
    // Parent indexes shift as folders come and go, so the parent is taken out of the comparison
    // and the path stands in for it.
    now.parent = m_folderEntry.parent;
    return now == m_folderEntry && FolderArchivePath(doc, folder) == m_folderPath;
  };
  if (IsFolderIndex(doc, m_folder) && matches(m_folder)) return m_folder;
  for (int f = 0; f < doc.FolderCount(); ++f) {
    if (matches(f)) return f;
  }
  return -1;
}

}  // namespace quarry
