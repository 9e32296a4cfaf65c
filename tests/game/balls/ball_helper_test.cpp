#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/persistence/data_strings.h"
#include "tests/game/balls/balls_fixture.h"

using namespace engine;
using namespace game;

namespace balls_test {
namespace {

constexpr Vector3 kSpot{0.0f, BallTemplate::kRadius, 0.0f};

class BallHelperTest : public BallsTest {
protected:
    // A ball lying on the piece as the melt stage finds it: counted by an
    // area or not.
    BallHelper* LyingBall(bool counted, Vector3 position = kSpot) {
        BallHelper* ball = SpawnBall(kRed, position);
        if (counted) ball->BallIsInArea(area_);
        Frames(1);
        return ball;
    }

    void SetUp() override {
        BallsTest::SetUp();
        area_ = GameObject::Create("SomeArea")->AddComponent<AreaInfo>();
    }

    AreaInfo* area_ = nullptr;
};

TEST_F(BallHelperTest, OnlyACountedBallListsItsSplatWhenMelted) {
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "counted" : "never counted");
        controller_->_MeltedBalls.clear();
        MoveTool(kToolParking);
        BallHelper* ball = LyingBall(counted);
        Transform* splat = ball->_ChildSplat.get();
        ASSERT_NE(splat, nullptr);
        MoveTool(kSpot);
        Frames(1);
        EXPECT_TRUE(ball->_Update);
        EXPECT_TRUE(splat->gameObject()->activeSelf());
        EXPECT_EQ(splat->parent(), nullptr) << "the splat stays in the world";
        EXPECT_EQ(splat->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
                  controller_->_MeltColorMats.front());
        EXPECT_EQ(controller_->_MeltedBalls.size(), counted ? 1u : 0u);
        ball->ReturnToPool();
    }
}

TEST_F(BallHelperTest, EachNewPassOfTheToolListsTheSplatAgain) {
    BallHelper* ball = LyingBall(true);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        MoveTool(kSpot);
        Frames(2);
        MoveTool(kToolParking);
        Frames(1);
        EXPECT_EQ(controller_->_MeltedBalls.size(), static_cast<std::size_t>(pass));
    }
    EXPECT_EQ(controller_->_MeltedBalls[0].get(), ball->_ChildSplat.get());
    EXPECT_EQ(controller_->_MeltedBalls[1].get(), ball->_ChildSplat.get());
}

// A ball of any shape meets the tool once per pass, however many solids it
// is made of: its splat is listed once a pass, and it sinks while under the
// tool.
TEST_F(BallHelperTest, EveryShapeListsItsSplatOncePerPassOfTheTool) {
    Transform* items = GameObject::Create("Shapes")->transform();
    for (const BallTemplate::Shape shape : BallTemplate::kShapes) {
        SCOPED_TRACE(BallTemplate::NameOf(shape));
        template_ = BallTemplate::Build(shape, items);
        controller_->_MeltedBalls.clear();
        MoveTool(kToolParking);
        BallHelper* ball = LyingBall(true);
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE("pass " + std::to_string(pass));
            MoveTool(kSpot);
            Frames(2);
            EXPECT_TRUE(ball->_Update);
            MoveTool(kToolParking);
            Frames(1);
            EXPECT_EQ(controller_->_MeltedBalls.size(), static_cast<std::size_t>(pass));
        }
        ball->ReturnToPool();
    }
}

TEST_F(BallHelperTest, ABallAlreadyOutOfSightVanishesWithoutSplatGrowth) {
    const Vector3 low(0.0f, -0.18f, 0.0f);
    BallHelper* ball = LyingBall(true, low);
    const Vector3 scale = ball->_ChildSplat->localScale();
    MoveTool(low);
    Frames(1);
    EXPECT_FALSE(ball->_Update);
    EXPECT_FLOAT_EQ(ball->_SunkPercentage, 1.0f);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, -5.0f);
    EXPECT_FALSE(ball->_MainMesh->gameObject()->activeSelf());
    EXPECT_EQ(ball->_ChildSplat->localScale(), scale);
    EXPECT_FLOAT_EQ(ball->timeUsed, 0.0f);
}

