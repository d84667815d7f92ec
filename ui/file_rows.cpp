/*
 * Picks and orders the file-table indexes that the list shows as rows. Fill rebuilds the vector of
 * indexes in table order, and Sort then rearranges that vector without adding or dropping a row,
 * so it runs after each Fill. The lookups at the end turn a row into a file index and back. The
 * rows hold positions in the document's file table, so a table whose entries move needs a new
 * Fill.
 */
#include "ui/file_rows.h"

#include <algorithm>
#include <numeric>

#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/name_match.h"
#include "platform/name_order.h"
#include "ui/file_list_text.h"

namespace quarry {

void CFileRows::Fill(const CQuarryDoc& doc, int folder, bool wholeArchive, const CNameMatcher& matcher) {
  m_files.clear();
  if (!wholeArchive && folder < 0) return;
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& file = doc.m_files[i];
    if (!wholeArchive && file.folder != folder) continue;
    if (!matcher.MatchesAll() && !matcher.Matches(ShownFileName(file))) continue;
    m_files.push_back(i);
  }
}

void CFileRows::Sort(const CQuarryDoc& doc, RowOrder order) {
  // Each key is worked out once: comparing 100000 names would otherwise
  // decode and fold them a million times over.
  std::vector<std::string> names(m_files.size());
  for (size_t i = 0; i < m_files.size(); ++i) names[i] = NaturalSortKey(ShownFileName(doc.m_files[m_files[i]]));
  std::vector<std::string> texts;
  if (order.column == kColumnType) {
    texts.resize(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i) texts[i] = LookUpFileType(doc.m_files[m_files[i]].type).name;
  } else if (order.column == kColumnFolder) {
    std::vector<std::string> paths(doc.m_folders.size());
    for (int f = 0; f < doc.FolderCount(); ++f) paths[f] = NaturalSortKey(FolderArchivePath(doc, f));
    texts.resize(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i) {
      const int folder = doc.m_files[m_files[i]].folder;
      // A file whose folder is out of range keeps an empty text, which compares below every
      // non-empty path.
      if (folder >= 0 && folder < doc.FolderCount()) texts[i] = paths[folder];
    }
  }
  // Gives 0 for the columns sorted by text and for the name column, so this step ties and the
  // names decide.
  const auto value = [&](size_t i) -> int64_t {
    const FileEntry& file = doc.m_files[m_files[i]];
    switch (order.column) {
      case kColumnSize: return file.size;
      case kColumnTime: return file.time;
      case kColumnId: return file.id;
      case kColumnOffset: return file.offset;
      default: return 0;
    }
  };
  // Sorts row positions, because names and texts are indexed by the row before sorting; m_files
  // has to stay as it is until the end.
  std::vector<size_t> at(m_files.size());
  std::iota(at.begin(), at.end(), size_t{0});
  const auto less = [&](size_t a, size_t b) {
    if (!texts.empty() && texts[a] != texts[b]) return texts[a] < texts[b];
    if (const int64_t va = value(a), vb = value(b); va != vb) return va < vb;
    if (names[a] != names[b]) return names[a] < names[b];
    // Names alike but for case or leading zeros: table order.
    return m_files[a] < m_files[b];
  };
  // Descending swaps the arguments; negating less would call equal elements smaller than each
  // other, which std::sort forbids.
  std::sort(at.begin(), at.end(), [&](size_t a, size_t b) { return order.ascending ? less(a, b) : less(b, a); });
  std::vector<int> sorted(m_files.size());
  // With m_files {4, 7, 9} and at {2, 0, 1}, the rows become {9, 4, 7}.
  for (size_t i = 0; i < at.size(); ++i) sorted[i] = m_files[at[i]];
  m_files = std::move(sorted);
}

int CFileRows::FileAt(long row) const {
  return row >= 0 && row < Count() ? m_files[static_cast<size_t>(row)] : -1;
}

long CFileRows::RowOf(int file) const {
  const auto it = std::find(m_files.begin(), m_files.end(), file);
  return it == m_files.end() ? -1 : static_cast<long>(it - m_files.begin());
}

}  // namespace quarry
