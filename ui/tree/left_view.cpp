#include "ui/tree/left_view.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include <wx/wupdlock.h>

#include "platform/text/name_text.h"
#include "ui/common/art.h"
#include "ui/desktop/drag_source.h"
#include "ui/frame/main_frame.h"
#include "ui/list/quarry_view.h"
#include "ui/common/wx_text.h"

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
  // The tree takes the Menu key for itself and tells of it, and of a right
  // click, with the item's point.
  Bind(wxEVT_TREE_ITEM_MENU,
       [this](wxTreeEvent& event) { m_frame.OpenContextMenu(ClientToScreen(event.GetPoint())); });
  // A click on the selected folder would start an edit of its own: a second
  // click to open it renamed the folder by accident.
  // The control may begin an asked edit later, once its layout is done.
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this](wxTreeEvent& event) {
    if (event.GetItem() != m_renameAsked) event.Veto();
    m_renameAsked = wxTreeItemId();
  });
  Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& event) {
    DraggedEntries entries;
    const int folder = FolderOfItem(event.GetItem());
    if (folder < 0) return;
    entries.folders = {folder};
    m_frame.RunCommand([&] { CEntryDrag::Run(this, m_frame.Transfers(), std::move(entries)); });
  });
}

CQuarryDoc* CLeftView::GetDocument() const { return static_cast<CQuarryDoc*>(CView::GetDocument()); }

wxTreeItemId CLeftView::AddFolderItem(int folder) {
  const FolderEntry& entry = GetDocument()->Folders()[folder];
  wxTreeItemId parent = entry.parent >= 0 ? ItemOfFolder(entry.parent) : wxTreeItemId();
  if (!parent.IsOk()) parent = GetRootItem().IsOk() ? GetRootItem() : AddRoot(wxString());
  return AppendItem(parent, ToWx(entry.name), kImageFolder, kImageOpenFolder);
}

std::vector<wxString> CLeftView::ItemPath(const wxTreeItemId& item) const {
  std::vector<wxString> path;
  for (wxTreeItemId at = item; at.IsOk() && at != GetRootItem(); at = GetItemParent(at)) path.push_back(GetItemText(at));
  std::reverse(path.begin(), path.end());
  return path;
}

void CLeftView::OnUpdate(CView*) {
  CQuarryDoc* doc = GetDocument();
  if (!doc) return;
  std::set<std::vector<wxString>> open;
  for (const wxTreeItemId& item : m_items) {
    if (IsExpanded(item)) open.insert(ItemPath(item));
  }
  const std::vector<wxString> selected = ItemPath(GetSelection());
  wxWindowUpdateLocker noRedraw(this);
  DeleteAllItems();
  m_items.clear();
  if (m_images) SetImageList(m_images);
  const wxTreeItemId root = AddRoot(wxString());
  m_items.reserve(doc->Folders().size());
  for (int i = 0; i < doc->FolderCount(); ++i) m_items.push_back(AddFolderItem(i));
  for (const wxTreeItemId& item : m_items) {
    if (ItemHasChildren(item)) SortChildren(item);
  }
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = GetFirstChild(root, cookie);
  if (first.IsOk()) Expand(first);
  for (const wxTreeItemId& item : m_items) {
    const std::vector<wxString> path = ItemPath(item);
    if (ItemHasChildren(item) && open.count(path)) Expand(item);
    if (!selected.empty() && path == selected) SelectItem(item);
  }
}

void CLeftView::OnTablesReplaced() {
  OnUpdate(nullptr);
  if (GetSelectedFolder() < 0) SelectTopFolder();
}

void CLeftView::OnFoldersInserted(const std::vector<int>& folders) {
  // Told as runs of neighbouring slots, each run a tree as it was met.
  for (size_t start = 0, end = 0; start < folders.size(); start = end) {
    for (end = start + 1; end < folders.size() && folders[end] == folders[end - 1] + 1;) ++end;
    InsertFolderItems(folders[start], static_cast<int>(end - start));
  }
}

