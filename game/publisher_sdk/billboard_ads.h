#pragma once

#include "game/publisher_sdk/ad_settings.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Kestrel {

// In-game billboards filled by the billboard SDK as the given camera sees
// them.
class BillboardAds {
public:
    BillboardAds(const AdSettings& settings, engine::Camera* camera, bool hasUserConsent);
    BillboardAds(const BillboardAds&) = delete;
    BillboardAds& operator=(const BillboardAds&) = delete;

    void ChangeCamera(engine::Camera* camera);
    void Dispose();

private:
    AdSettings _settings;
};

}  // namespace Kestrel
