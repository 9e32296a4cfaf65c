#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
class Font;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
class Transform;
}  // namespace engine

// What the screens of the game scene share: their colours and the few kinds
// of element they are made of.
class ScreenStyle {
public:
    static inline const engine::Color kPanel{0.10f, 0.12f, 0.18f, 0.6f};
    static inline const engine::Color kButton{0.20f, 0.55f, 0.95f, 1.0f};
    // Dark plum for text on light cards; violet for the main action, calm
    // blue for secondary ones, coral for what cannot be undone.
    static inline const engine::Color kInk{0.263f, 0.196f, 0.373f, 1.0f};
    static inline const engine::Color kAccent{0.643f, 0.420f, 0.902f, 1.0f};
    static inline const engine::Color kSecondary{0.357f, 0.655f, 0.910f, 1.0f};
    static inline const engine::Color kWarning{0.941f, 0.478f, 0.353f, 1.0f};
    // The plum veil a card lies on and the soft shadow under the card.
    static inline const engine::Color kVeil{0.263f, 0.196f, 0.373f, 0.45f};
    static inline const engine::Color kShadow{0.263f, 0.196f, 0.373f, 0.18f};
    static constexpr engine::Vector2 kButtonSize{260.0f, 120.0f};
    // The anchors the screens place their elements by.
    static constexpr engine::Vector2 kCentre{0.5f, 0.5f};
    static constexpr engine::Vector2 kTop{0.5f, 1.0f};
    static constexpr engine::Vector2 kBottom{0.5f, 0.0f};
    // A star: its gold face, the darker rim round it, and the pale slot of a
    // star not earned.
    static inline const engine::Color kStarGold{1.0f, 0.788f, 0.235f, 1.0f};
    static inline const engine::Color kStarRim{0.922f, 0.576f, 0.122f, 1.0f};
    static inline const engine::Color kStarSlot{0.902f, 0.875f, 0.941f, 1.0f};

    // A rounded button with a label, anchored at `anchor` of its parent.
    static engine::Button* AddButton(engine::Transform* parent, const std::string& name,
                                     const std::string& label, engine::Vector2 anchor,
                                     engine::Vector2 position, engine::Vector2 size = kButtonSize);
    static engine::Text* AddLabel(engine::Transform* parent, const std::string& name,
                                  const std::string& text, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize);
    // DejaVu Sans Bold, for titles and the labels of buttons (the regular
    // face when the bold one is not installed).
    static std::shared_ptr<engine::Font> BoldFont();
    // The pill of a stage's next step: `colour` over a darker shadow just
    // below it, its label in white bold. The element is the touch target;
    // the shadow, face and label go and come with it.
    static engine::Button* AddPill(engine::Transform* parent, const std::string& name,
                                   const std::string& label, engine::Vector2 anchor,
                                   engine::Vector2 position, engine::Vector2 size,
                                   engine::Color colour);
    // A white pill with a soft shadow and dark ink on it, for a note over the
    // level (a count, a hint) that must read on any backdrop. Touches go
    // through it. Returns the note's text.
    static engine::Text* AddNote(engine::RectTransform* element, const std::string& text,
                                 int fontSize);
    // An image of `sprite` tinted `colour`, to look at only: touches go
    // through it.
    static engine::Image* Picture(engine::Transform* parent, const std::string& name,
                                  engine::Vector2 anchor, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color colour,
                                  std::shared_ptr<engine::Sprite> sprite);
    // A rounded rectangle of `colour` filling `element`, its corners kept
    // round at any size.
    static engine::Image* Rounded(engine::RectTransform* element, engine::Color colour, int corner);
    // The object, made inactive: shown later by the level flow.
    static engine::GameObject* Hidden(engine::GameObject* object);
    // A hidden panel over the whole canvas, for a screen whose content is
    // still to come.
    static engine::RectTransform* EmptyPanel(const std::string& name, engine::Transform* canvas);
};
