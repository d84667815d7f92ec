#pragma once
#include <string>
#include <vector>

#include <wx/treectrl.h>

#include "archive/document_views.h"
#include "archive/quarry_doc.h"
#include "platform/docview/document.h"

namespace quarry {

class CMainFrame;

// The folder tree, the left pane: a projection of the folder table, kept in
// step item by item as the document tells of its changes, and rebuilt when
// the tables are replaced. It keeps the item of each folder by the folder's
// index.
class CLeftView : public wxTreeCtrl, public CView, public ITableView {
 public:
  CLeftView(wxWindow* parent, CMainFrame& frame, wxImageList* images);

  CQuarryDoc* GetDocument() const;
  // A rebuild keeps the open folders and the selection, by their paths.
  void OnUpdate(CView* sender) override;

  // Opens at the top folder unless the folder selected before is there.
  void OnTablesReplaced() override;
  void OnFoldersInserted(const std::vector<int>& folders) override;
  void OnFoldersRemoved(const std::vector<int>& folders) override;
  void OnFolderRenamed(int folder) override;

  // The item of a folder; not ok for an index no item stands for.
  wxTreeItemId ItemOfFolder(int folder) const;
  // The folder an item stands for; -1 for none (the hidden root among them).
  int FolderOfItem(const wxTreeItemId& item) const;
  // The selected folder; -1 when none is.
  int GetSelectedFolder() const;
  // Where the selected item's label is drawn on the screen; empty for none.
  wxRect SelectionScreenRect() const;
  // Selects a folder's item, showing it.
  void SelectFolder(int folder);
  // Selects the first top-level folder, so that its files show.
  void SelectTopFolder();
  // Opens the in-place edit of a folder's name; the one way an edit starts.
  void StartRename(const wxTreeItemId& item);

 protected:
  // Alphabetical, as a user reads it: letter case only breaks ties.
  int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

 private:
  wxTreeItemId AddFolderItem(int folder);
  void InsertFolderItems(int first, int count);
  // The item's names from the top folder down.
  std::vector<wxString> ItemPath(const wxTreeItemId& item) const;
  void OnSelChanged(wxTreeEvent& event);
  void OnKeyDown(wxTreeEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  // Commits a folder rename typed in place.
  void OnFolderLabelEdited(wxTreeEvent& event);

  CMainFrame& m_frame;
  wxImageList* m_images;  // shared with the list, owned by the application
  std::vector<wxTreeItemId> m_items;  // by folder index
  wxTreeItemId m_renameAsked;  // the item whose edit a command asked for
};

}  // namespace quarry
