#pragma once

#include <cstdint>

namespace Kestrel {

// Where the audio ad's logo goes when it is placed by screen values rather
// than by an anchor on an interface element.
struct AudioAdPosition {
    bool useScreenPositioning = false;
    // In the audio-ad SDK's list: 0 top left ... 8 bottom right.
    std::int32_t audioAdLogoAnchor = 0;
    std::int32_t audioAdLogoOffsetX = 0;
    std::int32_t audioAdLogoOffsetY = 150;
    std::int32_t audioAdLogoSize = 64;

    template <class V>
    void Fields(V& v) {
        v("useScreenPositioning", useScreenPositioning);
        v("audioAdLogoAnchor", audioAdLogoAnchor);
        v("audioAdLogoOffsetX", audioAdLogoOffsetX);
        v("audioAdLogoOffsetY", audioAdLogoOffsetY);
        v("audioAdLogoSize", audioAdLogoSize);
    }
};

}  // namespace Kestrel