TEST_F(BallHelperTest, MovingOffPausesTheSinkingAndTouchingAgainResumesIt) {
    BallHelper* ball = LyingBall(true);
    MoveTool(kSpot);
    Frames(4);
    const float progress = ball->timeUsed;
    const Vector3 start = ball->startPos;
    EXPECT_GT(progress, 0.0f);
    EXPECT_LT(ball->transform()->position().y, kSpot.y) << "sinking";

    MoveTool(kToolParking);
    Frames(1);
    const float paused = ball->timeUsed;
    const float height = ball->transform()->position().y;
    Frames(5);
    EXPECT_FALSE(ball->_Update);
    EXPECT_FLOAT_EQ(ball->timeUsed, paused);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, height);

    MoveTool(ball->transform()->position());
    Frames(2);
    EXPECT_TRUE(ball->_Update);
    EXPECT_GT(ball->timeUsed, paused);
    EXPECT_EQ(ball->startPos, start) << "the first contact's position is kept";
    EXPECT_GE(paused, progress);
}

TEST_F(BallHelperTest, AToolThatIsNotDraggedMeltsNothing) {
    controller_->_Deformer->_Dragging = false;
    BallHelper* ball = LyingBall(true);
    MoveTool(kSpot);
    Frames(3);
    EXPECT_FALSE(ball->_Update);
    EXPECT_TRUE(controller_->_MeltedBalls.empty());
}

TEST_F(BallHelperTest, ASunkBallHidesItsMeshAndParksBelowThePiece) {
    // A tool deep enough to stay on the ball all the way down.
    controller_->_Deformer->GetComponent<SphereCollider>()->SetRadius(0.4f);
    BallHelper* ball = LyingBall(true);
    MoveTool(kSpot);
    // Hidden past a fifth of the melt time.
    const int fifth = static_cast<int>(ball->_MeltTime / 0.02f / 5.0f) + 2;
    Frames(fifth);
    EXPECT_FALSE(ball->_MainMesh->gameObject()->activeSelf());
    Frames(100);
    EXPECT_FALSE(ball->_Update);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, -5.0f);
    EXPECT_FLOAT_EQ(ball->_SunkPercentage, 1.0f);
}

TEST_F(BallHelperTest, TheSplatScaleUsesTheSunkShareClampedToOne) {
    struct Case {
        float sunk;
        float share;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.6f, 1.0f}}) {
        SCOPED_TRACE("sunk " + std::to_string(c.sunk));
        BallHelper* ball = LyingBall(true);
        const Vector3 from = ball->_ChildSplat->localScale();
        const Vector3 to = ball->_FinalChildScale;
        ball->_SunkPercentage = c.sunk;
        ball->ScaleSplat();
        const Vector3 scale = ball->_ChildSplat->localScale();
        EXPECT_NEAR(scale.x, from.x + (to.x - from.x) * c.share, 1e-5f);
        EXPECT_NEAR(scale.y, from.y + (to.y - from.y) * c.share, 1e-5f);
        ball->ReturnToPool();
    }
}

// A splat spreads over its own area's floor and no further: to its full
// spread in the middle, by the edge only as far as the edge and the little
// that hides in the wall standing on it, and not at all outside the floor or
// for a ball no area counted. Melting under the tool and at once at the
// clean's start end alike.
TEST_F(BallHelperTest, ASplatSpreadsNoFurtherThanItsAreasFloor) {
    // A floor of 1.2 x 1.2 round the origin.
    AreaInfo* floor = MakeArea(kRed, 10);
    controller_->_Deformer->GetComponent<SphereCollider>()->SetRadius(0.4f);
    struct Case {
        const char* name;
        Vector3 at;
        bool counted;
        // Of the splat's reach from the ball's centre: the full spread,
        // the room to the edge, or none past its first size.
        enum { Full, ToTheEdge, None } spread;
    };
    const Case cases[] = {
        {"in the middle", kSpot, true, Case::Full},
        {"4 cm from the edge", kSpot + Vector3(0.56f, 0.0f, 0.0f), true, Case::ToTheEdge},
        {"counted but lying outside", kSpot + Vector3(0.7f, 0.0f, 0.0f), true, Case::None},
        {"never counted", kSpot + Vector3(3.0f, 0.0f, 0.0f), false, Case::None},
    };
    for (const bool atOnce : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atOnce ? ", at once" : ", under the tool"));
            BallHelper* ball = SpawnBall(kRed, c.at);
            if (c.counted) ball->BallIsInArea(floor);
            Frames(1);
            Transform* splat = ball->_ChildSplat.get();
            const float unit = splat->GetComponent<MeshFilter>()->mesh->bounds().extents.x;
            const float first = unit * splat->localScale().x;
            if (atOnce) {
                ball->MeltAtOnce();
            } else {
                MoveTool(c.at);
                Frames(100);
            }
            EXPECT_FLOAT_EQ(ball->_SunkPercentage, 1.0f);
            const float reach = unit * splat->localScale().x;
            EXPECT_FLOAT_EQ(splat->localScale().x, splat->localScale().z);
            switch (c.spread) {
                case Case::Full:
                    EXPECT_NEAR(reach, unit * ball->_FinalChildScale.x, 1e-4f);
                    break;
                case Case::ToTheEdge:
                    EXPECT_NEAR(reach, 0.04f + ball->_SplatPastEdge, 0.002f);
                    break;
                case Case::None:
                    EXPECT_NEAR(reach, first, 1e-5f);
                    break;
            }
            MoveTool(kToolParking);
            Frames(1);
            ball->ReturnToPool();
        }
    }
}

