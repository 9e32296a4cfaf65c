#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class Activation : public JournalFixture {
protected:
    static std::vector<std::string> Since(std::size_t index) {
        return {Journal().begin() + static_cast<std::ptrdiff_t>(index), Journal().end()};
    }
};

// Counts the frames it lives through, one step per frame.
Routine Ticker(Recorder* self, int* ticks) {
    for (;;) {
        co_await NextFrame{};
        ++*ticks;
        self->Note("tick");
    }
}

TEST_F(Activation, DeactivationStopsRoutinesAndInvokesAndDisablesOnce) {
    Recorder* parent = MakeRecorder("parent");
    Recorder* child = MakeRecorder("child", parent->transform());
    Recorder* sleeper = MakeRecorder("sleeper", parent->transform());
    sleeper->gameObject()->SetActive(false);
    int parentTicks = 0, childTicks = 0, invoked = 0;
    parent->StartCoroutine(Ticker(parent, &parentTicks));
    child->StartCoroutine(Ticker(child, &childTicks));
    child->Invoke([&] { ++invoked; }, 0.1f, "later");
    child->InvokeRepeating([&] { ++invoked; }, 0.0f, 0.02f, "often");
    PlayerLoop::RunFrames(2);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 2);
    const int invokedBefore = invoked;
    EXPECT_GT(invokedBefore, 0);

    const std::size_t mark = Journal().size();
    parent->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"2 parent OnDisable", "2 child OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->IsInvoking());
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 2);
    EXPECT_EQ(invoked, invokedBefore);
    EXPECT_EQ(Count("12 child Update"), 0);

    // Back on: OnEnable again, but neither Awake nor Start, and the stopped
    // routines and invocations stay stopped.
    const std::size_t back = Journal().size();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Since(back), (std::vector<std::string>{"12 parent OnEnable", "12 child OnEnable"}));
    PlayerLoop::RunFrames(5);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(invoked, invokedBefore);
    EXPECT_EQ(Count("0 child Awake"), 1);
    EXPECT_EQ(Count("1 child Start"), 1);
    EXPECT_EQ(Count("13 child Start"), 0);
    EXPECT_EQ(Count("13 child Update"), 1);
    // The sleeper, inactive on its own, was never woken by any of this.
    EXPECT_EQ(Count("0 sleeper OnDisable"), 1);
    EXPECT_EQ(Count("12 sleeper OnEnable"), 0);
}

