#include "game/ui/gui_manager.h"

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/ui/store_links.h"

using namespace engine;

namespace game {

void GUIManager::UseLinks(const StoreLinks& links) {
    _PlayStoreURL = links._PlayStoreURL;
    _AppStoreURL = links._AppStoreURL;
    _PrivacyPolicyURL = links._PrivacyPolicyURL;
    _InstagramPageURL = links._InstagramPageURL;
}

void GUIManager::OpenSettings() {
    SetActiveIfAlive(_SettingsPanel, true);
    PauseGame();
}

void GUIManager::CloseSettings() {
    SetActiveIfAlive(_SettingsPanel, false);
    ResumeGame();
}

void GUIManager::PauseGame() { Time::SetTimeScale(0.0f); }

void GUIManager::ResumeGame() { Time::SetTimeScale(1.0f); }

void GUIManager::ResetEverything() {
    PlayerPrefs::DeleteAll();
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void GUIManager::OpenPrivacyPolicy() { Application::OpenURL(_PrivacyPolicyURL); }

void GUIManager::RateUs() {
    // The desktop build rates like the phones' editor does: the app store page.
    switch (Application::platform()) {
        case RuntimePlatform::Android:
            Application::OpenURL(_PlayStoreURL);
            break;
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::LinuxPlayer:
            Application::OpenURL(_AppStoreURL);
            break;
    }
}

void GUIManager::OpenInstagramPage() { Application::OpenURL(_InstagramPageURL); }

}  // namespace game
