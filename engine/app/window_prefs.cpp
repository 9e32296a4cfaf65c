#include "engine/app/window_prefs.h"

#include "engine/app/player_prefs.h"

namespace engine {

WindowOptions WindowPrefs::Restore(WindowOptions options) {
    options.fullScreen = PlayerPrefs::GetInt(kFullScreenKey, 0) != 0;
    bool placed = true;
    for (const char* key : {kXKey, kYKey, kWidthKey, kHeightKey}) {
        placed = placed && PlayerPrefs::HasKey(key);
    }
    if (placed) {
        options.remembered =
            DesktopRect{PlayerPrefs::GetInt(kXKey), PlayerPrefs::GetInt(kYKey),
                        PlayerPrefs::GetInt(kWidthKey), PlayerPrefs::GetInt(kHeightKey)};
    }
    return options;
}

void WindowPrefs::RememberFullScreen(bool on) {
    if (PlayerPrefs::GetInt(kFullScreenKey, -1) != (on ? 1 : 0)) {
        PlayerPrefs::SetInt(kFullScreenKey, on ? 1 : 0);
    }
}

void WindowPrefs::RememberPlacement(const DesktopRect& windowed) {
    if (windowed.width <= 0 || windowed.height <= 0) return;
    const std::pair<const char*, int> values[] = {{kXKey, windowed.x},
                                                  {kYKey, windowed.y},
                                                  {kWidthKey, windowed.width},
                                                  {kHeightKey, windowed.height}};
    for (const auto& [key, value] : values) {
        // Only changes are written: the store saves at the end of a frame
        // that changed it.
        if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key) != value) {
            PlayerPrefs::SetInt(key, value);
        }
    }
}

}  // namespace engine
