#pragma once
#include "transfer/transfer_settings.h"
#include "platform/profile.h"

// The profile values the editor keeps in section "Quarry", with their defaults.
namespace quarry {

inline constexpr const char* kViewModeKey = "ViewMode";
inline constexpr int kDefaultViewMode = 1;

struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 600;
  int height = 400;
  bool operator==(const WindowPlacement&) const = default;
};

// The six insertion and extraction settings, read once at start-up.
void LoadTransferSettings(IProfile& profile, TransferSettings& settings);

WindowPlacement LoadWindowPlacement(IProfile& profile);
void StoreWindowPlacement(IProfile& profile, const WindowPlacement& placement);

int LoadViewMode(IProfile& profile);
void StoreViewMode(IProfile& profile, int mode);

}  // namespace quarry