TEST_F(BallHelperTest, MeltingAtOnceLeavesASunkOrParkedBallAlone) {
    BallHelper* sunk = LyingBall(true);
    sunk->MeltAtOnce();
    const Vector3 spread = sunk->_ChildSplat->localScale();
    const std::size_t listed = controller_->_MeltedBalls.size();
    sunk->MeltAtOnce();
    EXPECT_EQ(controller_->_MeltedBalls.size(), listed) << "shown once";
    EXPECT_EQ(sunk->_ChildSplat->localScale(), spread);

    BallHelper* parked = LyingBall(true, kSpot + Vector3(1.0f, 0.0f, 0.0f));
    parked->ReturnToPool();
    parked->MeltAtOnce();
    EXPECT_FLOAT_EQ(parked->_SunkPercentage, 0.0f);
    EXPECT_FALSE(parked->_ChildSplat->gameObject()->activeSelf());
    EXPECT_EQ(parked->_ChildSplat->parent(), parked->transform());
}

TEST_F(BallHelperTest, ReturningTwiceDespawnsOnce) {
    BallHelper* ball = LyingBall(false);
    ball->ReturnToPool();
    ball->ReturnToPool();
    EXPECT_TRUE(ball->despawned);
    EXPECT_FALSE(pool_->IsSpawned(ball->gameObject()));
    EXPECT_EQ(pool_->parkedCount(), 1);
    EXPECT_TRUE(errors_->errors().empty()) << errors_->text();
    BallHelper* again = SpawnBall(kRed, kSpot);
    EXPECT_EQ(again, ball) << "the parked ball is handed out again";
    EXPECT_FALSE(again->despawned);
}

TEST_F(BallHelperTest, ABallGoesBackToThePoolThatSpawnedItAndAPlacedOneStaysPut) {
    auto* other = GameObject::Create("OtherPool")->AddComponent<SpawnPool>();
    other->poolName = "OtherPool";
    struct Case {
        const char* name;
        SpawnPool* spawnedBy;
        bool remembered;
        bool parkedThere;
    };
    const Case cases[] = {{"the level's pool", pool_, true, true},
                          {"another pool than the level's", other, true, true},
                          {"a pool it does not remember", pool_, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* spawned = c.spawnedBy->Spawn(template_, kSpot, Quaternion::identity());
        auto* ball = spawned->gameObject()->GetComponent<BallHelper>();
        ball->_Pool = c.remembered ? c.spawnedBy : nullptr;
        ball->ReturnToPool();
        EXPECT_FALSE(spawned->gameObject()->activeSelf()) << "reset either way";
        EXPECT_EQ(c.spawnedBy->IsSpawned(spawned->gameObject()), !c.parkedThere);
        if (!c.parkedThere) c.spawnedBy->Despawn(spawned->gameObject());
    }
    EXPECT_TRUE(errors_->errors().empty()) << errors_->text();
}

TEST_F(BallHelperTest, AResetPutsAMeltedBallBackIntoItsStockState) {
    BallHelper* ball = LyingBall(true);
    Transform* splat = ball->_ChildSplat.get();
    const Vector3 splatPlace = splat->localPosition();
    const Vector3 splatScale = splat->localScale();
    MoveTool(kSpot);
    Frames(20);
    ball->ResetValues();
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_FALSE(ball->_IsInArea);
    EXPECT_EQ(ball->_DroppedArea.get(), nullptr);
    EXPECT_FLOAT_EQ(ball->_SunkPercentage, 0.0f);
    auto* body = ball->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionY);
    EXPECT_TRUE(ball->_DetectionCollider->gameObject()->activeSelf());
    EXPECT_TRUE(ball->_MainMesh->gameObject()->activeSelf());
    EXPECT_EQ(splat->parent(), ball->transform());
    EXPECT_EQ(ball->transform()->GetChild(0), splat);
    EXPECT_FALSE(splat->gameObject()->activeSelf());
    EXPECT_EQ(splat->localPosition(), splatPlace);
    EXPECT_EQ(splat->localScale(), splatScale);
}

