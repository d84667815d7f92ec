#pragma once
#include <wx/treebase.h>

#include "platform/tree_item.h"

namespace quarry {

// The core keeps tree items as HTREEITEM numbers; the tree control's ids are
// pointers. The pointer's value is the number, so both map one to one.
inline HTREEITEM ToHandle(const wxTreeItemId& id) { return reinterpret_cast<HTREEITEM>(id.GetID()); }

inline wxTreeItemId ToTreeItemId(HTREEITEM handle) {
  if (handle == 0 || handle == TVI_ROOT) return wxTreeItemId();
  return wxTreeItemId(reinterpret_cast<void*>(handle));
}

}  // namespace quarry
