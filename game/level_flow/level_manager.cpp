#include "game/level_flow/level_manager.h"

#include <limits>
#include <string>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/ui/level_button.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/ui_color_with_level.h"

using namespace engine;

namespace game {

int LevelManager::CatalogueSlot(int level, int maxLevel) {
    if (maxLevel == 0) return level;
    const int remainder = level % maxLevel;
    return remainder == 0 ? maxLevel : remainder;
}

int LevelManager::PlayableLevel(int level) const {
    const int count = static_cast<int>(_LevelParents.size());
    for (int step = 0; step < count && level <= std::numeric_limits<int>::max() - step; ++step) {
        const int slot = CatalogueSlot(level + step, count);
        // A stranger level than the save keeps is left to SetLevel to report.
        if (slot < 1) return level;
        if (_LevelParents[static_cast<std::size_t>(slot - 1)]) return level + step;
    }
    return level;
}

void LevelManager::Awake() {
    PublishInstance();
    _MaxLevel = static_cast<int>(_LevelParents.size());
}

void LevelManager::OnEnable() {
    LevelButton::OnLevelChosen.Add(this, &LevelManager::SetLevelAndStartGame);
}

void LevelManager::OnDisable() {
    LevelButton::OnLevelChosen.Remove(this, &LevelManager::SetLevelAndStartGame);
}

void LevelManager::Start() {
    if (Application::platform() == RuntimePlatform::IPhonePlayer) _OverrideLevel = false;
    SavedData* record = SavedProgress("The level catalogue");
    if (record == nullptr) return;
    if (_OverrideLevel) {
        _CurrentLevel = levelToOverride;
        record->_CurrentLevel = levelToOverride;
        SaveProgress();
        return;
    }
    if (record->_CurrentLevel == 0) record->_CurrentLevel = 1;
    _CurrentLevel = record->_CurrentLevel;
}

void LevelManager::Update() {
    if (!_Rename) return;
    _Rename = false;
    RenameLevels();
}

void LevelManager::SetLevelAndStartGame(int level, bool bonusLevel, bool specialLevel) {
    SavedData* record = SavedProgress("Starting a level");
    if (record == nullptr) return;
    record->_CurrentLevel = level;
    record->_LevelSelectionTutorialCompleted =
        SavedData::Incremented(record->_LevelSelectionTutorialCompleted);
    StartGame(bonusLevel, specialLevel);
}

bool LevelManager::IsBonusLevel(int level) const {
    const LevelDetailScript* details = TemplateDetails(level);
    return details != nullptr && details->_IsBonusLevel;
}

bool LevelManager::IsSpecialLevel(int level) const {
    const LevelDetailScript* details = TemplateDetails(level);
    return details != nullptr && details->_IsSpecialLevel;
}

const LevelDetailScript* LevelManager::TemplateDetails(int level) const {
    const int slot = CatalogueSlot(PlayableLevel(level), static_cast<int>(_LevelParents.size()));
    if (slot < 1 || slot > static_cast<int>(_LevelParents.size())) return nullptr;
    const Transform* chosen = _LevelParents[static_cast<std::size_t>(slot - 1)].get();
    return chosen != nullptr ? chosen->gameObject()->GetComponent<LevelDetailScript>() : nullptr;
}

void LevelManager::StartGame(bool bonusLevel, bool specialLevel) {
    SavedData* record = SavedProgress("Starting a level");
    if (record == nullptr) return;
    LevelButton::ForgetResume();
    record->_CurrentLevel = PlayableLevel(record->_CurrentLevel);
    _CurrentLevel = record->_CurrentLevel;
    SetLevel();
    SetColors();
    if (!OnLevelReady.empty()) {
        Debug::Log("Level " + std::to_string(_CurrentLevel) + " started" +
                   (bonusLevel     ? " (bonus level)"
                    : specialLevel ? " (special level)"
                                   : ""));
        OnLevelReady.Invoke(bonusLevel, specialLevel);
    } else {
        Debug::LogError("Level " + std::to_string(_CurrentLevel) +
                        " has no level controller to start it");
    }
}

void LevelManager::SetLevel() {
    const int slot = CatalogueSlot(_CurrentLevel, _MaxLevel);
    const int count = static_cast<int>(_LevelParents.size());
    // Templates up to the chosen one are hidden; later ones keep their state.
    for (int i = 0;; ++i) {
        if (i >= count) {
            Debug::LogError("Level " + std::to_string(_CurrentLevel) + " maps to slot " +
                            std::to_string(slot) + ", beyond the " + std::to_string(count) +
                            " level templates");
            return;
        }
        if (Transform* level = _LevelParents[i].get()) level->gameObject()->SetActive(false);
        if (i + 1 == slot) break;
    }
    const Transform* chosen = _LevelParents[slot - 1].get();
    if (chosen == nullptr) {
        Debug::LogError("The level template of slot " + std::to_string(slot) + " is missing");
        return;
    }
    GameObject* copy = Instantiate(chosen->gameObject(), transform());
    copy->transform()->SetPositionAndRotation(chosen->position(), chosen->rotation());
    copy->SetActive(true);
    _CurrentLevelInfo = copy->GetComponent<LevelDetailScript>();
}

void LevelManager::SetColors() {
    for (const Ref<UIColorWithLevel>& script : _UIColorScripts) {
        if (script) script->SetUI(_CurrentLevel, _MaxLevel);
    }
    for (const Ref<ProductLevelPerLevel>& script : _ProductTexts) {
        if (script) script->SetUI(_CurrentLevel, _MaxLevel);
    }
    for (const Ref<MaterialPerLevel>& script : _MatScripts) {
        if (script) script->SetUI(_CurrentLevel, _MaxLevel);
    }
    // The played copy brings its template's own material theming, pointing
    // at the copy's pieces.
    if (_CurrentLevelInfo) {
        for (MaterialPerLevel* script : _CurrentLevelInfo->GetComponents<MaterialPerLevel>()) {
            script->SetUI(_CurrentLevel, _MaxLevel);
        }
    }
}

void LevelManager::GoToNextLevel() {
    SavedData* record = SavedProgress("Moving to the next level");
    if (record == nullptr) return;
    _CurrentLevel = SavedData::Incremented(_CurrentLevel);
    if (_CurrentLevel > _MaxLevel) _CurrentLevel = 1;
    PlayerPrefs::SetInt(DataStrings::_Level, _CurrentLevel);
    record->_CurrentLevel = _CurrentLevel;
    SaveProgress();
}

void LevelManager::RetryLevel(bool /*reset*/) { StartGame(false, false); }

void LevelManager::RenameLevels() {
    Transform* catalogue = transform();
    for (int i = 0; i < catalogue->childCount(); ++i) {
        GameObject* level = catalogue->GetChild(i)->gameObject();
        const LevelDetailScript* details = level->GetComponent<LevelDetailScript>();
        if (details == nullptr) {
            Debug::LogWarning("'" + level->name + "' is not a level; its name stays");
            continue;
        }
        level->name = "Level_" + std::to_string(i + 1) + "_" + details->_Name;
    }
}

}  // namespace game
