/*
 * Drives a shop visit as a coroutine that looks, taps and waits by turns. Pick finds the button
 * and tiles through ScreenReader, sends its touches through Tap and goes on only when the screen
 * shows the expected state. The waits have no time limit, so it stays suspended until that state
 * appears.
 */
#include "app/autoplay/shape_picker.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "engine/core/game_object.h"
#include "engine/input/input_injector.h"
#include "engine/math/vector2.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// A card whose tiles have stood still this many frames has come to rest.
constexpr int kRestFrames = 3;

// Positions within half a pixel match, since 0.25 is the square of 0.5. Names are not compared.
bool SameTiles(const std::vector<SeenShopEntry>& a, const std::vector<SeenShopEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((a[i].screen - b[i].screen).sqrMagnitude() > 0.25f) return false;
    }
    return true;
}

// The shop's close button: the one of its buttons with no name on it.
std::optional<Vector2> CloseButton() {
    GameObject* shop = GameObject::Find("ShopPanel");
    if (shop == nullptr || !shop->activeInHierarchy()) return std::nullopt;
    for (const Button* button : shop->GetComponentsInChildren<Button>()) {
        if (button->gameObject()->GetComponentInChildren<Text>() != nullptr) continue;
        return static_cast<const RectTransform*>(button->transform())->worldRect().center();
    }
    return std::nullopt;
}

// Waits until the injector is idle, so that the next step does not start in the middle of the
// touch.
Routine Tap(Vector2 at) {
    InputInjector::Tap(at);
    co_await WaitUntil{[] { return InputInjector::idle(); }};
}

}  // namespace

// The reference must outlive the coroutine. It is written only on failure, so the caller sets it
// to false first.
Routine ShapePicker::Pick(int entry, bool& missing) {
    std::optional<Vector2> shapes;
    while (!(shapes = ScreenReader::Button(kShapesLabel))) co_await NextFrame{};
    co_await Tap(*shapes);
    std::vector<SeenShopEntry> tiles;
    for (int still = 0; still < kRestFrames || tiles.empty();) {
        co_await NextFrame{};
        const std::vector<SeenShopEntry> seen = ScreenReader::ShopEntries();
        // The first reading with tiles gives 0 and three matching ones after it give 3, so four
        // equal readings in a row end the wait. Movement or an empty shop starts the count again.
        still = !seen.empty() && SameTiles(seen, tiles) ? still + 1 : 0;
        tiles = seen;
    }
    // The loop above ends only with tiles present, so the size minus 1 in the message cannot wrap
    // round.
    if (entry < 0 || entry >= static_cast<int>(tiles.size())) {
        std::fprintf(stderr,
                     "marblecast: --autoplay-shape %d: the shop has %zu shapes (0 to %zu)\n", entry,
                     tiles.size(), tiles.size() - 1);
        missing = true;
        if (const std::optional<Vector2> close = CloseButton()) co_await Tap(*close);
        co_return;
    }
    std::printf("autoplay: shape %d, %s\n", entry,
                tiles[static_cast<std::size_t>(entry)].name.c_str());
    co_await Tap(tiles[static_cast<std::size_t>(entry)].screen);
    while (!ScreenReader::ShopEntries().empty()) co_await NextFrame{};
}
