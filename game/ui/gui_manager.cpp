#include "game/ui/gui_manager.h"

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/app/url_opener.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/clipboard.h"
#include "engine/ui/text.h"
#include "game/ui/store_links.h"

using namespace engine;

namespace game {

namespace {

const char* const kCopyLabel = "Copy";
const char* const kCopiedLabel = "Copied";

}  // namespace

void GUIManager::UseLinks(const StoreLinks& links) {
    _PlayStoreURL = links._PlayStoreURL;
    _AppStoreURL = links._AppStoreURL;
    _PrivacyPolicyURL = links._PrivacyPolicyURL;
    _InstagramPageURL = links._InstagramPageURL;
}

void GUIManager::Awake() {
    PublishInstance();
    // Headless there is no window to close and nobody to see it go.
    SetActiveIfAlive(_QuitBtn, !Application::isHeadless());
}

void GUIManager::Update() {
    for (const std::string& url : Application::TakeFailedLinks()) ShowLink(url);
    const bool linkShown = _LinkCard && _LinkCard->activeSelf();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape steps back one card at a time.
        if (linkShown) {
            CloseLink();
        } else if (IsMenuOpen()) {
            CloseSettings();
        } else {
            OpenSettings();
        }
    } else if (Input::GetKeyDown(KeyCode::P) && !linkShown) {
        if (IsMenuOpen()) {
            CloseSettings();
        } else {
            OpenSettings();
        }
    }
}

// A scene that goes while paused (a reset, a new level) must not leave the
// next one frozen or silent.
void GUIManager::OnDestroy() {
    if (!IsPaused()) return;
    menuPaused_ = false;
    focusLost_ = false;
    ApplyPause();
}

void GUIManager::OnApplicationFocus(bool focused) {
    focusLost_ = !focused;
    ApplyPause();
}

bool GUIManager::IsMenuOpen() const { return _SettingsPanel && _SettingsPanel->activeSelf(); }

void GUIManager::OpenSettings() {
    BringToFront();
    SetActiveIfAlive(_SettingsPanel, true);
    PauseGame();
}

// Escape may open the menu from any screen, the map and the shop included,
// which are laid over the level screen after the menu was made.
void GUIManager::BringToFront() { transform()->SetAsLastSibling(); }

void GUIManager::CloseSettings() {
    CloseLink();
    SetActiveIfAlive(_SettingsPanel, false);
    ResumeGame();
}

void GUIManager::PauseGame() {
    // A finger (or the held key) that was pouring lets go, so that nothing
    // goes on pouring behind the menu or after it.
    if (!menuPaused_) Input::QueueCancel();
    menuPaused_ = true;
    ApplyPause();
}

void GUIManager::ResumeGame() {
    menuPaused_ = false;
    ApplyPause();
}

void GUIManager::ApplyPause() const {
    Time::SetTimeScale(IsPaused() ? 0.0f : 1.0f);
    AudioListener::SetPause(IsPaused());
}

void GUIManager::ResetEverything() {
    PlayerPrefs::DeleteAll();
    menuPaused_ = false;
    ApplyPause();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void GUIManager::QuitGame() { Application::Quit(); }

void GUIManager::OpenPrivacyPolicy() { OpenLink(_PrivacyPolicyURL); }

void GUIManager::RateUs() {
    // The desktop build rates like the phones' editor does: the app store page.
    switch (Application::platform()) {
        case RuntimePlatform::Android:
            OpenLink(_PlayStoreURL);
            break;
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::LinuxPlayer:
            OpenLink(_AppStoreURL);
            break;
    }
}

void GUIManager::OpenInstagramPage() { OpenLink(_InstagramPageURL); }

void GUIManager::OpenLink(const std::string& url) {
    // A link the opener refuses is a fault of the build's settings, logged
    // there; only a good address is worth showing to the player.
    if (!Application::OpenURL(url) && UrlOpener::IsOpenableUrl(url)) ShowLink(url);
}

void GUIManager::ShowLink(const std::string& url) {
    if (!_LinkCard) return;
    shownLink_ = url;
    if (_LinkText) _LinkText->text = url;
    if (_CopyLabel) _CopyLabel->text = kCopyLabel;
    BringToFront();
    _LinkCard->SetActive(true);
}

void GUIManager::CopyLink() {
    if (shownLink_.empty()) return;
    if (Clipboard::SetText(shownLink_) && _CopyLabel) _CopyLabel->text = kCopiedLabel;
}

void GUIManager::CloseLink() {
    SetActiveIfAlive(_LinkCard, false);
    shownLink_.clear();
}

}  // namespace game
