#include "services/social/social_ad_adapter.h"

#include "engine/core/runtime.h"

namespace {

struct AdapterState {
    bool set = false;
    std::vector<std::string> options;
};

AdapterState& State() {
    static AdapterState state;
    static const bool resetHooked = [] {
        Runtime::SetResetHook("social-ad-adapter", [] { state = {}; });
        return true;
    }();
    (void)resetHooked;
    return state;
}

}  // namespace

void SocialAdAdapter::SetDataProcessingOptions(const std::vector<std::string>& options) {
    State().set = true;
    State().options = options;
}

const std::vector<std::string>& SocialAdAdapter::dataProcessingOptions() { return State().options; }

bool SocialAdAdapter::dataProcessingOptionsSet() { return State().set; }
