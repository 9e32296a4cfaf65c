#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "services/tween/tweens.h"
#include "tests/services/tween/tween_test_support.h"

using namespace engine;

namespace {

// Writes down on which frame each named event happened.
class SequenceTest : public TweenTest {
protected:
    std::function<void()> Mark(const std::string& event) {
        return [this, event] { events[event].push_back(Time::frameCount()); };
    }
    Tween Timed(const std::string& name, float duration) {
        return Tweens::Float(0.0f, 1.0f, duration, [](float) {})
            .OnStart(Mark(name + " start"))
            .OnComplete(Mark(name + " end"));
    }
    std::map<std::string, std::vector<int>> events;
};

TEST_F(SequenceTest, PlacesTweensAndCallbacksOnOneTimeline) {
    Sequence sequence = Sequence::Create();
    sequence
        .Append(Timed("a", 0.5f))                   // 0 .. 0.5
        .Join(Timed("b", 0.25f))                    // 0 .. 0.25
        .Insert(0.25f, Timed("c", 0.25f))           // 0.25 .. 0.5
        .AppendInterval(0.25f)                      // to 0.75
        .AppendCallback(Mark("appended callback"))  // 0.75
        .InsertCallback(0.5f, Mark("inserted callback"))
        .Append(Timed("d", 0.25f).SetDelay(0.25f))  // 1.0 .. 1.25
        .PrependInterval(0.5f);                     // everything 0.5 later
    sequence.OnComplete(Mark("sequence end"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.75f);
    Frames(200);
    const std::map<std::string, std::vector<int>> expected = {
        {"a start", {30}},  // first reached in the frame that passes 0.5 s
        {"a end", {60}},
        {"b start", {30}},
        {"b end", {45}},
        {"c start", {45}},
        {"c end", {60}},
        {"inserted callback", {60}},
        {"appended callback", {75}},
        {"d start", {90}},
        {"d end", {105}},
        {"sequence end", {105}},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, ChildrenReadTheirStartWhenTheSequenceReachesThem) {
    GameObject* cup = GameObject::Create("cup");
    Sequence path = Sequence::Create();
    path.Append(Tweens::MoveX(cup->transform(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveX(cup->transform(), 3.0f, 0.5f).SetEase(Ease::Linear));
    Frames(45);
    EXPECT_NEAR(cup->transform()->position().x, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(cup->transform()->position().x, 3.0f);
    EXPECT_FALSE(path.IsActive());
}

TEST_F(SequenceTest, CallbacksRunOnceEvenWhenAFramePassesSeveral) {
    Time::SetDeterministic(true, 0.3f);
    std::vector<int> order;
    Sequence sequence = Sequence::Create();
    sequence.InsertCallback(0.0f, [&] { order.push_back(0); })
        .InsertCallback(0.1f, [&] { order.push_back(1); })
        .InsertCallback(0.2f, [&] { order.push_back(2); })
        .InsertCallback(0.5f, [&] { order.push_back(3); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    Frames(5);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SequenceTest, RestartLoopsPutTheChildrenBackAtTheStart) {
    GameObject* ball = GameObject::Create("ball");
    int callbacks = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveX(ball->transform(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3);
    Frames(30);
    EXPECT_EQ(ball->transform()->position().x, 1.0f);
    Frames(15);
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 1e-4f);
    Frames(45);
    EXPECT_EQ(ball->transform()->position().x, 1.0f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AnEndlessForwardAndBackPathKeepsGoing) {
    GameObject* walker = GameObject::Create("walker");
    const std::vector<float> path = {0.0f, 1.0f, 3.0f};
    Sequence sequence = Sequence::Create();
    for (std::size_t i = 1; i < path.size(); ++i) {
        sequence.Append(Tweens::LocalMoveX(walker->transform(), path[i], 0.5f));
    }
    for (std::size_t i = path.size() - 1; i-- > 0;) {
        sequence.Append(Tweens::LocalMoveX(walker->transform(), path[i], 0.5f));
    }
    sequence.SetLoops(-1);
    struct Sample {
        int frame;
        float x;
    };
    int frame = 0;
    for (const Sample& s : {Sample{30, 1.0f}, Sample{60, 3.0f}, Sample{90, 1.0f}, Sample{120, 0.0f},
                            Sample{150, 1.0f}, Sample{1200, 0.0f}}) {
        Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(walker->transform()->localPosition().x, s.x, 1e-4f) << "frame " << s.frame;
    }
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_EQ(sequence.CompletedLoops(), 10);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    GameObject* ball = GameObject::Create("ball");
    std::vector<int> callbackFrames;
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveX(ball->transform(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { callbackFrames.push_back(Time::frameCount()); })
        .Append(Tweens::MoveX(ball->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Frames(60);
    EXPECT_EQ(ball->transform()->position().x, 2.0f);
    Frames(30);
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(ball->transform()->position().x, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
    // Passed once going forward and once coming back.
    EXPECT_EQ(callbackFrames, (std::vector<int>{15, 105}));
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParentsLoops) {
    GameObject* star = GameObject::Create("star");
    int innerCallbacks = 0;
    Sequence inner = Sequence::Create();
    inner.Append(Tweens::Scale(star->transform(), 2.0f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(star->transform(), 1.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++innerCallbacks; })
        .SetLoops(2);
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner).SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    Frames(45);
    EXPECT_NEAR(star->transform()->localScale().x, 2.0f, 1e-4f);
    Frames(135);
    EXPECT_EQ(innerCallbacks, 4);
    EXPECT_EQ(star->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingASequenceEndsItsChildren) {
    GameObject* ball = GameObject::Create("ball");
    int childKills = 0;
    Tween child = Tweens::MoveY(ball->transform(), 1.0f, 1.0f).OnKill([&] { ++childKills; });
    Sequence sequence = Sequence::Create();
    sequence.Append(child);
    Frames(10);
    child.Kill();  // refused: it belongs to the sequence
    EXPECT_TRUE(child.IsActive());
    sequence.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(childKills, 1);
}

TEST_F(SequenceTest, CompletingASequenceRunsWhatItSkips) {
    GameObject* ball = GameObject::Create("ball");
    int callbacks = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveY(ball->transform(), 1.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::MoveX(ball->transform(), 2.0f, 1.0f));
    Frames(10);
    sequence.Complete();
    EXPECT_EQ(ball->transform()->position(), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AChildWhoseTargetIsDestroyedIsSkipped) {
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* kept = GameObject::Create("kept");
    int completions = 0;
    Sequence sequence = Sequence::Create();
    sequence.Append(Tweens::MoveX(doomed->transform(), 1.0f, 0.5f))
        .Join(Tweens::MoveX(kept->transform(), 1.0f, 0.5f))
        .OnComplete([&] { ++completions; });
    Frames(5);
    Object::Destroy(doomed);
    Frames(30);
    EXPECT_EQ(kept->transform()->position().x, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItPlays) {
    Sequence sequence = Sequence::Create();
    Tween playing = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {});
    Frames(1);
    sequence.Append(Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {}));
    Sequence fresh = Sequence::Create();
    fresh.Append(playing).Append(fresh);
    EXPECT_EQ(logLines().size(), 3u);
    EXPECT_TRUE(playing.IsActive());
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
}

}  // namespace
