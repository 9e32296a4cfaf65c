#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
struct Vector3;
}  // namespace engine

using namespace engine;

class AreaInfo;

// Small form of the heads-up display: the items the level controller shows
// and hides, the calls it makes and the coins picked up in play; the full
// display replaces it.
class UIManager : public MonoBehaviour {
public:
    Ref<GameObject> _UndoBtn;
    Ref<GameObject> _ShapesBtn;
    Ref<GameObject> _RemoveAdsBtn;
    Ref<GameObject> _FinishBtn;
    Ref<RectTransform> _TargetImg;
    Ref<RectTransform> _CoinsImg;
    // Switches the display back to the colour choice.
    Ref<Button> _ColorBtn;

    void OnLevelStarted() {}
    void OnLevelReset() {}
    void ShowCustomDesign() {}
    // A ball picked up a coin at `position`: one coin is credited.
    void AnimateCoinInGP(Vector3 position);
    // An area took its first ball; nothing shown changes.
    void SelectArea(AreaInfo* /*area*/) {}
    // The fill bar; nothing is shown yet.
    void UpdateBallFill(float /*fraction*/) {}
};
