#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/balls/ball_helper.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/target_controller.h"
#include "tests/game/level_flow/fill_stage_fixture.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

class DropCupTest : public FillStageTest {
protected:
    void SetUp() override {
        FillStageTest::SetUp();
        controller_->OnAreaTapped(kRed);
        PlayerLoop::RunFrame();
    }

    // The screen point whose finger world point (at the cup's depth) has
    // world x `x`, on the screen row of the cup.
    Vector3 FingerAt(float x) const {
        const Camera* camera = Camera::main();
        const float depth = camera->transform()->position().y - cup_->transform()->position().y;
        const Vector2 row = CupOnScreen();
        const float a = camera->ScreenToWorldPoint(Vector3(row.x, row.y, depth)).x;
        const float b = camera->ScreenToWorldPoint(Vector3(row.x + 100.0f, row.y, depth)).x;
        return Vector3(row.x + (x - a) * 100.0f / (b - a), row.y, 0.0f);
    }

    float CupX() const { return cup_->transform()->position().x; }
};

TEST_F(DropCupTest, AStepPastABoundGoesPastItOnceThenTheCupStaysOnIt) {
    struct Case {
        const char* name;
        float bound;
        float past;  // +0.3 beyond the upper bound, -0.3 below the lower one
    };
    const Case cases[] = {{"upper x bound", 1.0f, 0.3f}, {"lower x bound", -1.0f, -0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cup_->transform()->SetPosition(Vector3(0.0f, cup_->transform()->position().y, 0.0f));
        const Vector3 down = FingerAt(0.2f);
        cup_->OnTouchDown(down);
        ASSERT_TRUE(cup_->_Dragging);
        const float offset = cup_->offset.x;
        const Vector3 past = FingerAt(c.bound + c.past - offset);
        cup_->OnTouchDrag(past);
        EXPECT_NEAR(CupX(), c.bound + c.past, 1e-3f) << "the step's excess is followed";
        cup_->OnTouchDrag(past);
        EXPECT_NEAR(CupX(), c.bound, 1e-3f) << "the finger unmoved, the cup is back on the bound";
        cup_->OnTouchDrag(FingerAt(c.bound + c.past - offset - c.past / 3.0f));
        EXPECT_NEAR(CupX(), c.bound - c.past / 3.0f, 1e-3f) << "back inside at once";
        cup_->OnTouchUp(past);
        EXPECT_FALSE(cup_->_Dragging);
    }
}

// Wherever the cup stands and whatever the level's camera pose, its mesh is
// drawn over the spot where its balls land, and balls appear straight above
// that spot, so that a fall that drifts only part of the way still lands on
// it.
TEST_F(DropCupTest, TheCupIsSeenOverTheSpotWhereItsBallsLand) {
    struct Case {
        const char* name;
        Vector3 eye;
        Vector3 turn;
        Vector3 cup;
    };
    const Case cases[] = {
        {"middle, level pose", Vector3(0.0f, 6.5f, -5.0f), Vector3(52.0f, 0.0f, 0.0f),
         Vector3(0.0f, 0.0f, 0.0f)},
        {"lower right corner", Vector3(0.0f, 6.5f, -5.0f), Vector3(52.0f, 0.0f, 0.0f),
         Vector3(0.8f, 0.0f, -0.7f)},
        {"closer, steeper pose", Vector3(0.3f, 4.0f, -2.0f), Vector3(60.0f, 5.0f, 0.0f),
         Vector3(-0.6f, 0.0f, 0.5f)},
    };
    Transform* camera = Camera::main()->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetPosition(c.eye);
        camera->SetEulerAngles(c.turn);
        const float height = cup_->transform()->position().y;
        cup_->transform()->SetPosition(Vector3(c.cup.x, height, c.cup.z));
        PlayerLoop::RunFrame();
        const Vector3 spot = Camera::main()->WorldToScreenPoint(cup_->transform()->position());
        const Vector3 mesh =
            Camera::main()->WorldToScreenPoint(cup_->_MeshRenderer->transform()->position());
        EXPECT_NEAR(mesh.x, spot.x, 0.5f);
        EXPECT_NEAR(mesh.y, spot.y, 0.5f);
        EXPECT_GT(cup_->_MeshRenderer->transform()->position().y, height + 0.3f)
            << "the cup floats over the balls";
        const Vector3 throwPoint = controller_->_TopThrowPoint->position();
        EXPECT_FLOAT_EQ(throwPoint.x, c.cup.x);
        EXPECT_FLOAT_EQ(throwPoint.z, c.cup.z);
        EXPECT_GT(throwPoint.y, height);
    }
}

