#pragma once
#include <optional>

#include "archive/quarry_doc.h"
#include "transfer/transfer_settings.h"
#include "ui/list/file_report.h"
#include "ui/list/file_rows.h"
#include "platform/profile.h"

// The profile values the editor keeps in section "Quarry", with their defaults.
namespace quarry {

inline constexpr const char* kViewModeKey = "ViewMode";
inline constexpr int kDefaultViewMode = 1;
inline constexpr const char* kSortColumnKey = "SortColumn";
inline constexpr const char* kSortAscendingKey = "SortAscending";
inline constexpr const char* kColumnWidthsKey = "ColumnWidths";

// A window's rectangle in screen pixels.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// The six insertion and extraction settings, "DoubleClick" and "QuickSave", read once at start-up.
void LoadTransferSettings(IProfile& profile, TransferSettings& settings);
// Gives the document the setting's choice of how Save writes the archive,
// and the threads a full save copies on (one per core unless set).
void ApplySaveSetting(const TransferSettings& settings, CQuarryDoc& doc);

// The normal rectangle the window had when it last closed; none before the
// first close, or when the stored size is not a size.
std::optional<WindowPlacement> LoadWindowPlacement(IProfile& profile);
bool LoadMaximized(IProfile& profile);
void StoreWindowPlacement(IProfile& profile, const WindowPlacement& placement, bool maximized);

// Whether the preview pane is shown ("PreviewPane"; shown on a first run).
bool LoadPreviewShown(IProfile& profile);
void StorePreviewShown(IProfile& profile, bool shown);

int LoadViewMode(IProfile& profile);
void StoreViewMode(IProfile& profile, int mode);

// The order of the file list's rows; by name, ascending, when nothing or a
// column the list does not have is stored.
RowOrder LoadRowOrder(IProfile& profile);
void StoreRowOrder(IProfile& profile, RowOrder order);

// The widths the user gave the list's columns, stored as "200,0,120,...";
// 0 for a column the list fits itself.
ColumnWidths LoadColumnWidths(IProfile& profile);
void StoreColumnWidths(IProfile& profile, const ColumnWidths& widths);

}  // namespace quarry
