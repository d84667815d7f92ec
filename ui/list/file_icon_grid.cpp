/*
 * Draws rows as cells of one size and keeps their selection, focus and in-place rename, asking the
 * owner for texts and images by row number. Positions follow from m_cell and CellsPerLine:
 * CellRect turns a row into a rectangle and RowAt turns a point back into a row, so the two must
 * agree. For clicks and keys, MoveTo updates selection, anchor and current row, then
 * SelectionChanged tells the window. StartEdit opens a rename and FinishEdit hands its text to the
 * owner. SetRowCount must run when the number of rows changes, since m_selected is indexed by row.
 */
#include "ui/list/file_icon_grid.h"

#include <algorithm>
#include <cstdlib>

#include <wx/control.h>
#include <wx/listbase.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace quarry {

namespace {

constexpr int kLargeImage = 32;
constexpr int kSmallImage = 16;
constexpr int kGap = 4;

}  // namespace

CFileIconGrid::CFileIconGrid(wxWindow* parent, IRowsOwner& owner)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                       wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_owner(owner),
      m_renameTimer(this) {
  // With this style the system does not erase the background, so OnPaint has to clear the whole
  // window itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
  Bind(wxEVT_PAINT, &CFileIconGrid::OnPaint, this);
  Bind(wxEVT_SIZE, &CFileIconGrid::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CFileIconGrid::OnMouse, this);
  Bind(wxEVT_RIGHT_DOWN, &CFileIconGrid::OnMouse, this);
  Bind(wxEVT_LEFT_DCLICK, &CFileIconGrid::OnMouse, this);
  Bind(wxEVT_MOTION, &CFileIconGrid::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CFileIconGrid::OnLeftUp, this);
  Bind(wxEVT_KEY_DOWN, &CFileIconGrid::OnKeyDown, this);
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    // The list mode scrolls across; a wheel turns it.
    if (m_layout != Layout::kList || event.GetWheelRotation() == 0) {
      event.Skip();
      return;
    }
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // One column per wheel event, and -1 leaves the other axis alone. At column 0 a turn back asks
    // for -1 too, which Scroll also takes as no change.
    Scroll(x + (event.GetWheelRotation() < 0 ? 1 : -1), -1);
  });
  // The selection's colour tells whether the list has the focus.
  const auto repaint = [this](wxFocusEvent& event) {
    Refresh();
    event.Skip();
  };
  Bind(wxEVT_SET_FOCUS, repaint);
  Bind(wxEVT_KILL_FOCUS, repaint);
  // The rename starts only if the clicked row is still the current one when the delay ends.
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (m_renameRow >= 0 && m_renameRow == m_current) StartEdit(m_renameRow);
    m_renameRow = -1;
  });
  m_tip = std::make_unique<CRowTip>(*this, m_owner, [this](const wxPoint& at) { return RowAt(at); });
  // Gives m_cell its first size. CellsPerLine divides by it, so it must not stay zero once events
  // arrive.
  SetLayout(Layout::kLargeIcons, nullptr);
}

void CFileIconGrid::RefreshRows() {
  m_tip->Forget();
  Refresh();
}

// Ends an open edit first, keeping its text, because the edit box was placed for the old cells.
// The selection and the current row survive the switch; a null image list just means that no icons
// are drawn.
void CFileIconGrid::SetLayout(Layout layout, wxImageList* images) {
  FinishEdit(false);
  m_layout = layout;
  m_images = images;
  const int charWidth = GetCharWidth();
  const int charHeight = GetCharHeight();
  if (layout == Layout::kLargeIcons) {
    // With characters 8 wide and 16 high the cell is 112 by 62: 32 for the image, three gaps of 4,
    // 16 for the text and 2 spare. TextRect relies on this same split.
    m_cell = wxSize(std::max(96, 14 * charWidth), kLargeImage + 3 * kGap + charHeight + 2);
  } else {
    m_cell = wxSize(kSmallImage + 3 * kGap + 22 * charWidth, std::max(kSmallImage, charHeight) + kGap + 2);
  }
  Scroll(0, 0);
  UpdateScrolling();
  Refresh();
}

