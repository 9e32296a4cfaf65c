#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/routine_scheduler.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class Routines : public JournalFixture {
protected:
    // The journal lines written by the nested-routine tests.
    static std::vector<std::string> RoutineLines() {
        std::vector<std::string> lines;
        for (const std::string& line : Journal()) {
            if (line.find("inner") != std::string::npos ||
                line.find("outer") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Routine frames still live; a member, as TearDown frees the last ones.
    int live = 0;
};

// Shared by the awaitable table: a flag the test raises, the frame the
// routine resumed in (0 = not yet).
struct Probe {
    bool flag = false;
    int resumedAt = 0;
};

Routine AwaitNextFrame(Probe& probe) {
    co_await NextFrame{};
    probe.resumedAt = Time::frameCount();
}
Routine AwaitSeconds(Probe& probe) {
    co_await WaitForSeconds{0.1f};
    probe.resumedAt = Time::frameCount();
}
Routine AwaitRealtime(Probe& probe) {
    co_await WaitForSecondsRealtime{0.1f};
    probe.resumedAt = Time::frameCount();
}
Routine AwaitUntil(Probe& probe) {
    co_await WaitUntil{[&probe] { return probe.flag; }};
    probe.resumedAt = Time::frameCount();
}
Routine AwaitWhile(Probe& probe) {
    co_await WaitWhile{[&probe] { return !probe.flag; }};
    probe.resumedAt = Time::frameCount();
}
Routine AwaitEndOfFrame(Probe& probe) {
    co_await WaitForEndOfFrame{};
    probe.resumedAt = Time::frameCount();
}

// Each awaitable started from Update of frame 1 (time 1/60 s); the flag is
// raised from Update of frame 4 when a case asks for it.
TEST_F(Routines, EachAwaitableResumesInTheExpectedFrame) {
    struct Case {
        const char* name;
        Routine (*routine)(Probe&);
        float timeScale;
        bool raiseFlag;
        int expectedFrame;  // 0: never within 20 frames
    };
    const std::vector<Case> cases = {
        {"next frame", AwaitNextFrame, 1.0f, false, 2},
        {"next frame, time stopped", AwaitNextFrame, 0.0f, false, 2},
        // 1/60 + 0.1 s is reached at frame 7 (7/60 s).
        {"seconds", AwaitSeconds, 1.0f, false, 7},
        {"seconds at double speed", AwaitSeconds, 2.0f, false, 4},
        {"seconds, time stopped", AwaitSeconds, 0.0f, false, 0},
        {"realtime", AwaitRealtime, 1.0f, false, 7},
        {"realtime, time stopped", AwaitRealtime, 0.0f, false, 7},
        {"until", AwaitUntil, 1.0f, true, 4},
        {"until, never true", AwaitUntil, 1.0f, false, 0},
        {"while", AwaitWhile, 1.0f, true, 4},
        {"end of frame", AwaitEndOfFrame, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Probe probe;
        MakeRecorder("runner", nullptr, [&](Recorder& self, std::string_view callback) {
            if (callback != "Update") return;
            if (Time::frameCount() == 1) {
                Time::SetTimeScale(c.timeScale);
                self.StartCoroutine(c.routine(probe));
            }
            if (Time::frameCount() == 4 && c.raiseFlag) probe.flag = true;
        });
        PlayerLoop::RunFrames(20);
        EXPECT_EQ(probe.resumedAt, c.expectedFrame);
    }
}

Routine NoteEndOfFrame(Recorder* self) {
    self->Note("routine before");
    co_await WaitForEndOfFrame{};
    self->Note("routine at end of frame");
    co_await WaitForEndOfFrame{};
    self->Note("routine at next end of frame");
}

// The end of the frame comes after LateUpdate and rendering of that same
// frame and before deferred destruction; awaiting it twice takes two frames.
TEST_F(Routines, EndOfFrameComesAfterLateUpdateAndRender) {
    SetHook(PlayerLoop::Phase::Render, "note-render", [] { Note("hook", "render"); });
    SetHook(PlayerLoop::Phase::EndOfFrame, "note-end", [] { Note("hook", "end"); });
    MakeRecorder("r", nullptr, [](Recorder& self, std::string_view callback) {
        if (callback == "Update" && Time::frameCount() == 1) {
            self.StartCoroutine(NoteEndOfFrame(&self));
            Object::Destroy(self.gameObject(), 0.01f);
        }
    });
    PlayerLoop::RunFrames(3);
    const std::vector<std::string> expected = {
        "0 r Awake",          "0 r OnEnable",
        "1 r Start",          "1 r Update",
        "1 r routine before", "1 r LateUpdate",
        "1 hook render",      "1 r routine at end of frame",
        "1 hook end",         "2 r FixedUpdate",
        "2 r Update",         "2 r LateUpdate",
        "2 hook render",      "2 r routine at next end of frame",
        "2 r OnDisable",      "2 r OnDestroy",
        "2 hook end",         "3 hook render",
        "3 hook end"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
}

Routine Inner(Recorder* self, int steps) {
    for (int i = 1; i <= steps; ++i) {
        self->Note("inner " + std::to_string(i));
        co_await NextFrame{};
    }
    self->Note("inner done");
}

Routine OuterNested(Recorder* self) {
    self->Note("outer begins");
    co_await Inner(self, 2);
    self->Note("outer after nested");
    co_await Inner(self, 0);
    self->Note("outer after empty nested");
}

Routine OuterAwaitsHandle(Recorder* self, Coroutine other) {
    self->Note("outer waits");
    co_await other;
    self->Note("outer after handle");
}

Routine StartsAndAwaits(Recorder* self) {
    co_await self->StartCoroutine(Inner(self, 1));
    self->Note("outer after started one");
}

TEST_F(Routines, ARoutineAwaitsOneItStartsItself) {
    Recorder* r = MakeRecorder("r");
    Journal().clear();
    r->StartCoroutine(StartsAndAwaits(r));
    PlayerLoop::RunFrames(2);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"0 r inner 1", "1 r inner done",
                                                        "1 r outer after started one"}));
}

TEST_F(Routines, ARoutineAwaitsAnotherToItsEnd) {
    Recorder* r = MakeRecorder("r");
    Journal().clear();
    r->StartCoroutine(OuterNested(r));
    const Coroutine independent = r->StartCoroutine(Inner(r, 3));
    r->StartCoroutine(OuterAwaitsHandle(r, independent));
    PlayerLoop::RunFrames(4);
    // The nested routine's end and its outer routine's next step happen in
    // the same frame, in one go.
    const std::vector<std::string> expected = {
        "0 r outer begins",      "0 r inner 1",
        "0 r inner 1",           "0 r outer waits",
        "1 r inner 2",           "1 r inner 2",
        "2 r inner done",        "2 r outer after nested",
        "2 r inner done",        "2 r outer after empty nested",
        "2 r inner 3",           "3 r inner done",
        "3 r outer after handle"};
    EXPECT_EQ(Joined(RoutineLines()), Joined(expected));
    EXPECT_FALSE(RoutineScheduler::IsRunning(independent));
    EXPECT_EQ(RoutineScheduler::runningCount(), 0u);
}

// Counts live frames through a local's destructor.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int* counter) : live(counter) { ++*live; }
    ~FrameGuard() { --*live; }
};

