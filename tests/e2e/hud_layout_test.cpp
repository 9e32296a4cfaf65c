#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window_runner.h"
#include "engine/core/screen.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/ui_manager.h"
#include "game/util/functions_loop.h"
#include "tests/e2e/level_screen_fixture.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/screen_box.h"

using namespace engine;
using namespace game;

namespace {

// The level screen of every built-in level at the portrait sizes and in a
// wide window, once the player has chosen a colour (the cup, its fill
// percentage and the first levels' drag hint are up): the interface keeps
// off the mould, and the stage's next-step buttons keep off the wheel.
class HudLayoutTest : public LevelScreenTest {
protected:
    struct Size {
        int width;
        int height;
        const char* name;
    };
    static constexpr Size kSizes[] = {
        {540, 960, "portrait"}, {1080, 1920, "phone"}, {1280, 900, "wide"}};

    void TearDown() override {
        if (window_) Stop("unfinished");
        // The screen size outlives the program's runtime.
        Screen::SetSize(540, 960);
        LevelScreenTest::TearDown();
    }

    // With MARBLECAST_SHOTS set, the screens of the first and the last level
    // are drawn offscreen and kept in that folder as pictures.
    static bool Kept(int level) {
        return std::getenv("MARBLECAST_SHOTS") != nullptr && level % 19 == 1;
    }

    void StartLevel(int level) {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        if (Kept(level)) {
            window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
            if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
        }
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0, level);
        PlayerLoop::RunFrames(30);
        ASSERT_NE(GameManager::Instance.get(), nullptr);
        // A tap on the wheel chooses the colour under the pin.
        TapOn("ColorPicker");
        PlayerLoop::RunFrames(10);
        ASSERT_NE(Shown("CupPercent"), nullptr) << "no colour was chosen";
    }

    // The screen box round the carved mould, walls and all.
    static Rect MouldBox() {
        const LevelDetailScript* level = LevelManager::Instance->_CurrentLevelInfo.get();
        return ScreenBoxOf(level->_CarvedPiece->GetComponent<MeshRenderer>()->bounds());
    }

    void Stop(const std::string& picture) {
        if (window_) {
            PlayerLoop::RunFrame();
            const std::filesystem::path folder(std::getenv("MARBLECAST_SHOTS"));
            EXPECT_TRUE(RenderPipeline::SaveScreenshot((folder / (picture + ".png")).string()));
            WindowRunner::Close();
            window_.reset();
        }
        StopProgram();
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
               b.yMin() < a.yMax();
    }

    // What draws something: shown, not clear, and a text with letters.
    static bool Drawn(const Graphic& graphic) {
        if (!graphic.isActiveAndEnabled() || graphic.color.a <= 0.0f) return false;
        const auto* text = dynamic_cast<const Text*>(&graphic);
        return text == nullptr || !text->text.empty();
    }

    // A hint's hand acts out its gesture on the mould, where the finger goes.
    static bool InHintHand(const Graphic& graphic) {
        for (const Transform* up = graphic.transform(); up != nullptr; up = up->parent()) {
            const Transform* hint = up->parent();
            if (up->gameObject()->name == "Gesture" && hint != nullptr &&
                hint->gameObject()->GetComponent<FunctionsLoop>() != nullptr) {
                return true;
            }
        }
        return false;
    }

    static std::string PathOf(const GameObject* object) {
        std::string path = object->name;
        for (const Transform* up = object->transform()->parent();
             up != nullptr && up->gameObject()->name != "Canvas"; up = up->parent()) {
            path = up->gameObject()->name + "/" + path;
        }
        return path;
    }

    // The stage buttons in turn, as the level shows them.
    static std::vector<GameObject*> StageButtons() {
        const GameManager* controller = GameManager::Instance.get();
        return {controller->_DeformBtn.get(), controller->_UIManager->_CleanBtn.get(),
                controller->_UIManager->_FinishBtn.get()};
    }

    std::unique_ptr<Window> window_;
};

