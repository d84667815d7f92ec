#include "ui/quarry_view.h"

#include <algorithm>
#include <array>

#include <wx/wupdlock.h>

#include "platform/name_text.h"
#include "ui/file_list_text.h"
#include "ui/main_frame.h"
#include "ui/wx_text.h"

namespace quarry {

namespace {

long StyleOf(ListMode mode) {
  switch (mode) {
    case kModeLargeIcons: return wxLC_ICON;
    case kModeDetails: return wxLC_REPORT;
    case kModeSmallIcons: return wxLC_SMALL_ICON;
    case kModeList: return wxLC_LIST;
  }
  return wxLC_REPORT;
}

struct Column {
  const char* heading;
  wxListColumnFormat alignment;
  int width;
  const char* widestText;  // a column never starts narrower than this
};

constexpr std::array<Column, 6> kColumns{{
    {"Name", wxLIST_FORMAT_LEFT, 150, ""},
    {"Size", wxLIST_FORMAT_RIGHT, 60, "1023.9 KiB"},
    {"Type", wxLIST_FORMAT_LEFT, 80, "Unspecified"},
    {"Modified", wxLIST_FORMAT_LEFT, 70, "88:88:88 88/88/8888"},
    {"ID", wxLIST_FORMAT_RIGHT, 50, "88888888"},  // imported files count from 10000000
    {"Offset", wxLIST_FORMAT_RIGHT, 50, "0x88888888"},
}};

// Cell text and margins, as the control draws them.
constexpr int kCellMargin = 14;

}  // namespace

CQuarryView::CQuarryView(wxWindow* parent, CMainFrame& frame, wxImageList* images, int viewMode)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                 wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_SUNKEN),
      m_frame(frame),
      m_images(images),
      // Only the low two bits choose the display mode.
      m_mode(static_cast<ListMode>(viewMode & 3)) {
  Bind(wxEVT_LIST_KEY_DOWN, &CQuarryView::OnKeyDown, this);
  GetInputWindow()->Bind(wxEVT_LEFT_DCLICK, &CQuarryView::OnDoubleClick, this);
  // The list's key event carries no modifiers; the key press before it does.
  GetInputWindow()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    m_keyModifiers = event.GetModifiers();
    event.Skip();
  });
  Bind(wxEVT_LIST_END_LABEL_EDIT, &CQuarryView::OnFileLabelEdited, this);
  SetSingleStyle(StyleOf(m_mode));
}

// A null document stays null through the cast, so callers must allow for it.
CQuarryDoc* CQuarryView::GetDocument() const { return static_cast<CQuarryDoc*>(CView::GetDocument()); }

wxWindow* CQuarryView::GetInputWindow() const { return reinterpret_cast<wxWindow*>(m_mainWin); }

void CQuarryView::OnInitialUpdate() {
  DeleteAllItems();
  if (m_images) {
    SetImageList(m_images, wxIMAGE_LIST_NORMAL);
    SetImageList(m_images, wxIMAGE_LIST_SMALL);
  }
  // Columns can only be changed in details mode; they stay for the others.
  wxWindowUpdateLocker noRedraw(this);
  if (m_mode != kModeDetails) SetSingleStyle(wxLC_REPORT);
  DeleteAllColumns();
  for (size_t i = 0; i < kColumns.size(); ++i) {
    // The given widths suit a small font; with the desktop's font they would cut times and offsets.
    const Column& column = kColumns[i];
    const int width = std::max(column.width, GetTextExtent(column.widestText).x + kCellMargin);
    InsertColumn(static_cast<long>(i), column.heading, column.alignment, width);
  }
  if (m_mode != kModeDetails) SetSingleStyle(StyleOf(m_mode));
}

void CQuarryView::OnUpdate(CView*) {
  // The tree was rebuilt with nothing selected: rows of the old tables would
  // match no entry any more.
  DeleteAllItems();
}

void CQuarryView::SetMode(ListMode mode) {
  m_mode = mode;
  SetSingleStyle(StyleOf(mode));
}

void CQuarryView::ShowFolderFiles(int folder) {
  wxWindowUpdateLocker noRedraw(this);
  DeleteAllItems();
  CQuarryDoc* doc = GetDocument();
  if (!doc || folder < 0) return;
  // Sub-items exist only in details mode; in the list mode they are not shown.
  const bool details = m_mode == kModeDetails;
  long row = 0;
  for (int i = 0; i < doc->FileCount(); ++i) {
    const FileEntry& file = doc->m_files[i];
    if (file.folder != folder) continue;
    row = InsertItem(row, wxString());
    FillRow(row, file, details);
    ++row;
  }
}

