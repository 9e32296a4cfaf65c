#pragma once

#include <vector>

class SceneBuilder;

namespace game {
class FillPrefabItem;
class TutorialManager;
}  // namespace game

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

// The tutorials: their manager and the hints it shows, each drawn where the
// player has to act, with a hand acting out what to do and a short line
// saying it. Hints never take a touch: the one they ask for goes through
// them to the wheel, the piece or the button beneath. The paged tutorial is
// a card of its own, opened by the Help button.
class TutorialBuilder {
public:
    struct Parts {
        game::TutorialManager* manager = nullptr;
        // The "Hold and drag" hint, which the level controller shows at the
        // first colour of the first levels and hides at the first pour.
        engine::GameObject* dragHint = nullptr;
    };

    // The colour hint goes on the wheel, the drag hint among the level
    // controls, the Help button among the level screen's `display` items;
    // the stage instructions, the custom-design hint and the paged tutorial
    // over the whole `canvas`.
    static Parts Build(SceneBuilder& scene, engine::Transform* canvas,
                       engine::Transform* levelControls, engine::GameObject* colorWheel,
                       engine::Transform* display);
    // The fill-item hints: at the Shapes button, and at an entry of the list
    // that the button opens (the second, a shape other than the first one in
    // use, when there is one).
    static void WireShop(const Parts& tutorials, engine::Button& shapesBtn,
                         const std::vector<game::FillPrefabItem*>& entries);
    // The map hint at the button that plays the next level; returns it.
    static engine::GameObject* BuildMapHint(game::TutorialManager& manager,
                                            engine::RectTransform* nextLevelButton);
};
