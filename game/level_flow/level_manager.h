#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class LevelDetailScript;
class MaterialPerLevel;
class ProductLevelPerLevel;
class UIColorWithLevel;

// The level catalogue: the level templates of the game scene in order. It
// maps the unbounded level number onto a template, instantiates it and
// starts the level controller on it.
class LevelManager : public engine::MonoBehaviour, public engine::SceneSingleton<LevelManager> {
public:
    // Entry i is the template of slot i + 1, the level numbered i + 1; a
    // number without a good level file is a gap, an empty entry.
    std::vector<engine::Ref<engine::Transform>> _LevelParents;
    int _MaxLevel = 0;
    int _CurrentLevel = 1;
    engine::Ref<LevelDetailScript> _CurrentLevelInfo;
    std::vector<engine::Ref<UIColorWithLevel>> _UIColorScripts;
    std::vector<engine::Ref<ProductLevelPerLevel>> _ProductTexts;
    std::vector<engine::Ref<MaterialPerLevel>> _MatScripts;
    // Test switch: start at levelToOverride instead of the saved level.
    bool _OverrideLevel = false;
    int levelToOverride = 1;
    // Authoring switch: the next frame renames the level objects.
    bool _Rename = false;

    // The 1-based slot that level number `level` plays: the levels repeat
    // after the last template; with no templates every level is its own slot.
    static int CatalogueSlot(int level, int maxLevel);
    // `level`, or the first level after it whose slot is no gap: a level
    // that lost its file is passed over, and the others keep their numbers.
    int PlayableLevel(int level) const;

    void Awake() override;
    // The map's buttons choose the level to start.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // What a level button on the map does.
    // The chosen level's template is in place: the level controller starts
    // it (bonus level, special level).
    static inline engine::Event<bool, bool> OnLevelReady;

    void SetLevelAndStartGame(int level, bool bonusLevel, bool specialLevel);
    // How the catalogue marks the template that level number `level` plays;
    // false for a level beyond the templates.
    bool IsBonusLevel(int level) const;
    bool IsSpecialLevel(int level) const;
    void StartGame(bool bonusLevel, bool specialLevel);
    void SetLevel();
    // Hands every themed item the level being played and the catalogue's
    // size.
    void SetColors();
    // Bound in the scene.
    void GoToNextLevel();
    // Starts the saved current level again as an ordinary level.
    void RetryLevel(bool reset);
    void RenameLevels();

private:
    const LevelDetailScript* TemplateDetails(int level) const;
};

}  // namespace game
