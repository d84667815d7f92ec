/*
 * Shows the entries of one folder, or what a search of the whole archive finds, as rows that stand
 * for table indexes. FillRows matches and sorts them into m_rows and gives their count to the
 * control that Rows() picks for the mode; texts and pictures are then looked up row by row.
 * Notices of inserted, removed, renamed or moved entries leave the rows alone: they collect in
 * m_pending, the selection shifted to the new indexes, until OnChangesDone fills or redraws once.
 * A fill or sort changes what a row number means, so code that needs an entry afterwards keeps its
 * table index.
 */
#include "ui/list/quarry_view.h"

#include <utility>

#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include "archive/shown_names.h"
#include "platform/text/name_match.h"
#include "platform/text/name_text.h"
#include "ui/common/art.h"
#include "ui/frame/command_ids.h"
#include "ui/desktop/drag_source.h"
#include "ui/list/file_icon_grid.h"
#include "ui/list/file_list_text.h"
#include "ui/list/find_bar.h"
#include "ui/tree/left_view.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/profile_settings.h"
#include "ui/common/wx_text.h"

namespace quarry {

// The mask keeps a stored mode within the four of ListMode: 5 & 3 gives 1, the details mode. Both
// row controls are made here and live as long as the view; a change of mode only shows one and
// hides the other.
CQuarryView::CQuarryView(wxWindow* parent, CMainFrame& frame, wxImageList* images, int viewMode, RowOrder order)
    : wxPanel(parent, wxID_ANY),
      m_frame(frame),
      m_images(std::make_unique<CFileTypeImages>(images)),
      // Only the low two bits choose the display mode.
      m_mode(static_cast<ListMode>(viewMode & 3)),
      m_order(order) {
  // The second callback runs on Enter in the find box. It selects the first row only when none is
  // selected, so a selection already made survives the move to the rows.
  m_findBar = new CFindBar(this, [this] { OnFindChanged(); }, [this] {
    Rows().Window()->SetFocus();
    if (RowCount() > 0 && SelectedRows().empty()) {
      Rows().SetRowSelected(0, true);
      Rows().FocusRow(0);
    }
  });
  m_report = new CFileReport(this, *this, *this);
  m_grid = new CFileIconGrid(this, *this);
  if (images) m_report->SetImageList(images, wxIMAGE_LIST_SMALL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(m_findBar, 0, wxEXPAND | wxBOTTOM, 2);
  // Both controls get the same share of the column, but a sizer gives hidden windows no room, so
  // the one shown fills it.
  column->Add(m_report, 1, wxEXPAND);
  column->Add(m_grid, 1, wxEXPAND);
  SetSizer(column);
  // Mouse events do not travel up to the parent window, so each control's input window needs its
  // own binding. List events do, so the drag below is bound once, on the panel.
  for (wxWindow* input : InputWindows()) input->Bind(wxEVT_LEFT_DCLICK, &CQuarryView::OnDoubleClick, this);
  Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent&) {
    m_frame.RunCommand([&] { CEntryDrag::Run(GetInputWindow(), m_frame.Transfers(), SelectedEntries()); });
  });
  m_report->ShowOrder(m_order);
  // The rows get their type names from the same source as the Type column in CellText. Without a
  // document the name is empty.
  m_rows.SetTypeText([this](int file) {
    const CQuarryDoc* doc = GetDocument();
    return doc ? m_typeNames.NameOf(*doc, file) : std::string();
  });
  // Comes last because it needs both controls and the sizer: it hides one control and sizes the
  // other.
  SetMode(m_mode);
}

CQuarryView::~CQuarryView() = default;

// The cast is unchecked, so this view may only be attached to a CQuarryDoc. With no document the
// result is null, which callers have to test.
CQuarryDoc* CQuarryView::GetDocument() const { return static_cast<CQuarryDoc*>(CView::GetDocument()); }

// Goes by m_mode, so whatever must be read from the old control has to be read before m_mode
// changes.
IRowsControl& CQuarryView::Rows() const {
  if (m_mode == kModeDetails) return *m_report;
  return *m_grid;
}

