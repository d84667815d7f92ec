#pragma once
#include <optional>
#include <vector>

#include "ui/frame/profile_settings.h"

// Where the main window opens, from the displays' work areas alone.
namespace quarry {

// The share of the work area that a first window takes in each direction.
inline constexpr double kFirstWindowShare = 0.6;

// About 60 % of the work area, centred in it, and at least `minWidth` wide
// so that the toolbar shows whole; never larger than the work area.
WindowPlacement FirstPlacement(const WindowPlacement& workArea, int minWidth);

// The stored rectangle while enough of it lies on one of the work areas to
// be grabbed and moved; otherwise (a display that went away) the first
// placement on the first work area.
WindowPlacement OpeningPlacement(const std::optional<WindowPlacement>& stored,
                                 const std::vector<WindowPlacement>& workAreas, int minWidth);

}  // namespace quarry
