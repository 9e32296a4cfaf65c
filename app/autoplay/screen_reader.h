#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect.h"

// One fillable region as the player sees it: its outline on the piece (the
// rectangles it is made of, world x and z), where it lies on the screen and
// the colour it is tinted with.
struct SeenArea {
    struct Patch {
        engine::Vector2 min;
        engine::Vector2 max;
    };
    std::vector<Patch> patches;
    // The height of its floor, where the balls come to rest.
    float floorY = 0.0f;
    engine::Vector2 screenCentre;
    engine::Color tint;
    // Floor share of the whole piece, for pacing the pour.
    float size = 0.0f;
};

// One colour slot of the wheel: its colour and its centre on the screen.
struct SeenSlot {
    engine::Color colour;
    engine::Vector2 screen;
};

struct SeenWheel {
    engine::Rect rect;
    engine::Vector2 centre;
    engine::Vector2 pin;
    engine::Color pinColour;
    std::vector<SeenSlot> slots;
};

struct SeenCup {
    // Where the cup stands (the spot under it) on the screen.
    engine::Vector2 screen;
    engine::Vector3 world;
    // The colour of the balls in it.
    engine::Color balls;
};

// A tool on the piece (the melt tool, the cleaner): where it stands.
struct SeenTool {
    engine::Vector2 screen;
    engine::Vector3 world;
};

// The result card as it reads: the match percentage printed on it and the
// stars that have fully popped in.
struct SeenResult {
    std::string percentage;
    int stars = 0;
    bool operator==(const SeenResult&) const = default;
};

// The moment on the gallery wall after a piece has landed, its title up:
// the stars under the piece that have fully popped in, and where its "tap
// to go on" line stands.
struct SeenGallery {
    int stars = 0;
    engine::Vector2 tapLine;
};

// One level's card on the map as it reads: its number, where it stands on
// the screen, whether its lock shows, the stars under it and whether it
// offers a video to open it.
struct SeenMapLevel {
    int number = 0;
    engine::Vector2 screen;
    bool onScreen = false;
    bool locked = false;
    int stars = 0;
    bool videoOffer = false;
    bool operator==(const SeenMapLevel&) const = default;
};

// A tile of the open shop: the shape's name printed on it and its centre.
struct SeenShopEntry {
    std::string name;
    engine::Vector2 screen;
};

// What is on the screen, read the way a player looks at it: nothing here
// changes the game or calls into it. Positions are screen pixels from the
// lower left, as the finger uses them.
class ScreenReader {
public:
    // The regions of the level being played, in no particular order; empty
    // while no level is shown.
    static std::vector<SeenArea> Areas();
    static std::optional<SeenWheel> Wheel();
    // Nothing while the cup is not out.
    static std::optional<SeenCup> Cup();
    // The tool of that name, while it is out.
    static std::optional<SeenTool> Tool(const char* name);
    // The centre of the shown button labelled `label`.
    static std::optional<engine::Vector2> Button(const std::string& label);
    // Whether `point` is on a shown element of the interface that takes a
    // touch (a button, a panel, the wheel).
    static bool OnInterface(engine::Vector2 point);
    // The cup's fill label ("57%"), or nothing while it is hidden.
    static std::optional<int> FillShown();
    // The result card, while it is up.
    static std::optional<SeenResult> Result();
    // The moment on the gallery wall, while it is up.
    static std::optional<SeenGallery> Gallery();
    // The level map's cards in their order, while the map is up.
    static std::optional<std::vector<SeenMapLevel>> Map();
    // The balls lying in the region (those on its floor, not those falling).
    static int BallsIn(const SeenArea& area);
    // The fire ring round the cup.
    static bool FireRingShown();
    static engine::Vector2 ToScreen(engine::Vector3 world);
    // Where the spot on the floor at world (x, z) appears.
    static engine::Vector2 FloorToScreen(engine::Vector2 xz, float floorY);
    // The tiles of the shop while it is open, as the eye reads them: rows
    // top to bottom, each left to right. Empty while it is closed.
    static std::vector<SeenShopEntry> ShopEntries();
};
