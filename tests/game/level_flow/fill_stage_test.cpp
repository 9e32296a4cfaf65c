#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/math/bounds.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/feedback/user_appreciation.h"
#include "tests/game/level_flow/fill_stage_fixture.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

TEST_F(FillStageTest, TheFireTimerTiltsTheCupWhileHeldAndBackWhenLetGoEarly) {
    struct Case {
        const char* name;
        float held;
        bool ready;
    };
    const Case cases[] = {{"held 1.9 s", 1.9f, false}, {"held 2 s", 2.05f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_->OnAreaTapped(kRed);
        HoldOnCup(c.held);
        EXPECT_EQ(controller_->_CanFire, c.ready);
        // A ready cup under the finger pours at once.
        if (!c.ready) {
            EXPECT_EQ(BallsFired(), 0) << "nothing fires while the cup tilts";
        }
        if (c.ready) {
            EXPECT_FALSE(RingShown()) << "a ready cup hides the ring";
            EXPECT_NEAR(CupTilt(), FullTilt(), 0.01f);
        } else {
            EXPECT_TRUE(RingShown());
            EXPECT_NEAR(CupTilt(), FullTilt() * c.held / 2.0f, 1.5f);
            EXPECT_NEAR(controller_->_FireTimerImg->fillAmount, c.held / 2.0f, 0.02f);
        }
        InputInjector::Release();
        RunSeconds(c.held - 0.1f);
        if (!c.ready) {
            EXPECT_GT(CupTilt(), 0.5f) << "it falls back at the rate it rose";
            RunSeconds(0.15f);
        }
        EXPECT_NEAR(CupTilt(), 0.0f, 0.01f);
        EXPECT_FALSE(controller_->_CanFire);
    }
}

// The ring stands round the cup where the player sees it, follows it while
// the finger drags it, and after an early release empties in its other
// colour before it goes: the player sees why nothing poured.
TEST_F(FillStageTest, TheFireRingFollowsTheCupAndEmptiesVisiblyAfterAnEarlyRelease) {
    const Color filling(0.6f, 0.4f, 0.9f, 1.0f);
    const Color emptying(0.9f, 0.5f, 0.3f, 1.0f);
    controller_->_FireTimerFillColor = filling;
    controller_->_FireTimerEmptyColor = emptying;
    controller_->OnAreaTapped(kRed);
    const auto ringAtCup = [this] {
        const Vector3 ring = controller_->_FireTimerImg->transform()->position();
        const Vector3 cup =
            Camera::main()->WorldToScreenPoint(cup_->_MeshRenderer->transform()->position());
        EXPECT_NEAR(ring.x, cup.x, 1.0f);
        EXPECT_NEAR(ring.y, cup.y, 1.0f);
    };
    const Vector2 from = CupOnScreen();
    InputInjector::Press(from);
    InputInjector::MoveTo(from + Vector2(90.0f, 40.0f), 40);
    PlayerLoop::RunFrames(InputInjector::pendingFrames() + 20);
    ASSERT_TRUE(RingShown());
    ASSERT_GT(cup_->transform()->position().x, 0.1f) << "the drag moved the cup";
    ringAtCup();
    EXPECT_EQ(controller_->_FireTimerImg->color, filling);
    const float held = controller_->_FireTimerImg->fillAmount;
    EXPECT_GT(held, 0.3f);
    EXPECT_LT(held, 1.0f);

    InputInjector::Release();
    RunSeconds(held);
    ASSERT_TRUE(RingShown()) << "the ring is still emptying";
    ringAtCup();
    EXPECT_EQ(controller_->_FireTimerImg->color, emptying);
    EXPECT_LT(controller_->_FireTimerImg->fillAmount, held * 0.75f);
    EXPECT_GT(controller_->_FireTimerImg->fillAmount, 0.0f);
    RunSeconds(held + 0.1f);
    EXPECT_FALSE(RingShown()) << "an empty ring goes";
    EXPECT_EQ(BallsFired(), 0);
}

TEST_F(FillStageTest, AReadyCupDraggedFiresTwoBallsAtMostEveryFifthOfASecond) {
    controller_->OnAreaTapped(kRed);
    HoldOnCup(2.1f);
    ASSERT_TRUE(controller_->_CanFire);
    const Vector2 from = CupOnScreen();
    InputInjector::MoveTo(from + Vector2(60.0f, 0.0f), 60);
    std::vector<float> shots;
    int fired = BallsFired();
    for (int frame = 0; frame < 60; ++frame) {
        PlayerLoop::RunFrame();
        if (BallsFired() == fired) continue;
        EXPECT_EQ(BallsFired() - fired, 2) << "two balls a shot";
        fired = BallsFired();
        shots.push_back(Time::time());
    }
    ASSERT_GE(shots.size(), 4u) << "a second of dragging fires about five shots";
    EXPECT_LE(shots.size(), 6u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 0.2f - 1e-4f);
    }
}