Routine GuardedInner(Recorder* self, int* live) {
    FrameGuard guard(live);
    for (;;) {
        co_await NextFrame{};
        self->Note("inner tick");
    }
}

Routine GuardedOuter(Recorder* self, int* live) {
    FrameGuard guard(live);
    co_await GuardedInner(self, live);
    self->Note("outer went on");
}

TEST_F(Routines, StoppingTheOuterRoutineStopsTheNestedOne) {
    Recorder* r = MakeRecorder("r");
    const Coroutine outer = r->StartCoroutine(GuardedOuter(r, &live));
    EXPECT_EQ(live, 2);
    PlayerLoop::RunFrames(2);
    EXPECT_EQ(Count("2 r inner tick"), 1);
    r->StopCoroutine(outer);
    // Both frames are freed at once when stopped outside the frame loop.
    EXPECT_EQ(live, 0);
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(Count("3 r inner tick"), 0);
    EXPECT_EQ(Count("3 r outer went on"), 0);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0u);
    // Stopping again, or a handle that never was, is harmless.
    r->StopCoroutine(outer);
    r->StopCoroutine(Coroutine{});
}

// After stopping itself a routine runs to its next await and no further,
// whatever that await is.
Routine StopsItself(Recorder* self, int how, const Coroutine* own) {
    self->Note("before");
    co_await NextFrame{};
    self->Note("stopping");
    switch (how) {
        case 0:
            self->StopAllCoroutines();
            break;
        case 1:
            self->StopCoroutine(*own);
            break;
        case 2:
            self->gameObject()->SetActive(false);
            break;
        case 3:
            Object::DestroyImmediate(self->gameObject());
            co_return;
    }
    self->Note("after stop, same step");
    co_await WaitUntil{[] { return true; }};
    self->Note("after an await that is already satisfied");
    co_await Inner(self, 1);
    self->Note("never");
}

