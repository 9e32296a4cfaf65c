#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class FrameOrder : public CoreFixture {};

Routine Steps(Recorder* self) {
    self->Note("routine begins");
    co_await NextFrame{};
    self->Note("routine next frame");
    co_await WaitForSeconds{0.05f};
    self->Note("routine waited 0.05 s");
    co_await WaitForEndOfFrame{};
    self->Note("routine end of frame");
}

// A small scene over seven 1/60 s frames: A starts a routine, an invocation
// and a delayed destroy of C in Start; creates B in its second Update and
// destroys it in its third. The hooks of every phase note themselves.
TEST_F(FrameOrder, OneTableOfEveryCallbackOverSevenFrames) {
    Journal().clear();
    for (auto [phase, name] : {std::pair{PlayerLoop::Phase::Input, "input"},
                               std::pair{PlayerLoop::Phase::PhysicsStep, "physics"},
                               std::pair{PlayerLoop::Phase::Tweens, "tweens"},
                               std::pair{PlayerLoop::Phase::Render, "render"},
                               std::pair{PlayerLoop::Phase::EndOfFrame, "end"}}) {
        SetHook(phase, std::string("order-") + name, [name] { Note("hook", name); });
    }
    Ref<Recorder> b;
    Recorder* c = nullptr;
    Recorder* a = MakeRecorder("A", nullptr, [&](Recorder& self, std::string_view callback) {
        if (callback == "Start") {
            self.StartCoroutine(Steps(&self));
            self.Invoke([&self] { self.Note("invoke"); }, 0.03f, "Note");
            Object::Destroy(c->gameObject(), 0.05f);
        }
        if (callback == "Update" && Time::frameCount() == 2) b = MakeRecorder("B");
        if (callback == "Update" && Time::frameCount() == 3) Object::Destroy(b->gameObject());
    });
    c = MakeRecorder("C");

    PlayerLoop::RunFrames(7);

    const std::vector<std::string> expected = {
        "0 A Awake", "0 A OnEnable", "0 C Awake", "0 C OnEnable",
        // Frame 1: no fixed step is owed yet (1/60 s < 0.02 s).
        "1 hook input", "1 A Start", "1 A routine begins", "1 C Start", "1 A Update", "1 C Update",
        "1 hook tweens", "1 A LateUpdate", "1 C LateUpdate", "1 hook render", "1 hook end",
        // Frame 2: one fixed step; B is created inside A's Update and wakes at once.
        "2 hook input", "2 A FixedUpdate", "2 C FixedUpdate", "2 hook physics", "2 A Update",
        "2 B Awake", "2 B OnEnable", "2 C Update", "2 A routine next frame", "2 hook tweens",
        "2 A LateUpdate", "2 C LateUpdate", "2 hook render", "2 hook end",
        // Frame 3: B starts before its first fixed step; it is destroyed at the
        // end of the frame it was told to.
        "3 hook input", "3 B Start", "3 A FixedUpdate", "3 C FixedUpdate", "3 B FixedUpdate",
        "3 hook physics", "3 A Update", "3 C Update", "3 B Update", "3 A invoke", "3 hook tweens",
        "3 A LateUpdate", "3 C LateUpdate", "3 B LateUpdate", "3 hook render", "3 B OnDisable",
        "3 B OnDestroy", "3 hook end",
        // Frame 4: C's delayed destroy (0.05 s after frame 1) falls due.
        "4 hook input", "4 A FixedUpdate", "4 C FixedUpdate", "4 hook physics", "4 A Update",
        "4 C Update", "4 hook tweens", "4 A LateUpdate", "4 C LateUpdate", "4 hook render",
        "4 C OnDisable", "4 C OnDestroy", "4 hook end",
        // Frame 5: the 0.05 s wait set in frame 2 ends; end of frame comes after render.
        "5 hook input", "5 A FixedUpdate", "5 hook physics", "5 A Update",
        "5 A routine waited 0.05 s", "5 hook tweens", "5 A LateUpdate", "5 hook render",
        "5 A routine end of frame", "5 hook end", "6 hook input", "6 A FixedUpdate",
        "6 hook physics", "6 A Update", "6 hook tweens", "6 A LateUpdate", "6 hook render",
        "6 hook end",
        // Frame 7: five fixed steps fit in six frames, so this one has none.
        "7 hook input", "7 A Update", "7 hook tweens", "7 A LateUpdate", "7 hook render",
        "7 hook end"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    EXPECT_FALSE(b);
    EXPECT_TRUE(Ref<Recorder>(a));
}

// The physics side of a frame: a ball made inside a trigger (here in A's
// Update) starts before its first FixedUpdate and before it hears the
// enter; one that a trigger message spawns during a fixed step starts
// before Update and updates in the same frame.
TEST_F(FrameOrder, NewObjectsStartBeforeTheirFirstFixedStepAndPhysicsMessage) {
    Journal().clear();
    std::vector<Ref<Recorder>> entering;
    SetHook(PlayerLoop::Phase::PhysicsStep, "order-triggers", [&entering] {
        for (const Ref<Recorder>& ball : entering) {
            if (ball) ball->Note("trigger enter");
        }
        entering.clear();
        if (Time::frameCount() == 3) MakeRecorder("spawned");
    });
    MakeRecorder("A", nullptr, [&entering](Recorder&, std::string_view callback) {
        if (callback == "Update" && Time::frameCount() == 1) {
            entering.emplace_back(MakeRecorder("ball"));
        }
    });

    PlayerLoop::RunFrames(3);

    const std::vector<std::string> expected = {
        "0 A Awake", "0 A OnEnable",
        // Frame 1: no fixed step is owed yet; the ball wakes inside A's Update.
        "1 A Start", "1 A Update", "1 ball Awake", "1 ball OnEnable", "1 A LateUpdate",
        // Frame 2: the ball starts first, then steps, then hears the trigger.
        "2 ball Start", "2 A FixedUpdate", "2 ball FixedUpdate", "2 ball trigger enter",
        "2 A Update", "2 ball Update", "2 A LateUpdate", "2 ball LateUpdate",
        // Frame 3: what the step spawned starts before Update and runs this frame.
        "3 A FixedUpdate", "3 ball FixedUpdate", "3 spawned Awake", "3 spawned OnEnable",
        "3 spawned Start", "3 A Update", "3 ball Update", "3 spawned Update", "3 A LateUpdate",
        "3 ball LateUpdate", "3 spawned LateUpdate"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
}

}  // namespace
