#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/color_wheel.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/tools/color_pick_helper.h"
#include "game/tools/color_picker.h"
#include "game/tools/copy_color.h"
#include "services/haptics/haptics.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kSlots = 8;
constexpr float kPressX = 270.0f;

Color SlotColour(int slot) {
    return Color(0.1f * static_cast<float>(slot + 1), 0.5f, 1.0f - 0.1f * static_cast<float>(slot),
                 1.0f);
}

// The wheel of the level screen with a level of eight colours: the picker's
// object holds the turning wheel with its eight slot images, and the pin.
class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Screen::SetSize(540, 960);
        folder_ = FreshTestFolder("colour-wheel");
        ApplicationOptions options;
        options.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(options));
        PlayerPrefs::DeleteAll();
        errors_ = LogCapture::Install(LogType::Warning);
        save_ = GameObject::Create("GameSaveHelper")->AddComponent<GameSaveHelper>();
        // Every haptic request is heard, so tests can count the wheel's ticks.
        GameObject::Create("Sound")->AddComponent<SoundManager>()->_VibrateInterval = 0.0f;
        GameObject* controllerObject = GameObject::Create("GameManager");
        controllerObject->SetActive(false);
        controller_ = controllerObject->AddComponent<GameManager>();
        auto* level = GameObject::Create("Level")->AddComponent<LevelDetailScript>();
        for (int slot = 0; slot < kSlots; ++slot) {
            level->_Mats.push_back(Material::Create(SlotColour(slot)));
        }
        controller_->_CurrentLevelInfo = level;
        controllerObject->SetActive(true);
        controller_->_CurrentColor = kUntouched;
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
        Application::Shutdown();
        std::filesystem::remove_all(folder_);
    }

    ColorPicker* MakePicker(int slots = kSlots) {
        GameObject* object = GameObject::Create<RectTransform>("ColorPicker");
        object->SetActive(false);
        object->AddComponent<Image>();
        GameObject* wheel = GameObject::Create<RectTransform>("Wheel", object->transform());
        wheel->AddComponent<Image>();
        for (int slot = 0; slot < slots; ++slot) {
            GameObject::Create<RectTransform>("Slot" + std::to_string(slot), wheel->transform())
                ->AddComponent<Image>();
        }
        GameObject* pin = GameObject::Create<RectTransform>("Pin", object->transform());
        auto* picker = object->AddComponent<ColorPicker>();
        picker->_ColorWheel = wheel->transform();
        picker->_TargetPin = pin->AddComponent<Image>();
        controller_->UseColorPicker(picker);
        object->SetActive(true);
        PlayerLoop::RunFrame();
        return picker;
    }

    static void PointerAt(float x) {
        Input::QueueMouseMove(Vector2(x, 400.0f));
        Input::Sample();
    }

    // A press at the middle of the screen and a release after a swipe that
    // turns the wheel from `from` to `to` degrees.
    static void Swipe(ColorPicker& picker, float to) {
        PointerAt(kPressX);
        picker.OnClickDown();
        PointerAt(kPressX - (to - picker.WheelAngle()) * picker._MinSwipeForFullRot / 360.0f);
        picker.OnClick();
        picker.OnClickUp();
    }

    static int LightImpacts() {
        const auto& played = Haptics::played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& r) {
            return r.type == HapticType::LightImpact;
        }));
    }

    static constexpr Color kUntouched{0.0f, 0.0f, 0.0f, 0.5f};

    std::filesystem::path folder_;
    std::shared_ptr<LogCapture> errors_;
    GameSaveHelper* save_ = nullptr;
    GameManager* controller_ = nullptr;
};

