#include "engine/render/window_placement.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The default size, made smaller in its own shape when the primary display
// cannot hold it (a 960-point-tall window on a 768-point laptop screen).
void ShrinkToFit(WindowPlacement::Result& result, const std::vector<DesktopRect>& displays) {
    if (displays.empty()) return;
    const DesktopRect& primary = displays.front();
    if (primary.width <= 0 || primary.height <= 0) return;
    const double scale = std::min({1.0, static_cast<double>(primary.width) / result.width,
                                   static_cast<double>(primary.height) / result.height});
    if (scale >= 1.0) return;
    result.width = std::max(1, static_cast<int>(std::floor(result.width * scale)));
    result.height = std::max(1, static_cast<int>(std::floor(result.height * scale)));
}

}  // namespace

bool WindowPlacement::SensibleSize(const DesktopRect& window,
                                   const std::vector<DesktopRect>& displays) {
    if (window.width < kMinimumWidth || window.height < kMinimumHeight) return false;
    if (displays.empty()) return true;
    // A window larger than every display was not sized by a player.
    return std::any_of(displays.begin(), displays.end(), [&](const DesktopRect& display) {
        return window.width <= display.width && window.height <= display.height;
    });
}

bool WindowPlacement::Reachable(const DesktopRect& window,
                                const std::vector<DesktopRect>& displays) {
    if (displays.empty()) return true;
    // In 64-bit arithmetic: a damaged preference may hold any int.
    const long long left = window.x, top = window.y;
    const long long right = left + kReachable, bottom = top + kReachable;
    return std::any_of(displays.begin(), displays.end(), [&](const DesktopRect& display) {
        const long long displayRight = static_cast<long long>(display.x) + display.width;
        const long long displayBottom = static_cast<long long>(display.y) + display.height;
        return left >= display.x && top >= display.y && right <= displayRight &&
               bottom <= displayBottom;
    });
}

WindowPlacement::Result WindowPlacement::Fit(const std::optional<DesktopRect>& remembered,
                                             int defaultWidth, int defaultHeight,
                                             const std::vector<DesktopRect>& displays) {
    Result result;
    if (remembered && SensibleSize(*remembered, displays)) {
        result.width = remembered->width;
        result.height = remembered->height;
        if (Reachable(*remembered, displays)) {
            result.x = remembered->x;
            result.y = remembered->y;
        }
        return result;
    }
    result.width = std::max(1, defaultWidth);
    result.height = std::max(1, defaultHeight);
    ShrinkToFit(result, displays);
    return result;
}

}  // namespace engine
