#pragma once

#include <string>

namespace Kestrel {

// The consent answers the SDK start sets once the ad mediation is up; the
// ads and the audio ad pass them on to their SDKs. A reset forgets them.
class PrivacyFlags {
public:
    static std::string& usPrivacyString();
    static bool& hasUserConsent();
};

}  // namespace Kestrel
