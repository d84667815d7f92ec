#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarry {

class CQuarryDoc;
class CNameMatcher;

// The list's columns; the Folder column is there while the whole archive is searched.
enum FileColumn { kColumnName, kColumnSize, kColumnType, kColumnTime, kColumnId, kColumnOffset, kColumnFolder };
inline constexpr int kFileColumnCount = 7;

struct RowOrder {
  int column = kColumnName;
  bool ascending = true;
  bool operator==(const RowOrder&) const = default;
};

// The rows of the file list: the sub-folders and then the files of one
// folder, or the folders and files of the whole archive, whose shown name a
// matcher keeps, in a chosen order; the folders stay first. Rows name their
// entries by index, so two entries of one name stay two.
class CFileRows {
 public:
  // -1 for `folder` gives no rows, unless the whole archive is searched.
  void Fill(const CQuarryDoc& doc, int folder, bool wholeArchive, const CNameMatcher& matcher);
  // Names in natural order, letter case ignored; the other columns by value,
  // equal values by name; the opposite for a descending order.
  void Sort(const CQuarryDoc& doc, RowOrder order);
  void Clear();
  // The text an order by type compares, as the Type column shows it.
  void SetTypeText(std::function<std::string(int file)> typeText) { m_typeText = std::move(typeText); }
  // Names changed (a rename, a save): the next sort reads them again.
  void ForgetNameOrder() { m_nameRank.clear(); }

  long Count() const { return static_cast<long>(m_rows.size()); }
  long FileRowCount() const { return Count() - static_cast<long>(m_folderRows); }
  // How many files the last fill looked at, kept by the matcher or not.
  long Searched() const { return m_searched; }
  // -1 for a row that is not there, or that shows the other kind of entry.
  int FileAt(long row) const;
  int FolderAt(long row) const;
  // -1 for an entry that no row shows.
  long RowOf(int file) const;
  long RowOfFolder(int folder) const;
  // The files shown, in row order.
  std::vector<int> Files() const;

 private:
  // Puts the rows in name order once per fill, and remembers each file's
  // place in it: every later sort compares numbers where names tie.
  void RankByName(const CQuarryDoc& doc);

  void SortFiles(const CQuarryDoc& doc, RowOrder order);
  // Sorts the folder rows at the front: by time for that column, else by name.
  void SortFolders(const CQuarryDoc& doc, RowOrder order, size_t count);

  // File-table indexes in the order shown, after the folder rows, which
  // hold kFolderRow - folder.
  static constexpr int kFolderRow = -2;
  std::vector<int> m_rows;
  size_t m_folderRows = 0;
  long m_searched = 0;
  std::vector<uint32_t> m_nameRank;  // by file index; empty until ranked
  std::function<std::string(int file)> m_typeText;
};

}  // namespace quarry