long CFileIconGrid::CellsPerLine() const {
  const wxSize client = GetClientSize();
  const long cells = m_layout == Layout::kList ? client.y / m_cell.y : client.x / m_cell.x;
  // A window smaller than one cell still counts as holding one, which keeps the divisions by this
  // value valid.
  return std::max(1L, cells);
}

long CFileIconGrid::LineCount() const {
  const long perLine = CellsPerLine();
  // Rounds up so that a part-filled last line counts: 10 rows at 4 per line give 13 / 4 = 3 lines.
  return (m_count + perLine - 1) / perLine;
}

// One scroll unit is one whole line of cells, so GetViewStart and Scroll count lines, as FocusRow
// and the wheel handler expect. A rate of 0 turns scrolling off for the other axis.
void CFileIconGrid::UpdateScrolling() {
  const wxSize client = GetClientSize();
  const long lines = LineCount();
  if (m_layout == Layout::kList) {
    SetScrollRate(m_cell.x, 0);
    SetVirtualSize(static_cast<int>(lines * m_cell.x), client.y);
  } else {
    SetScrollRate(0, m_cell.y);
    SetVirtualSize(client.x, static_cast<int>(lines * m_cell.y));
  }
}

wxRect CFileIconGrid::CellRect(long row) const {
  const long perLine = CellsPerLine();
  const long line = row / perLine;
  const long place = row % perLine;
  wxPoint logical = m_layout == Layout::kList
                        ? wxPoint(static_cast<int>(line * m_cell.x), static_cast<int>(place * m_cell.y))
                        : wxPoint(static_cast<int>(place * m_cell.x), static_cast<int>(line * m_cell.y));
  return wxRect(CalcScrolledPosition(logical), m_cell);
}

wxRect CFileIconGrid::RowScreenRect(long row) const {
  if (row < 0 || row >= m_count) return wxRect();
  const wxRect cell = CellRect(row);
  return wxRect(ClientToScreen(cell.GetTopLeft()), cell.GetSize());
}

long CFileIconGrid::RowAt(const wxPoint& point) const {
  const wxPoint logical = CalcUnscrolledPosition(point);
  // Division rounds towards zero, so a slightly negative position would otherwise count as the
  // first cell.
  if (logical.x < 0 || logical.y < 0) return -1;
  const long perLine = CellsPerLine();
  long line = 0;
  long place = 0;
  if (m_layout == Layout::kList) {
    line = logical.x / m_cell.x;
    place = logical.y / m_cell.y;
  } else {
    line = logical.y / m_cell.y;
    place = logical.x / m_cell.x;
  }
  if (place >= perLine) return -1;
  const long row = line * perLine + place;
  return row < m_count ? row : -1;
}

wxRect CFileIconGrid::TextRect(long row) const {
  const wxRect cell = CellRect(row);
  if (m_layout == Layout::kLargeIcons) {
    return wxRect(cell.x + 2, cell.y + kLargeImage + 2 * kGap, cell.width - 4, GetCharHeight() + 2);
  }
  const int left = kSmallImage + 2 * kGap;
  return wxRect(cell.x + left, cell.y + 1, cell.width - left - kGap, cell.height - 2);
}

