#include "services/simulation/overlay_canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

GameObject* OverlayCanvas::Create(const std::string& name, Layer layer) {
    GameObject* object = GameObject::Create<RectTransform>(name);
    Object::DontDestroyOnLoad(object);
    object->AddComponent<Canvas>()->sortingOrder = static_cast<int>(layer);
    return object;
}

RectTransform* OverlayCanvas::AddRect(RectTransform* parent, const std::string& name,
                                      Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                                      Vector2 position) {
    auto* rect = GameObject::Create<RectTransform>(name, parent)->transformAs<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* OverlayCanvas::AddLabel(RectTransform* rect, int fontSize, Color color) {
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    return text;
}
