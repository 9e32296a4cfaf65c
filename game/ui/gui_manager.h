#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct StoreLinks;

// The settings menu's actions: pause and resume, the full reset, quitting,
// and the links to the privacy policy, the store page and the social page.
// The menu is the pause menu too: Escape or P opens it over the paused level
// and Escape closes it. The game also pauses while the window is out of
// focus and goes on when it is back, unless the menu is open: then it waits
// for the player to close it. Paused, nothing of the level moves on (physics,
// timers, routines, the fill clock) and no sound plays. A link that no link
// handler of the desktop opens is shown on a card of its own, to be copied.
// Lives on an object that is always active, so that it hears keys and focus.
class GUIManager : public engine::MonoBehaviour, public engine::SceneSingleton<GUIManager> {
public:
    std::string _PlayStoreURL;
    std::string _AppStoreURL;
    std::string _PrivacyPolicyURL;
    std::string _InstagramPageURL;
    // The menu itself, opened from the level screen.
    engine::Ref<engine::GameObject> _SettingsPanel;
    // The Quit button, shown only where there is a window to close.
    engine::Ref<engine::GameObject> _QuitBtn;
    // The card that shows a link no handler opened: its text shows the
    // address, the copy button's label says whether it was copied.
    engine::Ref<engine::GameObject> _LinkCard;
    engine::Ref<engine::Text> _LinkText;
    engine::Ref<engine::Text> _CopyLabel;

    void UseLinks(const StoreLinks& links);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // The menu pauses the level while it is open.
    void OpenSettings();
    void CloseSettings();
    void PauseGame();
    void ResumeGame();
    // Clears every preference (coins, switches, hints) and starts the scene
    // again; the saved progress is not touched.
    void ResetEverything();
    // Ends the program as closing the window does: progress is saved as it
    // is made, and the quit sequence writes the preferences.
    void QuitGame();
    void OpenPrivacyPolicy();
    void RateUs();
    void OpenInstagramPage();
    // The link card's buttons.
    void CopyLink();
    void CloseLink();

    // Whether the level is held: by the menu or by the window's focus.
    bool IsPaused() const { return menuPaused_ || focusLost_; }
    bool IsMenuOpen() const;

private:
    // Hands `url` to the desktop's link handler, or shows it on the card
    // when no handler could take it.
    void OpenLink(const std::string& url);
    void ShowLink(const std::string& url);
    // The menu and its link card over every other screen.
    void BringToFront();
    // Time and sound follow the pause.
    void ApplyPause() const;

    bool menuPaused_ = false;
    bool focusLost_ = false;
    std::string shownLink_;
};

}  // namespace game
