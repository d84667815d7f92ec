#pragma once
#include <string>
#include <utility>
#include <vector>

#include "archive/document_views.h"
#include "platform/document.h"

namespace quarry::test {

// Stand-ins for the document's two views that record what they were asked.
class FakeTree : public CView, public IFolderTreeView {
 public:
  void OnUpdate(CView*) override {}
  HTREEITEM InsertFolderItem(const std::string& name, HTREEITEM parent) override {
    inserted.push_back({name, parent});
    return 1000 + inserted.size();
  }
  void ExpandItem(HTREEITEM item) override { expanded.push_back(item); }
  void SetItemText(HTREEITEM item, const std::string& name) override { texts.push_back({item, name}); }
  std::vector<std::pair<std::string, HTREEITEM>> inserted;
  std::vector<HTREEITEM> expanded;
  std::vector<std::pair<HTREEITEM, std::string>> texts;
};

class FakeList : public CView, public IFileListView {
 public:
  void OnUpdate(CView*) override {}
  void ShowFolderFiles(HTREEITEM folderItem) override { shown.push_back(folderItem); }
  std::vector<HTREEITEM> shown;
};

}  // namespace quarry::test
