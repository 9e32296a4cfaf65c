/*
 * Makes one banner strip in the ad mediation and shows, hides and destroys it by the unit id
 * copied from the settings at construction, so the later calls reach the unit made there.
 */
#include "game/publisher_sdk/banner.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "services/ads/ad_mediation.h"

using namespace engine;

namespace Kestrel {

namespace {

BannerPosition PositionOf(int value) {
    constexpr int kLast = static_cast<int>(BannerPosition::BottomRight);
    // The check comes before the cast, so only 0 to kLast become a BannerPosition; -1 or 9 logs
    // the warning and gives the bottom centre.
    if (value < 0 || value > kLast) {
        Debug::LogWarning("[TRELLIS] Banner position " + std::to_string(value) +
                          " is not one of 0..8; using the bottom centre");
        return BannerPosition::BottomCenter;
    }
    return static_cast<BannerPosition>(value);
}

}  // namespace

Banner::Banner(const AdSettings& settings)
    : AdTypeBase(settings), _adUnitID(settings.bannerAdUnitId()) {
    Debug::Log("[TRELLIS] Createing Banner Ad");
    AdMediation::CreateBanner(_adUnitID, PositionOf(_settings.bannerPosition));
    // Has to follow CreateBanner, because Show names the unit by its id.
    if (_settings.showBannerOnLoad) Show();
}

bool Banner::Show() {
    Debug::Log("[TRELLIS] Show Banner");
    AdMediation::ShowBanner(_adUnitID);
    return true;
}

void Banner::Hide() {
    Debug::Log("[TRELLIS] Hide Banner");
    AdMediation::HideBanner(_adUnitID);
}

void Banner::Dispose() {
    Debug::Log("[TRELLIS] Disposing Banner Ad");
    AdMediation::HideBanner(_adUnitID);
    AdMediation::DestroyBanner(_adUnitID);
}

}  // namespace Kestrel
