#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/screen.h"
#include "engine/input/input_injector.h"
#include "engine/ui/image.h"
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

}  // namespace
