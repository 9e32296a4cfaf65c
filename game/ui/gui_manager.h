#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"

using namespace engine;

struct StoreLinks;

// The settings menu's actions: pause and resume, the full reset, and the
// links to the privacy policy, the store page and the social page.
class GUIManager : public MonoBehaviour {
public:
    std::string _PlayStoreURL;
    std::string _AppStoreURL;
    std::string _PrivacyPolicyURL;
    std::string _InstagramPageURL;

    void UseLinks(const StoreLinks& links);

    void PauseGame();
    void ResumeGame();
    // Clears every preference (coins, switches, hints) and starts the scene
    // again; the saved progress is not touched.
    void ResetEverything();
    void OpenPrivacyPolicy();
    void RateUs();
    void OpenInstagramPage();
};
