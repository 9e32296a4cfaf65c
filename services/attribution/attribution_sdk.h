#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"

struct AdRevenueReport {
    std::string source;  // the mediation platform that served the ad
    std::string currency = "USD";
    double revenue = 0.0;
    std::string adUnit;
    std::string network;
    std::string placement;
};

struct PurchaseReport {
    std::string productId;
    double price = 0.0;
    std::string currency;
    std::string transactionId;
};

// One report as it was recorded: kind "ad_revenue", "purchase" or "event".
struct AttributionRecord {
    float time = 0.0f;
    std::string kind;
    std::string name;  // the event name, the product id or the ad network
    double amount = 0.0;
};

// The simulated attribution SDK. Its component lives on a persistent object
// the game creates; reports are recorded in memory and appended to the local
// events file, whether or not the component exists yet.
class AttributionSdk : public engine::MonoBehaviour {
public:
    // The live component, if any.
    static AttributionSdk* instance();

    static void TrackAdRevenue(const AdRevenueReport& report);
    static void TrackPurchase(const PurchaseReport& report);
    static void TrackEvent(const std::string& eventName);

    static const std::vector<AttributionRecord>& records();

    void Awake() override;
    void OnDestroy() override;
};
