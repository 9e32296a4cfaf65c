#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
class Image;
class Mesh;
class RectTransform;
class Text;
}  // namespace engine

using namespace engine;

// Builds a scene the way an editor loads one: every root object is made
// asleep, configured, and only woken up when the whole scene exists, in the
// order the roots were made. So every component wakes up with its configured
// fields and its references to the rest of the scene already in place.
class SceneBuilder {
public:
    SceneBuilder() = default;
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // A root object; one made inactive stays so when the scene wakes up.
    GameObject* Root(const std::string& name, bool active = true);
    template <class TTransform>
    GameObject* Root(const std::string& name, bool active = true) {
        GameObject* root = GameObject::Create<TTransform>(name);
        Sleep(root, active);
        return root;
    }
    // Wakes the active roots up in order.
    void WakeUp();

    // Interface elements: a rectangle anchored at `anchor` (0..1 of the
    // parent), at `position` from it, of `size` canvas units.
    static RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor,
                                  Vector2 position, Vector2 size);
    // A rectangle stretched over its parent.
    static RectTransform* Stretched(const std::string& name, Transform* parent);
    static Image* AddImage(RectTransform* element, Color color);
    static Text* AddText(RectTransform* element, const std::string& text, int fontSize);
    // A rounded button with a label.
    static Button* AddButton(RectTransform* element, const std::string& label, Color color);

    // A visible part of a model: a mesh drawn in a material of its own colour.
    static GameObject* MeshObject(const std::string& name, Transform* parent,
                                  std::shared_ptr<Mesh> mesh, Color color);

private:
    void Sleep(GameObject* root, bool active);

    std::vector<GameObject*> roots_;
};
