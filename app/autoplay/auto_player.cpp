#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/colour_matcher.h"
#include "app/autoplay/fill_pattern.h"
#include "app/autoplay/shape_picker.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/math/mathf.h"
#include "game/balls/helper_script.h"

using namespace engine;
using namespace game;

namespace {

// Rounds over all regions: each pours a region until it takes no more, the
// later ones top up what settled; the deform button ends them.
constexpr int kRounds = 6;
constexpr int kMaxPasses = 8;
// The finger moves at most this far a frame (pixels), as a quick hand does.
constexpr float kMaxFingerStep = 30.0f;
// A cup this close (world units) to where it was sent is there.
constexpr float kArrived = 0.01f;
// A point the cup cannot reach (past a bound) is given up after this long.
constexpr float kLegTimeout = 3.0f;
// The cup tilts in 2 s; a hold that takes this long went wrong.
constexpr float kReadyTimeout = 4.0f;
// Pouring on while the balls in the region stand at one number this long
// means it takes no more: some five balls, where it takes two a fifth of a
// second while it has room.
constexpr float kFullAfter = 0.5f;
// The player glances at the region this often (frames), not every frame.
constexpr int kGlanceFrames = 6;
// Angles (degrees) under which the slot is already under the pin.
constexpr float kUnderPin = 5.0f;
constexpr int kSwipeFrames = 12;
// Regions within this floor size (m²) of each other are taken as equal.
constexpr float kSameSize = 0.01f;
constexpr int kColourAttempts = 4;
// Frames for a choice or a lift to show on the screen.
constexpr int kSettleFrames = 3;
// Where to look for a spot free of the interface, round a point (pixels).
constexpr float kSearchStep = 20.0f;
constexpr int kSearchRings = 12;

// Balls lying side by side on a square metre of floor, as they settle (a
// ball's spread is some 14 cm across).
constexpr float kBallsPerSquareMetre = 45.0f;

float FloorOf(const SeenArea& area) {
    float floor = 0.0f;
    for (const SeenArea::Patch& patch : area.patches) {
        floor += (patch.max.x - patch.min.x) * (patch.max.y - patch.min.y);
    }
    return floor;
}

float PathLength(const std::vector<Vector2>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).magnitude();
    return length;
}

// A ball counts as melted once it has sunk 40 %, a quarter of a second
// under the melt tool (it sinks in 0.6 s): at this pace the tool, half a metre
// wide, stays over a ball well over that.
constexpr float kMeltSpeed = 0.8f;
// The cleaner takes a ball at the first touch.
constexpr float kCleanSpeed = 1.2f;
// Rows of a sweep this far apart (world units), closer than the tools are
// wide (half a metre), so the bands overlap.
constexpr float kSweepRow = 0.3f;
// Sweeps over every region at most, before giving up.
constexpr int kSweepPasses = 4;
// A leg of a sweep is given up this long after it should have ended.
constexpr float kSweepSlack = 2.0f;
// Frames for a pressed button to take effect.
constexpr int kPressFrames = 10;
// A look at the full mould before the deform button is pressed.
constexpr float kLookAtFill = 0.75f;

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * Mathf::Rad2Deg; }

float Normalised(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

Vector2 OnScreen(Vector2 p) {
    return Vector2(std::clamp(p.x, 1.0f, static_cast<float>(Screen::width() - 1)),
                   std::clamp(p.y, 1.0f, static_cast<float>(Screen::height() - 1)));
}

Vector2 Xz(Vector3 p) { return Vector2(p.x, p.z); }

// Where the cup stands on the piece, if it is out.
std::optional<Vector2> CupXz() {
    const std::optional<SeenCup> cup = ScreenReader::Cup();
    if (!cup) return std::nullopt;
    return Xz(cup->world);
}

Routine InputDone() {
    co_await WaitUntil{[] { return InputInjector::idle(); }};
}

}  // namespace

void AutoPlayer::Start() { StartCoroutine(Play()); }

Routine AutoPlayer::Frames(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
}

bool AutoPlayer::DeformShown() const { return ScreenReader::Button(kDeformLabel).has_value(); }

