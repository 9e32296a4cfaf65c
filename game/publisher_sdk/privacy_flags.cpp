/*
 * Hands out writable references to one shared pair of consent values in resettable state; consent
 * reads false until it is set.
 */
#include "game/publisher_sdk/privacy_flags.h"

#include "services/simulation/resettable_state.h"

namespace Kestrel {

namespace {

struct Flags {
    std::string usPrivacyString;
    bool hasUserConsent = false;
};

Flags& S() { return ResettableState<Flags>("kestrel-privacy-flags"); }

}  // namespace

std::string& PrivacyFlags::usPrivacyString() { return S().usPrivacyString; }

bool& PrivacyFlags::hasUserConsent() { return S().hasUserConsent; }

}  // namespace Kestrel