void CQuarryView::SetFocus() { Rows().Window()->SetFocus(); }

wxWindow* CQuarryView::GetInputWindow() const { return Rows().InputWindow(); }

std::vector<wxWindow*> CQuarryView::InputWindows() const { return {m_report->InputWindow(), m_grid->InputWindow()}; }

void CQuarryView::OnUpdate(CView*) { OnTablesReplaced(); }

void CQuarryView::OnTablesReplaced() {
  // Indexes held from an unfinished step belong to the old tables and must not be selected in the
  // new ones.
  m_pending = Pending{};
  // Rows of the old tables could name other entries now.
  m_typeNames.Clear();
  m_rows.Clear();
  FollowTreeFolder();
  FillRows();
}

void CQuarryView::FollowTreeFolder() {
  if (const CLeftView* tree = m_frame.GetTreePane()) m_folder = tree->GetSelectedFolder();
}

void CQuarryView::HoldSelection() {
  // Only the first notice of a step reads the control. Its rows still show the state before the
  // step, while the held indexes have been shifted since: if an insert has turned 5 into 6,
  // reading again would bring back 5.
  if (m_pending.held) return;
  m_pending.held = true;
  m_pending.selected = FilesOfRows(SelectedRows());
  m_pending.selectedFolders = FoldersOfRows(SelectedRows());
  m_pending.focused = FileOfRow(Rows().FocusedRow());
}

void CQuarryView::OnFoldersInserted(const std::vector<int>& folders) {
  FolderSlotsMoved([&folders](int folder) { return IndexAfterInsert(folders, folder); });
}

void CQuarryView::OnFoldersRemoved(const std::vector<int>& folders) {
  FolderSlotsMoved([&folders](int folder) { return IndexAfterRemove(folders, folder); });
}

// Only folder indexes move here, so the held files stay as they are. An index that shifts to -1
// has no folder any more and is dropped. The shown folder is not shifted but read from the tree.
void CQuarryView::FolderSlotsMoved(const std::function<int(int)>& shift) {
  HoldSelection();
  for (int& folder : m_pending.selectedFolders) folder = shift(folder);
  std::erase(m_pending.selectedFolders, -1);
  // The tree heard first: its selection is where the shown folder went.
  FollowTreeFolder();
  m_pending.refill = true;
}

void CQuarryView::OnFolderRenamed(int) {
  // The Folder column names it.
  HoldSelection();
  m_pending.redraw = true;
}

void CQuarryView::OnFilesInserted(const std::vector<int>& files) {
  HoldSelection();
  for (int& file : m_pending.selected) file = IndexAfterInsert(files, file);
  m_pending.focused = IndexAfterInsert(files, m_pending.focused);
  m_pending.refill = true;
}

void CQuarryView::OnFilesRemoved(const std::vector<int>& files, const std::vector<int>&) {
  HoldSelection();
  // Files that are gone come back as -1 and leave the selection; the rest follow their entries to
  // the new slots.
  for (int& file : m_pending.selected) file = IndexAfterRemove(files, file);
  std::erase(m_pending.selected, -1);
  m_pending.focused = IndexAfterRemove(files, m_pending.focused);
  m_pending.refill = true;
}

// The entry is read after the change, so its folder is the new one, to be compared with the old.
// Without a document, or with an index past the table, the rows are filled again. A renamed file
// is neither matched nor sorted anew until the next fill or sort.
void CQuarryView::OnFileChanged(int file, int oldFolder) {
  HoldSelection();
  const CQuarryDoc* doc = GetDocument();
  // A file renamed in its folder keeps its row; one that moved comes or goes.
  if (doc && file < doc->FileCount() && doc->Files()[file].folder == oldFolder) {
    m_pending.redraw = true;
  } else {
    m_pending.refill = true;
  }
}

