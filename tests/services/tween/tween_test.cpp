#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "services/tween/tweens.h"
#include "tests/services/tween/tween_test_support.h"

using namespace engine;

namespace {

class TweenCore : public TweenTest {
protected:
    // A linear float tween whose value can be read back after each frame.
    Tween Linear(float from, float to, float duration) {
        return Tweens::Float(from, to, duration, [this](float v) { value = v; })
            .SetEase(Ease::Linear);
    }
    float value = -1.0f;
};

TEST_F(TweenCore, AOneSecondTweenEndsExactlyOnFrameSixty) {
    GameObject* ball = GameObject::Create("ball");
    int completions = 0;
    Tween move = Tweens::MoveY(ball->transform(), 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(59);
    EXPECT_TRUE(move.IsActive());
    EXPECT_LT(ball->transform()->position().y, 3.0f);
    Frames(1);
    EXPECT_EQ(ball->transform()->position().y, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(move.IsComplete());
    // The ended handle stays safe to use and changes nothing.
    move.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    Frames(5);
    EXPECT_EQ(ball->transform()->position().y, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenCore, DefaultEaseIsOutQuadAndCanBeChanged) {
    Tween outQuad = Tweens::Float(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    outQuad.Kill();

    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::Float(0.0f, 1.0f, 1.0f, [this](float v) { value = v; });
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);

    Runtime::Reset();
    EXPECT_EQ(Tweens::defaultEase(), Ease::OutQuad);
}

struct Starter : MonoBehaviour {
    float value = -1.0f;
    int frameStarted = -1;
    void Update() override {
        if (frameStarted >= 0) return;
        frameStarted = Time::frameCount();
        Tweens::Float(0.0f, 60.0f, 1.0f, [this](float v) { value = v; }).SetEase(Ease::Linear);
    }
};

TEST_F(TweenCore, ATweenMadeDuringAFrameAdvancesFromTheNextOne) {
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    Frames(1);
    ASSERT_EQ(starter->frameStarted, 1);
    EXPECT_EQ(starter->value, -1.0f);
    Frames(1);
    EXPECT_NEAR(starter->value, 1.0f, 1e-4f);
}

TEST_F(TweenCore, ATweenStartedByACompletionStartsTheNextFrame) {
    float second = -1.0f;
    Linear(0.0f, 1.0f, 0.5f).OnComplete([&] {
        Tweens::Float(0.0f, 30.0f, 0.5f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    Frames(30);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(second, -1.0f);
    Frames(1);
    EXPECT_NEAR(second, 1.0f, 1e-4f);
}

TEST_F(TweenCore, DelayHoldsTheStartAndItsCallback) {
    GameObject* ball = GameObject::Create("ball");
    int starts = 0;
    Tween move = Tweens::MoveX(ball->transform(), 2.0f, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetDelay(0.5f)
                     .OnStart([&] { ++starts; });
    Frames(29);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(ball->transform()->position().x, 0.0f);
    // The start value is read when the delay is over, not when it was made.
    ball->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(starts, 1);
    Frames(15);
    EXPECT_NEAR(ball->transform()->position().x, 1.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(ball->transform()->position().x, 2.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenCore, TimeScaleIsFollowedOrIgnored) {
    struct Case {
        bool ignoreTimeScale;
        float expectedAfterOneSecond;
    };
    for (const Case& c : {Case{false, 0.25f}, Case{true, 1.0f}}) {
        Runtime::Reset();
        Time::SetTimeScale(0.25f);
        float v = -1.0f;
        Tweens::Float(0.0f, 1.0f, 1.0f, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .SetUpdate(c.ignoreTimeScale);
        Frames(60);
        EXPECT_NEAR(v, c.expectedAfterOneSecond, 1e-4f) << "ignore " << c.ignoreTimeScale;
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenCore, FloatTweenHandsEveryStepToItsCallback) {
    std::vector<float> steps;
    Tweens::Float(0.0f, 10.0f, 0.1f, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear);
    Frames(10);
    const std::vector<float> expected = {10.0f / 6, 20.0f / 6, 5.0f, 40.0f / 6, 50.0f / 6, 10.0f};
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-4f);
    EXPECT_EQ(steps.back(), 10.0f);
}

TEST_F(TweenCore, GetterSetterTweenReadsItsStartWhenItStarts) {
    Vector3 point{1.0f, 1.0f, 1.0f};
    Tween tween = Tweens::To<Vector3>([&] { return point; }, [&](const Vector3& v) { point = v; },
                                      Vector3(3.0f, 5.0f, 1.0f), 1.0f)
                      .SetEase(Ease::Linear);
    point = {2.0f, 2.0f, 2.0f};
    Frames(30);
    EXPECT_EQ(point, Vector3(2.5f, 3.5f, 1.5f));
    Frames(30);
    EXPECT_EQ(point, Vector3(3.0f, 5.0f, 1.0f));
    EXPECT_EQ(tween.target(), nullptr);
}

TEST_F(TweenCore, RelativeEndCountsFromTheStart) {
    GameObject* cup = GameObject::Create("cup");
    cup->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    Tweens::LocalMoveY(cup->transform(), 2.0f, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(cup->transform()->localPosition().y, 3.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    int frames;
    float expected;
};

TEST_F(TweenCore, LoopsRestartYoyoAndIncrement) {
    const std::vector<LoopCase> cases = {
        {LoopType::Restart, 3, 30, 0.5f},     {LoopType::Restart, 3, 90, 0.5f},
        {LoopType::Restart, 3, 180, 1.0f},    {LoopType::Yoyo, 2, 30, 0.5f},
        {LoopType::Yoyo, 2, 60, 1.0f},        {LoopType::Yoyo, 2, 90, 0.5f},
        {LoopType::Yoyo, 2, 120, 0.0f},       {LoopType::Yoyo, 3, 180, 1.0f},
        {LoopType::Incremental, 3, 90, 1.5f}, {LoopType::Incremental, 3, 180, 3.0f},
    };
    for (const LoopCase& c : cases) {
        Runtime::Reset();
        int steps = 0;
        int completions = 0;
        Tween tween = Linear(0.0f, 1.0f, 1.0f)
                          .SetLoops(c.loops, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completions; });
        Frames(c.frames);
        const std::string label = "type " + std::to_string(static_cast<int>(c.type)) + ", " +
                                  std::to_string(c.frames) + " frames";
        EXPECT_NEAR(value, c.expected, 1e-4f) << label;
        EXPECT_EQ(steps, c.frames / 60) << label;
        const bool finished = c.frames == 60 * c.loops;
        EXPECT_EQ(completions, finished ? 1 : 0) << label;
        EXPECT_EQ(tween.IsActive(), !finished) << label;
    }
}

TEST_F(TweenCore, EndlessLoopsNeverComplete) {
    int completions = 0;
    Tween endless =
        Linear(0.0f, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Frames(600);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(endless.CompletedLoops(), 20);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(std::isinf(endless.Duration()));
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // Completing an endless tween finishes the loop it is in (here a
    // forward one) and ends it.
    endless.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(endless.IsActive());
}

// An endless tween has no end to jump to: every way of killing it "with
// completion" only kills it, where it stands.
TEST_F(TweenCore, KillingAnEndlessTweenWithCompletionDoesNotComplete) {
    struct Case {
        const char* name;
        void (*kill)(Tween& tween, GameObject* target);
    };
    const Case cases[] = {
        {"the handle", [](Tween& tween, GameObject*) { tween.Kill(true); }},
        {"by target", [](Tween&, GameObject* target) { Tweens::Kill(target->transform(), true); }},
        {"by id", [](Tween&, GameObject*) { Tweens::KillById("spin", true); }},
        {"all", [](Tween&, GameObject*) { Tweens::KillAll(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        GameObject* wheel = GameObject::Create("wheel");
        int completions = 0;
        int kills = 0;
        Tween endless = Tweens::MoveX(wheel->transform(), 1.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, LoopType::Yoyo)
                            .SetId("spin")
                            .OnComplete([&] { ++completions; })
                            .OnKill([&] { ++kills; });
        Frames(30);
        const float before = wheel->transform()->position().x;
        c.kill(endless, wheel);
        EXPECT_FALSE(endless.IsActive());
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(wheel->transform()->position().x, before);
        Frames(30);
        EXPECT_EQ(wheel->transform()->position().x, before);
    }
}

TEST_F(TweenCore, KillByTargetWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expectedX;
        int expectedCompletions;
    };
    for (const Case& c : {Case{false, 0.5f, 0}, Case{true, 1.0f, 1}}) {
        Runtime::Reset();
        GameObject* coin = GameObject::Create("coin");
        GameObject* other = GameObject::Create("other");
        int completions = 0;
        int kills = 0;
        Tweens::MoveX(coin->transform(), 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completions; })
            .OnKill([&] { ++kills; });
        Tweens::Scale(coin->transform(), 2.0f, 1.0f);
        Tween untouched = Tweens::MoveX(other->transform(), 1.0f, 1.0f);
        Frames(30);
        EXPECT_EQ(Tweens::Kill(coin->transform(), c.complete), 2);
        EXPECT_NEAR(coin->transform()->position().x, c.expectedX, 1e-4f);
        EXPECT_EQ(completions, c.expectedCompletions);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(Tweens::IsTweening(coin->transform()));
        EXPECT_TRUE(untouched.IsActive());
        const Vector3 stopped = coin->transform()->position();
        Frames(30);
        EXPECT_EQ(coin->transform()->position(), stopped);
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenCore, ATweenEndsByItselfWhenItsTargetIsDestroyed) {
    GameObject* ball = GameObject::Create("ball");
    int completions = 0;
    int kills = 0;
    Tween move = Tweens::Move(ball->transform(), {5.0f, 0.0f, 0.0f}, 1.0f)
                     .OnComplete([&] { ++completions; })
                     .OnKill([&] { ++kills; });
    Frames(10);
    Object::Destroy(ball);
    Frames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenCore, PausedTweensHoldTheirPlace) {
    Tween tween = Linear(0.0f, 1.0f, 1.0f);
    Frames(15);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Frames(60);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-4f);
    tween.Play();
    Frames(45);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenCore, KillByIdAndKillAll) {
    Tween a = Linear(0.0f, 1.0f, 1.0f).SetId("panel");
    Tween b = Linear(0.0f, 1.0f, 1.0f).SetId("panel");
    Tween c = Linear(0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Tweens::KillById("panel"), 2);
    EXPECT_EQ(Tweens::KillById(""), 0);
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
}

TEST_F(TweenCore, AResetEndsEveryTweenWithoutCallbacks) {
    int calls = 0;
    Tween tween = Linear(0.0f, 1.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Frames(5);
    Runtime::Reset();
    EXPECT_FALSE(tween.IsActive());
    Frames(120);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenCore, BadInputIsRefusedWithALogLine) {
    Tween none = Tweens::Move(nullptr, Vector3::one(), 1.0f);
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::Linear).OnComplete([] {}).Kill();
    EXPECT_FALSE(Tweens::Float(0.0f, 1.0f, 1.0f, nullptr).IsActive());
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenCore, AZeroDurationTweenSetsItsEndOnItsFirstFrame) {
    Tween instant = Linear(0.0f, 4.0f, 0.0f).SetLoops(-1);
    Frames(1);
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(instant.IsActive());
    EXPECT_EQ(logLines().size(), 1u);  // the endless loop was refused
}

}  // namespace
