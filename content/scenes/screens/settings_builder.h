#pragma once

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

using namespace engine;

class ColourMarks;
class GUIManager;
class SoundManager;

// The settings menu: a card over the level with the music, sound-effect,
// vibration and colour-marks switches, the privacy, rating and social links and the full
// reset; the gear button of the level screen opens it and pauses the game.
class SettingsBuilder {
public:
    struct Switch {
        Button* button = nullptr;
        // Shown over the switch while it is off.
        GameObject* offMark = nullptr;
    };
    struct Parts {
        GUIManager* manager = nullptr;
        Button* openBtn = nullptr;
        RectTransform* panel = nullptr;
        Button* closeBtn = nullptr;
        Switch music;
        Switch effects;
        Switch vibration;
        Switch colourMarks;
        Button* privacyBtn = nullptr;
        Button* rateBtn = nullptr;
        Button* socialBtn = nullptr;
        Button* resetBtn = nullptr;
    };

    static Parts Build(Transform* canvas);
    // Binds every control: the switches to the sound manager, the rest to the
    // settings actions.
    static void Wire(const Parts& settings, SoundManager& sound);
    // The colour-marks switch turns the setting of `marks`.
    static void WireColourMarks(const Parts& settings, ColourMarks& marks);
};
