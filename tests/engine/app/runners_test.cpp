#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/headless_runner.h"
#include "engine/app/player_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "tests/engine/app/app_fixture.h"

using namespace engine;

namespace {

struct Player : MonoBehaviour {
    int quitAtFrame = -1;
    int updates = 0;
    int quits = 0;
    bool sawPress = false;
    void Update() override {
        ++updates;
        sawPress = sawPress || Input::GetMouseButtonDown(0);
        if (updates == quitAtFrame) Application::Quit();
    }
    void OnApplicationQuit() override {
        ++quits;
        PlayerPrefs::SetInt("Updates", updates);
    }
};

class HeadlessRunnerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        PlayerPrefs::Open(folder() / "prefs.json");
        // Created a frame ahead, so that it updates in every frame of the run.
        player_ = GameObject::Create("player")->AddComponent<Player>();
        PlayerLoop::RunFrame();
        player_->updates = 0;
    }
    Player* player_ = nullptr;
};

TEST_F(HeadlessRunnerTest, RunsTheFramesAskedForInSimulatedTimeThenQuits) {
    Time::SetDeterministic(false);
    const int framesBefore = Time::frameCount();
    const HeadlessRunSummary summary = HeadlessRunner::Run(120);
    EXPECT_EQ(summary.frames, 120);
    EXPECT_NEAR(summary.simulatedSeconds, 2.0, 1e-4);
    EXPECT_FALSE(summary.quitRequested);
    EXPECT_TRUE(Time::deterministic());
    EXPECT_EQ(Time::frameCount() - framesBefore, 120);
    EXPECT_EQ(player_->updates, 120);
    EXPECT_EQ(player_->quits, 1);
    // The quit sequence writes what OnApplicationQuit stored.
    PlayerPrefs::Open(folder() / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt("Updates"), 120);
}

TEST_F(HeadlessRunnerTest, StopsAfterTheFrameInWhichTheGameQuit) {
    player_->quitAtFrame = 5;
    const HeadlessRunSummary summary = HeadlessRunner::Run(120);
    EXPECT_EQ(summary.frames, 5);
    EXPECT_TRUE(summary.quitRequested);
    EXPECT_EQ(player_->quits, 1);
}

TEST_F(HeadlessRunnerTest, InjectedInputReachesTheGame) {
    Input::QueueMouseButton(0, true, {10.0f, 10.0f});
    HeadlessRunner::Run(2);
    EXPECT_TRUE(player_->sawPress);
}

struct PressTarget : MonoBehaviour {
    std::vector<std::string> heard;
    void OnMouseDown() override { heard.push_back("down"); }
    void OnMouseDrag() override { heard.push_back("drag"); }
    void OnMouseUp() override { heard.push_back("up"); }
};

// The runner's input phase also feeds the colliders' pointer callbacks, so a
// tap on an object in the scene reaches its scripts.
TEST_F(HeadlessRunnerTest, APressOnAColliderReachesItsScripts) {
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    GameObject* target = GameObject::Create("target");
    target->AddComponent<BoxCollider>();
    auto* listener = target->AddComponent<PressTarget>();
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    const Vector2 corner(2.0f, 2.0f);

    Input::QueueMouseButton(0, true, centre);
    Input::QueueMouseButton(0, false, centre);
    Input::QueueMouseButton(0, true, corner);
    Input::QueueMouseButton(0, false, corner);
    HeadlessRunner::Run(5);

    EXPECT_EQ(listener->heard, (std::vector<std::string>{"down", "up"}));
}

struct FocusListener : MonoBehaviour {
    std::vector<bool> heard;
    void OnApplicationFocus(bool focused) override { heard.push_back(focused); }
};

TEST_F(HeadlessRunnerTest, WindowFocusChangesReachLiveBehavioursOnly) {
    auto* listening = GameObject::Create("listening")->AddComponent<FocusListener>();
    auto* disabled = GameObject::Create("disabled")->AddComponent<FocusListener>();
    disabled->SetEnabled(false);
    WindowEvent event;
    event.type = WindowEvent::Type::FocusLost;
    WindowRunner::ForwardToInput(event);
    event.type = WindowEvent::Type::FocusGained;
    WindowRunner::ForwardToInput(event);
    EXPECT_EQ(listening->heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(disabled->heard.empty());
}

TEST(FramePacer, TheIntervalFollowsTheTargetRateAndZeroOrLessLeavesItToTheDisplay) {
    using std::chrono::nanoseconds;
    EXPECT_EQ(FramePacer::Interval(60), nanoseconds(16666666));
    EXPECT_EQ(FramePacer::Interval(30), nanoseconds(33333333));
    EXPECT_EQ(FramePacer::Interval(0), FramePacer::Clock::duration::zero());
    EXPECT_EQ(FramePacer::Interval(-1), FramePacer::Clock::duration::zero());
}

TEST(FramePacer, AFrameIsDueOneIntervalAfterTheLastUnlessThePacerFellBehind) {
    using namespace std::chrono_literals;
    const FramePacer::Clock::time_point start{};
    const FramePacer::Clock::duration interval = 20ms;
    struct Case {
        const char* what;
        FramePacer::Clock::duration now;
        FramePacer::Clock::duration expected;
    };
    const std::vector<Case> cases = {
        {"early: wait for the slot", 5ms, 20ms},
        {"a little late: the slot still counts", 30ms, 20ms},
        {"more than a frame behind: start again from now", 45ms, 45ms},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacer::NextDue(start, start + c.now, interval), start + c.expected)
            << c.what;
    }
}

}  // namespace
