#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "render_test_support.h"

using namespace engine;

namespace {

using Property = AnimationClip::Property;

class AnimatorTest : public RenderTest {
protected:
    Animator* MakeAnimator() { return GameObject::Create("Puppet")->AddComponent<Animator>(); }

    static std::shared_ptr<AnimationClip> Slide(bool loop) {
        auto clip = std::make_shared<AnimationClip>("slide", loop);
        clip->AddKey(Property::LocalPosition, 0.0f, {0, 0, 0});
        clip->AddKey(Property::LocalPosition, 1.0f, {10, 0, 0});
        return clip;
    }
};

TEST_F(AnimatorTest, KeysAreInterpolatedAndHeldPastTheEnds) {
    AnimationClip clip("c");
    // Added out of order on purpose; a repeated time replaces.
    clip.AddKey(Property::LocalScale, 2.0f, {3, 3, 3});
    clip.AddKey(Property::LocalScale, 1.0f, {9, 9, 9});
    clip.AddKey(Property::LocalScale, 1.0f, {1, 1, 1});
    const AnimationClip::Curve& curve = clip.curves().at(0);
    ASSERT_EQ(curve.keys.size(), 2u);
    const std::pair<float, float> samples[] = {
        {0.0f, 1}, {1.0f, 1}, {1.5f, 2}, {2.0f, 3}, {9.0f, 3}};
    for (const auto& [time, value] : samples) {
        EXPECT_FLOAT_EQ(AnimationClip::Sample(curve, time).x, value) << time;
    }
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    clip.AddEvent(2.5f, [] {});
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
}

TEST_F(AnimatorTest, AOneShotClipPlaysThenHoldsItsLastPose) {
    Animator* animator = MakeAnimator();
    animator->AddClip(Slide(false));
    ASSERT_TRUE(animator->Play("slide"));
    PlayerLoop::RunFrames(30);
    EXPECT_NEAR(animator->transform()->localPosition().x, 5.0f, 1e-3f);
    EXPECT_TRUE(animator->IsPlaying("slide"));
    PlayerLoop::RunFrames(60);
    EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, 10.0f);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(animator->currentClip(), "slide");
}

TEST_F(AnimatorTest, ALoopingClipWrapsAround) {
    Animator* animator = MakeAnimator();
    animator->AddClip(Slide(true));
    animator->Play("slide");
    PlayerLoop::RunFrames(90);
    EXPECT_NEAR(animator->transform()->localPosition().x, 5.0f, 1e-2f);
    EXPECT_TRUE(animator->isPlaying());
    animator->speed = 2.0f;
    PlayerLoop::RunFrames(15);
    EXPECT_NEAR(animator->transform()->localPosition().x, 0.0f, 1e-2f);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    struct Case {
        std::string name;
        bool loop;
        float advance;  // one step of this many seconds, or frames when 0
        int frames;
        std::map<float, int> fired;
    };
    const std::vector<Case> cases = {
        {"one shot", false, 0, 180, {{0.0f, 1}, {0.25f, 1}, {1.0f, 1}}},
        {"loop over frames", true, 0, 150, {{0.0f, 3}, {0.25f, 3}, {1.0f, 2}}},
        {"loop in one long step", true, 3.5f, 0, {{0.0f, 4}, {0.25f, 4}, {1.0f, 3}}},
        {"one shot in one long step", false, 3.5f, 0, {{0.0f, 1}, {0.25f, 1}, {1.0f, 1}}},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        std::map<float, int> fired;
        std::vector<float> order;
        auto clip = std::make_shared<AnimationClip>("beat", c.loop);
        for (float time : {1.0f, 0.0f, 0.25f}) {
            clip->AddEvent(time, [&fired, &order, time] {
                ++fired[time];
                order.push_back(time);
            });
        }
        Animator* animator = MakeAnimator();
        animator->AddClip(clip);
        animator->Play("beat");
        if (c.advance > 0) {
            animator->Advance(c.advance);
        } else {
            PlayerLoop::RunFrames(c.frames);
        }
        EXPECT_EQ(fired, c.fired) << c.name;
        ASSERT_GE(order.size(), 3u) << c.name;
        EXPECT_EQ(order[0], 0.0f) << c.name;
        EXPECT_EQ(order[1], 0.25f) << c.name;
        EXPECT_EQ(order[2], 1.0f) << c.name;
    }
}

