#pragma once

#include <memory>
#include <optional>

#include "game/publisher_sdk/trellis_settings.h"

struct SdkConfiguration;

namespace engine {
class LogHandler;
}  // namespace engine

namespace Kestrel {

class TrellisLogger;

// The SDK starts itself: before the first scene it reads its settings and
// puts its logger in front of every log line; after the first scene it
// starts the ad mediation, and once that is up, consent, the social and
// attribution SDKs, revenue reports, the ads and the event tracker.
class Trellis {
public:
    static constexpr const char* Version = "3.0.11";

    static void AfterAssembliesLoaded();
    static void AfterSceneLoad();

    static void LoadTrellisSettings();
    static void PrepareLogger();
    static void UseTrellisLogger();
    static void AssignLogger(std::shared_ptr<engine::LogHandler> logger);
    static void SetVerboseLogging(bool isVerbose);
    static void Initialize();
    static void OnMediationInitialized(const SdkConfiguration& sdkConfiguration);
    static void PrepareSettings(const SdkConfiguration& sdkConfiguration);

    // The loaded settings; none when zero or several resources were found.
    static const TrellisSettings* settings();
    // What the logger lets through: the settings' choice, and everything
    // while there are no settings.
    static bool verboseLogging();
    static const std::shared_ptr<TrellisLogger>& logger();
};

}  // namespace Kestrel