std::optional<Vector2> AutoPlayer::FreeSpotNear(Vector2 point) const {
    for (int ring = 0; ring <= kSearchRings; ++ring) {
        const int around = ring == 0 ? 1 : 8;
        for (int i = 0; i < around; ++i) {
            const float angle =
                2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(around);
            const Vector2 spot =
                OnScreen(point + Vector2(std::cos(angle), std::sin(angle)) * (kSearchStep * ring));
            if (!ScreenReader::OnInterface(spot)) return spot;
        }
    }
    return std::nullopt;
}

// Smallest first, then top to bottom and left to right as the eye reads the
// piece: the Melt button comes once most of the balls lie in the mould, so
// the large regions, poured last, cannot leave a small one (a leaf, an eye)
// without its colour; a full small region hands strays back.
std::vector<int> AutoPlayer::OrderOf(const std::vector<SeenArea>& areas) const {
    std::vector<int> order(areas.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SeenArea& first = areas[static_cast<std::size_t>(a)];
        const SeenArea& second = areas[static_cast<std::size_t>(b)];
        if (std::abs(first.size - second.size) > kSameSize) return first.size < second.size;
        if (std::abs(first.screenCentre.y - second.screenCentre.y) > 1.0f) {
            return first.screenCentre.y > second.screenCentre.y;
        }
        return first.screenCentre.x < second.screenCentre.x;
    });
    return order;
}

Routine AutoPlayer::Play() {
    std::vector<SeenArea> areas;
    std::optional<SeenWheel> wheel;
    while (areas.empty() || !wheel) {
        co_await NextFrame{};
        areas = ScreenReader::Areas();
        wheel = ScreenReader::Wheel();
    }
    if (shapeEntry) {
        co_await ShapePicker::Pick(*shapeEntry, shapeMissing);
        if (shapeMissing) co_return;
    }
    std::vector<Color> colours;
    for (const SeenSlot& slot : wheel->slots) {
        const bool known = std::any_of(colours.begin(), colours.end(), [&](const Color& c) {
            return HelperScript::ColorsEqual(c, slot.colour);
        });
        if (!known) colours.push_back(slot.colour);
    }
    std::vector<Color> tints;
    for (const SeenArea& area : areas) tints.push_back(area.tint);
    const std::vector<int> match = ColourMatcher::Match(tints, colours);
    for (int round = 0; round < kRounds && !DeformShown(); ++round) {
        for (int index : OrderOf(areas)) {
            if (DeformShown()) break;
            const SeenArea& area = areas[static_cast<std::size_t>(index)];
            co_await ChooseColour(
                colours[static_cast<std::size_t>(match[static_cast<std::size_t>(index)])]);
            co_await Pour(area);
        }
    }
    co_await Lift();
    if (!meltAndClean || !DeformShown()) co_return;
    co_await WaitForSeconds{kLookAtFill};
    co_await MeltAndClean(areas);
    done = true;
}

Routine AutoPlayer::MeltAndClean(const std::vector<SeenArea>& areas) {
    co_await Press(kDeformLabel);
    // The balls are painted onto the piece before the melt tool shows.
    while (!ScreenReader::Tool(kMeltTool)) co_await NextFrame{};
    co_await Sweep(kMeltTool, areas, kMeltSpeed, kCleanLabel);
    co_await Press(kCleanLabel);
    while (!ScreenReader::Tool(kCleaner)) co_await NextFrame{};
    co_await Sweep(kCleaner, areas, kCleanSpeed, kFinishLabel);
    co_await Press(kFinishLabel);
}

Routine AutoPlayer::Press(const char* label) {
    const std::optional<Vector2> at = ScreenReader::Button(label);
    if (!at) co_return;
    InputInjector::Tap(*at);
    co_await InputDone();
    co_await Frames(kPressFrames);
}

// Rows along x over each rectangle of each region, back and forth.
std::vector<Vector2> AutoPlayer::SweepPath(const std::vector<SeenArea>& areas) const {
    std::vector<Vector2> path;
    for (int index : OrderOf(areas)) {
        for (const SeenArea::Patch& patch : areas[static_cast<std::size_t>(index)].patches) {
            bool back = false;
            for (float z = patch.min.y + kSweepRow * 0.5f; z < patch.max.y + kSweepRow * 0.5f;
                 z += kSweepRow) {
                const float row = std::min(z, patch.max.y);
                path.emplace_back(back ? patch.max.x : patch.min.x, row);
                path.emplace_back(back ? patch.min.x : patch.max.x, row);
                back = !back;
            }
        }
    }
    return path;
}