void CFileIconGrid::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (m_count == 0) return;
  dc.SetFont(GetFont());
  const wxSize client = GetClientSize();
  const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
  const long perLine = CellsPerLine();
  const bool across = m_layout == Layout::kList;
  const int step = across ? m_cell.x : m_cell.y;
  const long firstLine = (across ? origin.x : origin.y) / step;
  const long lastLine = ((across ? origin.x + client.x : origin.y + client.y) + step - 1) / step;
  const bool focused = HasFocus();
  const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
  const long end = std::min(m_count, (lastLine + 1) * perLine);
  for (long row = firstLine * perLine; row < end; ++row) {
    const wxRect cell = CellRect(row);
    const wxRect textRect = TextRect(row);
    const int image = m_owner.RowImage(row);
    if (m_images && image >= 0) {
      const int side = m_layout == Layout::kLargeIcons ? kLargeImage : kSmallImage;
      const wxPoint at = m_layout == Layout::kLargeIcons ? wxPoint(cell.x + (cell.width - side) / 2, cell.y + kGap)
                                                          : wxPoint(cell.x + kGap, cell.y + (cell.height - side) / 2);
      m_images->Draw(image, dc, at.x, at.y, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    // The 4 pixels held back here are the 2 on each side that the selection rectangle adds around
    // the text below.
    const wxString shown = wxControl::Ellipsize(m_owner.CellText(row, 0), dc, wxELLIPSIZE_END, textRect.width - 4);
    const wxSize extent = dc.GetTextExtent(shown);
    wxRect back(textRect);
    if (m_layout == Layout::kLargeIcons) {
      back.width = std::min(textRect.width, extent.x + 4);
      back.x = textRect.x + (textRect.width - back.width) / 2;
    } else {
      back.width = std::min(textRect.width, extent.x + 4);
    }
    const bool selected = m_selected[static_cast<size_t>(row)] != 0;
    if (selected) {
      // The same selection as the tree's and the report's, grey without the focus.
      wxRendererNative::Get().DrawItemSelectionRect(this, dc, back,
                                                    wxCONTROL_SELECTED | (focused ? wxCONTROL_FOCUSED : 0));
    }
    dc.SetTextForeground(selected ? selectedText : text);
    dc.DrawText(shown, back.x + 2, back.y + (back.height - extent.y) / 2);
    if (focused && row == m_current) wxRendererNative::Get().DrawFocusRect(this, dc, back);
  }
}

// A new size can change how many cells fit on a line, which moves rows to other lines and changes
// the scroll range.
void CFileIconGrid::OnSize(wxSizeEvent& event) {
  UpdateScrolling();
  Refresh();
  event.Skip();
}

void CFileIconGrid::SetRowCount(long count) {
  // An open edit is cancelled, not committed, and before the count changes: its row number may
  // soon mean another file. No selection event is sent from here, although the selection is
  // emptied.
  FinishEdit(true);
  m_count = std::max(0L, count);
  m_selected.assign(static_cast<size_t>(m_count), 0);
  m_current = -1;
  m_anchor = -1;
  m_tip->Forget();
  Scroll(0, 0);
  UpdateScrolling();
  Refresh();
}

std::vector<long> CFileIconGrid::SelectedRows() const {
  std::vector<long> rows;
  for (long row = 0; row < m_count; ++row) {
    if (m_selected[static_cast<size_t>(row)]) rows.push_back(row);
  }
  return rows;
}

void CFileIconGrid::SetRowSelected(long row, bool selected) {
  if (row < 0 || row >= m_count) return;
  m_selected[static_cast<size_t>(row)] = selected;
  SelectionChanged();
}

void CFileIconGrid::SelectAllRows() {
  std::fill(m_selected.begin(), m_selected.end(), 1);
  SelectionChanged();
}

// The same event goes out whether rows were selected or deselected, and its index is the current
// row, which may be -1. A handler should read SelectedRows for the real state.
void CFileIconGrid::SelectionChanged() {
  Refresh();
  // Told as the report list tells it, so that the window's figures follow.
  wxListEvent event(wxEVT_LIST_ITEM_SELECTED, GetId());
  event.SetEventObject(this);
  event.m_itemIndex = m_current;
  ProcessWindowEvent(event);
}

void CFileIconGrid::FocusRow(long row) {
  if (row < 0 || row >= m_count) return;
  m_current = row;
  // The first row to get the focus also becomes the anchor, so a later Shift selection has a
  // start.
  if (m_anchor < 0) m_anchor = row;
  // Scrolled by whole lines: the line of the row comes into view.
  const long perLine = CellsPerLine();
  const long line = row / perLine;
  const wxSize client = GetClientSize();
  const bool across = m_layout == Layout::kList;
  const long visible = std::max(1, across ? client.x / m_cell.x : client.y / m_cell.y);
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  const long first = across ? x : y;
  long target = first;
  if (line < first) target = line;
  if (line >= first + visible) target = line - visible + 1;
  if (target != first) Scroll(across ? static_cast<int>(target) : -1, across ? -1 : static_cast<int>(target));
  Refresh();
}

void CFileIconGrid::SelectRange(long from, long to) {
  std::fill(m_selected.begin(), m_selected.end(), 0);
  // The ends may come in either order, as a Shift selection can run back from its anchor: 7 and 3
  // mark rows 3 to 7.
  if (from > to) std::swap(from, to);
  for (long row = std::max(0L, from); row <= to && row < m_count; ++row) m_selected[static_cast<size_t>(row)] = 1;
}

void CFileIconGrid::MoveTo(long row, bool extend, bool keepSelection) {
  if (m_count == 0) return;
  // Callers may pass a row out of range. Up from row 2 with 4 cells per line asks for -2 and lands
  // on row 0.
  row = std::clamp(row, 0L, m_count - 1);
  // Extending leaves the anchor where it is, so repeated Shift moves grow or shrink one range.
  // With keepSelection only the current row moves. If both are asked for, extending wins.
  if (extend && m_anchor >= 0) {
    SelectRange(m_anchor, row);
  } else if (!keepSelection) {
    SelectRange(row, row);
    m_anchor = row;
  }
  FocusRow(row);
  SelectionChanged();
}

void CFileIconGrid::OnMouse(wxMouseEvent& event) {
  SetFocus();
  const long row = RowAt(event.GetPosition());
  if (event.LeftDClick()) {
    // The second click of a double-click arrives here, so the rename that the first click may have
    // started is called off.
    m_renameTimer.Stop();
    m_renameRow = -1;
    if (row >= 0 && !m_selected[static_cast<size_t>(row)]) MoveTo(row, false, false);
    event.Skip();
    return;
  }
  if (event.RightDown()) {
    // The context menu acts on the row under the mouse.
    if (row >= 0 && !m_selected[static_cast<size_t>(row)]) MoveTo(row, false, false);
    event.Skip();
    return;
  }
  if (row < 0) {
    if (!event.ControlDown() && !event.ShiftDown()) SelectRange(0, -1);
    SelectionChanged();
    return;
  }
  if (event.ShiftDown()) {
    MoveTo(row, true, false);
  } else if (event.ControlDown()) {
    m_selected[static_cast<size_t>(row)] = !m_selected[static_cast<size_t>(row)];
    m_anchor = row;
    FocusRow(row);
    SelectionChanged();
  } else {
    // Only a plain press is remembered, so a press with Ctrl or Shift does not lead to a drag in
    // OnMotion.
    m_pressRow = row;
    m_pressAt = event.GetPosition();
    // A press on one of several selected rows may start a drag of them all;
    // only a release without a drag selects that row alone.
    if (m_selected[static_cast<size_t>(row)] && SelectedRows().size() > 1) {
      m_selectOnRelease = row;
      FocusRow(row);
      return;
    }
    // Has to be read before MoveTo, which makes the row current and selected in any case.
    const bool aloneSelected = row == m_current && m_selected[static_cast<size_t>(row)] && SelectedRows().size() == 1;
    MoveTo(row, false, false);
    if (aloneSelected) {
      m_renameRow = row;
      // Waits at least the system's double-click time, so that a second click can still stop the
      // timer. GetMetric gives -1 where the time is unknown, and then 300 ms apply.
      m_renameTimer.StartOnce(std::max(300, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)));
    }
  }
}