void CLeftView::InsertFolderItems(int first, int count) {
  CQuarryDoc* doc = GetDocument();
  if (!doc || first < 0 || first > static_cast<int>(m_items.size())) return;
  m_items.insert(m_items.begin() + first, static_cast<size_t>(count), wxTreeItemId());
  for (int i = first; i < first + count; ++i) m_items[i] = AddFolderItem(i);
  // A tree comes in as its folders were met, each folder's parent open.
  for (int i = first; i < first + count; ++i) {
    if (count > 1 && ItemHasChildren(m_items[i])) SortChildren(m_items[i]);
    const int parent = doc->Folders()[i].parent;
    const wxTreeItemId parentItem = parent >= 0 ? ItemOfFolder(parent) : wxTreeItemId();
    if (parentItem.IsOk() && ItemHasChildren(parentItem)) Expand(parentItem);
  }
  if (doc->Folders()[first].parent < 0) Expand(m_items[first]);
}

void CLeftView::OnFoldersRemoved(const std::vector<int>& folders) {
  std::unordered_set<void*> gone;
  for (int f : folders) {
    if (f >= 0 && f < static_cast<int>(m_items.size())) gone.insert(m_items[f].GetID());
  }
  // Deleting an item deletes the items below it: delete only the topmost.
  std::vector<wxTreeItemId> tops;
  for (int f : folders) {
    if (f < 0 || f >= static_cast<int>(m_items.size())) continue;
    if (!gone.count(GetItemParent(m_items[f]).GetID())) tops.push_back(m_items[f]);
  }
  std::erase_if(m_items, [&gone](const wxTreeItemId& item) { return gone.count(item.GetID()) > 0; });
  for (const wxTreeItemId& item : tops) Delete(item);
}

void CLeftView::OnFolderRenamed(int folder) {
  const wxTreeItemId item = ItemOfFolder(folder);
  if (!item.IsOk()) return;
  SetItemText(item, ToWx(GetDocument()->Folders()[folder].name));
  // Its new name takes it to its place among its siblings.
  const wxTreeItemId parent = GetItemParent(item);
  if (parent.IsOk()) SortChildren(parent);
}

wxTreeItemId CLeftView::ItemOfFolder(int folder) const {
  return folder >= 0 && folder < static_cast<int>(m_items.size()) ? m_items[folder] : wxTreeItemId();
}

int CLeftView::FolderOfItem(const wxTreeItemId& item) const {
  if (!item.IsOk()) return -1;
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int CLeftView::GetSelectedFolder() const { return FolderOfItem(GetSelection()); }

wxRect CLeftView::SelectionScreenRect() const {
  wxRect rect;
  const wxTreeItemId selected = GetSelection();
  if (!selected.IsOk() || !GetBoundingRect(selected, rect, true)) return wxRect();
  return wxRect(ClientToScreen(rect.GetTopLeft()), rect.GetSize());
}

void CLeftView::SelectFolder(int folder) {
  const wxTreeItemId item = ItemOfFolder(folder);
  if (!item.IsOk()) return;
  EnsureVisible(item);
  SelectItem(item);
}

void CLeftView::SelectTopFolder() {
  if (!GetRootItem().IsOk()) return;
  wxTreeItemIdValue cookie;
  const wxTreeItemId top = GetFirstChild(GetRootItem(), cookie);
  if (top.IsOk()) SelectItem(top);
}

void CLeftView::StartRename(const wxTreeItemId& item) {
  m_renameAsked = item;
  EditLabel(item);
}

int CLeftView::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
  const wxString a = GetItemText(first);
  const wxString b = GetItemText(second);
  const int order = a.CmpNoCase(b);
  return order != 0 ? order : a.Cmp(b);
}

void CLeftView::OnSelChanged(wxTreeEvent& event) {
  if (CQuarryView* list = m_frame.GetListPane()) list->ShowFolderFiles(FolderOfItem(event.GetItem()));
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
  // The document sets the item's text, so the control must not set it again.
  event.Veto();
  CQuarryDoc* doc = GetDocument();
  const int folder = FolderOfItem(event.GetItem());
  if (event.IsEditCancelled() || !doc || folder < 0) return;
  ReportOutcome(doc->Ui(), doc->RenameFolder(folder, EncodeTypedName(FromWx(event.GetLabel()))));
}

}  // namespace quarry