// The tools follow the finger at half its pace from where both were at
// touch-down: each frame the finger goes twice the way from the tool to the
// aim, as far as a quick hand goes, and starts again from a free spot when
// it would leave the screen or touch the interface.
Routine AutoPlayer::DragToolTowards(const char* tool, Vector2 aim) {
    const std::optional<SeenTool> seen = ScreenReader::Tool(tool);
    if (!seen) co_return;
    Vector2 delta = (ScreenReader::FloorToScreen(aim, seen->world.y) - seen->screen) * 2.0f;
    if (delta.magnitude() > kMaxFingerStep) delta = delta * (kMaxFingerStep / delta.magnitude());
    if (delta.sqrMagnitude() < 0.01f) co_return;
    const Vector2 next = finger + delta;
    if (fingerDown && OnScreen(next) == next && !ScreenReader::OnInterface(next)) {
        finger = next;
        InputInjector::MoveTo(finger, 1);
        co_return;
    }
    co_await Lift();
    const Vector2 middle(static_cast<float>(Screen::width()) * 0.5f,
                         static_cast<float>(Screen::height()) * 0.5f);
    const std::optional<Vector2> spot = FreeSpotNear(middle);
    if (!spot) co_return;
    finger = *spot;
    fingerDown = true;
    InputInjector::Press(finger);
    co_await InputDone();
}

Routine AutoPlayer::Sweep(const char* tool, const std::vector<SeenArea>& areas, float speed,
                          const char* until) {
    const std::vector<Vector2> path = SweepPath(areas);
    const auto over = [&] { return ScreenReader::Button(until) || !ScreenReader::Tool(tool); };
    for (int pass = 0; pass < kSweepPasses && !over(); ++pass) {
        Vector2 aim = Xz(ScreenReader::Tool(tool)->world);
        for (const Vector2 point : path) {
            const float leg = Time::time();
            const float allowed = (point - aim).magnitude() / speed + kSweepSlack;
            while (!over() &&
                   (Xz(ScreenReader::Tool(tool)->world) - point).magnitude() > kArrived &&
                   Time::time() - leg < allowed) {
                aim = Vector2::MoveTowards(aim, point, speed * Time::deltaTime());
                co_await DragToolTowards(tool, aim);
                co_await NextFrame{};
            }
            if (over()) break;
        }
    }
    co_await Lift();
}

Routine AutoPlayer::ChooseColour(Color colour) {
    for (int attempt = 0; attempt < kColourAttempts; ++attempt) {
        const std::optional<SeenCup> cup = ScreenReader::Cup();
        if (cup && HelperScript::ColorsEqual(cup->balls, colour)) co_return;
        const std::optional<SeenWheel> wheel = ScreenReader::Wheel();
        if (wheel) co_await TurnWheelTo(*wheel, colour);
        co_await Frames(kSettleFrames);
    }
}

// The wheel turns with the finger: a swipe to the left turns it
// anticlockwise by a full turn over the screen's width.
Routine AutoPlayer::TurnWheelTo(const SeenWheel& wheel, Color colour) {
    const float pinAngle = AngleOf(wheel.pin - wheel.centre);
    std::optional<float> turn;
    for (const SeenSlot& slot : wheel.slots) {
        if (!HelperScript::ColorsEqual(slot.colour, colour)) continue;
        const float needed = Normalised(pinAngle - AngleOf(slot.screen - wheel.centre));
        if (!turn || std::abs(needed) < std::abs(*turn)) turn = needed;
    }
    if (!turn) co_return;
    const Vector2 start = wheel.rect.center();
    if (std::abs(*turn) < kUnderPin) {
        InputInjector::Tap(start);
    } else {
        const float swipe = *turn * static_cast<float>(Screen::width()) / 360.0f;
        InputInjector::Press(start);
        InputInjector::MoveTo(start - Vector2(swipe, 0.0f), kSwipeFrames);
        InputInjector::Release();
    }
    co_await InputDone();
}

