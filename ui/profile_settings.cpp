/*
 * Carries transfer settings, window placement and view mode between the program and one section of
 * the profile. Each read passes a fallback value, and where something is both loaded and stored,
 * the two functions must use the same keys.
 */
#include "ui/profile_settings.h"

namespace quarry {

// The fallbacks come from a freshly made TransferSettings, not from what the caller's object held
// before; all six fields are overwritten.
void LoadTransferSettings(IProfile& profile, TransferSettings& settings) {
  const TransferSettings defaults;
  settings.ExtractDefault = profile.GetProfileInt(kProfileSection, "ExtractDefault", defaults.ExtractDefault);
  settings.ExtractFolder = profile.GetProfileInt(kProfileSection, "ExtractFolder", defaults.ExtractFolder);
  settings.ProjectFolder = profile.GetProfileInt(kProfileSection, "ProjectFolder", defaults.ProjectFolder);
  settings.DefaultFolder = profile.GetProfileString(kProfileSection, "DefaultFolder", defaults.DefaultFolder);
  settings.AddSubFolders = profile.GetProfileInt(kProfileSection, "AddSubFolders", defaults.AddSubFolders);
  settings.CreateRootFolder = profile.GetProfileInt(kProfileSection, "CreateRootFolder", defaults.CreateRootFolder);
}

// The values fill the struct by position, so they must stay in the order x, y, width, height.
WindowPlacement LoadWindowPlacement(IProfile& profile) {
  const WindowPlacement defaults;
  return {profile.GetProfileInt(kProfileSection, "XPos", defaults.x),
          profile.GetProfileInt(kProfileSection, "YPos", defaults.y),
          profile.GetProfileInt(kProfileSection, "Width", defaults.width),
          profile.GetProfileInt(kProfileSection, "Height", defaults.height)};
}

void StoreWindowPlacement(IProfile& profile, const WindowPlacement& placement) {
  profile.WriteProfileInt(kProfileSection, "XPos", placement.x);
  profile.WriteProfileInt(kProfileSection, "YPos", placement.y);
  profile.WriteProfileInt(kProfileSection, "Width", placement.width);
  profile.WriteProfileInt(kProfileSection, "Height", placement.height);
}

// Shares kViewModeKey with StoreViewMode, so the mode written there is the one read here.
int LoadViewMode(IProfile& profile) { return profile.GetProfileInt(kProfileSection, kViewModeKey, kDefaultViewMode); }

void StoreViewMode(IProfile& profile, int mode) { profile.WriteProfileInt(kProfileSection, kViewModeKey, mode); }

}  // namespace quarry
