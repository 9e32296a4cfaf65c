#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct StoreLinks;

// The settings menu's actions: pause and resume, the full reset, and the
// links to the privacy policy, the store page and the social page.
class GUIManager : public engine::MonoBehaviour {
public:
    std::string _PlayStoreURL;
    std::string _AppStoreURL;
    std::string _PrivacyPolicyURL;
    std::string _InstagramPageURL;
    // The menu itself, opened from the level screen.
    engine::Ref<engine::GameObject> _SettingsPanel;

    void UseLinks(const StoreLinks& links);

    // The menu pauses the level while it is open.
    void OpenSettings();
    void CloseSettings();
    void PauseGame();
    void ResumeGame();
    // Clears every preference (coins, switches, hints) and starts the scene
    // again; the saved progress is not touched.
    void ResetEverything();
    void OpenPrivacyPolicy();
    void RateUs();
    void OpenInstagramPage();
};

}  // namespace game