void CQuarryView::OnChangesDone() {
  // The pending state is emptied before the rows are touched, because FillRows sends an event
  // whose handlers run at once; a notice arriving meanwhile starts a new step. A refill takes
  // precedence over a redraw, as it shows the new texts too.
  const Pending pending = std::exchange(m_pending, Pending{});
  if (pending.refill) {
    FillRows();
    for (int file : pending.selected) Rows().SetRowSelected(m_rows.RowOf(file), true);
    for (int folder : pending.selectedFolders) Rows().SetRowSelected(m_rows.RowOfFolder(folder), true);
    if (const long focused = m_rows.RowOf(pending.focused); focused >= 0) Rows().FocusRow(focused);
  } else if (pending.redraw) {
    // The rows stay where they are; their texts and pictures come from the entries.
    m_rows.ForgetNameOrder();
    Rows().RefreshRows();
  }
}

void CQuarryView::SetMode(ListMode mode) {
  // Rows keep their numbers from one mode to the next, so plain row numbers carry the selection
  // and the focus over. They are read while Rows() still means the old control, and a running edit
  // is finished there too.
  const std::vector<long> selected = m_report && m_grid ? SelectedRows() : std::vector<long>();
  const long focused = m_report && m_grid ? Rows().FocusedRow() : -1;
  EndEditLabel(false);
  m_mode = mode;
  const bool details = mode == kModeDetails;
  if (!details) {
    const CFileIconGrid::Layout layout = mode == kModeLargeIcons   ? CFileIconGrid::Layout::kLargeIcons
                                         : mode == kModeSmallIcons ? CFileIconGrid::Layout::kSmallIcons
                                                                   : CFileIconGrid::Layout::kList;
    m_grid->SetLayout(layout, mode == kModeLargeIcons ? m_images->Large() : m_images->Small());
  }
  // Asked before the controls are shown or hidden, since a hidden window cannot keep the focus.
  // The keyboard then goes to the new control only if it was in the rows, not when it was in the
  // find box.
  const bool hadFocus = FindFocus() == m_report->InputWindow() || FindFocus() == m_grid;
  m_report->Show(details);
  m_grid->Show(!details);
  Layout();
  Rows().SetRowCount(m_rows.Count());
  for (long row : selected) Rows().SetRowSelected(row, true);
  if (focused >= 0) Rows().FocusRow(focused);
  if (hadFocus) Rows().Window()->SetFocus();
}

void CQuarryView::ShowFolderFiles(int folder) {
  m_folder = folder;
  FillRows();
}

// The order of steps matters: the rows are matched, then sorted, then counted into the control,
// and only then announced. Without a document the list is emptied and announced all the same. The
// selection is not restored here; OnChangesDone does that after its call.
void CQuarryView::FillRows() {
  CQuarryDoc* doc = GetDocument();
  const bool whole = SearchesWholeArchive();
  m_report->SetColumns(whole);
  m_report->ShowOrder(m_order);
  if (!doc) {
    m_rows.Clear();
  } else {
    m_rows.Fill(*doc, m_folder, whole, CNameMatcher(m_findBar->Text()));
    m_rows.Sort(*doc, m_order);
  }
  Rows().SetRowCount(m_rows.Count());
  RowsReplaced();
}

void CQuarryView::RowsReplaced() {
  m_findBar->ShowCount(m_rows.FileRowCount(), m_rows.Searched());
  // Told as a list control tells it, so that the window's figures follow.
  wxListEvent event(wxEVT_LIST_DELETE_ALL_ITEMS, GetId());
  event.SetEventObject(this);
  // Handlers run before this returns and may ask for totals, so m_rows and the control's row count
  // must already be the new ones.
  ProcessWindowEvent(event);
}

void CQuarryView::SetOrder(RowOrder order) {
  if (order == m_order) return;
  m_order = order;
  // The order is kept in the document's profile, so with no document it holds for this view only.
  if (CQuarryDoc* doc = GetDocument()) StoreRowOrder(doc->Profile(), order);
  m_report->ShowOrder(order);
  SortKeepingSelection();
}

void CQuarryView::OnEntriesStored() {
  // The rows stand for the same entries; their offsets changed, and with them
  // an order by offset.
  m_rows.ForgetNameOrder();
  SortKeepingSelection();
}

