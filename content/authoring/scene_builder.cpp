#include "content/authoring/scene_builder.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"

using namespace engine;

GameObject* SceneBuilder::Root(const std::string& name, bool active) {
    GameObject* root = GameObject::Create(name);
    Sleep(root, active);
    return root;
}

void SceneBuilder::Sleep(GameObject* root, bool active) {
    root->SetActive(false);
    if (active) roots_.push_back(root);
}

void SceneBuilder::WakeUp() {
    for (GameObject* root : roots_) root->SetActive(true);
    roots_.clear();
}

RectTransform* SceneBuilder::Element(const std::string& name, Transform* parent, Vector2 anchor,
                                     Vector2 position, Vector2 size) {
    auto* rect = GameObject::Create<RectTransform>(name, parent)->transformAs<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* SceneBuilder::Stretched(const std::string& name, Transform* parent) {
    auto* rect = GameObject::Create<RectTransform>(name, parent)->transformAs<RectTransform>();
    rect->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect->SetOffsetMin(Vector2(0.0f, 0.0f));
    rect->SetOffsetMax(Vector2(0.0f, 0.0f));
    return rect;
}

Image* SceneBuilder::AddImage(RectTransform* element, Color color) {
    auto* image = element->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* SceneBuilder::AddText(RectTransform* element, const std::string& text, int fontSize) {
    auto* label = element->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

Button* SceneBuilder::AddButton(RectTransform* element, const std::string& label, Color color) {
    Image* background = AddImage(element, color);
    background->sprite = SpriteFactory::RoundedRect();
    background->type = Image::Type::Sliced;
    auto* button = element->gameObject()->AddComponent<Button>();
    if (!label.empty()) {
        Text* text = AddText(Stretched("Label", element), label, 44);
        text->color = Color::white();
    }
    return button;
}

GameObject* SceneBuilder::MeshObject(const std::string& name, Transform* parent,
                                     std::shared_ptr<Mesh> mesh, Color color) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(color));
    return object;
}
