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
    engine::GameObject* Root(const std::string& name, bool active = true);
    template <class TTransform>
    engine::GameObject* Root(const std::string& name, bool active = true) {
        engine::GameObject* root = engine::GameObject::Create<TTransform>(name);
        Sleep(root, active);
        return root;
    }
    // Wakes the active roots up in order.
    void WakeUp();

    // Interface elements: a rectangle anchored at `anchor` (0..1 of the
    // parent), at `position` from it, of `size` canvas units.
    static engine::RectTransform* Element(const std::string& name, engine::Transform* parent,
                                          engine::Vector2 anchor, engine::Vector2 position,
                                          engine::Vector2 size);
    // A rectangle stretched over its parent.
    static engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent);
    static engine::Image* AddImage(engine::RectTransform* element, engine::Color color);
    static engine::Text* AddText(engine::RectTransform* element, const std::string& text,
                                 int fontSize);
    // A rounded button with a label.
    static engine::Button* AddButton(engine::RectTransform* element, const std::string& label,
                                     engine::Color color);

    // A visible part of a model: a mesh drawn in a material of its own colour.
    static engine::GameObject* MeshObject(const std::string& name, engine::Transform* parent,
                                          std::shared_ptr<engine::Mesh> mesh, engine::Color color);

private:
    void Sleep(engine::GameObject* root, bool active);

    std::vector<engine::GameObject*> roots_;
};
