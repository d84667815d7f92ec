#pragma once
#include <string>

#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include "archive/document_views.h"
#include "archive/quarry_doc.h"
#include "platform/document.h"

namespace quarry {

class CMainFrame;

// The folder tree, the left pane: a projection of the folder table, rebuilt on
// every document update; each folder entry holds its item's handle.
class CLeftView : public wxTreeCtrl, public CView, public IFolderTreeView {
 public:
  CLeftView(wxWindow* parent, CMainFrame& frame, wxImageList* images);

  CQuarryDoc* GetDocument() const;
  void OnInitialUpdate() { OnUpdate(nullptr); }
  void OnUpdate(CView* sender) override;

  HTREEITEM InsertFolderItem(const std::string& name, HTREEITEM parent) override;
  void ExpandItem(HTREEITEM item) override;
  using wxTreeCtrl::SetItemText;
  void SetItemText(HTREEITEM item, const std::string& name) override;

  // The selected item's handle, 0 for none.
  HTREEITEM GetSelectedHandle() const;

 protected:
  // Alphabetical, as a user reads it: letter case only breaks ties.
  int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

 private:
  void OnSelChanged(wxTreeEvent& event);
  void OnKeyDown(wxTreeEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  // Commits a folder rename typed in place.
  void OnFolderLabelEdited(wxTreeEvent& event);

  CMainFrame& m_frame;
  wxImageList* m_images;  // shared with the list, owned by the application
};

}  // namespace quarry