void CQuarryView::SortKeepingSelection() {
  // Rows are turned into file indexes before the sort and back after it: file 7, selected in row 0
  // of three, is found again in row 2 when the order is reversed.
  const std::vector<int> selected = FilesOfRows(SelectedRows());
  const int focused = FileOfRow(Rows().FocusedRow());
  if (CQuarryDoc* doc = GetDocument()) m_rows.Sort(*doc, m_order);
  // The same files stay selected, wherever they moved.
  Rows().SetRowCount(m_rows.Count());
  for (int file : selected) Rows().SetRowSelected(m_rows.RowOf(file), true);
  if (focused >= 0) Rows().FocusRow(m_rows.RowOf(focused));
  // The row count is the same as before, so the redraw has to be asked for. No RowsReplaced is
  // needed either, as the same files are shown.
  Rows().RefreshRows();
}

void CQuarryView::OnColumnClicked(int column) {
  if (column < 0 || column >= kFileColumnCount) return;
  // With the order at column 0 ascending, a click on column 0 makes it descending, and a click on
  // column 2 sorts by that one, ascending.
  SetOrder({column, column == m_order.column ? !m_order.ascending : true});
}

void CQuarryView::OnColumnsSized(const ColumnWidths& widths) {
  if (CQuarryDoc* doc = GetDocument()) StoreColumnWidths(doc->Profile(), widths);
}

bool CQuarryView::SearchesWholeArchive() const { return m_findBar->WholeArchive(); }

void CQuarryView::OnFindChanged() {
  // Rows move under a running edit otherwise.
  EndEditLabel(false);
  FillRows();
}

void CQuarryView::ShowFoundFile(long row) {
  // The file index is taken first, because the row number means something else once the folder's
  // files are shown; RowOf finds the new row below. Folder rows have no file index and end here.
  const int file = FileOfRow(row);
  CQuarryDoc* doc = GetDocument();
  if (file < 0 || !doc) return;
  const int folder = doc->Files()[file].folder;
  // Among all the files of its folder, the found one stands out selected.
  m_findBar->Reset();
  m_frame.GetTreePane()->SelectFolder(folder);
  if (m_folder != folder) ShowFolderFiles(folder);
  const long shown = m_rows.RowOf(file);
  Rows().SetRowSelected(shown, true);
  Rows().FocusRow(shown);
  m_frame.SetActivePane(1);
}

// Null for a folder row, a row out of range, or an index past the table. The pointer leads into
// the document's table, so use it at once and do not keep it across a change.
const FileEntry* CQuarryView::FileEntryOfRow(long row) const {
  const CQuarryDoc* doc = GetDocument();
  const int file = m_rows.FileAt(row);
  if (!doc || file < 0 || file >= doc->FileCount()) return nullptr;
  return &doc->Files()[static_cast<size_t>(file)];
}

const FolderEntry* CQuarryView::FolderEntryOfRow(long row) const {
  const CQuarryDoc* doc = GetDocument();
  const int folder = m_rows.FolderAt(row);
  if (!doc || folder < 0 || folder >= doc->FolderCount()) return nullptr;
  return &doc->Folders()[static_cast<size_t>(folder)];
}

// Needs a document, which CellText has made sure of by finding an entry first. With the archive
// named "game" and the path "ui/fonts" this gives "game/ui/fonts"; for the top folder itself the
// path is empty and "game" stands alone.
wxString CQuarryView::FolderColumnText(int folder) const {
  // The folder as the tree names it, the archive's own name first.
  const CQuarryDoc& doc = *GetDocument();
  const std::string below = FolderArchivePath(doc, folder);
  const std::string top = doc.FolderCount() > 0 ? DecodeNameForDisplay(doc.Folders()[0].name) : std::string();
  return wxString::FromUTF8(below.empty() ? top : top + "/" + below);
}