TEST_F(ColorPickerTest, AReleaseSnapsToTheNearestSlotAndPicksIt) {
    struct Case {
        float release;
        float snapped;
        int slot;
    };
    const Case cases[] = {{30.0f, 45.0f, 1},    {10.0f, 0.0f, 0},  {44.5f, 44.5f, 1},
                          {-100.0f, 270.0f, 6}, {350.0f, 0.0f, 0}, {200.0f, 180.0f, 4},
                          {0.5f, 0.5f, 0},      {91.0f, 91.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("released at " + std::to_string(c.release));
        ColorPicker* picker = MakePicker();
        controller_->_CurrentColor = kUntouched;
        Swipe(*picker, c.release);
        EXPECT_NEAR(std::fmod(picker->WheelAngle() + 360.0f, 360.0f), std::fmod(c.snapped, 360.0f),
                    1e-3f);
        EXPECT_EQ(picker->SlotAt(picker->WheelAngle()), c.slot);
        EXPECT_EQ(controller_->_CurrentColor, SlotColour(c.slot));
        EXPECT_FALSE(controller_->_IsInputOnAnObject);
        Object::Destroy(picker->gameObject());
        PlayerLoop::RunFrame();
    }
}

// The number keys and the arrows: a level of three colours on the eight
// slots, the arrows going round the three and never onto an empty slot.
TEST_F(ColorPickerTest, KeysTurnTheWheelSlotBySlotRoundTheColouredOnes) {
    ColorPicker* picker = MakePicker();
    picker->SetLevelColors({SlotColour(0), SlotColour(1), SlotColour(2)});
    picker->ApplyLevelColors();
    struct Case {
        const char* name;
        int toSlot;  // a number key's slot, or -1 for an arrow
        int step;
        bool turns;
        int slot;
    };
    const Case cases[] = {
        {"the third slot's key", 2, 0, true, 2},
        {"on from the last colour", -1, 1, true, 0},
        {"back from the first colour", -1, -1, true, 2},
        {"back", -1, -1, true, 1},
        {"an empty slot's key", 5, 0, false, 1},
        {"a key past the wheel", 8, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_->_CurrentColor = kUntouched;
        const bool turned =
            c.toSlot >= 0 ? picker->TurnToSlot(c.toSlot) : picker->TurnBySlots(c.step);
        EXPECT_EQ(turned, c.turns);
        EXPECT_NEAR(picker->WheelAngle(), static_cast<float>(c.slot) * 45.0f, 1e-3f);
        EXPECT_EQ(picker->_TargetPin->color, SlotColour(c.slot));
        EXPECT_EQ(controller_->_CurrentColor, c.turns ? SlotColour(c.slot) : kUntouched)
            << "a turn chooses the colour as a tap does";
        EXPECT_FALSE(controller_->_IsInputOnAnObject);
    }

    // A finger on the wheel has it: the keys wait.
    PointerAt(kPressX);
    picker->OnClickDown();
    EXPECT_FALSE(picker->TurnBySlots(1));
    EXPECT_NEAR(picker->WheelAngle(), 45.0f, 1e-3f);
    picker->OnClickUp();
}

TEST_F(ColorPickerTest, SnappingLeavesAnglesWithinADegreeOfASlot) {
    struct Case {
        float angle;
        float snapped;
    };
    for (const Case& c : {Case{30, 45}, Case{10, 0}, Case{44.5f, 44.5f}, Case{-100, 270},
                          Case{22.5f, 45}, Case{22.4f, 0}, Case{1, 1}, Case{1.5f, 0}, Case{44, 44},
                          Case{43.5f, 45}, Case{-720, 0}}) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        EXPECT_NEAR(std::fmod(ColorPicker::SnappedAngle(c.angle), 360.0f), c.snapped, 1e-3f);
    }
}

TEST_F(ColorPickerTest, HalfTheScreenWidthTurnsTheWheelHalfRoundAndThePinFollows) {
    ColorPicker* picker = MakePicker();
    EXPECT_FLOAT_EQ(picker->_MinSwipeForFullRot, 540.0f);
    EXPECT_EQ(picker->slotCount(), kSlots) << "the wheel's and the pin's images are no slots";
    PointerAt(kPressX);
    picker->OnClickDown();
    EXPECT_TRUE(picker->IsHeld());
    EXPECT_TRUE(controller_->_IsInputOnAnObject) << "the controller heard it";
    const int ticksBefore = LightImpacts();
    // Left by half the width in steps of a slot.
    for (int step = 1; step <= 4; ++step) {
        PointerAt(kPressX - 67.5f * static_cast<float>(step));
        picker->OnClick();
        EXPECT_EQ(picker->_TargetPin->color, SlotColour(step));
        // Haptics are throttled per moment; the swipe's steps come in frames of their own.
        PlayerLoop::RunFrame();
    }
    EXPECT_NEAR(picker->WheelAngle(), 180.0f, 1e-3f);
    EXPECT_EQ(LightImpacts() - ticksBefore, 4) << "one tick per slot change";
    picker->OnClick();
    EXPECT_EQ(LightImpacts() - ticksBefore, 4) << "no tick without a change";
    picker->OnClickUp();
    EXPECT_FALSE(picker->IsHeld());
    EXPECT_FALSE(controller_->_IsInputOnAnObject);
    EXPECT_EQ(controller_->_CurrentColor, SlotColour(4));
}

TEST_F(ColorPickerTest, TheUnchangedChoiceIsHandedOverAgainOnlyWhileUndoing) {
    ColorPicker* picker = MakePicker();
    Swipe(*picker, 45.0f);
    ASSERT_EQ(controller_->_CurrentColor, SlotColour(1));
    struct Case {
        bool undoing;
        bool handedOver;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.undoing ? "undoing" : "playing");
        // The controller's undo mode, as it hands it down to the wheel.
        picker->_Undoing = c.undoing;
        controller_->_CurrentColor = kUntouched;
        Swipe(*picker, 50.0f);
        EXPECT_EQ(controller_->_CurrentColor, c.handedOver ? SlotColour(1) : kUntouched);
    }
}

