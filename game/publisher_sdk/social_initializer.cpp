/*
 * Brings up the social SDK and reports the app's activation, at once when it already runs or else
 * from the callback given to Init.
 */
#include "game/publisher_sdk/social_initializer.h"

#include "engine/core/debug.h"
#include "services/social/social_sdk.h"

using namespace engine;

namespace Kestrel {

namespace {

constexpr const char* kFailed = "[TRELLIS] Failed to initialize the social SDK";

}  // namespace

void SocialInitializer::Initialize() {
    try {
        if (SocialSdk::IsInitialized()) {
            SocialSdk::ActivateApp();
        } else {
            SocialSdk::Init(&SocialInitializer::OnSocialInitialized);
        }
    } catch (...) {
        // Caught here so that the caller, Trellis::OnMediationInitialized, goes on to its
        // remaining steps.
        Debug::LogCurrentException("[TRELLIS] social SDK");
        Debug::LogWarning(kFailed);
    }
}

void SocialInitializer::OnSocialInitialized() {
    // Init's callback does not by itself mean success, so the state is asked again before
    // activating.
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
    } else {
        Debug::LogWarning(kFailed);
    }
}

}  // namespace Kestrel