TEST_F(AnimatorTest, AnEventThatSwitchesClipsEndsTheOldOne) {
    Animator* animator = MakeAnimator();
    int lateEvents = 0;
    auto first = std::make_shared<AnimationClip>("first");
    first->AddEvent(0.1f, [animator] { animator->Play("second"); });
    first->AddEvent(0.1f, [&lateEvents] { ++lateEvents; });
    first->AddEvent(0.2f, [&lateEvents] { ++lateEvents; });
    auto second = std::make_shared<AnimationClip>("second");
    second->AddKey(Property::LocalPosition, 0.0f, {0, 1, 0});
    second->AddKey(Property::LocalPosition, 10.0f, {0, 11, 0});
    animator->AddClip(first);
    animator->AddClip(second);
    animator->Play("first");
    animator->Advance(0.5f);
    EXPECT_EQ(lateEvents, 0);
    EXPECT_TRUE(animator->IsPlaying("second"));
    EXPECT_FLOAT_EQ(animator->time(), 0.0f);
    animator->Advance(1.0f);
    EXPECT_NEAR(animator->transform()->localPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, ADisabledAnimatorPausesWhereItIs) {
    Animator* animator = MakeAnimator();
    animator->AddClip(Slide(false));
    animator->Play("slide");
    PlayerLoop::RunFrames(15);
    const float paused = animator->transform()->localPosition().x;
    animator->SetEnabled(false);
    PlayerLoop::RunFrames(30);
    EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, paused);
    animator->gameObject()->SetActive(false);
    animator->SetEnabled(true);
    PlayerLoop::RunFrames(30);
    EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, paused);
    animator->gameObject()->SetActive(true);
    PlayerLoop::RunFrames(15);
    EXPECT_NEAR(animator->transform()->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(AnimatorTest, CurvesReachChildrenColoursAndEulerAngles) {
    Animator* animator = MakeAnimator();
    GameObject* arm = GameObject::Create("arm", animator->transform());
    GameObject* hand = GameObject::Create("hand", arm->transform());
    auto shared = Material::Create(Color::white());
    MeshRenderer* renderer = hand->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto clip = std::make_shared<AnimationClip>("wave");
    clip->AddKey(Property::LocalEulerAngles, 0.0f, {0, 0, 0}, "arm");
    clip->AddKey(Property::LocalEulerAngles, 1.0f, {0, 0, 40}, "arm");
    clip->AddColorKey(0.0f, Color::white(), "arm/hand");
    clip->AddColorKey(1.0f, Color::red(), "arm/hand");
    clip->AddKey(Property::LocalScale, 1.0f, {2, 2, 2}, "no/such/child");
    animator->AddClip(clip);
    animator->Play("wave");
    animator->Advance(0.5f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_NEAR(renderer->sharedMaterial()->color.g, 0.5f, 1e-4f);
    // The colour went to the hand's own material, not the shared one.
    EXPECT_EQ(shared->color, Color::white());

    Color seen;
    animator->colorTarget = [&seen](const Color& c) { seen = c; };
    animator->Advance(0.5f);
    EXPECT_EQ(seen, Color::red());
    EXPECT_EQ(errors(), 0);
}

TEST_F(AnimatorTest, UnknownClipsAreReported) {
    Animator* animator = MakeAnimator();
    EXPECT_FALSE(animator->Play("missing"));
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(errors(), 1);
    animator->AddClip(nullptr);
    PlayerLoop::RunFrames(2);
}

TEST_F(AnimatorTest, AnEventMayDestroyItsOwnObject) {
    Animator* animator = MakeAnimator();
    Ref<GameObject> object = animator->gameObject();
    auto clip = std::make_shared<AnimationClip>("vanish");
    clip->AddEvent(0.1f, [animator] { Object::Destroy(animator->gameObject()); });
    clip->AddKey(Property::LocalPosition, 1.0f, {1, 1, 1});
    animator->AddClip(clip);
    animator->Play("vanish");
    PlayerLoop::RunFrames(20);
    EXPECT_FALSE(object);
}

}  // namespace