TEST_F(FillStageTest, TheStockIsRefilledBeforeAShotWhenLowAndOnAChoiceWhenShort) {
    struct Case {
        const char* name;
        int placed;  // stock balls under the balls' parent
        int stock;   // stock before the shot, or -1 for none
        int afterChoice;
        int afterShot;
    };
    const Case cases[] = {
        {"24 in stock: refilled to 74, then two fired", 0, 24, 50, 72},
        {"25 in stock: no refill", 0, 25, 50, 23},
        {"34 placed balls: 50 more on the choice", 34, -1, 84, 82},
        {"35 placed balls: enough", 35, -1, 35, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_->_SelectedAreaBallList.clear();
        const std::vector<Transform*> placed = balls_->transform()->children();
        for (Transform* old : placed) Object::DestroyImmediate(old->gameObject());
        for (int i = 0; i < c.placed; ++i) {
            Object::Instantiate(items_.front().get(), balls_->transform())->SetActive(false);
        }
        controller_->OnAreaTapped(kRed);
        EXPECT_EQ(controller_->_SelectedAreaBallList.size(),
                  static_cast<std::size_t>(c.afterChoice));
        if (c.stock >= 0)
            controller_->_SelectedAreaBallList.resize(static_cast<std::size_t>(c.stock));
        Shoot();
        EXPECT_EQ(controller_->_SelectedAreaBallList.size(), static_cast<std::size_t>(c.afterShot));
        controller_->_CanFire = false;
    }
}

TEST_F(FillStageTest, FillAndCorrectnessOverTheLevelsCapacity) {
    struct Case {
        const char* name;
        bool customDesign;
        int landed[2];
        int correct[2];
        const char* shown;
        bool deform;
        // The pouring-complete effect, due at 45 %.
        bool praised;
    };
    const Case cases[] = {
        {"19 of 20, 9 right", false, {10, 9}, {5, 4}, "95%", true, true},
        {"over-filled areas", false, {14, 12}, {14, 12}, "100%", true, true},
        {"17 of 20, 8 right", false, {9, 8}, {4, 4}, "85%", false, false},
        {"17 of 20, 4 right", false, {9, 8}, {2, 2}, "85%", false, false},
        {"free play: the effect follows the fill", true, {9, 8}, {2, 2}, "85%", false, true},
    };
    praise_->_PouringComplete._CompletePercentage = 0.45f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_->_Areas.clear();
        controller_->completionParticleShown = false;
        controller_->_CreatingCustomDesign = c.customDesign;
        controller_->_DeformBtn->SetActive(false);
        std::vector<AreaInfo*> areas = MakeAreas(10, 10);
        for (int i = 0; i < 2; ++i) Count(*areas[i], c.landed[i], c.correct[i]);
        const int spawned = pool_->spawnedCount();
        controller_->UpdateBallPercentOnTarget(areas.front());
        EXPECT_EQ(cup_->_BallPercent->text, c.shown);
        EXPECT_EQ(controller_->_DeformBtn->activeSelf(), c.deform);
        EXPECT_EQ(controller_->completionParticleShown, c.praised);
        EXPECT_EQ(pool_->spawnedCount() - spawned, c.praised ? 1 : 0) << "the effect is shown";
    }
}

TEST_F(FillStageTest, EveryAreaFilledShowsTheDeformButtonASecondLaterBelowTheThreshold) {
    std::vector<AreaInfo*> areas = MakeAreas(10, 10);
    Count(*areas[0], 6, 6);
    Count(*areas[1], 6, 6);
    controller_->UpdateBallPercentOnTarget(areas[0]);
    controller_->OnAreaFilled(areas[0]);
    controller_->OnAreaFilled(areas[0]);
    RunSeconds(1.0f);
    EXPECT_FALSE(controller_->_DeformBtn->activeSelf()) << "one area of two, counted once";
    controller_->OnAreaFilled(areas[1]);
    RunSeconds(0.9f);
    EXPECT_FALSE(controller_->_DeformBtn->activeSelf());
    RunSeconds(0.1f);
    EXPECT_TRUE(controller_->_DeformBtn->activeSelf()) << "60 % filled, every area full";
}

