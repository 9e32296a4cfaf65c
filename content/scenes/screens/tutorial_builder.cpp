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
    // A note in the left column under the fill percentage, beside the target
    // circle: it reads on every backdrop and leaves the mould, where the
    // finger it asks for goes, uncovered.
    RectTransform* drag =
        SceneBuilder::Element("DragTutorialPanel", levelControls, Vector2(0.0f, 1.0f),
                              Vector2(218.0f, -560.0f), Vector2(340.0f, 96.0f));
    ScreenStyle::AddNote(drag, "Hold and drag", 40);
    return ScreenStyle::Hidden(drag->gameObject());
}
