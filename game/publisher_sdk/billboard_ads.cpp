/*
 * Starts the billboard ad SDK when the settings hold a key, gives it the camera to work with, lets
 * the game swap that camera and ends the SDK on disposal.
 */
#include "game/publisher_sdk/billboard_ads.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "services/billboard/billboard_ad_sdk.h"

using namespace engine;

namespace Kestrel {

BillboardAds::BillboardAds(const AdSettings& settings, Camera* camera, bool hasUserConsent)
    : _settings(settings) {
    if (_settings.billboardAdsApiKey().empty()) {
        Debug::Log("[TRELLIS] Billboard ads API key is empty; billboard ads are skipped");
        return;
    }
    Debug::Log("[TRELLIS] Starting billboard ads");
    // The second argument is the consent turned round: a player who consented (true) is passed as
    // false.
    BillboardAdSdk::Start(_settings.billboardAdsApiKey(), !hasUserConsent);
    BillboardAdSdk::SetMainCamera(camera);
}

void BillboardAds::ChangeCamera(Camera* camera) {
    // Refused before the log line, which reads the object's name through the pointer; the SDK
    // keeps the camera it was last given.
    if (camera == nullptr) {
        Debug::LogError("[TRELLIS] Billboard ads need a camera; the change is refused");
        return;
    }
    Debug::Log("[TRELLIS] " + camera->gameObject()->name +
               " is now the billboard ads' main camera");
    BillboardAdSdk::SetMainCamera(camera);
}

void BillboardAds::Dispose() {
    Debug::Log("[TRELLIS] Ending billboard ads");
    BillboardAdSdk::End();
}

}  // namespace Kestrel
