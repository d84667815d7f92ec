#pragma once
#include <memory>
#include <vector>

#include <wx/imaglist.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "ui/list/file_rows_control.h"
#include "ui/list/row_tip.h"

namespace quarry {

// The large-icon, small-icon and list modes: a grid of cells of one size,
// drawn only where they are seen, so that a folder of any size shows and
// switches at once. Icon modes fill lines from left to right and scroll
// down; the list mode fills columns from top to bottom and scrolls across.
class CFileIconGrid : public wxScrolledCanvas, public IRowsControl {
 public:
  enum class Layout { kLargeIcons, kSmallIcons, kList };
  CFileIconGrid(wxWindow* parent, IRowsOwner& owner);

  void SetLayout(Layout layout, wxImageList* images);
  Layout GetLayout() const { return m_layout; }
  wxImageList* GetImages() const { return m_images; }
  // The row whose cell holds a point of the window; -1 for none.
  long RowAt(const wxPoint& point) const;
  // Where a row's cell lies in the window.
  wxRect CellRect(long row) const;

  wxWindow* Window() override { return this; }
  wxWindow* InputWindow() override { return this; }
  void SetRowCount(long count) override;
  void RefreshRows() override;
  std::vector<long> SelectedRows() const override;
  void SetRowSelected(long row, bool selected) override;
  void SelectAllRows() override;
  long FocusedRow() const override { return m_current; }
  void FocusRow(long row) override;
  wxRect RowScreenRect(long row) const override;
  void StartEdit(long row) override;
  wxTextCtrl* EditControl() const override;
  void FinishEdit(bool cancel) override;

 private:
  // Cells a line holds (icon modes) or a column holds (list mode).
  long CellsPerLine() const;
  long LineCount() const;
  void UpdateScrolling();
  wxRect TextRect(long row) const;
  void MoveTo(long row, bool extend, bool keepSelection);
  void SelectRange(long from, long to);
  void SelectionChanged();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  IRowsOwner& m_owner;
  Layout m_layout = Layout::kLargeIcons;
  wxImageList* m_images = nullptr;
  wxSize m_cell;
  long m_count = 0;
  std::vector<char> m_selected;  // by row
  long m_current = -1;
  long m_anchor = -1;
  std::unique_ptr<CRowTip> m_tip;
  wxTextCtrl* m_edit = nullptr;
  long m_editRow = -1;
  // A click on the one selected row renames it, unless a double-click follows.
  wxTimer m_renameTimer;
  long m_renameRow = -1;
  // The row a left press landed on, and where, until it becomes a drag.
  long m_pressRow = -1;
  wxPoint m_pressAt;
  long m_selectOnRelease = -1;
};

}  // namespace quarry
