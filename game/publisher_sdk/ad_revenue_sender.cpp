/*
 * Turns one ad's info into a revenue report for the attribution SDK, then counts the ad by format.
 * Both counters live in resettable state, which the two count getters read.
 */
#include "game/publisher_sdk/ad_revenue_sender.h"

#include "services/ads/ad_types.h"
#include "services/attribution/attribution_sdk.h"
#include "services/simulation/resettable_state.h"

namespace Kestrel {

namespace {

struct Counters {
    std::int32_t interstitials = 0;
    std::int32_t rewarded = 0;
};

Counters& S() { return ResettableState<Counters>("kestrel-ad-revenue"); }

// The count rises before the test, so with prefix "RV" the fifth call sends RV_5 and the tenth
// RV_10.
void Count(std::int32_t& count, const char* prefix) {
    ++count;
    if (count == 5 || count == 10) {
        AttributionSdk::TrackEvent(std::string(prefix) + "_" + std::to_string(count));
    }
}

}  // namespace

void AdRevenueSender::SendAdData(const std::string& adUnitID, const AdInfo& adInfo) {
    AdRevenueReport report;
    report.source = kAdPlatform;
    report.currency = "USD";
    report.revenue = adInfo.revenue;
    report.adUnit = adUnitID;
    report.network = adInfo.networkName;
    report.placement = adInfo.placement;
    AttributionSdk::TrackAdRevenue(report);
    // The match is exact: an ad of another format has been reported above but moves neither
    // counter.
    if (adInfo.adFormat == "REWARDED") {
        Count(S().rewarded, "RV");
    } else if (adInfo.adFormat == "INTER") {
        Count(S().interstitials, "IS");
    }
}

std::int32_t AdRevenueSender::IS_COUNT() { return S().interstitials; }

std::int32_t AdRevenueSender::RV_COUNT() { return S().rewarded; }

}  // namespace Kestrel