TEST_F(Routines, ARoutineThatStopsItselfOrItsObject) {
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        Runtime::Reset();
        Journal().clear();
        Recorder* r = MakeRecorder("r");
        Coroutine own;
        own = r->StartCoroutine(StopsItself(r, how, &own));
        PlayerLoop::RunFrames(4);
        EXPECT_EQ(Count("1 r stopping"), 1);
        EXPECT_EQ(Count("1 r after stop, same step"), how < 3 ? 1 : 0);
        EXPECT_EQ(Count("1 r after an await that is already satisfied"), 0);
        EXPECT_EQ(Count("1 r inner 1"), 0);
        EXPECT_EQ(RoutineScheduler::runningCount(), 0u);
    }
}

Routine StopsAllFromNested(Recorder* self) {
    self->StopAllCoroutines();
    self->Note("nested goes on to its await");
    co_await NextFrame{};
    self->Note("never");
}

Routine OuterOfStopper(Recorder* self, int* live) {
    FrameGuard guard(live);
    co_await StopsAllFromNested(self);
    self->Note("never");
}

Routine WaitThen(Recorder* self, int* live) {
    co_await NextFrame{};
    co_await OuterOfStopper(self, live);
}

Routine Forever(Recorder* self, int* live) {
    FrameGuard guard(live);
    for (;;) {
        co_await NextFrame{};
        self->Note("forever");
    }
}

TEST_F(Routines, StopAllFromInsideANestedRoutine) {
    Recorder* r = MakeRecorder("r");
    r->StartCoroutine(Forever(r, &live));
    r->StartCoroutine(WaitThen(r, &live));
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(Count("never"), 0);
    EXPECT_EQ(Count("1 r forever"), 1);
    EXPECT_EQ(Count("2 r forever"), 0);
    EXPECT_EQ(Count("1 r nested goes on to its await"), 1);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(RoutineScheduler::runningCount(), 0u);
}

Routine Throws(Recorder* self, int when) {
    self->Note("throw step 0");
    if (when == 0) throw std::runtime_error("broken at once");
    co_await NextFrame{};
    self->Note("throw step 1");
    if (when == 1) throw std::runtime_error("broken later");
    co_await NextFrame{};
}

Routine AwaitsThrower(Recorder* self) {
    co_await Throws(self, 1);
    self->Note("outer after failed nested");
}

TEST_F(Routines, AnExceptionEndsOnlyItsRoutineWithOneLogLine) {
    Recorder* r = MakeRecorder("r");
    r->StartCoroutine(Forever(r, &live));
    EXPECT_TRUE(r->StartCoroutine(Throws(r, 0)));
    r->StartCoroutine(Throws(r, 1));
    r->StartCoroutine(AwaitsThrower(r));
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(log().Count(LogType::Exception), 3);
    EXPECT_TRUE(log().Contains("broken at once"));
    EXPECT_TRUE(log().Contains("broken later"));
    EXPECT_EQ(Count("1 r throw step 1"), 2);
    EXPECT_EQ(Count("1 r outer after failed nested"), 1);
    EXPECT_EQ(Count("3 r forever"), 1);
    EXPECT_EQ(RoutineScheduler::runningCount(), 1u);
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutinesAndFreesThem) {
    std::vector<Ref<GameObject>> owners;
    for (int i = 0; i < 500; ++i) {
        Recorder* r = MakeRecorder("r" + std::to_string(i));
        r->StartCoroutine(Forever(r, &live));
        owners.emplace_back(r->gameObject());
    }
    Recorder* survivor = MakeRecorder("survivor");
    survivor->StartCoroutine(Forever(survivor, &live));
    PlayerLoop::RunFrame();
    EXPECT_EQ(live, 501);
    for (const Ref<GameObject>& owner : owners) Object::Destroy(owner.get());
    PlayerLoop::RunFrame();
    EXPECT_EQ(live, 1);
    EXPECT_EQ(RoutineScheduler::runningCount(), 1u);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Count("3 survivor forever"), 1);
}

