#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/window_runner.h"
#include "engine/core/screen.h"
#include "engine/input/input_injector.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/e2e/level_screen_fixture.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/screen_box.h"

using namespace engine;
using namespace game;

namespace {

// The cup is held down over the mould this long: time for it to show its
// ring, and, for pictures, to get ready and pour for a while.
constexpr int kHoldFrames = 30;
constexpr int kPictureHoldFrames = 240;

struct WindowSize {
    int width;
    int height;
};

// Phone portrait, squarer, landscape, wide, narrow, and a full-HD screen.
constexpr WindowSize kWindowSizes[] = {{540, 960},  {720, 1000}, {900, 700},
                                       {1280, 720}, {400, 960},  {1920, 1080}};

std::string NameOf(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect common = Rect::Intersect(a, b);
    return common.width > 0.0f && common.height > 0.0f;
}

// Half a pixel of rounding either way.
bool Within(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

std::string Describe(const Rect& rect) {
    return std::to_string(static_cast<int>(rect.xMin())) + ".." +
           std::to_string(static_cast<int>(rect.xMax())) + " x " +
           std::to_string(static_cast<int>(rect.yMin())) + ".." +
           std::to_string(static_cast<int>(rect.yMax()));
}

std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    for (const Transform* up = object->transform()->parent();
         up != nullptr && up->gameObject()->name != "Canvas"; up = up->parent()) {
        path = up->gameObject()->name + "/" + path;
    }
    return path;
}

bool IsAncestor(const Transform* above, const Transform* below) {
    for (const Transform* node = below->parent(); node != nullptr; node = node->parent()) {
        if (node == above) return true;
    }
    return false;
}

// What draws something: shown, not clear, and a text with letters.
bool Drawn(const Graphic& graphic) {
    if (!graphic.isActiveAndEnabled() || graphic.color.a <= 0.0f) return false;
    const auto* text = dynamic_cast<const Text*>(&graphic);
    return text == nullptr || !text->text.empty();
}

// The fire ring and its track are drawn round the cup, on the mould by design.
bool OnTheFireRing(const Graphic& graphic) {
    for (const Transform* node = graphic.transform(); node != nullptr; node = node->parent()) {
        if (node->gameObject()->name == "FireTimer") return true;
    }
    return false;
}

struct Control {
    std::string name;
    const Transform* transform;
    Rect rect;
};

// The buttons shown under `screen` (the whole canvas, or a card that covers
// the rest).
std::vector<Control> ShownControls(const std::string& screen) {
    std::vector<Control> controls;
    for (const Button* button : GameObject::Find(screen)->GetComponentsInChildren<Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable) continue;
        controls.push_back({PathOf(button->gameObject()), button->transform(),
                            button->gameObject()->transformAs<RectTransform>()->worldRect()});
    }
    return controls;
}

// The real game scene in a window of each size of the table: a level with
// the cup held over it, then its result card. The window is the test's
// screen; with MARBLECAST_SHOTS set, the cup pours for longer and the
// screens of a few levels are kept there as pictures.
class WindowLayoutTest : public LevelScreenTest {
protected:
    void TearDown() override {
        CloseWindow();
        // The screen size outlives the program's runtime.
        Screen::SetSize(540, 960);
        LevelScreenTest::TearDown();
    }

    static bool Keeping() { return std::getenv("MARBLECAST_SHOTS") != nullptr; }

