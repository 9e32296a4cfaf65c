#pragma once

namespace Kestrel {

// Starts the social SDK, or reports the app's activation when it already
// runs; its failures are warnings that do not stop the SDK's start.
class SocialInitializer {
public:
    static void Initialize();

private:
    static void OnSocialInitialized();
};

}  // namespace Kestrel
