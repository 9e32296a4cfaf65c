#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The level screen of the real game scene, played with a finger: a swipe
// over the wheel turns it, the pin shows the slot under it, and letting go
// chooses that slot's colour.
class ColorWheelSwipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("wheel-swipe");
        Debug::SetLogHandler(errors_);
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0);
        PlayerLoop::RunFrames(30);
        Canvas::ForceUpdateCanvases();
        GameObject* picker = GameObject::Find("ColorPicker");
        ASSERT_NE(picker, nullptr) << "no colour wheel on the level screen";
        const Rect area = picker->transformAs<RectTransform>()->worldRect();
        centre_ = Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    }

    void TearDown() override {
        Application::Shutdown();
        Runtime::Reset();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
        fs::remove_all(folder_);
    }

    static Color ShownColour(const char* name) {
        return GameObject::Find(name)->GetComponent<Image>()->color;
    }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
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
