#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

namespace {

using Timing = CoreFixture;

class StepCounter : public MonoBehaviour {
public:
    int steps = 0;
    bool sawFixedDelta = true;
    void FixedUpdate() override {
        ++steps;
        sawFixedDelta =
            sawFixedDelta && Time::deltaTime() == Time::fixedDeltaTime() && Time::inFixedTimeStep();
    }
};

TEST_F(Timing, FixedStepsPerFrameFollowScaledTime) {
    struct Case {
        const char* name;
        float frameStep;
        float timeScale;
        std::vector<int> steps;  // per frame: the counter starts before frame 1's steps
    };
    const std::vector<Case> cases = {
        // Five 0.02 s steps fit in six 1/60 s frames.
        {"1/60 s frames", 1.0f / 60.0f, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {"1/30 s frames", 1.0f / 30.0f, 1.0f, {1, 2, 2, 1, 2, 2, 1, 2, 2}},
        {"double speed", 1.0f / 60.0f, 2.0f, {1, 2, 2, 1, 2, 2, 1, 2, 2}},
        {"half speed", 1.0f / 60.0f, 0.5f, {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
        {"stopped", 1.0f / 60.0f, 0.0f, {0, 0, 0, 0, 0}},
        // A long frame counts as a third of a second at most.
        {"half-second frames", 0.5f, 1.0f, {16, 17, 17, 16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Time::SetDeterministic(true, c.frameStep);
        Time::SetTimeScale(c.timeScale);
        auto* counter = GameObject::Create("counter")->AddComponent<StepCounter>();
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const int before = counter->steps;
            PlayerLoop::RunFrame();
            steps.push_back(counter->steps - before);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(counter->sawFixedDelta);
        EXPECT_LE(Time::fixedTime(), Time::time() + 1e-6f);
        EXPECT_GT(Time::fixedTime() + Time::fixedDeltaTime(), Time::time());
    }
}

TEST_F(Timing, TimeScaleScalesGameTimeButNotTheRealClock) {
    struct Case {
        float timeScale;
        float deltaTime;
        float timeAfterTen;
    };
    const std::vector<Case> cases = {{1.0f, 1 / 60.0f, 10 / 60.0f},
                                     {0.5f, 0.5f / 60.0f, 5 / 60.0f},
                                     {0.0f, 0.0f, 0.0f},
                                     {-3.0f, 0.0f, 0.0f}};  // negative scales clamp to 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Runtime::Reset();
        Time::SetTimeScale(c.timeScale);
        PlayerLoop::RunFrames(10);
        EXPECT_NEAR(Time::deltaTime(), c.deltaTime, 1e-6f);
        EXPECT_NEAR(Time::time(), c.timeAfterTen, 1e-5f);
        EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.0f, 1e-6f);
        EXPECT_NEAR(Time::unscaledTime(), 10 / 60.0f, 1e-5f);
        EXPECT_NEAR(Time::realtimeSinceStartup(), 10 / 60.0f, 1e-5f);
        EXPECT_EQ(Time::frameCount(), 10);
    }
    // Values that are no scale or step are refused with one line each.
    const int warningsBefore = log().Count(LogType::Warning);
    Time::SetTimeScale(std::nanf(""));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);
    Time::SetFixedDeltaTime(std::nanf(""));
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log().Count(LogType::Warning), warningsBefore + 3);
    Runtime::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// Whatever a run changed, the reset hands the next one the start-up clock.
TEST_F(Timing, ResetReturnsEveryFieldToItsStartUpValue) {
    Time::SetDeterministic(true, 0.05f);
    Time::SetTimeScale(3.0f);
    Time::SetFixedDeltaTime(0.01f);
    PlayerLoop::RunFrames(7);
    Time::BeginFixedStep();
    Time::SetDeterministic(false);

    Runtime::Reset();
    EXPECT_TRUE(Time::deterministic());
    EXPECT_EQ(Time::deterministicStep(), 1.0f / 60.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

// A little world that uses everything that could make two runs differ:
// random numbers, routines waiting random times, invocations, objects made
// and destroyed at random.
class Wanderer : public MonoBehaviour {
public:
    std::vector<std::string>* journal = nullptr;
    void Start() override {
        StartCoroutine(Wander());
        Invoke([this] { Write("invoked"); }, Random::Range(0.0f, 0.5f), "Write");
    }
    void Update() override {
        transform()->Translate(Random::insideUnitSphere() * Time::deltaTime());
        if (Random::value() < 0.01f) Object::Destroy(gameObject(), Random::Range(0.0f, 0.2f));
    }
    void OnDestroy() override { Write("destroyed"); }

private:
    Routine Wander() {
        for (;;) {
            co_await WaitForSeconds{Random::Range(0.05f, 0.3f)};
            Write("wandered");
            if (Random::Range(0, 4) == 0) {
                auto* child =
                    GameObject::Create(gameObject()->name + "+")->AddComponent<Wanderer>();
                child->journal = journal;
                child->transform()->SetPosition(transform()->position());
            }
        }
    }
    void Write(const char* what) {
        const Vector3 p = transform()->position();
        char line[160];
        std::snprintf(line, sizeof line, "%d %s %s %.6f %.6f %.6f", Time::frameCount(),
                      gameObject()->name.c_str(), what, p.x, p.y, p.z);
        journal->push_back(line);
    }
};

std::vector<std::string> RunWorld(std::uint32_t seed) {
    Runtime::Reset();
    Random::InitState(seed);
    std::vector<std::string> journal;
    for (int i = 0; i < 5; ++i) {
        auto* wanderer = GameObject::Create("w" + std::to_string(i))->AddComponent<Wanderer>();
        wanderer->journal = &journal;
    }
    PlayerLoop::RunFrames(240);
    Runtime::Reset();
    return journal;
}

TEST_F(Timing, DeterministicTimeGivesIdenticalRuns) {
    const std::vector<std::string> first = RunWorld(42);
    const std::vector<std::string> second = RunWorld(42);
    const std::vector<std::string> other = RunWorld(43);
    EXPECT_GT(first.size(), 50u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST_F(Timing, RandomRangesAndState) {
    Random::InitState(7);
    const Random::State start = Random::state();
    std::vector<float> values;
    for (int i = 0; i < 2000; ++i) {
        const int die = Random::Range(1, 7);
        EXPECT_GE(die, 1);
        EXPECT_LT(die, 7);
        const float f = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
        values.push_back(Random::value());
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    Random::SetState(start);
    for (int i = 0; i < 2000; ++i) {
        Random::Range(1, 7);
        Random::Range(-2.0f, 3.0f);
        Random::insideUnitSphere();
        Random::onUnitSphere();
        ASSERT_EQ(Random::value(), values[static_cast<std::size_t>(i)]) << i;
    }
    // Every face of a die comes up.
    std::vector<int> faces(6, 0);
    for (int i = 0; i < 600; ++i) ++faces[static_cast<std::size_t>(Random::Range(0, 6))];
    for (int count : faces) EXPECT_GT(count, 50);
}

}  // namespace