wxString CQuarryView::CellText(long row, int column) const {
  // A row shows a folder, a file, or nothing that still exists. Folders have no size, id or
  // offset, so those cells stay blank.
  if (const FolderEntry* folder = FolderEntryOfRow(row)) {
    switch (column) {
      case kColumnName: return ToWx(folder->name);
      case kColumnType: return _("Folder");
      case kColumnTime: return ToWx(TimeText(folder->time));
      case kColumnFolder: return FolderColumnText(folder->parent);
      default: return wxString();
    }
  }
  const FileEntry* file = FileEntryOfRow(row);
  if (!file) return wxString();
  switch (column) {
    case kColumnName: return ToWx(file->name);
    case kColumnSize: return SizeText(file->size);
    case kColumnType: return wxString::FromUTF8(m_typeNames.NameOf(*GetDocument(), m_rows.FileAt(row)));
    case kColumnTime: return ToWx(TimeText(file->time));
    case kColumnId: return IdText(file->id);
    case kColumnOffset: return OffsetText(file->offset);
    case kColumnFolder: return FolderColumnText(file->folder);
    default: return wxString();
  }
}

int CQuarryView::RowImage(long row) const {
  if (FolderEntryOfRow(row)) return kImageFolder;
  const FileEntry* file = FileEntryOfRow(row);
  return file ? m_images->ImageOf(file->type) : -1;
}

std::string CQuarryView::ContentTypeOfFile(int file) const {
  const CQuarryDoc* doc = GetDocument();
  return doc ? m_typeNames.ContentTypeOf(*doc, file) : std::string();
}

wxString CQuarryView::RowTip(long row) const {
  if (const FolderEntry* folder = FolderEntryOfRow(row)) return ToWx(folder->name);
  const FileEntry* file = FileEntryOfRow(row);
  if (!file) return wxString();
  return ToWx(file->name) + "\n" + ExactSizeText(file->size);
}

std::vector<long> CQuarryView::SelectedRows() const { return Rows().SelectedRows(); }

void CQuarryView::SetRowSelected(long row, bool selected) { Rows().SetRowSelected(row, selected); }

// Rows that are no longer there are skipped. If that leaves none, the neighbour is held to the
// last row: 7 in a list of 5 rows selects row 4. A neighbour of -1, or an empty list, leaves
// nothing selected.
void CQuarryView::SelectRowsOrNear(const std::vector<long>& rows, long neighbour) {
  for (long row : SelectedRows()) Rows().SetRowSelected(row, false);
  std::vector<long> chosen;
  for (long row : rows) {
    if (row >= 0 && row < RowCount()) chosen.push_back(row);
  }
  if (chosen.empty() && neighbour >= 0 && RowCount() > 0) chosen.push_back(std::min(neighbour, RowCount() - 1));
  for (long row : chosen) Rows().SetRowSelected(row, true);
}

std::vector<int> CQuarryView::FoldersOfRows(const std::vector<long>& rows) const {
  std::vector<int> folders;
  for (long row : rows) {
    if (const int folder = m_rows.FolderAt(row); folder >= 0) folders.push_back(folder);
  }
  return folders;
}

DraggedEntries CQuarryView::SelectedEntries() const {
  // Read once, so that files and folders come from the same selection.
  const std::vector<long> rows = SelectedRows();
  DraggedEntries entries;
  entries.files = FilesOfRows(rows);
  entries.folders = FoldersOfRows(rows);
  return entries;
}

// The folder index is taken before the search is reset, while the row still stands for it. A text
// that narrows a single folder is left in the box and goes on filtering.
bool CQuarryView::OpenFolderRow() {
  const int folder = m_rows.FolderAt(ChosenRow());
  if (folder < 0) return false;
  // A found folder opens as a file manager's search opens one: the search ends.
  if (SearchesWholeArchive()) m_findBar->Reset();
  m_frame.GetTreePane()->SelectFolder(folder);
  if (m_folder != folder) ShowFolderFiles(folder);
  return true;
}

std::vector<int> CQuarryView::FilesOfRows(const std::vector<long>& rows) const {
  std::vector<int> files;
  for (long row : rows) {
    if (const int file = m_rows.FileAt(row); file >= 0) files.push_back(file);
  }
  return files;
}

void CQuarryView::EditLabel(long row) { Rows().StartEdit(row); }

