/*
 * Keeps the list's rows as one vector of numbers, folders in front, and turns row numbers into
 * table indexes and back. Fill picks the entries, then Sort orders them; sorting ranks the files
 * by name once and settles ties by that rank until Fill, Clear or ForgetNameOrder empties it. Rows
 * hold indexes, not entries, so the document passed to Sort must have the same tables as the one
 * passed to Fill.
 */
#include "ui/list/file_rows.h"

#include <algorithm>

#include "archive/quarry_doc.h"
#include "archive/shown_names.h"
#include "platform/text/name_match.h"
#include "platform/text/name_order.h"
#include "platform/text/name_text.h"
#include "platform/text/text_format.h"
#include "platform/text/translation.h"
#include "ui/list/file_list_text.h"

namespace quarry {

void CFileRows::Clear() {
  m_rows.clear();
  m_folderRows = 0;
  m_nameRank.clear();
  m_searched = 0;
}

void CFileRows::Fill(const CQuarryDoc& doc, int folder, bool wholeArchive, const CNameMatcher& matcher) {
  Clear();
  if (!wholeArchive && folder < 0) return;
  // The whole archive's folders below the top, or the open folder's own.
  for (int f = wholeArchive ? 1 : folder + 1; f < doc.FolderCount(); ++f) {
    // The search starts past `folder`, so a sub-folder is found only if it stands after its parent
    // in the table.
    if (!wholeArchive && doc.Folders()[f].parent != folder) continue;
    if (!matcher.MatchesAll() && !matcher.Matches(DecodeNameForDisplay(doc.Folders()[f].name))) continue;
    // Folder 0 is held as -2 and folder 5 as -7, so folder rows never meet file indexes, and -1
    // stays free for none.
    m_rows.push_back(kFolderRow - f);
  }
  m_folderRows = m_rows.size();
  for (int i = 0; i < doc.FileCount(); ++i) {
    const FileEntry& file = doc.Files()[i];
    if (!wholeArchive && file.folder != folder) continue;
    ++m_searched;
    if (!matcher.MatchesAll() && !matcher.Matches(ShownFileName(file))) continue;
    m_rows.push_back(i);
  }
}

void CFileRows::RankByName(const CQuarryDoc& doc) {
  // m_rows must hold files only here, since its values index the file table.
  if (!m_nameRank.empty() || m_rows.empty()) return;
  // Each key is worked out once: comparing names as they are would decode
  // and fold them a million times over for 100000 rows.
  std::vector<std::pair<std::string, int>> keyed(m_rows.size());
  for (size_t i = 0; i < m_rows.size(); ++i) {
    keyed[i] = {NaturalSortKey(ShownFileName(doc.Files()[m_rows[i]])), m_rows[i]};
  }
  // Names alike but for case or leading zeros keep their table order.
  std::sort(keyed.begin(), keyed.end());
  // Sized by the file table, not the rows: with files 7 and 2 shown, 2 first by name, rank[2] is 0
  // and rank[7] is 1, and files without a row keep an unused 0.
  m_nameRank.assign(doc.Files().size(), 0);
  for (size_t i = 0; i < keyed.size(); ++i) {
    m_rows[i] = keyed[i].second;
    m_nameRank[static_cast<size_t>(keyed[i].second)] = static_cast<uint32_t>(i);
  }
}

void CFileRows::Sort(const CQuarryDoc& doc, RowOrder order) {
  // The files are sorted on their own, the folders put back in front after.
  std::vector<int> folders(m_rows.begin(), m_rows.begin() + static_cast<long>(m_folderRows));
  // m_folderRows stays as it is, since just as many rows go back in.
  m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<long>(m_folderRows));
  SortFiles(doc, order);
  m_rows.insert(m_rows.begin(), folders.begin(), folders.end());
  SortFolders(doc, order, folders.size());
}

