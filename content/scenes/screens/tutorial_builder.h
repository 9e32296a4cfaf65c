#pragma once

class SceneBuilder;
class TutorialManager;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

using namespace engine;

// The tutorials: their manager and the "Hold and drag" hint of the fill
// stage, which sits among the level controls.
class TutorialBuilder {
public:
    struct Parts {
        TutorialManager* manager = nullptr;
        GameObject* dragPanel = nullptr;
    };

    static Parts Build(SceneBuilder& scene, Transform* levelControls);
};
