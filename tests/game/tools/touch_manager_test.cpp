#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/balls/helper_script.h"
#include "game/tools/touch_manager.h"

using namespace engine;
using namespace game;

namespace {

// A tool as the drop cup and the melt tool are: it hears the touch events
// while it is enabled, and ignores a touch that begins on the interface.
struct RecordingTool : MonoBehaviour {
    std::vector<std::string> heard;
    bool started = false;

    void OnEnable() override {
        TouchManager::OnTouchDown.Add(this, &RecordingTool::Down);
        TouchManager::OnTouchUp.Add(this, &RecordingTool::Up);
        TouchManager::OnTouchDrag.Add(this, &RecordingTool::Drag);
        TouchManager::OnTouchStationary.Add(this, &RecordingTool::Stationary);
        TouchManager::OnTouch.Add(this, &RecordingTool::Touch);
    }
    void OnDisable() override {
        TouchManager::OnTouchDown.Remove(this, &RecordingTool::Down);
        TouchManager::OnTouchUp.Remove(this, &RecordingTool::Up);
        TouchManager::OnTouchDrag.Remove(this, &RecordingTool::Drag);
        TouchManager::OnTouchStationary.Remove(this, &RecordingTool::Stationary);
        TouchManager::OnTouch.Remove(this, &RecordingTool::Touch);
    }
    void Down(Vector3 pos) {
        Note("Down", pos);
        started = !HelperScript::IsPointerOverUIObject();
    }
    void Up(Vector3 pos) { Note("Up", pos); }
    void Drag(Vector3 pos) { Note("Drag", pos); }
    void Stationary(Vector3 pos) { Note("Stationary", pos); }
    void Touch(Vector3 pos) { Note("Touch", pos); }
    void Note(const char* what, Vector3 pos) {
        EXPECT_FLOAT_EQ(pos.z, 0.0f);
        heard.push_back(what);
    }
};

class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Input::Install();
        GameObject::Create("TouchManager")->AddComponent<TouchManager>();
        tool_ = GameObject::Create("Tool")->AddComponent<RecordingTool>();
    }
    void TearDown() override { Runtime::Reset(); }

    // What the tool heard in each of the next `frames` frames.
    std::vector<std::string> Heard(int frames) {
        std::vector<std::string> frameByFrame;
        for (int i = 0; i < frames; ++i) {
            tool_->heard.clear();
            PlayerLoop::RunFrame();
            std::string line;
            for (const std::string& event : tool_->heard) line += (line.empty() ? "" : " ") + event;
            frameByFrame.push_back(line);
        }
        return frameByFrame;
    }

    RecordingTool* tool_ = nullptr;
};

TEST_F(TouchManagerTest, EachPhaseOfTheFirstTouchRaisesItsEvents) {
    struct Case {
        const char* name;
        void (*script)();
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"a tap over two frames",
         [] {
             InputInjector::Tap({100, 200});
         },
         {"Down Touch", "Up", ""}},
        {"a cancelled touch",
         [] {
             InputInjector::Press({100, 200});
             InputInjector::Cancel();
         },
         {"Down Touch", "Up Touch", ""}},
        {"a finger held still",
         [] {
             InputInjector::Press({100, 200});
             InputInjector::Wait(2);
             InputInjector::Release();
         },
         {"Down Touch", "Stationary Touch", "Stationary Touch", "Up"}},
        {"a moving finger",
         [] {
             InputInjector::Press({100, 200});
             InputInjector::MoveTo({140, 200}, 2);
             InputInjector::Release();
         },
         {"Down Touch", "Drag Touch", "Drag Touch", "Up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        EXPECT_EQ(Heard(static_cast<int>(c.frames.size())), c.frames);
        InputInjector::Clear();
        Heard(2);
    }
}

TEST_F(TouchManagerTest, ASecondFingerNeitherStartsNorEndsAnything) {
    Touch first;
    first.fingerId = 0;
    first.phase = TouchPhase::Stationary;
    Touch second;
    second.fingerId = 1;
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        second.phase = phase;
        tool_->heard.clear();
        TouchManager::RaiseFor({first, second});
        EXPECT_EQ(tool_->heard, (std::vector<std::string>{"Stationary", "Touch"}));
    }
    tool_->heard.clear();
    TouchManager::RaiseFor({});
    EXPECT_TRUE(tool_->heard.empty()) << "no finger, no event";
}

TEST_F(TouchManagerTest, ADisabledToolHearsNothing) {
    tool_->SetEnabled(false);
    InputInjector::Press({100, 200});
    InputInjector::MoveTo({150, 200}, 1);
    InputInjector::Release();
    EXPECT_EQ(Heard(3), (std::vector<std::string>{"", "", ""}));
    tool_->SetEnabled(true);
    InputInjector::Tap({100, 200});
    EXPECT_EQ(Heard(2), (std::vector<std::string>{"Down Touch", "Up"}));
}

TEST_F(TouchManagerTest, ATouchThatBeginsOnAButtonDoesNotStartTheTool) {
    Screen::SetSize(540, 960);
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create<RectTransform>("Button", canvas->transform());
    auto* rect = button->transformAs<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({200, 100});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    struct Case {
        const char* name;
        Vector2 at;
        bool onInterface;
    };
    for (const Case& c :
         {Case{"on the button", {50, 50}, true}, Case{"on the piece", {300, 600}, false}}) {
        SCOPED_TRACE(c.name);
        InputInjector::Tap(c.at);
        Heard(1);
        EXPECT_EQ(HelperScript::IsPointerOverUIObject(), c.onInterface);
        EXPECT_EQ(tool_->started, !c.onInterface);
        Heard(1);
    }
}

}  // namespace
