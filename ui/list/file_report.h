#pragma once
#include <array>
#include <memory>

#include <wx/listctrl.h>

#include "ui/list/file_rows.h"
#include "ui/list/file_rows_control.h"
#include "ui/list/row_tip.h"

namespace quarry {

// The widths of the columns by FileColumn; 0 where none is given.
using ColumnWidths = std::array<int, kFileColumnCount>;

// Asked of the list when a column heading is clicked or dragged.
class IColumnClickOwner {
 public:
  virtual ~IColumnClickOwner() = default;
  virtual void OnColumnClicked(int column) = 0;
  // The widths the user gave the columns by dragging their edges.
  virtual void OnColumnsSized(const ColumnWidths& widths) = 0;
};

// The details mode: a virtual report list whose cells are asked for as they
// are drawn, so that a folder of any size shows at once.
class CFileReport : public wxListCtrl, public IRowsControl {
 public:
  CFileReport(wxWindow* parent, IRowsOwner& owner, IColumnClickOwner& columns);

  // The six columns, and the Folder column beside the names when `withFolder`.
  void SetColumns(bool withFolder);
  // The list's column that shows a FileColumn, and back; -1 for none.
  int ControlColumnOf(int fileColumn) const;
  int FileColumnAt(int controlColumn) const;
  // The arrow on the heading of the column the rows are sorted by.
  void ShowOrder(RowOrder order);
  // Widths the user gave earlier; the other columns fit the rows they show.
  void SetSizedWidths(const ColumnWidths& widths);
  // Widens the columns the user did not size to the texts of the first rows.
  void FitToRows();

  wxWindow* Window() override { return this; }
  wxWindow* InputWindow() override;
  void SetRowCount(long count) override;
  void RefreshRows() override;
  std::vector<long> SelectedRows() const override;
  void SetRowSelected(long row, bool selected) override;
  void SelectAllRows() override;
  long FocusedRow() const override;
  void FocusRow(long row) override;
  wxRect RowScreenRect(long row) const override;
  void StartEdit(long row) override { EditLabel(row); }
  wxTextCtrl* EditControl() const override { return GetEditControl(); }
  void FinishEdit(bool cancel) override { EndEditLabel(cancel); }

 protected:
  wxString OnGetItemText(long item, long column) const override;
  int OnGetItemImage(long item) const override;

 private:
  // The width a column has of its own, before Name takes the spare room.
  int OwnWidth(int fileColumn) const;
  // Sets the columns' widths: their own, Name's wide enough to fill the
  // list, and beside the Folder column no wider than leaves it in sight.
  void ApplyWidths();
  void OnColumnDragged(int column);

  IRowsOwner& m_owner;
  IColumnClickOwner& m_columns;
  ColumnWidths m_sized{};   // by dragging
  ColumnWidths m_fitted{};  // to the widest texts shown
  bool m_withFolder = false;
  std::unique_ptr<CRowTip> m_tip;
  int m_keyModifiers = 0;  // of the key press that the list reports next
};

}  // namespace quarry