TEST_F(FillStageTest, AReturnedBallGoesBackToItsPoolUnlessItIsInTheStock) {
    controller_->OnAreaTapped(kRed);
    const Ref<Transform> stocked = controller_->_SelectedAreaBallList.front();
    Shoot();
    ASSERT_FALSE(controller_->_BallHelperList.empty());
    const Ref<BallHelper> fired = controller_->_BallHelperList.front();
    ASSERT_TRUE(stocked && fired);

    controller_->ReturnBall(stocked.get());
    EXPECT_TRUE(pool_->IsSpawned(stocked->gameObject())) << "a stock ball stays out of the pool";
    EXPECT_NE(std::find(controller_->_SelectedAreaBallList.begin(),
                        controller_->_SelectedAreaBallList.end(), stocked),
              controller_->_SelectedAreaBallList.end());
    controller_->ReturnBall(fired->transform());
    EXPECT_FALSE(pool_->IsSpawned(fired->gameObject()));
}

TEST_F(FillStageTest, ChoosingAColourPaintsTheStockAndTheCupAndFreezesBallsInPlay) {
    controller_->OnAreaTapped(kRed);
    Shoot();
    ASSERT_EQ(BallsFired(), 2);
    RunSeconds(0.5f);
    controller_->OnAreaTapped(kBlue);
    EXPECT_TRUE(cup_->gameObject()->activeSelf());
    EXPECT_EQ(controller_->_CurrentColor, kBlue);
    for (const Ref<Transform>& ball : controller_->_SelectedAreaBallList) {
        EXPECT_EQ(ball->gameObject()->GetComponent<BallHelper>()->BallColor(), kBlue);
    }
    for (const Ref<MeshRenderer>& shown : cup_->_FakeBalls) {
        EXPECT_EQ(shown->sharedMaterial()->color, kBlue);
    }
    for (const Ref<BallHelper>& ball : controller_->_BallHelperList) {
        EXPECT_TRUE(ball->GetComponent<Rigidbody>()->isKinematic()) << "balls in play stay put";
    }
}

TEST_F(FillStageTest, TheToolBoundsFitRoundTheLevelsAreasByABallsRadius) {
    struct Case {
        const char* name;
        std::vector<Bounds> boxes;
        MinMaxFloat x, z;
    };
    const float m = ScreenManager::kMargin;
    const Case cases[] = {
        {"one box",
         {Bounds(Vector3(0.0f, 0.1f, 0.0f), Vector3(1.0f, 0.2f, 0.5f))},
         MinMaxFloat(-0.5f - m, 0.5f + m),
         MinMaxFloat(-0.25f - m, 0.25f + m)},
        {"two boxes apart",
         {Bounds(Vector3(-1.0f, 0.1f, 0.5f), Vector3(0.5f, 0.2f, 0.5f)),
          Bounds(Vector3(0.75f, 0.1f, -0.25f), Vector3(0.5f, 0.2f, 0.5f))},
         MinMaxFloat(-1.25f - m, 1.0f + m),
         MinMaxFloat(-0.5f - m, 0.75f + m)},
        {"no areas: the bounds stay", {}, MinMaxFloat(-1.0f, 1.0f), MinMaxFloat(-1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->_XConstraint = MinMaxFloat(-1.0f, 1.0f);
        screen_->_ZConstraint = MinMaxFloat(-1.0f, 1.0f);
        std::vector<Ref<AreaInfo>> areas;
        for (const Bounds& box : c.boxes) {
            GameObject* area = GameObject::Create("Area");
            auto* trigger = area->AddComponent<BoxCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetCenter(box.center);
            trigger->SetSize(box.size());
            areas.emplace_back(area->AddComponent<AreaInfo>());
        }
        screen_->FitToAreas(areas);
        EXPECT_NEAR(screen_->_XConstraint.min, c.x.min, 1e-5f);
        EXPECT_NEAR(screen_->_XConstraint.max, c.x.max, 1e-5f);
        EXPECT_NEAR(screen_->_ZConstraint.min, c.z.min, 1e-5f);
        EXPECT_NEAR(screen_->_ZConstraint.max, c.z.max, 1e-5f);
    }
}

}  // namespace
}  // namespace level_flow_test
