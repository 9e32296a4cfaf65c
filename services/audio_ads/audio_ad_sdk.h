#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "services/audio_ads/audio_ad_types.h"
#include "services/audio_ads/audio_logo_ad.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

// Where a unit's logo is drawn: screen placement, or linked to an element.
struct AudioLogoPlacement {
    AudioLogoAnchor anchor = AudioLogoAnchor::TopLeft;
    int x = 0;
    int y = 0;
    int size = 64;
    engine::Ref<engine::RectTransform> linkedRect;
    engine::Ref<engine::Canvas> linkedCanvas;
};

// The simulated audio-ad SDK. Initialisation and ad loads finish later, on
// the main thread, from the engine's routine scheduler.
class AudioAdSdk {
public:
    // A reset of the runtime empties it.
    static engine::Event<>& OnInitializationFinished();

    static void SetSimulation(const AudioAdSimulation& simulation);
    static const AudioAdSimulation& simulation();

    static void Initialize(const std::string& apiKey, const std::string& storeId);
    static bool IsInitialized();

    static void SetConsent(bool consent);
    static bool consent();
    static void SetDoNotSell(bool doNotSell, const std::string& privacyString);
    static bool doNotSell();
    static const std::string& privacyString();
    static void SetChildDirected(bool childDirected);
    static bool childDirected();
    // The application's pause and resume, forwarded by the game.
    static void OnPause(bool paused);
    static bool paused();

    // The persistent object the SDK runs on; the game adds its lifecycle
    // listeners to it.
    static engine::GameObject* dispatcherObject();

    static AudioLogoAd CreateAudioLogoAd();
    static std::optional<AudioLogoPlacement> logoPlacement(const AudioLogoAd& unit);
    // The unit whose ad is playing (its logo is on screen), if any.
    static std::optional<AudioLogoAd> playingUnit();

    static const std::vector<AudioAdCall>& calls();

private:
    friend class AudioLogoAd;
    static bool UnitExists(int unit);
    static void UnitSetLogo(int unit, AudioLogoAnchor anchor, int x, int y, int size);
    static void UnitLinkLogo(int unit, AudioLogoAnchor anchor, engine::RectTransform* rectTransform,
                             engine::Canvas* canvas);
    static bool UnitAvailable(int unit);
    static void UnitShow(int unit);
    static void UnitClose(int unit);
    static bool UnitPlaying(int unit);
    static void UnitDispose(int unit);
};
