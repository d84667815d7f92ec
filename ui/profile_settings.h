#pragma once
#include <optional>

#include "transfer/transfer_settings.h"
#include "platform/profile.h"

// The profile values the editor keeps in section "Quarry", with their defaults.
namespace quarry {

inline constexpr const char* kViewModeKey = "ViewMode";
inline constexpr int kDefaultViewMode = 1;

// A window's rectangle in screen pixels.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// The six insertion and extraction settings, read once at start-up.
void LoadTransferSettings(IProfile& profile, TransferSettings& settings);

// The normal rectangle the window had when it last closed; none before the
// first close, or when the stored size is not a size.
std::optional<WindowPlacement> LoadWindowPlacement(IProfile& profile);
bool LoadMaximized(IProfile& profile);
void StoreWindowPlacement(IProfile& profile, const WindowPlacement& placement, bool maximized);

int LoadViewMode(IProfile& profile);
void StoreViewMode(IProfile& profile, int mode);

}  // namespace quarry
