#pragma once
#include <cstdint>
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

// The rows of the file list: file table indexes, the files of one folder or
// of the whole archive whose shown name a matcher keeps, in a chosen order.
// Rows name their entries by index, so two entries of one name stay two.
class CFileRows {
 public:
  // -1 for `folder` gives no rows, unless the whole archive is searched.
  void Fill(const CQuarryDoc& doc, int folder, bool wholeArchive, const CNameMatcher& matcher);
  // Names in natural order, letter case ignored; the other columns by value,
  // equal values by name; the opposite for a descending order.
  void Sort(const CQuarryDoc& doc, RowOrder order);
  void Clear();
  // Names changed (a rename, a save): the next sort reads them again.
  void ForgetNameOrder() { m_nameRank.clear(); }

  long Count() const { return static_cast<long>(m_rows.size()); }
  // How many files the last fill looked at, kept by the matcher or not.
  long Searched() const { return m_searched; }
  // -1 for a row that is not there.
  int FileAt(long row) const;
  // -1 for a file that no row shows.
  long RowOf(int file) const;
  const std::vector<int>& Files() const { return m_rows; }

 private:
  // Puts the rows in name order once per fill, and remembers each file's
  // place in it: every later sort compares numbers where names tie.
  void RankByName(const CQuarryDoc& doc);

  std::vector<int> m_rows;  // file-table indexes, in the order shown
  long m_searched = 0;
  std::vector<uint32_t> m_nameRank;  // by file index; empty until ranked
};

}  // namespace quarry