void CQuarryView::FillRow(long row, const FileEntry& file, bool details) {
  const FileTypeInfo type = LookUpFileType(file.type);
  SetItem(row, 0, ToWx(file.DisplayName()), type.image);
  if (details) {
    SetItem(row, 1, SizeText(file.size));
    SetItem(row, 2, type.name);
    SetItem(row, 3, TimeText(file.time));
    SetItem(row, 4, IdText(file.id));
    SetItem(row, 5, OffsetText(file.offset));
  }
}

void CQuarryView::OnKeyDown(wxListEvent& event) {
  m_frame.OnPaneKeyDown(event.GetKeyCode(), m_keyModifiers);
  m_keyModifiers = 0;
  event.Skip();
}

void CQuarryView::OnDoubleClick(wxMouseEvent& event) {
  // The control selects the item first; Extract then acts on the selection.
  event.Skip();
  CallAfter([this] { m_frame.OnPaneDoubleClick(); });
}

std::vector<long> CQuarryView::SelectedRows() const {
  std::vector<long> rows;
  for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

int CQuarryView::FileOfRow(int folder, long row) const {
  const CQuarryDoc* doc = GetDocument();
  if (!doc || folder < 0 || row < 0 || row >= GetItemCount()) return -1;
  const std::string text = FromWx(GetItemText(row));
  int file = doc->FindFile(folder, text);
  if (file < 0) {
    // A name that is not UTF-8 is shown decoded: find the stored bytes it came from.
    for (int i = 0; i < doc->FileCount(); ++i) {
      const FileEntry& entry = doc->m_files[i];
      if (entry.folder != folder) continue;
      const std::string shown = entry.DisplayName();
      if (FromWx(ToWx(shown)) == text) {
        file = doc->FindFile(folder, shown);
        break;
      }
    }
  }
  return file;
}

std::vector<int> CQuarryView::FilesOfRows(int folder, const std::vector<long>& rows) const {
  std::vector<int> files;
  for (long row : rows) {
    int file = FileOfRow(folder, row);
    // Rows of one name all resolve to its first entry; a row selected with
    // an earlier one of its name stands for the next entry of that name, so
    // deleting both rows deletes both entries.
    while (file >= 0 && std::find(files.begin(), files.end(), file) != files.end()) {
      file = NextFileOfSameName(file);
    }
    if (file >= 0) files.push_back(file);
  }
  return files;
}

int CQuarryView::NextFileOfSameName(int file) const {
  const CQuarryDoc* doc = GetDocument();
  const FileEntry& entry = doc->m_files[file];
  const std::string shown = entry.DisplayName();
  for (int i = file + 1; i < doc->FileCount(); ++i) {
    const FileEntry& other = doc->m_files[i];
    if (other.folder == entry.folder && other.DisplayName() == shown) return i;
  }
  return -1;
}

CQuarryView::Totals CQuarryView::TotalsOfRows(const std::vector<long>& rows) const {
  Totals totals;
  const CQuarryDoc* doc = GetDocument();
  if (!doc) return totals;
  for (int file : FilesOfRows(m_frame.SelectedFolder(), rows)) {
    ++totals.files;
    totals.bytes += doc->m_files[file].size;
  }
  return totals;
}

CQuarryView::Totals CQuarryView::ShownTotals() const {
  std::vector<long> rows(static_cast<size_t>(GetItemCount()));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<long>(i);
  return TotalsOfRows(rows);
}

CQuarryView::Totals CQuarryView::SelectedTotals() const { return TotalsOfRows(SelectedRows()); }

void CQuarryView::SelectAll() {
  for (long row = 0; row < GetItemCount(); ++row) SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CQuarryView::RenameFocusedRow() {
  long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  if (row < 0) row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row >= 0) EditLabel(row);
}

void CQuarryView::FocusFindBox() { SetFocus(); }

void CQuarryView::OnFileLabelEdited(wxListEvent& event) {
  // The row's text is set here, so the control must not set it again.
  event.Veto();
  CQuarryDoc* doc = GetDocument();
  if (event.IsEditCancelled() || !doc) return;
  const long row = event.GetIndex();
  // Looked up while the row still shows the old name.
  const int file = FileOfRow(m_frame.SelectedFolder(), row);
  // A row that stands for no entry keeps its text.
  if (file < 0) return;
  const Outcome outcome = doc->RenameFile(file, EncodeTypedName(FromWx(event.GetLabel())));
  // The new name may bring a new type, and with it another type name and picture.
  if (outcome.Succeeded()) FillRow(row, doc->m_files[file], m_mode == kModeDetails);
  ReportOutcome(doc->Ui(), outcome);
}

}  // namespace quarry
