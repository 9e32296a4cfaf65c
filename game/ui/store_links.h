#pragma once

#include <string>

namespace game {

// The addresses the settings menu opens: settings of the build, read from
// the built-in resource "BuildSettings", never written into the code.
struct StoreLinks {
    std::string _PlayStoreURL;
    std::string _AppStoreURL;
    std::string _PrivacyPolicyURL;
    std::string _InstagramPageURL;

    template <class V>
    void Fields(V& v) {
        v("_PlayStoreURL", _PlayStoreURL);
        v("_AppStoreURL", _AppStoreURL);
        v("_PrivacyPolicyURL", _PrivacyPolicyURL);
        v("_InstagramPageURL", _InstagramPageURL);
    }

    // Empty links (and one log line) when the resource is missing or damaged;
    // the buttons then open nothing.
    static StoreLinks Load();
};

}  // namespace game
