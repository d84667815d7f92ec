/*
 * Moves the window's placement, the preview and list choices and the transfer settings between a
 * profile and plain values. Nothing is cached here: a load asks the profile anew, and a store
 * writes straight through. Loads and stores meet only in the key names and number formats, so a
 * change to one side needs the same change to the other. Each read names the value to use when the
 * profile has none. Sizes, the sort column and the column widths are checked after reading, since
 * a profile can hold other numbers than the ones stored here.
 */
#include "ui/frame/profile_settings.h"

#include <charconv>
#include <climits>

#include "platform/work_pool.h"

namespace quarry {

// Fallbacks come from a fresh TransferSettings, not from what `settings` held before, so the
// fields read here are overwritten. Fields not read here, such as Jobs, keep their value.
void LoadTransferSettings(IProfile& profile, TransferSettings& settings) {
  const TransferSettings defaults;
  settings.ExtractDefault = profile.GetProfileInt(kProfileSection, "ExtractDefault", defaults.ExtractDefault);
  settings.ExtractFolder = profile.GetProfileInt(kProfileSection, "ExtractFolder", defaults.ExtractFolder);
  settings.ProjectFolder = profile.GetProfileInt(kProfileSection, "ProjectFolder", defaults.ProjectFolder);
  settings.DefaultFolder = profile.GetProfileString(kProfileSection, "DefaultFolder", defaults.DefaultFolder);
  // Stored as a number: the default goes out through NumberOfChoice and the answer comes back
  // through ChoiceFromNumber.
  settings.AddSubFolders = ChoiceFromNumber<SubFolderChoice>(
      profile.GetProfileInt(kProfileSection, "AddSubFolders", NumberOfChoice(defaults.AddSubFolders)));
  settings.CreateRootFolder = ChoiceFromNumber<StartFolderChoice>(
      profile.GetProfileInt(kProfileSection, "CreateRootFolder", NumberOfChoice(defaults.CreateRootFolder)));
  settings.DoubleClick = profile.GetProfileInt(kProfileSection, "DoubleClick", defaults.DoubleClick);
  settings.QuickSave = profile.GetProfileInt(kProfileSection, "QuickSave", defaults.QuickSave);
}

void ApplySaveSetting(const TransferSettings& settings, CQuarryDoc& doc) {
  // Only the value 1 chooses saving the changes alone; every other number passes false.
  doc.SetSaveChangesOnly(settings.QuickSave == 1);
  doc.SetSaveJobs(JobsFor(settings.Jobs));
}

std::optional<WindowPlacement> LoadWindowPlacement(IProfile& profile) {
  const WindowPlacement placement{profile.GetProfileInt(kProfileSection, "XPos", 0),
                                  profile.GetProfileInt(kProfileSection, "YPos", 0),
                                  profile.GetProfileInt(kProfileSection, "Width", INT_MIN),
                                  profile.GetProfileInt(kProfileSection, "Height", INT_MIN)};
  // INT_MIN stands in for a missing size, so a profile with Width 800 and no Height ends here. The
  // position is not checked: negative coordinates are valid on a screen left of or above the main
  // one.
  if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
  return placement;
}

bool LoadMaximized(IProfile& profile) { return profile.GetProfileInt(kProfileSection, "Maximized", 0) != 0; }

void StoreWindowPlacement(IProfile& profile, const WindowPlacement& placement, bool maximized) {
  profile.WriteProfileInt(kProfileSection, "XPos", placement.x);
  profile.WriteProfileInt(kProfileSection, "YPos", placement.y);
  profile.WriteProfileInt(kProfileSection, "Width", placement.width);
  profile.WriteProfileInt(kProfileSection, "Height", placement.height);
  profile.WriteProfileInt(kProfileSection, "Maximized", maximized ? 1 : 0);
}

bool LoadPreviewShown(IProfile& profile) { return profile.GetProfileInt(kProfileSection, "PreviewPane", 1) != 0; }

void StorePreviewShown(IProfile& profile, bool shown) {
  profile.WriteProfileInt(kProfileSection, "PreviewPane", shown ? 1 : 0);
}

int LoadViewMode(IProfile& profile) { return profile.GetProfileInt(kProfileSection, kViewModeKey, kDefaultViewMode); }

void StoreViewMode(IProfile& profile, int mode) { profile.WriteProfileInt(kProfileSection, kViewModeKey, mode); }

RowOrder LoadRowOrder(IProfile& profile) {
  RowOrder order;
  const int column = profile.GetProfileInt(kProfileSection, kSortColumnKey, order.column);
  // A column outside the list, such as -1, leaves RowOrder's own default in place; the stored
  // direction is still read and applied.
  if (column >= 0 && column < kFileColumnCount) order.column = column;
  order.ascending = profile.GetProfileInt(kProfileSection, kSortAscendingKey, 1) != 0;
  return order;
}

void StoreRowOrder(IProfile& profile, RowOrder order) {
  profile.WriteProfileInt(kProfileSection, kSortColumnKey, order.column);
  profile.WriteProfileInt(kProfileSection, kSortAscendingKey, order.ascending ? 1 : 0);
}

ColumnWidths LoadColumnWidths(IProfile& profile) {
  // Zeroed first, because the loop may stop early and the columns it did not reach must read as 0.
  ColumnWidths widths{};
  const std::string text = profile.GetProfileString(kProfileSection, kColumnWidthsKey, "");
  const char* at = text.data();
  const char* const end = at + text.size();
  for (int& width : widths) {
    int value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // Text that is not a number, or one too large for int, ends the reading and keeps the widths
    // before it: "200,,90" gives 200 and then zeros. from_chars skips no blanks, so a space after
    // a comma ends it too.
    if (error != std::errc()) break;
    // A width no one could have dragged is not taken.
    width = value > 0 && value < 100000 ? value : 0;
    if (next == end || *next != ',') break;
    at = next + 1;
  }
  return widths;
}

void StoreColumnWidths(IProfile& profile, const ColumnWidths& widths) {
  std::string text;
  // The text is empty only before the first width, so the comma goes between widths: 200, 0, 120
  // becomes "200,0,120".
  for (int width : widths) text += (text.empty() ? "" : ",") + std::to_string(width);
  profile.WriteProfileString(kProfileSection, kColumnWidthsKey, text);
}

}  // namespace quarry