TEST_F(ColorPickerTest, ReturningPlayersStartWithTheFirstSlotChosen) {
    struct Case {
        bool tutorialDone;
        int levelsCompleted;
        bool picked;
    };
    for (const Case& c : {Case{true, 3, true}, Case{true, 2, false}, Case{false, 10, false}}) {
        SCOPED_TRACE(std::to_string(c.levelsCompleted) + " levels, tutorial " +
                     (c.tutorialDone ? "done" : "not done"));
        save_->_SavedData._ColorTutorialCompleted = c.tutorialDone;
        save_->_SavedData._LevelsCompleted = c.levelsCompleted;
        controller_->_CurrentColor = kUntouched;
        ColorPicker* picker = MakePicker();
        EXPECT_EQ(picker->_TargetPin->color, SlotColour(0));
        EXPECT_EQ(controller_->_CurrentColor, c.picked ? SlotColour(0) : kUntouched);
        Object::Destroy(picker->gameObject());
        PlayerLoop::RunFrame();
    }
}

TEST_F(ColorPickerTest, AWheelWithoutSlotsLogsAndLeavesTheChoiceAlone) {
    ColorPicker* picker = MakePicker(0);
    const Color pin = picker->_TargetPin->color;
    Swipe(*picker, 90.0f);
    EXPECT_EQ(picker->_TargetPin->color, pin);
    EXPECT_EQ(controller_->_CurrentColor, kUntouched);
    EXPECT_TRUE(errors_->Contains("CANNOT SET PIN COLOR at : 2"));
}

TEST_F(ColorPickerTest, AMouseSwipeOnTheBuiltWheelTurnsItAndTheReleasePicksTheSlot) {
    Input::Install();
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    ColorPicker* picker =
        ColorWheel::Build(canvas->transform(), Vector2(0.5f, 0.2f), Vector2::zero(), 240.0f);
    controller_->UseColorPicker(picker);
    PlayerLoop::RunFrame();
    ASSERT_EQ(picker->slotCount(), ColorWheel::kSlots);
    EXPECT_EQ(picker->_TargetPin->color, SlotColour(0));

    // From the wheel's centre, left by three slots' worth and a little.
    const Vector2 centre(270.0f, 192.0f);
    InputInjector::Press(centre);
    InputInjector::MoveTo(centre - Vector2(3.2f * 540.0f / 8.0f, 0.0f), 10);
    for (int frame = 0; frame < 11; ++frame) PlayerLoop::RunFrame();
    EXPECT_TRUE(controller_->_IsInputOnAnObject);
    EXPECT_NEAR(picker->WheelAngle(), 3.2f * 45.0f, 0.5f);
    EXPECT_EQ(picker->_TargetPin->color, SlotColour(3)) << "the pin follows";
    EXPECT_EQ(controller_->_CurrentColor, kUntouched) << "nothing chosen while turning";

    InputInjector::Release();
    for (int frame = 0; frame < 2; ++frame) PlayerLoop::RunFrame();
    EXPECT_NEAR(picker->WheelAngle(), 135.0f, 1e-3f);
    EXPECT_EQ(controller_->_CurrentColor, SlotColour(3));
    EXPECT_FALSE(controller_->_IsInputOnAnObject);
}

TEST_F(ColorPickerTest, AColourButtonChoosesItsOwnColour) {
    auto* button = GameObject::Create("Button")->AddComponent<ColorPickHelper>();
    std::vector<Color> chosen;
    button->OnColorChosen.Add([&chosen](Color colour) { chosen.push_back(colour); });
    button->SetColor();
    EXPECT_TRUE(chosen.empty()) << "no material, no choice";
    button->_ColorMat = Material::Create(SlotColour(5));
    button->SetColor();
    EXPECT_EQ(chosen, std::vector<Color>{SlotColour(5)});
}

TEST_F(ColorPickerTest, CopyingColoursNeedsListsOfTheSameLength) {
    auto* copy = GameObject::Create("Copy")->AddComponent<CopyColor>();
    copy->_CopyFrom = {Material::Create(SlotColour(1)), Material::Create(SlotColour(2))};
    copy->_CopyTo = {Material::Create(Color::white())};
    copy->_Copy = true;
    PlayerLoop::RunFrame();
    EXPECT_FALSE(copy->_Copy);
    EXPECT_EQ(copy->_CopyTo[0]->color, Color::white());
    EXPECT_EQ(errors_->errors(), std::vector<std::string>{"Both List need to be of same length"});

    copy->_CopyTo.push_back(Material::Create(Color::white()));
    copy->_Copy = true;
    PlayerLoop::RunFrame();
    EXPECT_EQ(copy->_CopyTo[0]->color, SlotColour(1));
    EXPECT_EQ(copy->_CopyTo[1]->color, SlotColour(2));
}

}  // namespace