void CFileRows::SortFolders(const CQuarryDoc& doc, RowOrder order, size_t count) {
  std::vector<std::pair<std::string, int>> keyed(count);
  for (size_t i = 0; i < count; ++i) {
    const FolderEntry& folder = doc.Folders()[static_cast<size_t>(kFolderRow - m_rows[i])];
    // For a time order, adding 2^31 keeps negative times sortable as text: -1 becomes 02147483647
    // and 0 becomes 02147483648.
    std::string key = NaturalSortKey(DecodeNameForDisplay(folder.name));
    // Fixed-width times sort as their text does; names break the ties.
    if (order.column == kColumnTime) key = Format("%011lld", static_cast<long long>(folder.time) + (1LL << 31)) + key;
    // Found folders by the folder they are in, as found files are.
    if (order.column == kColumnFolder) key = NaturalSortKey(FolderArchivePath(doc, folder.parent)) + '/' + key;
    keyed[i] = {std::move(key), m_rows[i]};
  }
  std::sort(keyed.begin(), keyed.end());
  if (!order.ascending) std::reverse(keyed.begin(), keyed.end());
  for (size_t i = 0; i < count; ++i) m_rows[i] = keyed[i].second;
}

void CFileRows::SortFiles(const CQuarryDoc& doc, RowOrder order) {
  RankByName(doc);
  // No two shown files share a rank, so ties settle the same way each time though std::sort is not
  // stable.
  const auto rank = [this](int file) { return m_nameRank[static_cast<size_t>(file)]; };
  // Type names and folder paths, by file index, for the rows' files only.
  std::vector<std::string> texts;
  if (order.column == kColumnType || order.column == kColumnFolder) {
    std::vector<std::string> paths;
    if (order.column == kColumnFolder) {
      paths.resize(doc.Folders().size());
      for (int f = 0; f < doc.FolderCount(); ++f) paths[f] = NaturalSortKey(FolderArchivePath(doc, f));
    }
    // A file whose folder is not in the table keeps an empty text and comes first when ascending.
    texts.resize(doc.Files().size());
    for (int file : m_rows) {
      const FileEntry& entry = doc.Files()[file];
      if (order.column == kColumnType) {
        texts[file] = m_typeText ? m_typeText(file) : Translated(LookUpFileType(entry.type).name);
      } else if (entry.folder >= 0 && entry.folder < doc.FolderCount()) {
        texts[file] = paths[entry.folder];
      }
    }
  }
  const auto value = [&](int file) -> int64_t {
    const FileEntry& entry = doc.Files()[file];
    switch (order.column) {
      case kColumnSize: return entry.size;
      case kColumnTime: return entry.time;
      case kColumnId: return entry.id;
      case kColumnOffset: return entry.offset;
      // An order by name: the values are all 0 and the rank alone decides.
      default: return 0;
    }
  };
  if (!texts.empty()) {
    std::sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
      if (texts[a] != texts[b]) return texts[a] < texts[b];
      return rank(a) < rank(b);
    });
  } else {
    // Value and rank side by side: the sort need not reach into the entries.
    struct Keyed {
      int64_t value;
      uint32_t rank;
      int file;
      bool operator<(const Keyed& other) const {
        return value != other.value ? value < other.value : rank < other.rank;
      }
    };
    std::vector<Keyed> keyed(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) keyed[i] = {value(m_rows[i]), rank(m_rows[i]), m_rows[i]};
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) m_rows[i] = keyed[i].file;
  }
  // Turning the whole order turns ties too: sizes 5, 5, 9 named a, b, c read c, b, a when
  // descending.
  if (!order.ascending) std::reverse(m_rows.begin(), m_rows.end());
}

int CFileRows::FileAt(long row) const {
  // Folder rows hold -2 or less, which max raises to -1.
  return row >= 0 && row < Count() ? std::max(m_rows[static_cast<size_t>(row)], -1) : -1;
}

int CFileRows::FolderAt(long row) const {
  // The 0 for a row out of range lies above kFolderRow and so gives -1; a held -7 gives folder 5.
  const int held = row >= 0 && row < Count() ? m_rows[static_cast<size_t>(row)] : 0;
  return held <= kFolderRow ? kFolderRow - held : -1;
}

long CFileRows::RowOf(int file) const {
  // Without this, -7 would find the row of folder 5.
  if (file < 0) return -1;
  const auto it = std::find(m_rows.begin(), m_rows.end(), file);
  return it == m_rows.end() ? -1 : static_cast<long>(it - m_rows.begin());
}

long CFileRows::RowOfFolder(int folder) const {
  // Without this, -5 would turn into 3 and find the row of file 3.
  if (folder < 0) return -1;
  const auto it = std::find(m_rows.begin(), m_rows.end(), kFolderRow - folder);
  return it == m_rows.end() ? -1 : static_cast<long>(it - m_rows.begin());
}

std::vector<int> CFileRows::Files() const { return {m_rows.begin() + static_cast<long>(m_folderRows), m_rows.end()}; }

}  // namespace quarry