TEST_F(DropCupTest, ATouchThatStartsOnAButtonNeverDragsTheCup) {
    RectTransform* element = SceneBuilder::Element("Button", canvas_, Vector2(0.5f, 0.0f),
                                                   Vector2(0.0f, 100.0f), Vector2(200.0f, 100.0f));
    SceneBuilder::AddButton(element, "Press", Color::gray());
    Canvas::ForceUpdateCanvases();
    const Vector2 button = element->worldRect().center();
    struct Case {
        const char* name;
        Vector2 from;
        bool moves;
    };
    const Case cases[] = {{"from the button onto the piece", button, false},
                          {"from the cup", CupOnScreen(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 before = cup_->transform()->position();
        InputInjector::Press(c.from);
        InputInjector::MoveTo(CupOnScreen(), 10);
        InputInjector::MoveTo(CupOnScreen() + Vector2(80.0f, 40.0f), 10);
        PlayerLoop::RunFrames(InputInjector::pendingFrames());
        EXPECT_EQ(cup_->_Dragging, c.moves);
        EXPECT_EQ((cup_->transform()->position() - before).magnitude() > 0.1f, c.moves);
        InputInjector::Release();
        PlayerLoop::RunFrames(2);
    }
}

TEST_F(DropCupTest, ChangeDropItemShowsTheItemsContentAndKeepsItWithoutOne) {
    const GameObject* sphere = cup_->_FillItemsInCup[0]._ItemsInCup.get();
    const GameObject* cube = cup_->_FillItemsInCup[1]._ItemsInCup.get();
    cup_->ChangeDropItem(items_[1].get());
    EXPECT_TRUE(cube->activeSelf());
    EXPECT_FALSE(sphere->activeSelf());
    cup_->ChangeDropItem(GameObject::Create("NoContent"));
    EXPECT_TRUE(cube->activeSelf()) << "an item without cup content leaves the last one";
}

// A ball falling from 3 units above a target one unit off in x and z.
class FallTest : public DropCupTest {
protected:
    static constexpr float kDrop = 3.0f;

    void SetUp() override {
        DropCupTest::SetUp();
        target_ = GameObject::Create("Target")->transform();
        target_->SetPosition(Vector3(1.0f, 0.1f, 1.0f));
        ball_ = Object::Instantiate(items_.front().get())->transform();
        ball_->gameObject()->SetActive(true);
        ball_->SetPosition(Vector3(0.0f, 0.1f + kDrop, 0.0f));
        auto* body = ball_->gameObject()->GetComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        throwScript_ = controller_->_ThrowScript.get();
        throwScript_->StartCoroutine(
            throwScript_->SimulateFall(ball_, target_, ball_, [this](int section) {
                landedSection_ = section;
                landedAt_ = Time::time();
                landedPos_ = ball_->position();
            }));
        startedAt_ = Time::time();
    }

    // Frames until the ball has landed, at most a second.
    void RunUntilLanded() {
        for (int frame = 0; frame < 60 && !landedSection_; ++frame) PlayerLoop::RunFrame();
    }

    Rigidbody& Body() const { return *ball_->gameObject()->GetComponent<Rigidbody>(); }

    Transform* target_ = nullptr;
    Transform* ball_ = nullptr;
    ParabolaThrow* throwScript_ = nullptr;
    std::optional<int> landedSection_;
    float landedAt_ = 0.0f;
    float startedAt_ = 0.0f;
    Vector3 landedPos_;
};

TEST_F(FallTest, ABallFallingThreeUnitsLandsShortOfItsTarget) {
    const float fallTime = ParabolaThrow::FallTime(kDrop, -9.81f);
    EXPECT_NEAR(fallTime, 0.782f, 0.002f);
    EXPECT_NEAR(ParabolaThrow::kDriftShare * fallTime, 0.508f, 0.002f);
    RunUntilLanded();
    ASSERT_TRUE(landedSection_.has_value());
    EXPECT_EQ(*landedSection_, 0);
    // The straight descent reaches the target's height after 3 / 9.81 s.
    EXPECT_NEAR(landedAt_ - startedAt_, kDrop / 9.81f, 1.5f / 60.0f);
    EXPECT_FLOAT_EQ(landedPos_.y, 0.1f);
    // Out-quad drift at about 0.31 of 0.51 s: some 0.85 of the way.
    const float share = (landedAt_ - startedAt_) / (ParabolaThrow::kDriftShare * fallTime);
    const float expected = 1.0f - (1.0f - share) * (1.0f - share);
    EXPECT_NEAR(landedPos_.x, expected, 0.05f);
    EXPECT_NEAR(landedPos_.z, expected, 0.05f);
    EXPECT_LT(landedPos_.x, 0.95f) << "short of the target";
}

TEST_F(FallTest, ABallReturnedWhileFallingNeverLands) {
    PlayerLoop::RunFrames(5);
    ball_->gameObject()->GetComponent<BallHelper>()->ReturnToPool();
    RunSeconds(1.0f);
    EXPECT_FALSE(landedSection_.has_value());
    EXPECT_FALSE(ball_->gameObject()->activeSelf());
    EXPECT_TRUE(Body().isKinematic()) << "never handed to physics";
}

TEST_F(FallTest, ALandedBallIsFreedATenthOfASecondLaterUnlessAnAreaCountedIt) {
    struct Case {
        const char* name;
        bool counted;
        RigidbodyConstraints after;
    };
    const Case cases[] = {{"outside every area", false, RigidbodyConstraints::None},
                          {"counted by an area", true, RigidbodyConstraints::FreezePositionY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (landedSection_) {
            landedSection_.reset();
            Body().SetIsKinematic(true);
            Body().SetConstraints(RigidbodyConstraints::FreezePositionY);
            ball_->SetPosition(Vector3(0.0f, 0.1f + kDrop, 0.0f));
            throwScript_->StartCoroutine(throwScript_->SimulateFall(
                ball_, target_, ball_, [this](int section) { landedSection_ = section; }));
        }
        RunUntilLanded();
        ASSERT_TRUE(landedSection_.has_value());
        EXPECT_FALSE(Body().isKinematic());
        EXPECT_EQ(Body().constraints(), RigidbodyConstraints::FreezePositionY);
        ball_->gameObject()->GetComponent<BallHelper>()->_IsInArea = c.counted;
        PlayerLoop::RunFrames(5);
        EXPECT_EQ(Body().constraints(), RigidbodyConstraints::FreezePositionY) << "not yet";
        RunSeconds(0.1f);
        EXPECT_EQ(Body().constraints(), c.after);
    }
}

}  // namespace
}  // namespace level_flow_test