void CFileIconGrid::OnKeyDown(wxKeyEvent& event) {
  const bool across = m_layout == Layout::kList;
  const long perLine = CellsPerLine();
  const wxSize client = GetClientSize();
  const long visibleLines = std::max(1, across ? client.x / m_cell.x : client.y / m_cell.y);
  long delta = 0;
  bool jump = false;
  long target = 0;
  switch (event.GetKeyCode()) {
    // An arrow along the line moves by one row and an arrow across lines by a whole line; list
    // mode swaps the two, since its lines are columns.
    case WXK_LEFT: delta = across ? -perLine : -1; break;
    case WXK_RIGHT: delta = across ? perLine : 1; break;
    case WXK_UP: delta = across ? -1 : -perLine; break;
    case WXK_DOWN: delta = across ? 1 : perLine; break;
    case WXK_PAGEUP: delta = -perLine * visibleLines; break;
    case WXK_PAGEDOWN: delta = perLine * visibleLines; break;
    case WXK_HOME: jump = true; target = 0; break;
    case WXK_END: jump = true; target = m_count - 1; break;
    default:
      // Other keys are offered to the owner first, and go on to default handling only if it does
      // not take them.
      if (!m_owner.OnRowsKey(event.GetKeyCode(), event.GetModifiers())) event.Skip();
      return;
  }
  if (!jump) target = m_current < 0 ? 0 : m_current + delta;
  MoveTo(target, event.ShiftDown(), event.ControlDown());
}

