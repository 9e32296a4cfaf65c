/*
 * Stops game time and sound before a full-screen ad and restores them afterwards, by subscribing
 * two handlers to the events shared by the full-screen units.
 */
#include "game/publisher_sdk/fullscreen_ad_pause.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "game/publisher_sdk/fullscreen_ad_type.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace Kestrel {

namespace {

struct PauseState {
    bool installed = false;
    bool paused = false;
    float timeScale = 1.0f;
    bool audioPaused = false;
};

PauseState& S() { return ResettableState<PauseState>("kestrel-fullscreen-pause"); }

void Pause() {
    // A second before-show event must not save again: it would store the stopped time scale of 0,
    // and Resume would then leave the game frozen.
    if (S().paused) return;
    S().paused = true;
    S().timeScale = Time::timeScale();
    S().audioPaused = AudioListener::pause();
    Time::SetTimeScale(0.0f);
    AudioListener::SetPause(true);
}

void Resume() {
    // An after-show event without a pause is ignored, so it cannot overwrite the game's current
    // time scale with a stale one.
    if (!S().paused) return;
    S().paused = false;
    Time::SetTimeScale(S().timeScale);
    AudioListener::SetPause(S().audioPaused);
}

}  // namespace

void FullscreenAdPause::Install() {
    if (S().installed) return;
    S().installed = true;
    FullscreenAdType::OnBeforeShow().Add(Pause);
    FullscreenAdType::OnAfterShow().Add(Resume);
}

bool FullscreenAdPause::paused() { return S().paused; }

}  // namespace Kestrel
