#pragma once

#include <string>

#include "engine/math/color.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {
class ConfirmationCard;
}  // namespace game

// A yes-or-no card over a soft veil, built as the result card is: a white
// rounded card with its shadow, a bold title, a line saying what the yes
// answer does, and two pills side by side, the answer that goes ahead in
// its own colour and the one that keeps things as they are in calm blue.
class ConfirmationBuilder {
public:
    struct Question {
        std::string name;
        std::string title;
        std::string message;
        std::string yesLabel;
        engine::Color yesColour;
    };
    struct Parts {
        game::ConfirmationCard* card = nullptr;
        // Closes the card; the scene binds what it goes on to.
        engine::Button* yesBtn = nullptr;
        engine::Button* noBtn = nullptr;
    };

    // Hidden until `opener` is pressed.
    static Parts Build(engine::Transform* canvas, const Question& question, engine::Button* opener);
};
