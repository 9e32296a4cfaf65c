#include "content/scenes/screens/screen_style.h"

#include <algorithm>
#include <utility>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"

using namespace engine;

Button* ScreenStyle::AddButton(Transform* parent, const std::string& name, const std::string& label,
                               Vector2 anchor, Vector2 position, Vector2 size) {
    return SceneBuilder::AddButton(SceneBuilder::Element(name, parent, anchor, position, size),
                                   label, kButton);
}

Text* ScreenStyle::AddLabel(Transform* parent, const std::string& name, const std::string& text,
                            Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
    return SceneBuilder::AddText(SceneBuilder::Element(name, parent, anchor, position, size), text,
                                 fontSize);
}

std::shared_ptr<Font> ScreenStyle::BoldFont() {
    static const std::shared_ptr<Font> bold = [] {
        std::string path = Font::ResolveDefaultFontPath();
        const std::string regular = "DejaVuSans.ttf";
        const std::size_t at = path.rfind(regular);
        if (at != std::string::npos) path.replace(at, regular.size(), "DejaVuSans-Bold.ttf");
        std::shared_ptr<Font> font = Font::Load(path);
        return font ? font : Font::Default();
    }();
    return bold;
}

namespace {

// How far under a pill its shadow shows, in canvas units.
const Vector2 kPillDrop(0.0f, -8.0f);
const Vector2 kNoteDrop(0.0f, -5.0f);

int PillCorner(Vector2 size) { return static_cast<int>(std::min(size.x, size.y) * 0.5f); }

// A child filling its parent's rectangle, moved by `offset`.
RectTransform* Layer(const std::string& name, Transform* parent, Vector2 offset) {
    RectTransform* layer = SceneBuilder::Stretched(name, parent);
    layer->SetAnchoredPosition(offset);
    return layer;
}

}  // namespace

Button* ScreenStyle::AddPill(Transform* parent, const std::string& name, const std::string& label,
                             Vector2 anchor, Vector2 position, Vector2 size, Color colour) {
    RectTransform* element = SceneBuilder::Element(name, parent, anchor, position, size);
    // The touch target itself is clear: what shows is drawn by its children,
    // the shadow first.
    SceneBuilder::AddImage(element, Color(1.0f, 1.0f, 1.0f, 0.0f));
    const int corner = PillCorner(size);
    Rounded(Layer("Shadow", element, kPillDrop), Color::Lerp(colour, kInk, 0.35f), corner)
        ->raycastTarget = false;
    Image* face = Rounded(Layer("Face", element, Vector2::zero()), colour, corner);
    face->raycastTarget = false;
    auto* button = element->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    Text* text = SceneBuilder::AddText(Layer("Label", element, Vector2::zero()), label, 48);
    text->color = Color::white();
    text->font = BoldFont();
    text->raycastTarget = false;
    return button;
}

Text* ScreenStyle::AddNote(RectTransform* element, const std::string& text, int fontSize) {
    const int corner = PillCorner(element->sizeDelta());
    Rounded(Layer("Shadow", element, kNoteDrop), kShadow, corner)->raycastTarget = false;
    Rounded(Layer("Pill", element, Vector2::zero()), Color::white(), corner)->raycastTarget = false;
    Text* note = SceneBuilder::AddText(Layer("Text", element, Vector2::zero()), text, fontSize);
    note->color = kInk;
    note->raycastTarget = false;
    return note;
}

GameObject* ScreenStyle::Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

RectTransform* ScreenStyle::EmptyPanel(const std::string& name, Transform* canvas) {
    RectTransform* panel = SceneBuilder::Stretched(name, canvas);
    Hidden(panel->gameObject());
    return panel;
}

Image* ScreenStyle::Picture(Transform* parent, const std::string& name, Vector2 anchor,
                            Vector2 position, Vector2 size, Color colour,
                            std::shared_ptr<Sprite> sprite) {
    Image* image =
        SceneBuilder::AddImage(SceneBuilder::Element(name, parent, anchor, position, size), colour);
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    return image;
}

Image* ScreenStyle::Rounded(RectTransform* element, Color colour, int corner) {
    Image* image = SceneBuilder::AddImage(element, colour);
    image->sprite = SpriteFactory::RoundedRect(corner);
    image->type = Image::Type::Sliced;
    return image;
}
