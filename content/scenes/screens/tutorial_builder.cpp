#include "content/scenes/screens/tutorial_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/tutorial_manager.h"

using namespace engine;
using namespace game;

GameObject* TutorialBuilder::Build(SceneBuilder& scene, Transform* levelControls) {
    scene.Root("TutorialManager")->AddComponent<TutorialManager>();
    RectTransform* drag =
        SceneBuilder::Element("DragTutorialPanel", levelControls, Vector2(0.5f, 0.5f),
                              Vector2(0.0f, -300.0f), Vector2(700.0f, 160.0f));
    // A hint over the piece: the finger it asks for goes through it.
    SceneBuilder::AddText(drag, "Hold and drag", 56)->raycastTarget = false;
    return ScreenStyle::Hidden(drag->gameObject());
}
