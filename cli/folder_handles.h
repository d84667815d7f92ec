#pragma once
#include <string>

#include "archive/document_views.h"
#include "platform/document.h"

namespace quarry::cli {

// The command line has no tree control, but the document's folder commands
// (Delete, folder extraction) address folders by tree item. This view plays
// the tree's part of handing out one distinct handle per folder.
class CFolderHandles : public CView, public IFolderTreeView {
 public:
  void OnUpdate(CView* sender) override;
  HTREEITEM InsertFolderItem(const std::string& name, HTREEITEM parent) override;
  void ExpandItem(HTREEITEM) override {}
  void SetItemText(HTREEITEM, const std::string&) override {}

 private:
  HTREEITEM m_next = 1;
};

}  // namespace quarry::cli
