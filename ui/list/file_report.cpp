#include "ui/list/file_report.h"

#include <algorithm>
#include <array>

#include "platform/text/translation.h"
#include "ui/list/file_list_text.h"

namespace quarry {

namespace {

struct Column {
  const char* heading;
  wxListColumnFormat alignment;
  int width;
  const char* widestText;  // a column never starts narrower than this
};

constexpr std::array<Column, kFileColumnCount> kColumns{{
    {N_("Name"), wxLIST_FORMAT_LEFT, 150, ""},
    {N_("Size"), wxLIST_FORMAT_RIGHT, 60, "1023 bytes"},
    {N_("Type"), wxLIST_FORMAT_LEFT, 80, "Unspecified"},
    {N_("Modified"), wxLIST_FORMAT_LEFT, 70, "88:88:88 88/88/8888"},
    {N_("ID"), wxLIST_FORMAT_RIGHT, 50, "88888888"},  // imported files count from 10000000
    {N_("Offset"), wxLIST_FORMAT_RIGHT, 50, "0x88888888"},
    {N_("Folder"), wxLIST_FORMAT_LEFT, 200, ""},
}};

// Cell text and margins, as the control draws them.
constexpr int kCellMargin = 14;
// The picture before a name, with its gap.
constexpr int kImageRoom = 16 + 8;
// Fitting reads this many rows at most: a folder's first screens tell.
constexpr long kFittedRows = 100;
// Name and Folder are never squeezed below this to keep each other in sight.
constexpr int kNarrowest = 60;

}  // namespace

CFileReport::CFileReport(wxWindow* parent, IRowsOwner& owner, IColumnClickOwner& columns)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxBORDER_SUNKEN),
      m_owner(owner),
      m_columns(columns) {
  SetColumns(false);
  // The list's key event carries no modifiers; the key press before it does.
  InputWindow()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    m_keyModifiers = event.GetModifiers();
    event.Skip();
  });
  Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
    const int modifiers = m_keyModifiers;
    m_keyModifiers = 0;
    if (!m_owner.OnRowsKey(event.GetKeyCode(), modifiers)) event.Skip();
  });
  Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& event) {
    // The list sets the row's text from the document, not from the edit.
    event.Veto();
    m_owner.OnRowLabelEdited(event.GetIndex(), event.GetLabel(), event.IsEditCancelled());
  });
  Bind(wxEVT_LIST_COL_CLICK,
       [this, &columns](wxListEvent& event) { columns.OnColumnClicked(FileColumnAt(event.GetColumn())); });
  // The control sets the dragged width after it tells of the drag's end.
  Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
    event.Skip();
    const int column = event.GetColumn();
    CallAfter([this, column] { OnColumnDragged(column); });
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { ApplyWidths(); });
  });
  m_tip = std::make_unique<CRowTip>(*InputWindow(), m_owner, [this](const wxPoint& at) {
    int flags = 0;
    return HitTest(at, flags);
  });
}

wxWindow* CFileReport::InputWindow() {
#ifdef __WXMSW__
  // The native list takes its clicks and keys itself.
  return this;
#else
  return reinterpret_cast<wxWindow*>(m_mainWin);
#endif
}

void CFileReport::SetColumns(bool withFolder) {
  if (GetColumnCount() > 0 && withFolder == m_withFolder) return;
  m_withFolder = withFolder;
  // Found files' folders are read beside their names, not past the offsets.
  while (GetColumnCount() > 1) DeleteColumn(GetColumnCount() - 1);
  const int count = withFolder ? kFileColumnCount : kFileColumnCount - 1;
  for (int i = GetColumnCount(); i < count; ++i) {
    const int fileColumn = FileColumnAt(i);
    const Column& column = kColumns[static_cast<size_t>(fileColumn)];
    InsertColumn(i, wxGetTranslation(column.heading), column.alignment, OwnWidth(fileColumn));
  }
  ApplyWidths();
}

void CFileReport::SetSizedWidths(const ColumnWidths& widths) {
  m_sized = widths;
  ApplyWidths();
}

int CFileReport::OwnWidth(int fileColumn) const {
  const size_t i = static_cast<size_t>(fileColumn);
  if (m_sized[i] > 0) return m_sized[i];
  // The given widths suit a small font; with the desktop's font they would
  // cut times and offsets. Room for the heading and its sort arrow too.
  const Column& column = kColumns[i];
  return std::max({m_fitted[i], column.width, GetTextExtent(wxGetTranslation(column.widestText)).x + kCellMargin,
                   GetTextExtent(wxGetTranslation(column.heading)).x + 2 * kCellMargin});
}

