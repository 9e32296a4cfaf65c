#pragma once

// The test scene that shows off the presentation layers: a lit mould (a tray
// with a raised star), 2,000 balls in six colours piled in it and drawn as
// instanced impostors, sparkles rising from the pile, a bobbing pour spout
// moved by an animator, and an interface panel with a title, a radially
// filled timer and a button.
class DemoScene {
public:
    static constexpr const char* kName = "Demo";
    static constexpr int kBallCount = 2000;
    static constexpr float kBallRadius = 0.12f;

    // Registers the scene with SceneManager under kName.
    static void Register();
    // Builds it into the scene being loaded.
    static void Build();

    // Just the 2,000 balls, a camera and a light (the ball benchmark).
    static void BuildBallsOnly();
};
