#pragma once

#include <string>

#include "game/publisher_sdk/ad_settings.h"

namespace Kestrel {

// The SDK's settings resource; exactly one ships among the built-in
// resources.
struct TrellisSettings {
    static constexpr const char* kResourceType = "TrellisSettings";

    bool verboseLogging = false;
    AdSettings adSettings;
    // The mediation SDK key, a setting of the build.
    std::string sdkKey;

    template <class V>
    void Fields(V& v) {
        v("verboseLogging", verboseLogging);
        v("adSettings", adSettings);
        v("sdkKey", sdkKey);
    }
};

}  // namespace Kestrel