// A behaviour switched off keeps its routines and invocations until its
// object goes inactive, from its own switch or an ancestor's: that ends
// them, though it gets no second OnDisable, and they stay ended when
// everything is back on.
TEST_F(Activation, DeactivationEndsTheRoutinesAndInvokesOfDisabledBehavioursToo) {
    struct Case {
        const char* name;
        bool viaParent;
        std::vector<std::string> deactivation;
    };
    const std::vector<Case> cases = {
        {"its own object", false, {}},
        {"an ancestor", true, {"2 parent OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Journal().clear();
        Recorder* parent = MakeRecorder("parent");
        Recorder* worker = MakeRecorder("worker", parent->transform());
        int ticks = 0;
        worker->StartCoroutine(Ticker(worker, &ticks));
        worker->InvokeRepeating([worker] { worker->Note("invoke"); }, 0.0f, 0.02f, "often");
        PlayerLoop::RunFrame();
        worker->SetEnabled(false);
        PlayerLoop::RunFrame();
        GameObject* switched = c.viaParent ? parent->gameObject() : worker->gameObject();
        switched->SetActive(false);
        EXPECT_FALSE(worker->IsInvoking("often"));
        PlayerLoop::RunFrames(2);
        switched->SetActive(true);
        worker->SetEnabled(true);
        PlayerLoop::RunFrames(2);

        std::vector<std::string> expected = {
            "0 parent OnEnable",  "0 worker OnEnable", "1 worker tick",  "1 worker invoke",
            "1 worker OnDisable", "2 worker tick",     "2 worker invoke"};
        expected.insert(expected.end(), c.deactivation.begin(), c.deactivation.end());
        if (c.viaParent) expected.push_back("4 parent OnEnable");
        expected.push_back("4 worker OnEnable");
        std::vector<std::string> seen;
        std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(seen),
                     [](const std::string& line) {
                         return line.ends_with("tick") || line.ends_with("invoke") ||
                                line.ends_with("OnEnable") || line.ends_with("OnDisable");
                     });
        EXPECT_EQ(Joined(seen), Joined(expected));
        EXPECT_EQ(ticks, 2);
    }
}

TEST_F(Activation, DisablingABehaviourKeepsItsRoutinesAndInvokes) {
    Recorder* recorder = MakeRecorder("worker");
    int ticks = 0, invoked = 0;
    recorder->StartCoroutine(Ticker(recorder, &ticks));
    recorder->Invoke([&] { ++invoked; }, 0.05f, "Count");
    PlayerLoop::RunFrame();
    const std::size_t mark = Journal().size();
    recorder->SetEnabled(false);
    recorder->SetEnabled(false);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"1 worker OnDisable"}));
    PlayerLoop::RunFrames(4);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(Count("3 worker Update"), 0);
    recorder->SetEnabled(true);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Count("5 worker OnEnable"), 1);
    EXPECT_EQ(Count("6 worker Update"), 1);
    EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(),
                            [](const std::string& line) { return line.ends_with("Start"); }),
              1);
}

TEST_F(Activation, ABehaviourDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Recorder* recorder = MakeRecorder("late");
    recorder->SetEnabled(false);
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(Count("1 late Start"), 0);
    recorder->SetEnabled(true);
    PlayerLoop::RunFrame();
    const std::vector<std::string> expected = {
        "0 late Awake", "0 late OnEnable",    "0 late OnDisable", "3 late OnEnable",
        "4 late Start", "4 late FixedUpdate", "4 late Update",    "4 late LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(Activation, InactiveObjectsSleepUntilFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* recorder = GameObject::Create("inside", parent->transform())->AddComponent<Recorder>();
    EXPECT_FALSE(recorder->awakened());
    EXPECT_FALSE(recorder->StartCoroutine(Ticker(recorder, nullptr)));
    EXPECT_EQ(log().Count(LogType::Warning), 1);
    PlayerLoop::RunFrames(2);
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    PlayerLoop::RunFrame();
    const std::vector<std::string> expected = {"2 inside Awake",  "2 inside OnEnable",
                                               "3 inside Start",  "3 inside FixedUpdate",
                                               "3 inside Update", "3 inside LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(Activation, DeactivatingItselfInUpdateSkipsItsLateUpdate) {
    MakeRecorder("quitter", nullptr, [](Recorder& self, std::string_view callback) {
        if (callback == "Update") self.gameObject()->SetActive(false);
    });
    PlayerLoop::RunFrames(2);
    const std::vector<std::string> expected = {"0 quitter Awake", "0 quitter OnEnable",
                                               "1 quitter Start", "1 quitter Update",
                                               "1 quitter OnDisable"};
    EXPECT_EQ(Journal(), expected);
}

// Moving an object under an inactive parent deactivates it in the hierarchy.
TEST_F(Activation, ReparentingFollowsTheNewParentsState) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    Recorder* mover = MakeRecorder("mover");
    mover->transform()->SetParent(off->transform());
    EXPECT_FALSE(mover->isActiveAndEnabled());
    mover->transform()->SetParent(nullptr);
    EXPECT_TRUE(mover->isActiveAndEnabled());
    const std::vector<std::string> expected = {"0 mover Awake", "0 mover OnEnable",
                                               "0 mover OnDisable", "0 mover OnEnable"};
    EXPECT_EQ(Journal(), expected);
}

}  // namespace