TEST_F(HudLayoutTest, NothingOnTheInterfaceCoversTheMouldAtAnySize) {
    for (const Size& size : kSizes) {
        Screen::SetSize(size.width, size.height);
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE(std::string(size.name) + ", level " + std::to_string(level));
            StartLevel(level);
            Canvas::ForceUpdateCanvases();
            const Rect mould = MouldBox();
            for (const Graphic* graphic :
                 GameObject::Find("Canvas")->GetComponentsInChildren<Graphic>()) {
                // The fire ring is drawn round the cup, on the mould by design,
                // and so is the hand of a hint.
                if (!Drawn(*graphic) || graphic->gameObject()->name == "FireTimer" ||
                    InHintHand(*graphic)) {
                    continue;
                }
                const Rect part = graphic->rectTransform()->worldRect();
                EXPECT_FALSE(Overlap(part, mould))
                    << PathOf(graphic->gameObject()) << " at " << part.x << ", " << part.y
                    << " over the mould " << mould.x << ".." << mould.xMax() << ", " << mould.y
                    << ".." << mould.yMax();
            }
            for (GameObject* button : StageButtons()) {
                button->SetActive(true);
                Canvas::ForceUpdateCanvases();
                EXPECT_FALSE(Overlap(button->transformAs<RectTransform>()->worldRect(), mould))
                    << button->name;
                button->SetActive(false);
            }
            Stop(std::string("hud-") + size.name + "-level" + std::to_string(level));
        }
    }
}

// Melt, Clean and Finish stand where the wheel is not: clear of its ring, its
// slots and its pin, inside the screen's margin, and each a touch target of
// at least 120 units.
TEST_F(HudLayoutTest, TheStageButtonsKeepOffTheColourWheelAtAnySize) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        Screen::SetSize(size.width, size.height);
        StartLevel(20);
        Canvas::ForceUpdateCanvases();
        const float unit = GameObject::Find("Canvas")->GetComponent<Canvas>()->scaleFactor();
        const Rect wheel = Shown("Wheel")->worldRect();
        std::vector<Rect> taken = {Shown("Pin")->worldRect()};
        for (int slot = 0; Shown("Slot" + std::to_string(slot)) != nullptr; ++slot) {
            taken.push_back(Shown("Slot" + std::to_string(slot))->worldRect());
        }
        ASSERT_GT(taken.size(), 8u);
        for (const char* other : {"SkipBtn", "CustomDesignBtn", "ResetBtn"}) {
            taken.push_back(Shown(other)->worldRect());
        }
        const Rect screen(0.0f, 0.0f, static_cast<float>(size.width),
                          static_cast<float>(size.height));
        for (GameObject* button : StageButtons()) {
            SCOPED_TRACE(button->name);
            button->SetActive(true);
            Canvas::ForceUpdateCanvases();
            const Rect pill = button->transformAs<RectTransform>()->worldRect();
            for (const Rect& other : taken) EXPECT_FALSE(Overlap(pill, other));
            // The ring is round: the pill's nearest point to its centre lies
            // outside it.
            const Vector2 centre = wheel.center();
            const Vector2 nearest(std::clamp(centre.x, pill.xMin(), pill.xMax()),
                                  std::clamp(centre.y, pill.yMin(), pill.yMax()));
            EXPECT_GT((nearest - centre).magnitude(), wheel.width * 0.5f);
            EXPECT_GE(pill.width / unit, 120.0f);
            EXPECT_GE(pill.height / unit, 120.0f);
            const float margin = 48.0f * unit - 0.5f;
            EXPECT_GE(pill.xMin() - screen.xMin(), margin);
            EXPECT_GE(screen.xMax() - pill.xMax(), margin);
            EXPECT_GE(pill.yMin() - screen.yMin(), margin);
            const Text* label = button->GetComponentInChildren<Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_LE(label->preferredWidth(), label->rectTransform()->rect().width) << label->text;
            button->SetActive(false);
        }
        Stop(std::string("stage-buttons-") + size.name);
    }
}

}  // namespace
