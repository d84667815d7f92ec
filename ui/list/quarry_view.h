#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/panel.h>

#include "archive/document_views.h"
#include "archive/quarry_doc.h"
#include "platform/docview/document.h"
#include "ui/desktop/entry_transfers.h"
#include "ui/list/file_report.h"
#include "ui/list/file_rows.h"
#include "ui/list/file_rows_control.h"
#include "ui/list/file_type_images.h"
#include "ui/list/file_type_names.h"

class wxTextCtrl;

namespace quarry {

class CFileIconGrid;
class CFindBar;
class CMainFrame;

// The list's display modes, as stored in "ViewMode".
enum ListMode { kModeLargeIcons = 0, kModeDetails = 1, kModeSmallIcons = 2, kModeList = 3 };

// The file list, the right pane: the find bar above the rows of the shown
// folder (or of the whole archive), in the order the user chose. Rows are
// file table indexes and their texts are made as they are drawn, in the
// details mode by a virtual report list, in the others by an icon grid.
class CQuarryView : public wxPanel,
                    public CView,
                    public ITableView,
                    public IRowsOwner,
                    public IColumnClickOwner {
 public:
  CQuarryView(wxWindow* parent, CMainFrame& frame, wxImageList* images, int viewMode, RowOrder order);
  ~CQuarryView() override;

  CQuarryDoc* GetDocument() const;
  // An update, or tables replaced, shows the files of the tree's selected folder.
  void OnUpdate(CView* sender) override;
  void ShowFolderFiles(int folder);

  // --- What the document tells: the rows follow the tables; the files
  // selected stay selected where they are still shown.
  void OnTablesReplaced() override;
  void OnFoldersInserted(const std::vector<int>& folders) override;
  void OnFoldersRemoved(const std::vector<int>& folders) override;
  void OnFolderRenamed(int folder) override;
  void OnFilesInserted(const std::vector<int>& files) override;
  void OnFilesRemoved(const std::vector<int>& files, const std::vector<int>& folders) override;
  void OnFileChanged(int file, int oldFolder) override;
  void OnEntriesStored() override;
  void OnChangesDone() override;

  // The keyboard goes to the rows, not to the find box above them.
  void SetFocus() override;

  ListMode GetMode() const { return m_mode; }
  void SetMode(ListMode mode);

  // --- Order: a click on a heading sorts by its column, a second click
  // the other way round; kept in the profile.
  RowOrder GetOrder() const { return m_order; }
  void SetOrder(RowOrder order);
  void OnColumnClicked(int column) override;
  void OnColumnsSized(const ColumnWidths& widths) override;

  // --- Find
  CFindBar& FindBar() const { return *m_findBar; }
  bool SearchesWholeArchive() const;
  // Shows the file of a found row among the files of its folder, selected.
  void ShowFoundFile(long row);

  // --- Rows
  long RowCount() const { return m_rows.Count(); }
  int FileOfRow(long row) const { return m_rows.FileAt(row); }
  long RowOfFile(int file) const { return m_rows.RowOf(file); }
  wxString CellText(long row, int column) const override;
  int RowImage(long row) const override;
  wxString RowTip(long row) const override;
  // The desktop's content type of a file; empty when it cannot tell.
  std::string ContentTypeOfFile(int file) const;
  // The selected rows, in ascending order.
  std::vector<long> SelectedRows() const;
  void SetRowSelected(long row, bool selected);
  // Selects exactly these rows; with none of them there, the row nearest
  // `near` instead (-1: none).
  void SelectRowsOrNear(const std::vector<long>& rows, long neighbour);
  // The files, and the folders, that these rows show.
  std::vector<int> FilesOfRows(const std::vector<long>& rows) const;
  std::vector<int> FoldersOfRows(const std::vector<long>& rows) const;
  long RowOfFolder(int folder) const { return m_rows.RowOfFolder(folder); }
  // What a drag or Copy of the selected rows takes.
  DraggedEntries SelectedEntries() const;

  // --- In-place rename
  void EditLabel(long row);
  wxTextCtrl* GetEditControl() const;
  void EndEditLabel(bool cancel);

  // What the status bar says of the rows shown and of the selected ones.
  struct Totals {
    int files = 0;
    uint64_t bytes = 0;
  };
  Totals ShownTotals() const;
  Totals SelectedTotals() const;
  void SelectAll();
  // Where the focused row, or else the first selected one, is drawn on the
  // screen; empty when there is neither.
  wxRect ChosenRowScreenRect() const;
  // Starts the in-place rename of the focused row, or else of the first selected one.
  void RenameFocusedRow();
  // Puts the keyboard in the find box above the rows.
  void FocusFindBox();

  // The window that receives the rows' mouse and keyboard input in the
  // current mode, and those of every mode.
  wxWindow* GetInputWindow() const;
  std::vector<wxWindow*> InputWindows() const;
  // The details mode's control and the other modes' one.
  CFileReport& Report() const { return *m_report; }
  CFileIconGrid& Grid() const { return *m_grid; }

  // IRowsOwner
  bool OnRowsKey(int keyCode, int modifiers) override;
  void OnRowLabelEdited(long row, const wxString& label, bool cancelled) override;

 private:
  IRowsControl& Rows() const;
  // The focused row, or else the first selected one; -1 when neither.
  long ChosenRow() const;
  const FileEntry* FileEntryOfRow(long row) const;
  const FolderEntry* FolderEntryOfRow(long row) const;
  // The Folder column's text for an entry in `folder`.
  wxString FolderColumnText(int folder) const;
  // Opens the folder of the chosen row in the tree, ending a search of the
  // whole archive; false when the row shows none.
  bool OpenFolderRow();
  Totals TotalsOfRows(const std::vector<long>& rows) const;
  void FillRows();
  // The first notice of a step keeps the selected files, by index, to be
  // followed through the changes to come.
  void HoldSelection();
  // The folder the tree shows now, which may have moved in the table.
  void FollowTreeFolder();
  // The shown folder follows the tree; selected folder rows follow `shift`.
  void FolderSlotsMoved(const std::function<int(int)>& shift);
  // Sorts the rows again in the current order, the same files selected.
  void SortKeepingSelection();
  void RowsReplaced();
  void OnFindChanged();
  void OnDoubleClick(wxMouseEvent& event);

  CMainFrame& m_frame;
  std::unique_ptr<CFileTypeImages> m_images;
  // Filled as rows are drawn, which the list asks of a const view.
  mutable CFileTypeNames m_typeNames;
  ListMode m_mode;
  RowOrder m_order;
  int m_folder = -1;
  CFileRows m_rows;
  // Between the notices of a step and its end: the rows wait to be filled
  // again, or only drawn again, the selected files remembered.
  struct Pending {
    bool held = false;
    bool refill = false;
    bool redraw = false;
    std::vector<int> selected;
    std::vector<int> selectedFolders;
    int focused = -1;
  } m_pending;
  CFindBar* m_findBar = nullptr;
  CFileReport* m_report = nullptr;
  CFileIconGrid* m_grid = nullptr;
};

}  // namespace quarry