void CFileIconGrid::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  m_pressRow = -1;
  // The rows may have been replaced between press and release, hence the check against the count.
  if (m_selectOnRelease >= 0 && m_selectOnRelease < m_count) MoveTo(m_selectOnRelease, false, false);
  m_selectOnRelease = -1;
}

void CFileIconGrid::OnMotion(wxMouseEvent& event) {
  event.Skip();
  if (event.Dragging() && event.LeftIsDown() && m_pressRow >= 0) {
    const wxPoint moved = event.GetPosition() - m_pressAt;
    const int dragX = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
    const int dragY = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
    if (std::abs(moved.x) >= dragX || std::abs(moved.y) >= dragY) {
      // The press is forgotten before the event goes out, so one press starts at most one drag.
      // Clearing m_selectOnRelease keeps all the dragged rows selected, and stopping the timer
      // keeps a rename from opening.
      m_pressRow = -1;
      m_selectOnRelease = -1;
      m_renameTimer.Stop();
      m_renameRow = -1;
      // Told as a list control tells it, so that the list starts the drag.
      wxListEvent drag(wxEVT_LIST_BEGIN_DRAG, GetId());
      drag.SetEventObject(this);
      ProcessWindowEvent(drag);
      return;
    }
  }
}

void CFileIconGrid::StartEdit(long row) {
  if (row < 0 || row >= m_count) return;
  FinishEdit(false);
  // Scrolls the row into view before TextRect is asked, because that rectangle depends on the
  // scroll position.
  FocusRow(row);
  // The text control is made once, as a child of this window, then hidden and shown again for
  // later edits.
  if (!m_edit) {
    m_edit = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FinishEdit(false); });
    m_edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
      if (event.GetKeyCode() == WXK_ESCAPE) {
        FinishEdit(true);
      } else {
        event.Skip();
      }
    });
    // The commit waits until the focus change is over, since FinishEdit hides this control and
    // sets the focus itself.
    m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
      event.Skip();
      // Clicking elsewhere keeps what was typed, as the details mode does.
      CallAfter([this] { FinishEdit(false); });
    });
  }
  m_editRow = row;
  const wxRect text = TextRect(row);
  // The control may need more height than the label has. It is then centred on it: 30 against 18
  // moves the top up by 6.
  const int height = std::max(text.height, m_edit->GetBestSize().y);
  m_edit->SetSize(text.x - 2, text.y + (text.height - height) / 2, std::max(text.width, 12 * GetCharWidth()), height);
  m_edit->SetValue(m_owner.CellText(row, 0));
  m_edit->Show();
  m_edit->SetFocus();
  m_edit->SelectAll();
}

wxTextCtrl* CFileIconGrid::EditControl() const { return m_editRow >= 0 ? m_edit : nullptr; }

void CFileIconGrid::FinishEdit(bool cancel) {
  if (m_editRow < 0 || !m_edit) return;
  const long row = m_editRow;
  // Cleared before anything else happens: hiding the control can make it lose focus and queue
  // another FinishEdit, and the owner may call back into the grid. Such calls then return at once,
  // so the owner hears of each edit once.
  m_editRow = -1;
  const wxString label = m_edit->GetValue();
  m_edit->Hide();
  if (IsShownOnScreen()) SetFocus();
  m_owner.OnRowLabelEdited(row, label, cancel);
  Refresh();
}

}  // namespace quarry
