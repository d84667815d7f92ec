/*
 * Chooses the main window's opening rectangle. OpeningPlacement keeps the stored one while
 * Reachable accepts it on at least one work area, and otherwise has FirstPlacement centre a new
 * one on the first area.
 */
#include "ui/common/window_fit.h"

#include <algorithm>
#include <cmath>

namespace quarry {

namespace {

// How much of a window must lie on a display for its caption to be reached.
constexpr int kReachableWidth = 64;
constexpr int kReachableHeight = 32;

// When the two lie apart the overlap is negative, which fails the test too. The sums use long
// long, since x + width of a stored rectangle could overflow an int. A window at x = 1900 on an
// area from 0 to 1920 overlaps it by 20 and is refused.
bool Reachable(const WindowPlacement& window, const WindowPlacement& area) {
  const long long left = std::max<long long>(window.x, area.x);
  const long long right = std::min<long long>(static_cast<long long>(window.x) + window.width,
                                              static_cast<long long>(area.x) + area.width);
  const long long top = std::max<long long>(window.y, area.y);
  const long long bottom = std::min<long long>(static_cast<long long>(window.y) + window.height,
                                               static_cast<long long>(area.y) + area.height);
  return right - left >= kReachableWidth && bottom - top >= kReachableHeight;
}

}  // namespace

WindowPlacement FirstPlacement(const WindowPlacement& workArea, int minWidth) {
  const int share = static_cast<int>(std::lround(workArea.width * kFirstWindowShare));
  // The work area's width is applied last and so beats minWidth. With minWidth 700, an area 1000
  // wide gives 700 instead of 600, and one 640 wide gives 640.
  const int width = std::min(std::max(share, minWidth), workArea.width);
  const int height = std::min(static_cast<int>(std::lround(workArea.height * kFirstWindowShare)), workArea.height);
  return {workArea.x + (workArea.width - width) / 2, workArea.y + (workArea.height - height) / 2, width, height};
}

WindowPlacement OpeningPlacement(const std::optional<WindowPlacement>& stored,
                                 const std::vector<WindowPlacement>& workAreas, int minWidth) {
  // Must come first, because front() below needs at least one area.
  if (workAreas.empty()) return stored.value_or(WindowPlacement{0, 0, 800, 600});
  if (stored && std::any_of(workAreas.begin(), workAreas.end(),
                            [&](const WindowPlacement& area) { return Reachable(*stored, area); })) {
    return *stored;
  }
  return FirstPlacement(workAreas.front(), minWidth);
}

}  // namespace quarry