wxTextCtrl* CQuarryView::GetEditControl() const { return Rows().EditControl(); }

void CQuarryView::EndEditLabel(bool cancel) {
  // Does nothing when no edit is running, so callers such as SetMode need not ask first.
  if (GetEditControl()) Rows().FinishEdit(cancel);
}

CQuarryView::Totals CQuarryView::TotalsOfRows(const std::vector<long>& rows) const {
  Totals totals;
  for (long row : rows) {
    // Folder rows add neither to the files nor to the bytes.
    if (const FileEntry* file = FileEntryOfRow(row)) {
      ++totals.files;
      totals.bytes += file->size;
    }
  }
  return totals;
}

CQuarryView::Totals CQuarryView::ShownTotals() const {
  Totals totals;
  const CQuarryDoc* doc = GetDocument();
  if (!doc) return totals;
  for (int file : m_rows.Files()) {
    // Rows left from tables that were replaced without an update count nothing.
    if (file >= doc->FileCount()) continue;
    ++totals.files;
    totals.bytes += doc->Files()[static_cast<size_t>(file)].size;
  }
  return totals;
}

CQuarryView::Totals CQuarryView::SelectedTotals() const { return TotalsOfRows(SelectedRows()); }

void CQuarryView::SelectAll() { Rows().SelectAllRows(); }

long CQuarryView::ChosenRow() const {
  const long focused = Rows().FocusedRow();
  if (focused >= 0) return focused;
  const std::vector<long> selected = SelectedRows();
  return selected.empty() ? -1 : selected.front();
}

wxRect CQuarryView::ChosenRowScreenRect() const { return Rows().RowScreenRect(ChosenRow()); }

void CQuarryView::RenameFocusedRow() {
  if (const long row = ChosenRow(); row >= 0) EditLabel(row);
}

void CQuarryView::FocusFindBox() { m_findBar->FocusText(); }

// Plain Enter counts as handled even when no row is chosen. With a modifier, as in Ctrl+Enter, it
// goes to the frame like the other keys, and the answer is false.
bool CQuarryView::OnRowsKey(int keyCode, int modifiers) {
  // A found file is opened in its folder; elsewhere Enter extracts. The
  // list control takes Return for itself, so the menu's key never sees it.
  const bool enter = keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER;
  if (enter && modifiers == wxMOD_NONE) {
    // A folder row opens its folder, as a file manager does.
    if (OpenFolderRow()) return true;
    if (!SearchesWholeArchive()) {
      m_frame.ExecuteCommand(cmd::kExtract);
    } else if (const long row = ChosenRow(); row >= 0) {
      ShowFoundFile(row);
    }
    return true;
  }
  m_frame.OnPaneKeyDown(keyCode, modifiers);
  return false;
}

void CQuarryView::OnDoubleClick(wxMouseEvent& event) {
  // The control selects the row first; then the command acts on the selection.
  event.Skip();
  CallAfter([this] {
    // The row is looked up inside the delayed call, to get the one the click has chosen. The
    // choices are those of Enter, with the frame's double-click action in place of extracting.
    if (OpenFolderRow()) return;
    if (!SearchesWholeArchive()) {
      m_frame.OnPaneDoubleClick();
    } else if (const long row = ChosenRow(); row >= 0) {
      ShowFoundFile(row);
    }
  });
}

void CQuarryView::OnRowLabelEdited(long row, const wxString& label, bool cancelled) {
  CQuarryDoc* doc = GetDocument();
  const int file = FileOfRow(row);
  if (cancelled || !doc) return;
  // Folder rows have no file index, so they must be dealt with before the test for one below. The
  // new text is not set on the row: CellText reads the name from the entry.
  if (const int folder = m_rows.FolderAt(row); folder >= 0) {
    ReportOutcome(doc->Ui(), doc->RenameFolder(folder, EncodeTypedName(FromWx(label))));
    return;
  }
  // A row that stands for no entry keeps its text.
  if (file < 0) return;
  ReportOutcome(doc->Ui(), doc->RenameFile(file, EncodeTypedName(FromWx(label))));
}

}  // namespace quarry
