#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/ui_manager.h"
#include "tests/e2e/level_screen_fixture.h"
#include "tests/support/gl_context_required.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The side controls of the level screen on the third level, the first on
// which the level start would show Undo and Shapes: two levels are finished
// in a first run of the program, and the test starts it again.
class SideControlsTest : public LevelScreenTest {
protected:
    std::unique_ptr<Window> window_;

    void StartOnTheThirdLevel() {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        ASSERT_TRUE(LevelFlowDriver::Run({2, 0}).finished);
        StopProgram();
        StartProgram();
        ASSERT_EQ(GameSaveHelper::Instance->_SavedData._LevelsCompleted, 3);
    }

    void TearDown() override {
        if (window_) StopDrawing();
        // The screen size outlives the program's runtime.
        Screen::SetSize(540, 960);
        LevelScreenTest::TearDown();
    }

    // The path of the object from the canvas, to name it in a failure.
    static std::string PathOf(const GameObject* object) {
        std::string path = object->name;
        for (const Transform* up = object->transform()->parent();
             up != nullptr && up->gameObject()->name != "Canvas"; up = up->parent()) {
            path = up->gameObject()->name + "/" + path;
        }
        return path;
    }

    // Every button the player can see does something when pressed.
    static void ExpectEveryShownButtonBound(const std::string& moment) {
        SCOPED_TRACE(moment);
        int shown = 0;
        for (const Button* button : GameObject::Find("Canvas")->GetComponentsInChildren<Button>()) {
            if (!button->isActiveAndEnabled()) continue;
            ++shown;
            EXPECT_GT(button->onClick.GetPersistentEventCount() +
                          static_cast<int>(button->onClick.listenerCount()),
                      0)
                << PathOf(button->gameObject()) << " does nothing";
        }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(Shown("UndoBtn"), nullptr);
    }

    // The program started at the saved level, drawn offscreen when the
    // pictures are wanted.
    void StartDrawing() {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
        if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0);
        PlayerLoop::RunFrames(30);
        PlayFromTheMap();
    }

    void StopDrawing() {
        WindowRunner::Close();
        window_.reset();
        StopProgram();
    }

    static void Keep(const fs::path& file) {
        PlayerLoop::RunFrame();
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(file.string()));
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
               b.yMin() < a.yMax();
    }

    // The stage buttons are pressed as they come, whether or not the stage
    // before them is done: the stage is what is looked at.
    static void Press(const GameObject* stageButton) {
        ASSERT_NE(stageButton, nullptr);
        stageButton->GetComponent<Button>()->onClick.Invoke();
    }
};

// At the level start, in the melt and the clean stage, through the finish
// until the result card, and with each of the two question cards up.
TEST_F(SideControlsTest, EveryShownButtonHasACallAtEveryStageAndUndoStaysHidden) {
    StartOnTheThirdLevel();
    ExpectEveryShownButtonBound("fill stage");
    EXPECT_NE(Shown("ShapesBtn"), nullptr) << "the shapes are there while pouring";
    for (const char* asking : {"ResetBtn", "SkipBtn"}) {
        TapOn(asking);
        ExpectEveryShownButtonBound(std::string(asking) + " asking");
        TapOn("NoBtn");
    }
    const GameManager* controller = GameManager::Instance.get();
    // Melt shows where the shapes stand once the pouring is far enough.
    controller->_DeformBtn->SetActive(true);
    EXPECT_EQ(Shown("ShapesBtn"), nullptr) << "the shapes give way to Melt";
    EXPECT_EQ(Shown("ShapesBtnShadow"), nullptr) << "and so does the shadow under them";
    ExpectEveryShownButtonBound("melt offered");
    Press(controller->_DeformBtn.get());
    PlayerLoop::RunFrames(60);
    ExpectEveryShownButtonBound("melt stage");
    EXPECT_EQ(Shown("ShapesBtn"), nullptr) << "the shapes leave with the pouring";
    Press(controller->_UIManager->_CleanBtn.get());
    PlayerLoop::RunFrames(60);
    ExpectEveryShownButtonBound("clean stage");
    Press(controller->_UIManager->_FinishBtn.get());
    for (int second = 1; second <= 8 && Shown("ResultPanel") == nullptr; ++second) {
        PlayerLoop::RunFrames(60);
        ExpectEveryShownButtonBound("finish, " + std::to_string(second) + " s");
    }
    ASSERT_NE(Shown("ResultPanel"), nullptr);
    ExpectEveryShownButtonBound("result card");
}

