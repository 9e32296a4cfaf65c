#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AsyncOperation;
class Image;
class Text;
}  // namespace engine

namespace game {

// The loading scene's one component: loads the game scene in the background
// and shows how far it has come on a bar and in percent.
class SceneLoader : public engine::MonoBehaviour {
public:
    std::string _SceneName;
    engine::Ref<engine::Image> _Fill;
    engine::Ref<engine::Text> _ProgressTxt;
    // Last load progress, 0..1.
    float progress = 0.0f;

    void Start() override;

private:
    engine::Routine LoadAsync();
    void ShowProgress(float shown);
};

}  // namespace game
