/*
 * Numbers folders from one running counter that is not reset, so a refresh gives every folder a
 * new handle.
 */
#include "cli/folder_handles.h"

#include "archive/quarry_doc.h"

namespace quarry::cli {

void CFolderHandles::OnUpdate(CView*) {
  auto* doc = static_cast<CQuarryDoc*>(GetDocument());
  for (int i = 0; i < doc->m_folderCount; ++i) doc->m_folders[i].treeItem = m_next++;
}

HTREEITEM CFolderHandles::InsertFolderItem(const std::string&, HTREEITEM) { return m_next++; }

}  // namespace quarry::cli
