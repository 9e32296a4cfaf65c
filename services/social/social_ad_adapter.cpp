#include "services/social/social_ad_adapter.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

struct AdapterState {
    bool set = false;
    std::vector<std::string> options;
};

AdapterState& State() { return ResettableState<AdapterState>("social-ad-adapter"); }

}  // namespace

void SocialAdAdapter::SetDataProcessingOptions(const std::vector<std::string>& options) {
    State().set = true;
    State().options = options;
}

const std::vector<std::string>& SocialAdAdapter::dataProcessingOptions() { return State().options; }

bool SocialAdAdapter::dataProcessingOptionsSet() { return State().set; }
