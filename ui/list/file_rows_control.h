#pragma once
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

namespace quarry {

// What the controls that show the list's rows ask of the list: the contents
// of each row as it is drawn, and what the user did to the rows.
class IRowsOwner {
 public:
  virtual ~IRowsOwner() = default;
  virtual wxString CellText(long row, int column) const = 0;
  virtual int RowImage(long row) const = 0;
  virtual wxString RowTip(long row) const = 0;
  // A key the control does not use itself; true when the list took it.
  virtual bool OnRowsKey(int keyCode, int modifiers) = 0;
  virtual void OnRowLabelEdited(long row, const wxString& label, bool cancelled) = 0;
};

// A control that shows the rows in one or more display modes. Rows are
// drawn on demand, so their count costs nothing.
class IRowsControl {
 public:
  virtual ~IRowsControl() = default;
  virtual wxWindow* Window() = 0;
  // The window that receives the mouse and the keyboard.
  virtual wxWindow* InputWindow() = 0;
  // A new set of rows: nothing selected, the first row current.
  virtual void SetRowCount(long count) = 0;
  // The rows' contents changed; their number did not.
  virtual void RefreshRows() = 0;
  // Ascending.
  virtual std::vector<long> SelectedRows() const = 0;
  virtual void SetRowSelected(long row, bool selected) = 0;
  virtual void SelectAllRows() = 0;
  // The row with the keyboard focus; -1 when none.
  virtual long FocusedRow() const = 0;
  // Makes a row current and scrolls it into view.
  virtual void FocusRow(long row) = 0;
  // Where a row is drawn, in screen coordinates; empty for no row.
  virtual wxRect RowScreenRect(long row) const = 0;
  virtual void StartEdit(long row) = 0;
  // The running in-place edit's text box; null when none runs.
  virtual wxTextCtrl* EditControl() const = 0;
  virtual void FinishEdit(bool cancel) = 0;
};

}  // namespace quarry