void AutoPlayer::DragCupTowards(Vector2 aim) {
    const std::optional<SeenCup> cup = ScreenReader::Cup();
    if (!cup) return;
    Vector2 delta = ScreenReader::FloorToScreen(aim, cup->world.y) - cup->screen;
    if (delta.magnitude() > kMaxFingerStep) delta = delta * (kMaxFingerStep / delta.magnitude());
    if (delta.sqrMagnitude() < 0.01f) return;
    finger = OnScreen(finger + delta);
    InputInjector::MoveTo(finger, 1);
}

Routine AutoPlayer::HoldUntilReady(Vector2 to, bool& ready) {
    ready = false;
    const std::optional<SeenCup> cup = ScreenReader::Cup();
    if (!cup) co_return;
    const std::optional<Vector2> spot = FreeSpotNear(cup->screen);
    if (!spot) co_return;
    finger = *spot;
    fingerDown = true;
    InputInjector::Press(finger);
    co_await InputDone();
    bool ringSeen = false;
    const float start = Time::time();
    while (Time::time() - start < kReadyTimeout) {
        DragCupTowards(to);
        co_await NextFrame{};
        const bool ring = ScreenReader::FireRingShown();
        ringSeen = ringSeen || ring;
        if (ringSeen && !ring) {
            ready = true;
            co_return;
        }
    }
}

Routine AutoPlayer::Pour(const SeenArea& area) {
    const std::optional<SeenCup> cup = ScreenReader::Cup();
    if (!cup) co_return;
    std::vector<Vector2> path = FillPattern::Pass(area, 0, Xz(cup->world), *random);
    if (path.empty()) co_return;
    bool ready = false;
    co_await HoldUntilReady(path.front(), ready);
    if (!ready) {
        co_await Lift();
        co_return;
    }
    // The region is full when the balls lying in it stop growing in number
    // while the cup pours over it: a full region hands further balls back.
    int lying = ScreenReader::BallsIn(area);
    float lastRise = Time::time();
    int frame = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const std::optional<SeenCup> at = ScreenReader::Cup();
        if (!at) break;
        if (pass > 0) path = FillPattern::Pass(area, pass, Xz(at->world), *random);
        Vector2 aim = Xz(at->world);
        path = FillPattern::KeptInside(area, aim, path);
        for (const Vector2 point : path) {
            // From one rectangle of the region to another across a different
            // region: the cup is carried there unloaded.
            const std::optional<Vector2> from = CupXz();
            if (!from) break;
            if (!FillPattern::Within(area, *from, point)) {
                co_await Lift();
                co_await HoldUntilReady(point, ready);
                if (!ready) co_return;
                aim = point;
                lastRise = Time::time();
            }
            const float leg = Time::time();
            while ((CupXz().value_or(point) - point).magnitude() > kArrived &&
                   Time::time() - leg < kLegTimeout) {
                aim = Vector2::MoveTowards(aim, point, kPourSpeed * Time::deltaTime());
                DragCupTowards(aim);
                co_await NextFrame{};
                if (PourSeenDone(area, ++frame, lying, lastRise)) {
                    co_await Lift();
                    co_return;
                }
            }
        }
        // A region too small for rows (a cell or two) gives a pass that does
        // not move: the hand holds the cup still over it just until the
        // balls seen in it cover its floor, since more would spill over.
        if (PathLength(path) < kArrived) {
            const int room = std::max(1, static_cast<int>(FloorOf(area) * kBallsPerSquareMetre));
            const float still = Time::time();
            while (Time::time() - still < kLegTimeout && lying < room) {
                DragCupTowards(aim);
                co_await NextFrame{};
                if (PourSeenDone(area, ++frame, lying, lastRise)) break;
            }
            break;
        }
    }
    co_await Lift();
}

bool AutoPlayer::PourSeenDone(const SeenArea& area, int frame, int& lying, float& lastRise) {
    if (DeformShown() || !ScreenReader::Cup()) return true;
    if (frame % kGlanceFrames != 0) return false;
    const int now = ScreenReader::BallsIn(area);
    if (now > lying) {
        lying = now;
        lastRise = Time::time();
    }
    return Time::time() - lastRise > kFullAfter;
}

Routine AutoPlayer::Lift() {
    if (!fingerDown) co_return;
    InputInjector::Release();
    fingerDown = false;
    co_await InputDone();
    co_await Frames(kSettleFrames);
}
