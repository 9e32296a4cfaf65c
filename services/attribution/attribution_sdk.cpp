#include "services/attribution/attribution_sdk.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/analytics/events_file.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

constexpr const char* kSdkName = "attribution";

struct AttributionState {
    Ref<AttributionSdk> instance;
    std::vector<AttributionRecord> records;
};

AttributionState& State() { return ResettableState<AttributionState>("attribution-sdk"); }

void Record(const std::string& kind, const std::string& name, double amount) {
    State().records.push_back({Time::realtimeSinceStartup(), kind, name, amount});
}

}  // namespace

AttributionSdk* AttributionSdk::instance() { return State().instance.get(); }

void AttributionSdk::TrackAdRevenue(const AdRevenueReport& report) {
    Record("ad_revenue", report.network, report.revenue);
    EventsFile::Append(kSdkName, "ad_revenue",
                       {{"source", report.source},
                        {"currency", report.currency},
                        {"revenue", report.revenue},
                        {"ad_unit", report.adUnit},
                        {"network", report.network},
                        {"placement", report.placement}});
}

void AttributionSdk::TrackPurchase(const PurchaseReport& report) {
    if (report.productId.empty()) {
        Debug::LogError("[AttributionSdk] a purchase report needs a product id; ignored");
        return;
    }
    Record("purchase", report.productId, report.price);
    EventsFile::Append(kSdkName, "purchase",
                       {{"product", report.productId},
                        {"price", report.price},
                        {"currency", report.currency},
                        {"transaction", report.transactionId}});
}

void AttributionSdk::TrackEvent(const std::string& eventName) {
    if (eventName.empty()) {
        Debug::LogError("[AttributionSdk] an event needs a name; ignored");
        return;
    }
    Record("event", eventName, 0.0);
    EventsFile::Append(kSdkName, "event", {{"name", eventName}});
}

const std::vector<AttributionRecord>& AttributionSdk::records() { return State().records; }

void AttributionSdk::Awake() {
    if (State().instance) {
        Debug::LogWarning("[AttributionSdk] a second SDK component is ignored", this);
        return;
    }
    State().instance = this;
}

void AttributionSdk::OnDestroy() {
    if (State().instance.get() == this) State().instance = nullptr;
}