// Reset and Skip ask first: "Not now" leaves the level as it is, the yes
// answer does what the control is for (Reset starts the scene again).
TEST_F(SideControlsTest, ResetAndSkipAskFirstAndOnlyTheYesGoesAhead) {
    StartProgram();
    const Ref<GameManager> level(GameManager::Instance.get());
    struct Case {
        const char* control;
        const char* card;
        const char* title;
    };
    const Case cases[] = {{"ResetBtn", "ResetConfirm", "Reset the game?"},
                          {"SkipBtn", "SkipConfirm", "Skip this level?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        TapOn(c.control);
        RectTransform* card = Shown(c.card);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->transform()
                      ->Find("CardGroup/Card/Title")
                      ->gameObject()
                      ->GetComponent<Text>()
                      ->text,
                  c.title);
        // The veil takes a tap on Free Play behind it, which would leave the
        // level: the card stays and so does the level.
        TapOn("CustomDesignBtn");
        PlayerLoop::RunFrames(10);
        EXPECT_NE(Shown(c.card), nullptr);
        EXPECT_TRUE(level);
        TapOn("NoBtn");
        EXPECT_EQ(Shown(c.card), nullptr);
        EXPECT_TRUE(level) << "the level's scene is still up";
    }
    TapOn("ResetBtn");
    TapOn("YesBtn");
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(Shown("ResetConfirm"), nullptr);
    EXPECT_FALSE(level) << "the game scene started again";
    EXPECT_NE(GameManager::Instance.get(), nullptr);
}

// The side controls at the portrait sizes and in a wide window: every circle
// a touch target of at least 120 pixels of the reference canvas, every
// label on one line inside the screen's 48-unit margin, and none of them
// over another, the top bar or the target circle. With MARBLECAST_SHOTS
// set, the level screen and the Skip card are kept there as pictures.
TEST_F(SideControlsTest, TheSideControlsKeepClearOfEachOtherAndTheTopBarAtEverySize) {
    struct Size {
        int width;
        int height;
        const char* name;
    };
    const Size sizes[] = {{540, 960, "portrait"}, {1080, 1920, "phone"}, {1280, 900, "wide"}};
    const char* controls[] = {"RestartBtn", "RetryBtn",        "SkipBtn",
                              "ShapesBtn",  "CustomDesignBtn", "ResetBtn"};
    const char* others[] = {"LevelNumberText", "ProcessProgressTxt", "CurrentTask",
                            "NextTask",        "TargetImg",          "SettingsBtn"};
    const char* shots = std::getenv("MARBLECAST_SHOTS");
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        Screen::SetSize(size.width, size.height);
        if (shots != nullptr) {
            StartDrawing();
        } else {
            StartProgram();
        }
        Canvas::ForceUpdateCanvases();
        const float unit = GameObject::Find("Canvas")->GetComponent<Canvas>()->scaleFactor();
        std::vector<Rect> taken;
        for (const char* other : others) taken.push_back(Shown(other)->worldRect());
        const Rect screen(0.0f, 0.0f, static_cast<float>(size.width),
                          static_cast<float>(size.height));
        for (const char* name : controls) {
            SCOPED_TRACE(name);
            RectTransform* circle = Shown(name);
            ASSERT_NE(circle, nullptr);
            const Rect touch = circle->worldRect();
            EXPECT_GE(touch.width / unit, 120.0f);
            EXPECT_GE(touch.height / unit, 120.0f);
            const auto* label =
                circle->transform()->Find("Label")->gameObject()->transformAs<RectTransform>();
            const Text* text = label->gameObject()->GetComponent<Text>();
            EXPECT_LE(text->preferredWidth(), label->rect().width) << text->text;
            for (const Rect& part : {touch, label->worldRect()}) {
                const float margin = 48.0f * unit - 0.5f;
                EXPECT_GE(part.xMin() - screen.xMin(), margin);
                EXPECT_GE(screen.xMax() - part.xMax(), margin);
                EXPECT_GE(part.yMin() - screen.yMin(), margin);
                EXPECT_GE(screen.yMax() - part.yMax(), margin);
                for (const Rect& other : taken) {
                    EXPECT_FALSE(Overlap(part, other)) << "at " << part.x << ", " << part.y;
                }
            }
            taken.push_back(touch);
            taken.push_back(label->worldRect());
        }
        if (shots != nullptr) {
            Keep(fs::path(shots) / (std::string("side-controls-") + size.name + ".png"));
            TapOn("SkipBtn");
            PlayerLoop::RunFrames(30);
            Keep(fs::path(shots) / (std::string("skip-card-") + size.name + ".png"));
            StopDrawing();
        } else {
            StopProgram();
        }
    }
}

}  // namespace
