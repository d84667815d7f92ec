#pragma once
#include <string>

#include "platform/tree_item.h"

namespace quarry {

// What the document asks of its first view, the folder tree.
class IFolderTreeView {
 public:
  virtual ~IFolderTreeView() = default;
  // Adds an item as the last child of `parent`; returns its handle.
  virtual HTREEITEM InsertFolderItem(const std::string& name, HTREEITEM parent) = 0;
  virtual void ExpandItem(HTREEITEM item) = 0;
  virtual void SetItemText(HTREEITEM item, const std::string& name) = 0;
};

// What the document asks of its second view, the file list.
class IFileListView {
 public:
  virtual ~IFileListView() = default;
  virtual void ShowFolderFiles(HTREEITEM folderItem) = 0;
};

}  // namespace quarry
