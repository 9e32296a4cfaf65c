#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Behaviour;
class Button;
class GameObject;
class Image;
class Material;
}  // namespace engine

namespace game {

struct SavedData;
class UIManager;

// The button of one level on the map. It reads from the saved progress
// whether its level is open, how many stars it earned and whether a video
// unlocked it, blacks out the level's preview while it is locked, plays
// the unlock animation of a level just opened by play, and starts its level
// when tapped: the level catalogue, which listens, starts the level.
class LevelButton : public engine::MonoBehaviour {
public:
    // How long a newly opened level stays black, how long its bonus
    // picture takes to fill, and the step between two of its renderers
    // getting their colours back.
    static constexpr float kUnlockPause = 0.75f;
    static constexpr float kBonusFillTime = 0.2f;
    static constexpr float kRendererStep = 0.05f;

    bool _CustomDesignLevel = false;
    bool _IsSpecialLevel = false;
    bool specialLevelUnlocked = false;
    engine::Ref<engine::GameObject> _AdBtn;
    bool isBonusLevel = false;
    engine::Ref<engine::Image> _BonusImg;
    int level = 0;
    bool unlocked = false;
    engine::Ref<engine::Button> _Btn;
    engine::Ref<engine::GameObject> _Stars;
    std::vector<engine::Ref<engine::GameObject>> starsList;
    std::vector<std::shared_ptr<engine::Material>> meshMats;
    bool loaded = false;
    // What the level controller shares with the map, handed over by the
    // scene: the material of locked previews, the effect at the end of an
    // unlock, the map's camera and the level's display.
    std::shared_ptr<engine::Material> _BlackMat;
    engine::Ref<engine::GameObject> _LevelUnlockParticle;
    engine::Ref<engine::GameObject> _LevelSelectCam;
    engine::Ref<UIManager> _UIManager;
    // A custom-design level's painting state, awake only while it is open.
    std::vector<engine::Ref<engine::Behaviour>> paintingState;

    // A level is to start: its number, bonus level, special level.
    static inline engine::Event<int, bool, bool> OnLevelChosen;

    void OnEnable() override;
    void OnDisable() override;

    void OnSaveFileLoaded();
    void SetVisual();
    // The only click listener of the button.
    void OnMouseClicked();
    // Bound to the video offer of a special level.
    void UnlockThisSpecialLevel();

    // What a tap on an open level does before its level starts: the
    // level's display takes the screen from the map. Whoever starts a
    // level in the player's place does the same.
    static void HandOverToLevel(UIManager* display, engine::GameObject* mapCamera);
    // A level left to be played again (a retry, a reset, free play chosen
    // in it) comes back by itself on the next map instead of waiting there:
    // its button presses itself, keeping the mode the level asked for.
    static void ResumeOnNextMap();
    // A level started: whatever was to come back has come, or was passed
    // over for another.
    static void ForgetResume();

    // True while the unlock animation runs.
    bool unlockAnimating() const { return unlockAnimating_; }

private:
    engine::Routine ShowUnlockAnim();
    // A video could not be shown: the display says so.
    void OnVideoFailed();
    engine::Routine ShowFailureNotice(const UIManager& display);
    engine::Transform* Holder() const;
    // Whether the button of the level before this one is a special level.
    bool PreviousIsSpecial() const;
    void ShowLocked(bool locked) const;
    void BlackOut() const;
    void ShowStars(const SavedData& record) const;
    void EnablePainting(bool enabled) const;
    // Starts the level in the saved mode.
    void StartLevel() const;

    bool unlockAnimating_ = false;
    engine::Coroutine noticeRoutine_;
};

}  // namespace game