    // Level `level` started at that window size, a colour chosen on the
    // wheel, and the cup held over the mould for a while.
    void StartPouring(const WindowSize& size, int level) {
        Screen::SetSize(size.width, size.height);
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        if (Keeping()) {
            window_ = WindowRunner::OpenOffscreen(size.width, size.height);
            if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
        }
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0, level);
        PlayerLoop::RunFrames(30);
        ASSERT_NE(GameManager::Instance.get(), nullptr);
        TapOn("ColorPicker");
        PlayerLoop::RunFrames(10);
        ASSERT_NE(Shown("CupPercent"), nullptr) << "no colour was chosen";
        const Rect mould = MouldBox();
        InputInjector::Press(mould.center());
        PlayerLoop::RunFrames(Keeping() ? kPictureHoldFrames : kHoldFrames);
        InputInjector::Release();
        PlayerLoop::RunFrames(3);
    }

    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) PlayerLoop::RunFrame();
        return done();
    }

    static void FinishToTheResult() {
        GameManager::Instance->StartFinish();
        ASSERT_TRUE(
            RunUntil([] { return GameManager::Instance->_UIManager->starsGiven(); }, 8 * 60))
            << "no result card";
    }

    // The screen box round the carved mould, walls and all.
    static Rect MouldBox() {
        const LevelDetailScript* level = LevelManager::Instance->_CurrentLevelInfo.get();
        return ScreenBoxOf(level->_CarvedPiece->GetComponent<MeshRenderer>()->bounds());
    }

    // The target picture is seen in its circle, whatever the window's shape.
    static void ExpectTargetInItsCircle() {
        PlayerLoop::RunFrame();
        Canvas::ForceUpdateCanvases();
        const LevelDetailScript* level = LevelManager::Instance->_CurrentLevelInfo.get();
        const Transform* picture = level->_CompleteProduct->transform()->Find("Picture");
        ASSERT_NE(picture, nullptr);
        const Rect seen =
            ScreenBoxOf(picture->gameObject()->GetComponent<MeshRenderer>()->bounds());
        const Rect circle = GameManager::Instance->_UIManager->_TargetImg->worldRect();
        EXPECT_TRUE(circle.Contains(seen.center()))
            << "the picture at " << Describe(seen) << ", its circle at " << Describe(circle);
        EXPECT_LE(std::max(seen.width, seen.height), 1.05f * circle.width)
            << "the picture at " << Describe(seen) << ", its circle at " << Describe(circle);
    }

    static Rect WindowRect() {
        return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height()));
    }

    // No two controls overlap (a control inside another, as a wheel's slot
    // in the wheel, is part of it), a touch on each reaches it, and
    // everything drawn is inside the window.
    static void ExpectLaidOut(const std::string& screen) {
        Canvas::ForceUpdateCanvases();
        const std::vector<Control> controls = ShownControls(screen);
        EXPECT_FALSE(controls.empty());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                if (IsAncestor(a.transform, b.transform) || IsAncestor(b.transform, a.transform)) {
                    continue;
                }
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << a.name << " at " << Describe(a.rect) << " over " << b.name << " at "
                    << Describe(b.rect);
            }
        }
        // A touch on a control's middle is taken by that control.
        for (const Control& control : controls) {
            const std::vector<RaycastResult> hits = Canvas::RaycastAll(control.rect.center());
            ASSERT_FALSE(hits.empty()) << control.name;
            const Transform* hit = hits.front().gameObject->transform();
            EXPECT_TRUE(hit == control.transform || IsAncestor(control.transform, hit))
                << "a touch on " << control.name << " lands on "
                << PathOf(hits.front().gameObject.get());
        }
        for (const Graphic* graphic :
             GameObject::Find("Canvas")->GetComponentsInChildren<Graphic>()) {
            if (!Drawn(*graphic)) continue;
            const Rect part = graphic->rectTransform()->worldRect();
            EXPECT_TRUE(Within(part, WindowRect()))
                << PathOf(graphic->gameObject()) << " at " << Describe(part) << " leaves the "
                << Describe(WindowRect()) << " window";
        }
    }

    // The mould whole in the window, nothing on the interface over it.
    static void ExpectMouldInView() {
        Canvas::ForceUpdateCanvases();
        const Rect mould = MouldBox();
        EXPECT_TRUE(Within(mould, WindowRect())) << "the mould at " << Describe(mould);
        for (const Graphic* graphic :
             GameObject::Find("Canvas")->GetComponentsInChildren<Graphic>()) {
            if (!Drawn(*graphic) || OnTheFireRing(*graphic)) continue;
            const Rect part = graphic->rectTransform()->worldRect();
            EXPECT_FALSE(Overlap(part, mould))
                << PathOf(graphic->gameObject()) << " at " << Describe(part)
                << " over the mould at " << Describe(mould);
        }
    }

    void Keep(const std::string& picture) {
        if (!window_) return;
        PlayerLoop::RunFrame();
        const std::filesystem::path folder(std::getenv("MARBLECAST_SHOTS"));
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((folder / (picture + ".png")).string()));
    }

    void CloseWindow() {
        if (!window_) return;
        WindowRunner::Close();
        window_.reset();
    }

    std::unique_ptr<Window> window_;
};

TEST_F(WindowLayoutTest, EveryLevelBeingPouredFitsEveryWindowSize) {
    for (int level = 1; level <= 20; ++level) {
        for (const WindowSize& size : kWindowSizes) {
            SCOPED_TRACE(NameOf(size) + ", level " + std::to_string(level));
            StartPouring(size, level);
            ExpectLaidOut("Canvas");
            ExpectMouldInView();
            ExpectTargetInItsCircle();
            // A level of wide moulds and the last one are enough to look at.
            if (level == 3 || level == 20)
                Keep("level" + std::to_string(level) + "-" + NameOf(size));
            CloseWindow();
            StopProgram();
        }
    }
}

TEST_F(WindowLayoutTest, TheResultCardFitsEveryWindowSize) {
    for (const WindowSize& size : kWindowSizes) {
        SCOPED_TRACE(NameOf(size));
        StartPouring(size, 1);
        FinishToTheResult();
        ExpectLaidOut("ResultPanel");
        Keep("result-" + NameOf(size));
        CloseWindow();
        StopProgram();
    }
}

// A window resized while a level is up is laid out again at once: the next
// frame fits the new size.
TEST_F(WindowLayoutTest, ResizingWhilePlayingReLaysTheScreenAtOnce) {
    StartPouring(kWindowSizes[0], 1);
    for (const WindowSize& size : kWindowSizes) {
        SCOPED_TRACE(NameOf(size));
        Screen::SetSize(size.width, size.height);
        PlayerLoop::RunFrame();
        ExpectLaidOut("Canvas");
        ExpectMouldInView();
        ExpectTargetInItsCircle();
    }
}

}  // namespace