TEST_F(BallHelperTest, ACoinIsCreditedOnceWhenTwoBallsTouchItTogether) {
    GameObject* coin = GameObject::Create("Coin");
    coin->tag = "CurrencyCoin";
    coin->transform()->SetPosition(Vector3(1.0f, 0.05f, 1.0f));
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->SetRadius(0.05f);
    trigger->SetIsTrigger(true);
    const Ref<GameObject> coinRef = coin;
    // Both in the same step.
    SpawnBall(kRed, Vector3(0.96f, 0.05f, 1.0f));
    SpawnBall(kRed, Vector3(1.04f, 0.05f, 1.0f));
    Frames(3);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), 1);
}

// The physics sends no message about a coin once it is taken, but the ball
// keeps its own guard: each collider of a ball, and each ball, that touched
// the coin in the same step has a message for it, and only the first is paid.
TEST_F(BallHelperTest, ACoinAlreadyTakenIsNotCreditedAgain) {
    struct Case {
        const char* name;
        bool secondBall;
    };
    for (const Case& c : {Case{"two colliders of one ball", false}, Case{"two balls", true}}) {
        SCOPED_TRACE(c.name);
        // The counter the HUD shows is what a credit raises.
        controller_->_UIManager->_CoinsTxt =
            GameObject::Create<RectTransform>("CoinsTxt")->AddComponent<Text>();
        controller_->_UIManager->_CoinsTxt->text = "0";
        GameObject* coin = GameObject::Create("Coin");
        coin->tag = "CurrencyCoin";
        coin->transform()->SetPosition(Vector3(3.0f, 0.05f, 3.0f));
        auto* trigger = coin->AddComponent<SphereCollider>();
        trigger->SetRadius(0.05f);
        trigger->SetIsTrigger(true);
        BallHelper* first = SpawnBall(kRed, kSpot);
        BallHelper* second =
            c.secondBall ? SpawnBall(kRed, kSpot + Vector3(0.2f, 0.0f, 0.0f)) : first;
        first->OnTriggerEnter(trigger);
        second->OnTriggerEnter(trigger);
        Frames(1);
        EXPECT_EQ(controller_->_UIManager->_CoinsTxt->text, "1");
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), 1);
        first->ReturnToPool();
        if (c.secondBall) second->ReturnToPool();
    }
}

// The detection collider outlasts the count by 0.1 s, so that the area's
// trigger sees both of the ball's colliders enter, and then goes.
TEST_F(BallHelperTest, TheDetectionColliderGoesATenthOfASecondAfterTheBallIsCounted) {
    BallHelper* ball = SpawnBall(kRed, kSpot);
    Frames(1);
    const GameObject* detection = ball->_DetectionCollider->gameObject();
    ASSERT_TRUE(detection->activeSelf());
    ball->BallIsInArea(area_);
    // One 0.02 s frame each.
    Frames(4);
    EXPECT_TRUE(detection->activeSelf()) << "gone before 0.1 s";
    Frames(2);
    EXPECT_FALSE(detection->activeSelf()) << "still on after 0.12 s";
}

TEST_F(BallHelperTest, ABallFallingOffThePieceIsDestroyed) {
    BallHelper* ball = SpawnBall(kRed, Vector3(0.0f, -11.0f, 0.0f));
    const Ref<BallHelper> ref = ball;
    Frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace balls_test
