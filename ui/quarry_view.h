#pragma once
#include <cstdint>
#include <vector>

#include <wx/listctrl.h>

#include "archive/document_views.h"
#include "archive/quarry_doc.h"
#include "platform/document.h"

namespace quarry {

class CMainFrame;

// The list's display modes, as stored in "ViewMode".
enum ListMode { kModeLargeIcons = 0, kModeDetails = 1, kModeSmallIcons = 2, kModeList = 3 };

// The file list, the right pane: the files of one folder, refilled by
// ShowFolderFiles.
class CQuarryView : public wxListCtrl, public CView, public IFileListView {
 public:
  CQuarryView(wxWindow* parent, CMainFrame& frame, wxImageList* images, int viewMode);

  CQuarryDoc* GetDocument() const;
  // Empties the list and sets up its images and columns.
  void OnInitialUpdate();
  // A document update empties the list; the tree's selection refills it.
  void OnUpdate(CView* sender) override;
  void ShowFolderFiles(int folder) override;

  ListMode GetMode() const { return m_mode; }
  void SetMode(ListMode mode);

  // The selected rows, in ascending order.
  std::vector<long> SelectedRows() const;
  // The file of `folder` that a row shows, found by the row's text; -1 when
  // none (or when `folder` is -1).
  int FileOfRow(int folder, long row) const;
  // The files that these rows show, leaving out rows that show none.
  std::vector<int> FilesOfRows(int folder, const std::vector<long>& rows) const;

  // What the status bar says of the rows shown and of the selected ones.
  struct Totals {
    int files = 0;
    uint64_t bytes = 0;
  };
  Totals ShownTotals() const;
  Totals SelectedTotals() const;
  void SelectAll();
  // Starts the in-place rename of the focused row, or else of the first selected one.
  void RenameFocusedRow();
  // Puts the keyboard in the find box above the rows.
  void FocusFindBox();

  // The window that receives the list's mouse and keyboard input.
  wxWindow* GetInputWindow() const;

 private:
  int NextFileOfSameName(int file) const;
  // Sets every shown cell of `row` from `file`.
  void FillRow(long row, const FileEntry& file, bool details);
  Totals TotalsOfRows(const std::vector<long>& rows) const;
  void OnKeyDown(wxListEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  // Commits a file rename typed in place.
  void OnFileLabelEdited(wxListEvent& event);

  CMainFrame& m_frame;
  wxImageList* m_images;  // shared with the tree, owned by the application
  ListMode m_mode;
  int m_keyModifiers = 0;  // of the key press that the list reports next
};

}  // namespace quarry
