#pragma once

namespace Kestrel {

// On phones one ad network's interstitials are given a skip offset through
// the Android runtime; this build has no such runtime, so it only says so.
class SkipOffsetWorkaround {
public:
    static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;

    static void SetOffset();
};

}  // namespace Kestrel
