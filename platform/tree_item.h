#pragma once
#include <cstdint>

namespace quarry {

// Opaque handle of an item in the folder tree; 0 means "no item". The editor
// maps it to and from its tree control's item ids.
using HTREEITEM = std::uintptr_t;

// Marker for "the tree's root": the parent under which top-level items go.
inline constexpr HTREEITEM TVI_ROOT = static_cast<HTREEITEM>(-0x10000);

}  // namespace quarry
