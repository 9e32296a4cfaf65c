#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

using namespace engine;

// Small form of the heads-up display: the items the level controller shows
// and hides, and the calls it makes; the full display replaces it.
class UIManager : public MonoBehaviour {
public:
    Ref<GameObject> _UndoBtn;
    Ref<GameObject> _ShapesBtn;
    Ref<GameObject> _RemoveAdsBtn;
    Ref<GameObject> _FinishBtn;
    Ref<RectTransform> _TargetImg;
    Ref<RectTransform> _CoinsImg;

    void OnLevelStarted() {}
    void OnLevelReset() {}
    void ShowCustomDesign() {}
};