TEST_F(Routines, AWaiterOfAStoppedRoutineGoesOnInTheNextRoutinePass) {
    Recorder* r = MakeRecorder("r");
    const Coroutine forever = r->StartCoroutine(Forever(r, &live));
    r->StartCoroutine(OuterAwaitsHandle(r, forever));
    r->react = [&](Recorder& self, std::string_view callback) {
        if (callback == "Update" && Time::frameCount() == 2) self.StopCoroutine(forever);
    };
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(Count("2 r outer after handle"), 1);
    EXPECT_EQ(Count("2 r forever"), 0);
    const auto after = std::find(Journal().begin(), Journal().end(), "2 r outer after handle");
    const auto update = std::find(Journal().begin(), Journal().end(), "2 r Update");
    EXPECT_LT(update, after);
}

// Invocations go by name: there is no way to start one without a name,
// which CancelInvoke(name) and IsInvoking(name) could never see.
template <class B>
concept InvokesWithoutAName = requires(B& behaviour, std::function<void()> action) {
    behaviour.Invoke(action, 1.0f);
};
template <class B>
concept RepeatsWithoutAName = requires(B& behaviour, std::function<void()> action) {
    behaviour.InvokeRepeating(action, 1.0f, 1.0f);
};
static_assert(!InvokesWithoutAName<MonoBehaviour> && !RepeatsWithoutAName<MonoBehaviour>);
static_assert(requires(MonoBehaviour & behaviour, std::function<void()> action) {
    behaviour.Invoke(action, 1.0f, "named");
});

TEST_F(Routines, InvokeCancelAndRepeat) {
    Recorder* r = MakeRecorder("r");
    std::vector<int> onceFrames, repeatFrames, cancelledFrames;
    r->Invoke([&] { onceFrames.push_back(Time::frameCount()); }, 0.05f, "once");
    r->InvokeRepeating([&] { repeatFrames.push_back(Time::frameCount()); }, 0.0f, 0.05f, "tick");
    r->Invoke([&] { cancelledFrames.push_back(Time::frameCount()); }, 0.05f, "cancelled");
    EXPECT_TRUE(r->IsInvoking("cancelled"));
    r->CancelInvoke("cancelled");
    EXPECT_FALSE(r->IsInvoking("cancelled"));
    EXPECT_TRUE(r->IsInvoking());
    PlayerLoop::RunFrames(10);
    // 0.05 s is three frames of 1/60 s; a zero delay still waits a frame.
    EXPECT_EQ(onceFrames, (std::vector<int>{3}));
    EXPECT_EQ(repeatFrames, (std::vector<int>{1, 3, 6, 9}));
    EXPECT_TRUE(cancelledFrames.empty());
    EXPECT_FALSE(r->IsInvoking("once"));
    EXPECT_TRUE(r->IsInvoking("tick"));
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    PlayerLoop::RunFrames(5);
    EXPECT_EQ(repeatFrames.size(), 4u);
}

TEST_F(Routines, AFailingInvocationIsLoggedAndTheOthersRun) {
    Recorder* r = MakeRecorder("r");
    int ran = 0;
    r->Invoke([] { throw std::runtime_error("bad invoke"); }, 0.0f, "Fail");
    r->Invoke([&] { ++ran; }, 0.0f, "Run");
    PlayerLoop::RunFrame();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log().Count(LogType::Exception), 1);
    EXPECT_TRUE(log().Contains("bad invoke"));
}

}  // namespace
