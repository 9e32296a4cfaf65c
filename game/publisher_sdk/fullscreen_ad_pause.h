#pragma once

namespace Kestrel {

// While a full-screen ad covers the game, the game's time and sound stand
// still; the after-show event (raised also when a show fails) puts back what
// was there, so no path leaves the game paused.
class FullscreenAdPause {
public:
    // Subscribes to the shared before/after-show pair once per run.
    static void Install();
    static bool paused();
};

}  // namespace Kestrel
