#pragma once

#include "content/scenes/screens/link_card_builder.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class ColourMarks;
class GUIManager;
class SoundManager;
}  // namespace game

// The settings menu: a card over the level with the music, sound-effect,
// vibration and colour-marks switches, the privacy, rating and social links and the full
// reset, and under it the Quit button; the gear button of the level screen, Escape and P
// open it and pause the game. A link no browser opened shows on a card above it.
class SettingsBuilder {
public:
    struct Switch {
        engine::Button* button = nullptr;
        // Shown over the switch while it is off.
        engine::GameObject* offMark = nullptr;
    };
    struct Parts {
        game::GUIManager* manager = nullptr;
        engine::Button* openBtn = nullptr;
        engine::RectTransform* panel = nullptr;
        engine::Button* closeBtn = nullptr;
        Switch music;
        Switch effects;
        Switch vibration;
        Switch colourMarks;
        engine::Button* privacyBtn = nullptr;
        engine::Button* rateBtn = nullptr;
        engine::Button* socialBtn = nullptr;
        engine::Button* resetBtn = nullptr;
        // Under the card; shown only in a window.
        engine::Button* quitBtn = nullptr;
        // Over the menu when a link could not be opened.
        LinkCardBuilder::Parts link;
    };

    static Parts Build(engine::Transform* canvas);
    // Binds every control: the switches to the sound manager, the rest to the
    // settings actions.
    static void Wire(const Parts& settings, game::SoundManager& sound);
    // The colour-marks switch turns the setting of `marks`.
    static void WireColourMarks(const Parts& settings, game::ColourMarks& marks);
};
