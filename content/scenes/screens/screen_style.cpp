#include "content/scenes/screens/screen_style.h"

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"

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

GameObject* ScreenStyle::Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

RectTransform* ScreenStyle::EmptyPanel(const std::string& name, Transform* canvas) {
    RectTransform* panel = SceneBuilder::Stretched(name, canvas);
    Hidden(panel->gameObject());
    return panel;
}

Image* ScreenStyle::Rounded(RectTransform* element, Color colour, int corner) {
    Image* image = SceneBuilder::AddImage(element, colour);
    image->sprite = SpriteFactory::RoundedRect(corner);
    image->type = Image::Type::Sliced;
    return image;
}
