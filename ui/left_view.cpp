/*
 * Shows the document's folders as a tree and passes what the user does there to the frame and the
 * document. OnUpdate drops the items and builds them again from the folder table, writing the new
 * handles back into the entries. Those handles link both sides: a selection reaches the list pane
 * by handle, and a rename finds its entry by handle, so a handle taken before an update must not
 * be used after it.
 */
#include "ui/left_view.h"

#include "ui/art.h"
#include "ui/main_frame.h"
#include "ui/quarry_view.h"
#include "ui/tree_item_ids.h"
#include "ui/typed_name.h"
#include "ui/wx_text.h"

namespace quarry {

CLeftView::CLeftView(wxWindow* parent, CMainFrame& frame, wxImageList* images)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 100),
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxBORDER_SUNKEN),
      m_frame(frame),
      m_images(images) {
  Bind(wxEVT_TREE_SEL_CHANGED, &CLeftView::OnSelChanged, this);
  Bind(wxEVT_TREE_KEY_DOWN, &CLeftView::OnKeyDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CLeftView::OnDoubleClick, this);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &CLeftView::OnFolderLabelEdited, this);
}

// The cast is unchecked, so the attached document has to be a CQuarryDoc; with none attached the
// result is null, which callers must test.
CQuarryDoc* CLeftView::GetDocument() const { return static_cast<CQuarryDoc*>(CView::GetDocument()); }

void CLeftView::OnUpdate(CView*) {
  CQuarryDoc* doc = GetDocument();
  if (!doc) return;
  wxWindowUpdateLocker noRedraw(this);
  DeleteAllItems();
  if (m_images) SetImageList(m_images);
  const wxTreeItemId root = AddRoot(wxString());
  for (int i = 0; i < doc->m_folderCount; ++i) {
    FolderEntry& folder = doc->m_folders[i];
    // A parent has to stand before its children in the table, because its handle must come from
    // this pass: DeleteAllItems ended the earlier ones. A parent of -1 puts the folder at the top
    // level.
    const wxTreeItemId parent = folder.parent == -1 ? root : ToTreeItemId(doc->m_folders[folder.parent].treeItem);
    folder.treeItem = ToHandle(AppendItem(parent.IsOk() ? parent : root, ToWx(folder.name), kImageFolder, kImageOpenFolder));
  }
  // Sorting waits until the items are all in place. The hidden root is no table entry, so the
  // top-level folders keep their table order.
  for (int i = 0; i < doc->m_folderCount; ++i) {
    const wxTreeItemId item = ToTreeItemId(doc->m_folders[i].treeItem);
    if (item.IsOk() && ItemHasChildren(item)) SortChildren(item);
  }
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = GetFirstChild(root, cookie);
  if (first.IsOk()) Expand(first);
}

HTREEITEM CLeftView::InsertFolderItem(const std::string& name, HTREEITEM parent) {
  wxTreeItemId parentId = ToTreeItemId(parent);
  // Without a valid parent the item goes to the top level, and an empty tree first gets its hidden
  // root.
  if (!parentId.IsOk()) parentId = GetRootItem().IsOk() ? GetRootItem() : AddRoot(wxString());
  return ToHandle(AppendItem(parentId, ToWx(name), kImageFolder, kImageOpenFolder));
}

void CLeftView::ExpandItem(HTREEITEM item) {
  const wxTreeItemId id = ToTreeItemId(item);
  if (id.IsOk() && ItemHasChildren(id)) Expand(id);
}

void CLeftView::SetItemText(HTREEITEM item, const std::string& name) {
  const wxTreeItemId id = ToTreeItemId(item);
  if (id.IsOk()) SetItemText(id, ToWx(name));
}

HTREEITEM CLeftView::GetSelectedHandle() const {
  const wxTreeItemId selected = GetSelection();
  // The hidden root stands for no folder; the control may select it when idle.
  return selected.IsOk() && selected != GetRootItem() ? ToHandle(selected) : 0;
}

int CLeftView::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
  const wxString a = GetItemText(first);
  const wxString b = GetItemText(second);
  // "alpha" comes before "Beta" here, though Cmp alone would put the capital first; "Docs" and
  // "docs" tie, and Cmp then puts "Docs" first.
  const int order = a.CmpNoCase(b);
  return order != 0 ? order : a.Cmp(b);
}

void CLeftView::OnSelChanged(wxTreeEvent& event) {
  if (CQuarryView* list = m_frame.GetListPane()) list->ShowFolderFiles(ToHandle(event.GetItem()));
}

void CLeftView::OnKeyDown(wxTreeEvent& event) {
  m_frame.OnPaneKeyDown(event.GetKeyCode(), event.GetKeyEvent().GetModifiers());
  event.Skip();
}

void CLeftView::OnDoubleClick(wxMouseEvent& event) {
  // The tree still toggles the item: the event goes on to the control.
  event.Skip();
  m_frame.OnPaneDoubleClick();
}

void CLeftView::OnFolderLabelEdited(wxTreeEvent& event) {
  // The item's text is set here, so the control must not set it again.
  event.Veto();
  CQuarryDoc* doc = GetDocument();
  if (event.IsEditCancelled() || !doc) return;
  const std::optional<std::string> name = StorableTypedName(event.GetLabel(), doc->Ui());
  // The edit is already vetoed, so returning here leaves the old name showing.
  if (!name) return;
  SetItemText(event.GetItem(), event.GetLabel());
  const HTREEITEM item = ToHandle(event.GetItem());
  for (int i = 0; i < doc->m_folderCount; ++i) {
    if (doc->m_folders[i].treeItem == item) doc->m_folders[i].name = *name;
  }
  // An edit the user started in the control itself changes the document too.
  doc->MarkModified();
}

}  // namespace quarry
