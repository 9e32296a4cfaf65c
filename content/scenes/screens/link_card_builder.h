#pragma once

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The card that shows a link when no browser could be opened for it: a
// white card over a soft veil as the yes-or-no cards are, a bold title, a
// line saying why, the address in a pale box, and two pills: Copy, which
// puts the address on the clipboard, and Close.
class LinkCardBuilder {
public:
    struct Parts {
        engine::GameObject* card = nullptr;
        engine::Text* address = nullptr;
        engine::Button* copyBtn = nullptr;
        engine::Text* copyLabel = nullptr;
        engine::Button* closeBtn = nullptr;
    };

    // Hidden until a link is shown on it.
    static Parts Build(engine::Transform* parent);
};
