#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
struct Vector3;
}  // namespace engine

using namespace engine;

class AreaInfo;

// Small form of the heads-up display: the items the level controller shows
// and hides, the calls it makes, the coins picked up in play, and the
// progress bar of the melt and clean stages with the buttons it releases;
// the full display replaces the rest.
class UIManager : public MonoBehaviour {
public:
    Ref<GameObject> _UndoBtn;
    Ref<GameObject> _ShapesBtn;
    Ref<GameObject> _RemoveAdsBtn;
    Ref<GameObject> _CleanBtn;
    Ref<GameObject> _FinishBtn;
    Ref<Image> _BallFillImg;
    Ref<RectTransform> _TargetImg;
    Ref<RectTransform> _CoinsImg;
    // Switches the display back to the colour choice.
    Ref<Button> _ColorBtn;
    // The fill-item panel the melt stage slides away: its end offsets
    // (x for the top, y for the bottom) and the slide's length in seconds.
    Ref<RectTransform> _PrefabSelectionPanel;
    Vector2 _PrefabSelectionNewPos;
    float _PrefabSelectionAnimTime = 0.3f;

    // Which stage the progress bar follows; at most one is set.
    bool _Melt = false;
    bool _Clean = false;
    float currentMeltVal = 0.0f;
    float totalMeltVal = 0.0f;
    // Counted up by the cleaning tool.
    float ballsCleaned = 0.0f;
    float ballsToClean = 0.0f;
    float progressPercent = 0.0f;

    void Update() override;

    void OnLevelStarted() {}
    void OnLevelReset();
    void ShowCustomDesign() {}
    // A ball picked up a coin at `position`: one coin is credited.
    void AnimateCoinInGP(Vector3 position);
    // An area took its first ball; nothing shown changes.
    void SelectArea(AreaInfo* /*area*/) {}
    // The fill share (0..1) on the progress bar.
    void UpdateBallFill(float fillPercent);

    // The level controller's stage changes: the bar starts over and follows
    // the melt (the sunk balls) or the clean (the balls swept away).
    void MoveToMeltProcess();
    void MoveToCleanProcess();
    // The finish button: the bar stops following either stage.
    void FinishedBtnClicked();

    // The shares of the bar at which the stage buttons show.
    static constexpr float kCleanBtnShare = 0.7f;
    static constexpr float kFinishBtnShare = 0.8f;
    // A ball sunk this far counts as melted.
    static constexpr float kMeltedShare = 0.4f;

private:
    void ClearStageProgress();
    void UpdateMelt();
    void UpdateClean();
    // Puts `ratio` of the stage on the bar; shows `button` once it reaches
    // `share`.
    void ShowStageProgress(float ratio, float share, const Ref<GameObject>& button);
};
