/*
 * Checks when the entries of a UIEvents list run, by having them mark a Recorder with a label and
 * comparing the marks' times, frames and order. Invoke handles entries without delay inside the
 * call, while delayed ones wait on a separate host object, so their fate depends on the host and,
 * if they ask for it, on the raiser. Further tests drive the same lists through components that
 * raise them on enable, on disable or in a timed loop. Tests of the delays let frames pass before
 * reading the marks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/util/execute_functions_on_disable.h"
#include "game/util/execute_functions_on_enable.h"
#include "game/util/functions_loop.h"
#include "game/util/ui_events.h"
#include "game/util/ui_events_mono.h"
#include "tests/game/util/util_test_support.h"

using namespace engine;
using namespace game;

namespace util_test {
namespace {

class DeferredEventsTest : public UtilTest {
protected:
    // The label is the value handed to the recorder, so a mark tells which entry ran. Entries act
    // on recorder_, which may differ from the object passed to Invoke.
    UIEvents::UIEvent Entry(const std::string& label, float delay = 0.0f) const {
        UIEvents::UIEvent entry;
        entry.ev = EventDelegate(recorder_, "Recorder.Mark", {label});
        entry.delay = delay;
        return entry;
    }
    static UIEvents List(std::vector<UIEvents::UIEvent> entries) {
        UIEvents list;
        list.events = std::move(entries);
        return list;
    }
};

TEST_F(DeferredEventsTest, EachDelayRunsItsActionAtItsTime) {
    struct Case {
        const char* name;
        float delay;
        std::vector<float> randomDelay;
        bool delayByFrame;
        bool atOnce;
        // Game time of the run, within a frame (delayed cases only).
        float time;
        bool afterRender;
    };
    const Case cases[] = {
        {"no delay", 0.0f, {}, false, true, 0.0f, false},
        // A delay of 0 runs at once, also when it asks for the frame's end.
        {"no delay, to the frame's end", 0.0f, {}, true, true, 0.0f, false},
        {"half a second", 0.5f, {}, false, false, 0.5f, false},
        {"half a second, then the frame's end", 0.5f, {}, true, false, 0.5f, true},
        // The random range decides; the delay only says the entry waits.
        {"a range of one value", 3.0f, {0.25f, 0.25f}, false, false, 0.25f, false},
        // A negative delay takes the delayed path without a wait.
        {"negative", -1.0f, {}, false, true, 0.0f, false},
        {"negative, to the frame's end", -1.0f, {}, true, false, kFrame, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->marks.clear();
        Frames(1);
        const float raisedAt = Time::time();
        UIEvents::UIEvent entry = Entry("run", c.delay);
        entry.randomDelay = c.randomDelay;
        entry.delayByFrame = c.delayByFrame;
        List({entry}).Invoke(recorder_->gameObject());
        // No frame has run since Invoke, so the mark must have been made inside the call; that
        // includes the plain negative delay.
        if (c.atOnce) {
            ASSERT_EQ(recorder_->marks.size(), 1u);
            continue;
        }
        EXPECT_TRUE(recorder_->marks.empty());
        // The three spare frames leave room for a late run and would also expose a second one, as
        // the count must be exactly 1.
        Seconds(c.time + 3 * kFrame);
        ASSERT_EQ(recorder_->marks.size(), 1u);
        const Mark& mark = recorder_->marks.front();
        EXPECT_NEAR(mark.time - raisedAt, c.time, kFrame + 1e-4f);
        EXPECT_EQ(mark.afterRender, c.afterRender);
    }
    EXPECT_TRUE(log_->empty()) << log_->text();
}

TEST_F(DeferredEventsTest, ARandomDelayFallsWithinItsRangeAndVaries) {
    constexpr float kLow = 0.2f;
    constexpr float kHigh = 0.8f;
    float earliest = 10.0f;
    float latest = 0.0f;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // Seeding makes the draws the same in each test run, so the spread check below does not
        // depend on chance.
        Random::InitState(seed);
        recorder_->marks.clear();
        const float raisedAt = Time::time();
        // The delay of 1 second only makes the entry wait; if it were used instead of the range,
        // no mark would exist yet after 0.8 s and two short frames.
        UIEvents::UIEvent entry = Entry("run", 1.0f);
        entry.randomDelay = {kLow, kHigh};
        List({entry}).Invoke(recorder_->gameObject());
        Seconds(kHigh + 2 * kFrame);
        ASSERT_EQ(recorder_->marks.size(), 1u);
        const float waited = recorder_->marks.front().time - raisedAt;
        EXPECT_GE(waited, kLow - 1e-4f);
        EXPECT_LE(waited, kHigh + kFrame + 1e-4f);
        earliest = std::min(earliest, waited);
        latest = std::max(latest, waited);
    }
    // Twelve draws over 0.6 s do not all land within a tenth of a second.
    EXPECT_GT(latest - earliest, 0.1f);
}

TEST_F(DeferredEventsTest, ADelayedEntryIsDroppedWhenItsRaiserWentAway) {
    struct Case {
        const char* name;
        bool invokeOnlyIfActive;
        // What happens to the raiser half a second into a one-second wait.
        enum { Stays, Hidden, Destroyed } fate;
        bool runs;
    };
    const Case cases[] = {
        {"raiser stays", true, Case::Stays, true},
        {"raiser hidden", true, Case::Hidden, false},
        {"raiser destroyed", true, Case::Destroyed, false},
        {"raiser hidden, run anyway", false, Case::Hidden, true},
        {"raiser destroyed, run anyway", false, Case::Destroyed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->marks.clear();
        // The raiser is separate from the recorder, so hiding or destroying it does not stop the
        // recorder from noting a run.
        GameObject* raiser = GameObject::Create("Raiser");
        UIEvents::UIEvent entry = Entry("run", 1.0f);
        entry.invokeOnlyIfActive = c.invokeOnlyIfActive;
        List({entry}).Invoke(raiser);
        Seconds(0.5f);
        if (c.fate == Case::Hidden) raiser->SetActive(false);
        if (c.fate == Case::Destroyed) Object::Destroy(raiser);
        Seconds(0.6f);
        EXPECT_EQ(recorder_->marks.size(), c.runs ? 1u : 0u);
    }
}

TEST_F(DeferredEventsTest, DelaysGoOnRealTimeWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    UIEvents::UIEvent fixed = Entry("fixed", 0.5f);
    UIEvents::UIEvent drawn = Entry("drawn", 1.0f);
    drawn.randomDelay = {0.3f, 0.3f};
    List({fixed, drawn}).Invoke(recorder_->gameObject());
    // Game time stands still at scale 0, so the marks' own times would not move; real time is read
    // instead.
    const float start = Time::realtimeSinceStartup();
    std::vector<float> ranAt;
    for (int frame = 0; frame < 60 && recorder_->marks.size() < 2; ++frame) {
        const std::size_t before = recorder_->marks.size();
        Frames(1);
        // One time is stored per frame that added marks, so the size check below also requires the
        // two entries to run in different frames.
        if (recorder_->marks.size() > before) ranAt.push_back(Time::realtimeSinceStartup() - start);
    }
    // List order does not count here: the drawn wait of 0.3 s ends before the fixed 0.5 s.
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"drawn", "fixed"}));
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_NEAR(ranAt[0], 0.3f, kFrame + 1e-4f);
    EXPECT_NEAR(ranAt[1], 0.5f, kFrame + 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(DeferredEventsTest, SkippedEntriesAndTheHostsLife) {
    UIEvents::UIEvent off = Entry("off");
    off.disable = true;
    UIEvents::UIEvent empty;
    empty.delay = 0.2f;
    List({off, empty, Entry("on")}).Invoke(recorder_->gameObject());
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"on"}));
    // Only an entry that has something to run later should create the host; the empty one has a
    // delay but no action.
    EXPECT_FALSE(UIEventsMono::instance) << "an empty entry made a host";

    // The first delayed entry makes the host; hiding it drops what it holds.
    List({Entry("dropped", 0.3f)}).Invoke(recorder_->gameObject());
    ASSERT_TRUE(UIEventsMono::instance);
    GameObject* host = UIEventsMono::instance->gameObject();
    EXPECT_EQ(host->name, "UIEventsMonoInstance");
    // Hiding the host clears the instance and ends the wait it held, although the recorder that
    // raised the entry is still active.
    host->SetActive(false);
    EXPECT_FALSE(UIEventsMono::instance);
    List({Entry("later", 0.3f)}).Invoke(recorder_->gameObject());
    ASSERT_TRUE(UIEventsMono::instance);
    EXPECT_NE(UIEventsMono::instance->gameObject(), host);
    Seconds(0.5f);
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"on", "later"}));
}

TEST_F(DeferredEventsTest, OnEnableWaitsTheFramesItIsGiven) {
    struct Case {
        int frames;
        bool atOnce;
        // Frames after the showing frame (0: that frame), at its end.
        int frameOffset;
    };
    // With n frames from 1 up, the run comes at the end of frame n - 1 after the showing one: 1
    // gives offset 0, 3 gives offset 2. Zero runs inside SetActive.
    const Case cases[] = {{0, true, 0}, {1, false, 0}, {2, false, 1}, {3, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames");
        recorder_->marks.clear();
        GameObject* panel = GameObject::Create("Panel");
        panel->SetActive(false);
        auto* trigger = panel->AddComponent<ExecuteFunctionsOnEnable>();
        trigger->delayInvokeByFrames = c.frames;
        trigger->functionsToRun = List({Entry("shown")});
        Frames(1);
        // The panel is shown between frames, so the next frame is the first to show it.
        const int showingFrame = Time::frameCount() + 1;
        panel->SetActive(true);
        if (c.atOnce) {
            EXPECT_EQ(recorder_->marks.size(), 1u);
            continue;
        }
        EXPECT_TRUE(recorder_->marks.empty());
        Frames(c.frames + 1);
        ASSERT_EQ(recorder_->marks.size(), 1u);
        EXPECT_EQ(recorder_->marks.front().frame, showingFrame + c.frameOffset);
        EXPECT_TRUE(recorder_->marks.front().afterRender);
    }
}

TEST_F(DeferredEventsTest, OnDisableRunsItsImmediateEntriesAndDropsTheDelayedOnes) {
    GameObject* panel = GameObject::Create("Panel");
    auto* trigger = panel->AddComponent<ExecuteFunctionsOnDisable>();
    UIEvents::UIEvent anyway = Entry("delayed anyway", 0.2f);
    anyway.invokeOnlyIfActive = false;
    trigger->functionsToRun = List({Entry("hidden"), Entry("delayed", 0.2f), anyway});
    Frames(1);
    EXPECT_TRUE(recorder_->marks.empty());
    // Hiding the panel both raises the list and makes its raiser inactive, so the plain delayed
    // entry is dropped and only the one that ignores the raiser's state still runs.
    panel->SetActive(false);
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"hidden"}));
    Seconds(0.4f);
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"hidden", "delayed anyway"}));
}

class FunctionsLoopTest : public DeferredEventsTest {
protected:
    // Returned hidden so a test can change fields first; showing the object starts the loop unless
    // startOnEnable is off. Each list is followed by its own wait, A by 0.5 s and B by 0.25 s, so
    // one round takes 0.75 s.
    FunctionsLoop* MakeLoop(bool loop, std::vector<float> initialDelay) {
        GameObject* object = GameObject::Create("Loop");
        object->SetActive(false);
        auto* functions = object->AddComponent<FunctionsLoop>();
        functions->loop = loop;
        functions->initialDelay = std::move(initialDelay);
        functions->eventsArrayWithWait = {{List({Entry("A")}), {0.5f, 0.5f}},
                                          {List({Entry("B")}), {0.25f, 0.25f}}};
        return functions;
    }
    // The label and the time since the loop started of every run.
    std::vector<std::pair<std::string, float>> Runs(float since) const {
        std::vector<std::pair<std::string, float>> out;
        for (const Mark& mark : recorder_->marks) out.push_back({mark.label, mark.time - since});
        return out;
    }
};

TEST_F(FunctionsLoopTest, RunsItsListsInTurnWithTheirWaits) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> initialDelay;
        std::vector<std::pair<std::string, float>> expected;
    };
    // Looping, A runs at 0, 0.75 and 1.5 and B half a second after each A; the next B would be at
    // 2.0, past the 1.6 s watched.
    const Case cases[] = {
        {"looping", true, {}, {{"A", 0.0f}, {"B", 0.5f}, {"A", 0.75f}, {"B", 1.25f}, {"A", 1.5f}}},
        {"once", false, {}, {{"A", 0.0f}, {"B", 0.5f}}},
        {"once, after a wait", false, {0.4f, 0.4f}, {{"A", 0.4f}, {"B", 0.9f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->marks.clear();
        FunctionsLoop* functions = MakeLoop(c.loop, c.initialDelay);
        const float start = Time::time();
        functions->gameObject()->SetActive(true);
        Seconds(1.6f);
        const auto runs = Runs(start);
        ASSERT_EQ(runs.size(), c.expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "run " << i);
            EXPECT_EQ(runs[i].first, c.expected[i].first);
            EXPECT_NEAR(runs[i].second, c.expected[i].second, 2 * kFrame);
        }
        Object::Destroy(functions->gameObject());
        Frames(1);
    }
}

TEST_F(FunctionsLoopTest, StopsWhenToldOrHiddenAndNeverSpins) {
    FunctionsLoop* functions = MakeLoop(true, {});
    functions->startOnEnable = false;
    functions->gameObject()->SetActive(true);
    Seconds(1.0f);
    EXPECT_TRUE(recorder_->marks.empty()) << "started without startOnEnable";
    functions->StartEventsLoop();
    // At 0.6 s A (0) and B (0.5) have run and the next A (0.75) has not.
    Seconds(0.6f);
    functions->StopEventsLoop();
    Seconds(1.0f);
    EXPECT_EQ(recorder_->labels(), (std::vector<std::string>{"A", "B"}));

    // Hidden, it starts nothing; a loop of nothing ends instead of spinning.
    functions->gameObject()->SetActive(false);
    // Started while hidden, before the list is cleared: had it taken effect, A would have been
    // marked and the final count would exceed 2.
    functions->StartEventsLoop();
    functions->eventsArrayWithWait.clear();
    functions->gameObject()->SetActive(true);
    // With no lists there is also no wait between rounds, so the loop has to end itself or this
    // call would not return.
    functions->StartEventsLoop();
    Frames(3);
    EXPECT_EQ(recorder_->marks.size(), 2u);
}

}  // namespace
}  // namespace util_test
