#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input_injector.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// A swipe over the wheel turns it, the pin shows the slot under it, and
// letting go chooses that slot's colour.
class ColorWheelSwipeTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        StartProgram();
        centre_ = CentreOf("ColorPicker");
    }

    static Color ShownColour(const char* name) {
        return GameObject::Find(name)->GetComponent<Image>()->color;
    }

    // The wheel's turn from the first slot, in degrees, -180 to 180.
    static float WheelTurn() {
        return std::remainder(GameObject::Find("Wheel")->transform()->localEulerAngles().z, 360.0f);
    }

    Vector2 centre_;
};

TEST_F(ColorWheelSwipeTest, ASwipeTurnsTheWheelThePinFollowsAndLettingGoChoosesTheSlot) {
    const Color first = ShownColour("Slot0");
    const Color second = ShownColour("Slot1");
    ASSERT_NE(first, second) << "the level's colours are not on the wheel";
    EXPECT_EQ(ShownColour("Pin"), first);

    // An eighth of the screen width to the left is one slot on.
    const float slotSwipe = static_cast<float>(Screen::width()) / 8.0f;
    InputInjector::Press(centre_);
    InputInjector::MoveTo(centre_ - Vector2(slotSwipe * 0.9f, 0.0f), 10);
    PlayerLoop::RunFrames(12);
    EXPECT_EQ(ShownColour("Pin"), second) << "the pin shows the slot under it while dragging";
    EXPECT_NE(GameManager::Instance->_CurrentColor, second)
        << "nothing is chosen before letting go";

    InputInjector::Release();
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(GameManager::Instance->_CurrentColor, second);
    const float angle = GameObject::Find("Wheel")->transform()->localEulerAngles().z;
    EXPECT_NEAR(angle, 45.0f, 1e-3f) << "the wheel snaps onto the slot";

    // Back to the right by a slot and a bit: the first slot again.
    InputInjector::Drag(centre_, centre_ + Vector2(slotSwipe * 1.2f, 0.0f), 10);
    PlayerLoop::RunFrames(14);
    EXPECT_EQ(GameManager::Instance->_CurrentColor, first);
    EXPECT_EQ(ShownColour("Pin"), first);
}

// Level 1 has two colours on the wheel's eight slots: a swipe that stops on
// an empty slot settles on the nearest coloured one, and the cup is loaded
// with balls of that colour.
TEST_F(ColorWheelSwipeTest, ASwipeEndingOnAnEmptySlotSettlesOnTheNearestColour) {
    struct Case {
        float slotsLeft;  // the swipe, in slots; negative to the right
        int settledSlot;
    };
    const Case cases[] = {
        {2.0f, 1},   // 90 degrees: slot 2, next to slot 1
        {3.0f, 1},   // 135 degrees, slot 3
        {-3.0f, 0},  // 225 degrees, slot 5: nearer slot 0 on past the empty ones
        {-1.0f, 0},  // 315 degrees, slot 7
        {1.0f, 1},   // a coloured slot is chosen as it is
    };
    const float slotSwipe = static_cast<float>(Screen::width()) / 8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slotsLeft << " slots to the left");
        // Each swipe starts with the wheel on the first slot.
        InputInjector::Drag(centre_, centre_ + Vector2(WheelTurn() / 45.0f * slotSwipe, 0.0f), 10);
        PlayerLoop::RunFrames(14);
        ASSERT_NEAR(WheelTurn(), 0.0f, 1e-3f);

        InputInjector::Drag(centre_, centre_ - Vector2(c.slotsLeft * slotSwipe, 0.0f), 10);
        PlayerLoop::RunFrames(14);
        const std::string slot = "Slot" + std::to_string(c.settledSlot);
        EXPECT_NEAR(WheelTurn(), c.settledSlot * 45.0f, 1e-3f);
        EXPECT_EQ(GameManager::Instance->_CurrentColor, ShownColour(slot.c_str()));
        EXPECT_EQ(ShownColour("Pin"), ShownColour(slot.c_str()));
        const std::vector<Ref<Transform>>& stock = GameManager::Instance->_SelectedAreaBallList;
        ASSERT_FALSE(stock.empty());
        for (const Ref<Transform>& ball : stock) {
            const auto* helper = ball->gameObject()->GetComponent<BallHelper>();
            ASSERT_TRUE(helper->_MainMesh->sharedMaterial()) << "a ball without a colour";
            EXPECT_EQ(helper->BallColor(), ShownColour(slot.c_str()));
        }
    }
}

// The wheel takes only touches that start on it: a finger that starts next
// to it (in a corner of its square, under the pin) or on the piece moves the
// cup and never turns the wheel, even when it swipes across the wheel.
TEST_F(ColorWheelSwipeTest, TouchesThatStartOffTheWheelMoveTheCupAndNeverTurnIt) {
    TapOn("ColorPicker");
    const Color chosen = GameManager::Instance->_CurrentColor;
    Transform* cup = GameManager::Instance->_Target.get();
    ASSERT_TRUE(cup && cup->gameObject()->activeInHierarchy()) << "no cup after a colour";
    Canvas::ForceUpdateCanvases();
    const Rect square = Shown("ColorPicker")->worldRect();
    const Vector2 cupSeen = [cup] {
        const Vector3 seen = Camera::main()->WorldToScreenPoint(cup->position());
        return Vector2(seen.x, seen.y);
    }();
    const float swipe = square.width * 0.6f;
    const float top = square.y + square.height;
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 to;
    };
    const Case cases[] = {
        {"a corner of the wheel's square", Vector2(square.x + 6.0f, top - 6.0f),
         Vector2(square.x + 6.0f + swipe, top - 6.0f)},
        {"under the pin, above the wheel", Vector2(centre_.x, top + 4.0f),
         Vector2(centre_.x - swipe, top + 4.0f)},
        {"on the cup, then across the wheel", cupSeen, centre_ - Vector2(swipe, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 cupBefore = cup->position();
        InputInjector::Press(c.from);
        InputInjector::MoveTo(c.to, 20);
        PlayerLoop::RunFrames(22);
        EXPECT_NEAR(WheelTurn(), 0.0f, 1e-3f) << "the wheel turned while the finger was down";
        InputInjector::Release();
        PlayerLoop::RunFrames(3);
        EXPECT_NEAR(WheelTurn(), 0.0f, 1e-3f);
        EXPECT_EQ(GameManager::Instance->_CurrentColor, chosen);
        EXPECT_GT((cup->position() - cupBefore).magnitude(), 0.05f) << "the finger moved the cup";
    }
}

}  // namespace
