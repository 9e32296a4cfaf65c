#pragma once

class SceneBuilder;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The tutorials: their manager and the "Hold and drag" hint of the fill
// stage, which sits among the level controls.
class TutorialBuilder {
public:
    // Returns the drag hint, which the level controller shows and hides.
    static engine::GameObject* Build(SceneBuilder& scene, engine::Transform* levelControls);
};