void CFileReport::FitToRows() {
  const long rows = std::min<long>(GetItemCount(), kFittedRows);
  if (rows == 0) return;
  bool widened = false;
  for (int i = 0; i < GetColumnCount(); ++i) {
    const int fileColumn = FileColumnAt(i);
    const size_t at = static_cast<size_t>(fileColumn);
    if (m_sized[at] > 0) continue;
    int width = 0;
    for (long row = 0; row < rows; ++row) width = std::max(width, GetTextExtent(m_owner.CellText(row, fileColumn)).x);
    width += kCellMargin + (fileColumn == kColumnName ? kImageRoom : 0);
    // Columns only widen: they would jump from folder to folder otherwise.
    if (width > OwnWidth(fileColumn)) {
      m_fitted[at] = width;
      widened = true;
    }
  }
  if (widened) ApplyWidths();
}

void CFileReport::ApplyWidths() {
  const int count = GetColumnCount();
  if (count == 0) return;
  const int room = InputWindow()->GetClientSize().x;
  std::vector<int> widths(static_cast<size_t>(count));
  int others = 0;
  for (int i = 0; i < count; ++i) {
    widths[i] = OwnWidth(FileColumnAt(i));
    if (FileColumnAt(i) != kColumnName) others += widths[i];
  }
  const int name = ControlColumnOf(kColumnName);
  widths[name] = std::max(widths[name], room - others);
  if (m_withFolder) {
    // Found files are told apart by name and folder: neither goes out of sight.
    const int folder = ControlColumnOf(kColumnFolder);
    const int half = std::max(kNarrowest, room / 2);
    if (widths[name] + widths[folder] > room) {
      if (widths[folder] > half) widths[folder] = std::max(half, room - widths[name]);
      if (widths[name] > half) widths[name] = std::max(half, room - widths[folder]);
    }
  }
  for (int i = 0; i < count; ++i) {
    if (GetColumnWidth(i) != widths[i]) SetColumnWidth(i, widths[i]);
  }
}

void CFileReport::OnColumnDragged(int column) {
  const int fileColumn = FileColumnAt(column);
  if (fileColumn < 0 || column >= GetColumnCount()) return;
  m_sized[static_cast<size_t>(fileColumn)] = GetColumnWidth(column);
  ApplyWidths();
  m_columns.OnColumnsSized(m_sized);
}

int CFileReport::ControlColumnOf(int fileColumn) const {
  if (fileColumn < 0 || fileColumn >= kFileColumnCount) return -1;
  if (!m_withFolder) return fileColumn == kColumnFolder ? -1 : fileColumn;
  if (fileColumn == kColumnFolder) return 1;
  return fileColumn == kColumnName ? 0 : fileColumn + 1;
}

int CFileReport::FileColumnAt(int controlColumn) const {
  if (controlColumn < 0) return -1;
  if (!m_withFolder) return controlColumn < kFileColumnCount - 1 ? controlColumn : -1;
  if (controlColumn == 1) return kColumnFolder;
  if (controlColumn == 0) return kColumnName;
  return controlColumn <= kFileColumnCount - 1 ? controlColumn - 1 : -1;
}

void CFileReport::ShowOrder(RowOrder order) {
  const int column = ControlColumnOf(order.column);
  if (column >= 0 && column < GetColumnCount()) {
    ShowSortIndicator(column, order.ascending);
  } else {
    RemoveSortIndicator();
  }
}

wxString CFileReport::OnGetItemText(long item, long column) const {
  return m_owner.CellText(item, FileColumnAt(static_cast<int>(column)));
}

int CFileReport::OnGetItemImage(long item) const { return m_owner.RowImage(item); }

void CFileReport::SetRowCount(long count) {
  if (GetItemCount() > 0) SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  SetItemCount(count);
  FitToRows();
  m_tip->Forget();
  Refresh();
}

void CFileReport::RefreshRows() {
  m_tip->Forget();
  Refresh();
}

std::vector<long> CFileReport::SelectedRows() const {
  std::vector<long> rows;
  if (GetSelectedItemCount() == 0) return rows;
  for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

void CFileReport::SetRowSelected(long row, bool selected) {
  SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void CFileReport::SelectAllRows() {
  if (GetItemCount() > 0) SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

long CFileReport::FocusedRow() const { return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); }

void CFileReport::FocusRow(long row) {
  if (row < 0 || row >= GetItemCount()) return;
  SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  EnsureVisible(row);
}

wxRect CFileReport::RowScreenRect(long row) const {
  wxRect rect;
  if (row < 0 || row >= GetItemCount() || !GetItemRect(row, rect, wxLIST_RECT_LABEL)) return wxRect();
  return wxRect(ClientToScreen(rect.GetTopLeft()), rect.GetSize());
}

}  // namespace quarry
