#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/animator.h"
#include "game/feedback/user_appreciation.h"
#include "game/util/despawn_to_pool.h"
#include "services/haptics/haptics.h"
#include "tests/game/balls/balls_fixture.h"

using namespace engine;
using namespace game;

namespace balls_test {
namespace {

class AreaInfoTest : public BallsTest {
protected:
    bool Filled(const AreaInfo* area) const {
        return std::find(controller_->_FilledAreas.begin(), controller_->_FilledAreas.end(),
                         area) != controller_->_FilledAreas.end();
    }

    static int HeavyImpacts() {
        const auto& played = Haptics::played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& r) {
            return r.type == HapticType::HeavyImpact;
        }));
    }
};

// What an area counts goes up as events, whoever listens: here a list of
// what was raised, in order, for an area the level controller never saw.
TEST_F(AreaInfoTest, AnAreaRaisesWhatItCountsInOrderForWhoeverListens) {
    GameObject* object = GameObject::Create("LoneArea");
    object->SetLayer(BallTemplate::kAreaLayer);
    object->transform()->SetPosition(Vector3(0.0f, 0.15f, 0.0f));
    auto* trigger = object->AddComponent<BoxCollider>();
    trigger->SetSize(Vector3(1.2f, 0.3f, 1.2f));
    trigger->SetIsTrigger(true);
    auto* area = object->AddComponent<AreaInfo>();
    area->_AreaColorCode = kRed;
    area->_BallCapacity = 2;
    Frames(1);
    area->Initialize(0.5f, false);
    std::vector<std::string> heard;
    area->OnBallCounted.Add([&heard](AreaInfo*, bool right) {
        heard.push_back(right ? "counted right" : "counted wrong");
    });
    area->OnFilled.Add([&heard](AreaInfo*) { heard.push_back("filled"); });
    area->OnBallRejected.Add([&heard](AreaInfo*, Transform*) { heard.push_back("rejected"); });
    // Whoever takes a ball back parks it, as the stock does.
    area->OnBallHandedBack.Add([&heard](Transform* ball) {
        heard.push_back("handed back");
        ball->gameObject()->SetActive(false);
    });

    DropBall(kRed, 0);
    DropBall(kGreen, 1);
    DropBall(kRed, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"counted right", "filled", "counted wrong",
                                               "rejected", "rejected"}))
        << "1 of 2 is not past a half; 2 of 2 is and completes the area, which refuses a "
           "third once for each of its colliders";
    EXPECT_EQ(area->_BallsInArea.size(), 2u);

    heard.clear();
    area->OnLevelReset(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"handed back", "handed back"}));
    EXPECT_TRUE(area->_BallsInArea.empty());
}

TEST_F(AreaInfoTest, ReportsFilledOnceTheShareOfCapacityPassesTheThreshold) {
    struct Case {
        int capacity;
        int firstFilledBall;
    };
    // 19/20 = 0.95 is not above the default 0.95; 39/40 = 0.975 is.
    for (const Case& c : {Case{20, 20}, Case{40, 39}}) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        controller_->_Areas.clear();
        controller_->_FilledAreas.clear();
        const Vector3 center(static_cast<float>(c.capacity) * 0.2f, 0.0f, 0.0f);
        AreaInfo* area = MakeArea(kRed, c.capacity, center);
        Frames(1);
        for (int ball = 1; ball < c.firstFilledBall; ++ball) DropBall(kRed, ball - 1, center);
        EXPECT_FALSE(Filled(area));
        EXPECT_EQ(area->_BallCount, c.firstFilledBall - 1);
        DropBall(kRed, c.firstFilledBall - 1, center);
        EXPECT_TRUE(Filled(area));
        EXPECT_EQ(area->_BallCount, c.firstFilledBall);
    }
}

TEST_F(AreaInfoTest, TheCompletingBallIsSilentAndLaterBallsAreHandedBack) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    for (int i = 0; i < 19; ++i) DropBall(kRed, i);
    EXPECT_EQ(HeavyImpacts(), 19);
    EXPECT_FALSE(area->_IsCompleted);

    BallHelper* completing = DropBall(kRed, 19);
    EXPECT_EQ(HeavyImpacts(), 19) << "the completing ball plays no vibration";
    EXPECT_TRUE(area->_IsCompleted);
    EXPECT_TRUE(completing->_IsInArea);
    EXPECT_EQ(completing->_DroppedArea.get(), area);

    BallHelper* extra = DropBall(kRed, 20);
    EXPECT_EQ(area->_BallsInArea.size(), 20u);
    EXPECT_EQ(area->_CorrectBallsInArea.size(), 20u);
    EXPECT_EQ(area->_BallCount, 20);
    EXPECT_FALSE(extra->gameObject()->activeSelf()) << "handed back to its pool";
    EXPECT_FALSE(extra->_IsInArea);
    EXPECT_FALSE(pool_->IsSpawned(extra->gameObject()));
    EXPECT_EQ(HeavyImpacts(), 19);
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(AreaInfoTest, EachColliderOfABallCountsItAndBothTogetherCountItOnce) {
    struct Case {
        const char* name;
        bool rootSeesAreas;
        bool detectionOn;
    };
    const Case cases[] = {{"both colliders", true, true},
                          {"the root collider alone", true, false},
                          {"the detection collider alone", false, true}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::IgnoreLayerCollision(BallTemplate::kBallLayer, BallTemplate::kAreaLayer,
                                      !c.rootSeesAreas);
        const Vector3 center(3.0f * static_cast<float>(index++), 0.0f, 0.0f);
        AreaInfo* area = MakeArea(kRed, 20, center);
        Frames(1);
        BallHelper* ball = SpawnBall(kRed, GridPlace(0, center));
        ball->_DetectionCollider->gameObject()->SetActive(c.detectionOn);
        Frames(3);
        ASSERT_EQ(area->_BallsInArea.size(), 1u);
        EXPECT_EQ(area->_BallsInArea.front().get(), ball->transform()) << "the ball, not its child";
        EXPECT_EQ(area->_BallCount, 1);
        EXPECT_EQ(ball->_DroppedArea.get(), area);
        // The detection collider goes off 0.1 s after counting.
        Frames(5);
        EXPECT_FALSE(ball->_DetectionCollider->gameObject()->activeSelf());
    }
}

TEST_F(AreaInfoTest, ABallCountedByOneAreaIsNotCountedByAnother) {
    AreaInfo* first = MakeArea(kRed, 20);
    AreaInfo* second = MakeArea(kRed, 20, Vector3(0.5f, 0.0f, 0.0f));
    Frames(1);
    // Inside both boxes.
    SpawnBall(kRed, Vector3(0.25f, BallTemplate::kRadius, 0.0f));
    Frames(2);
    EXPECT_EQ(first->_BallsInArea.size() + second->_BallsInArea.size(), 1u);
}

TEST_F(AreaInfoTest, AWrongColourWarnsOnlyWhenUndoIsNotHighlightedOutsideCustomDesign) {
    struct Case {
        const char* name;
        bool undoHighlighted;
        bool customDesign;
        bool warns;
    };
    const Case cases[] = {{"plain play", false, false, true},
                          {"undo already highlighted", true, false, false},
                          {"custom design", false, true, false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* warning = GameObject::Create("UndoWarning");
        warning->SetActive(false);
        auto* animator = GameObject::Create("UndoBtn")->AddComponent<Animator>();
        animator->SetEnabled(false);
        controller_->_UndoBtnWarnObj = warning;
        controller_->_UndoBtnAnim = animator;
        controller_->_UndoBtnHighlighted = c.undoHighlighted;
        controller_->_CreatingCustomDesign = c.customDesign;
        const Vector3 center(3.0f * static_cast<float>(index++), 0.0f, 0.0f);
        AreaInfo* area = MakeArea(kRed, 2, center);
        Frames(1);
        DropBall(kGreen, 0, center);
        EXPECT_EQ(warning->activeSelf(), c.warns);
        EXPECT_EQ(animator->enabled(), c.warns);
        EXPECT_EQ(area->_BallsInArea.size(), 1u) << "a wrong ball still counts";
        EXPECT_TRUE(area->_CorrectBallsInArea.empty());
        DropBall(kGreen, 1, center);
        EXPECT_TRUE(Filled(area)) << "and counts towards the fill threshold";
    }
}

// A celebration template whose copies go back to the ball pool after 0.1 s.
GameObject* Effect(const std::string& name, std::vector<Ref<GameObject>>& made) {
    GameObject* effect = GameObject::Create(name);
    effect->transform()->SetPosition(Vector3(0.0f, 1.5f, 0.0f));
    auto* despawn = effect->AddComponent<DespawnToPool>();
    despawn->_Time = 0.1f;
    despawn->_PoolName = kPoolName;
    effect->SetActive(false);
    made.emplace_back(effect);
    return effect;
}

class CompletionEffectTest : public AreaInfoTest {
protected:
    void SetUp() override {
        AreaInfoTest::SetUp();
        catalogue_ = GameObject::Create("Praise")->AddComponent<UserAppreciation>();
        catalogue_->_PoolName = kPoolName;
        catalogue_->_XRange = MinMaxFloat(-1.0f, 1.0f);
        catalogue_->_ZRange = MinMaxFloat(2.0f, 3.0f);
    }

    void Catalogue(const std::vector<std::pair<std::string, float>>& effects) {
        for (const auto& [name, threshold] : effects) {
            catalogue_->_AreaCompletionParticles.push_back({threshold, Effect(name, templates_)});
        }
    }

    // The names of the effects the pool has out now, in the order shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (Transform* child : pool_->transform()->children()) {
            GameObject* object = child->gameObject();
            if (pool_->IsSpawned(object) && object->GetComponent<DespawnToPool>() != nullptr) {
                shown.push_back(object->name);
            }
        }
        return shown;
    }

    UserAppreciation* catalogue_ = nullptr;
    std::vector<Ref<GameObject>> templates_;
};

TEST_F(CompletionEffectTest, EffectsFollowTheShareOfCorrectBallsInAscendingOrder) {
    Catalogue({{"Half", 0.5f}, {"Tenth", 0.1f}, {"AlsoTenth", 0.1f}, {"Third", 0.3f}});
    AreaInfo* area = MakeArea(kRed, 10);
    MakeArea(kGreen, 10, Vector3(3.0f, 0.0f, 0.0f));
    Frames(1);
    ASSERT_EQ(area->_AppreciationParticles.size(), 4u);
    EXPECT_EQ(area->_AppreciationParticles[0]._ParticlePrefab->name, "Tenth");
    EXPECT_EQ(area->_AppreciationParticles[1]._ParticlePrefab->name, "AlsoTenth");

    struct Step {
        Color color;
        std::vector<std::string> released;
    };
    const std::vector<Step> steps = {
        {kGreen, {}},           // wrong colour: 0 of 10 correct
        {kRed, {"Tenth"}},      // 1/10: one effect per ball, not both tenths
        {kRed, {"AlsoTenth"}},  // 2/10
        {kRed, {"Third"}},      // 3/10
        {kRed, {}},             // 4/10
        {kRed, {"Half"}},       // 5/10
    };
    int place = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("ball " + std::to_string(place + 1));
        const std::vector<std::string> before = Shown();
        DropBall(step.color, place++);
        std::vector<std::string> now = Shown();
        for (const std::string& name : before) {
            now.erase(std::find(now.begin(), now.end(), name));
        }
        EXPECT_EQ(now, step.released);
    }
    EXPECT_TRUE(area->_AppreciationParticles.empty());
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(CompletionEffectTest, AnEffectIsPlacedInTheRangesAndGoesBackToItsPool) {
    Catalogue({{"Tenth", 0.1f}});
    MakeArea(kRed, 10);
    MakeArea(kGreen, 10, Vector3(3.0f, 0.0f, 0.0f));
    Frames(1);
    const int before = pool_->spawnedCount();
    DropBall(kRed, 0);
    ASSERT_EQ(pool_->spawnedCount(), before + 2);
    ASSERT_EQ(Shown(), std::vector<std::string>{"Tenth"});
    Transform* shown = nullptr;
    for (Transform* child : pool_->transform()->children()) {
        if (child->gameObject()->name == "Tenth") shown = child;
    }
    ASSERT_NE(shown, nullptr);
    const Vector3 position = shown->position();
    EXPECT_GE(position.x, -1.0f);
    EXPECT_LE(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 1.5f) << "the template's own height";
    EXPECT_GE(position.z, 2.0f);
    EXPECT_LE(position.z, 3.0f);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    Frames(6);
    EXPECT_FALSE(pool_->IsSpawned(shown->gameObject()));
}

TEST_F(CompletionEffectTest, TheLastAreaWithEffectsPendingReleasesNone) {
    Catalogue({{"Tenth", 0.1f}});
    AreaInfo* area = MakeArea(kRed, 10);
    AreaInfo* other = MakeArea(kGreen, 10, Vector3(3.0f, 0.0f, 0.0f));
    Frames(1);
    other->_AppreciationParticles.clear();
    DropBall(kRed, 0);
    EXPECT_EQ(area->_AppreciationParticles.size(), 1u);
    EXPECT_EQ(pool_->spawnedCount(), 1) << "the ball only";
}

TEST_F(AreaInfoTest, RemoveBallTakesOutCountedBallsOnly) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    BallHelper* counted = DropBall(kRed, 0);
    BallHelper* wrong = DropBall(kGreen, 1);
    BallHelper* elsewhere = SpawnBall(kRed, Vector3(4.0f, 0.05f, 4.0f));
    Frames(1);

    EXPECT_FALSE(area->RemoveBall(nullptr));
    EXPECT_FALSE(area->RemoveBall(elsewhere->transform()));
    EXPECT_EQ(area->_BallsInArea.size(), 2u);
    EXPECT_EQ(area->_CorrectBallsInArea.size(), 1u);

    EXPECT_TRUE(area->RemoveBall(counted->transform()));
    EXPECT_TRUE(area->_CorrectBallsInArea.empty());
    EXPECT_TRUE(area->RemoveBall(wrong->transform()));
    EXPECT_TRUE(area->_BallsInArea.empty());
}

TEST_F(AreaInfoTest, BallsThatLeftThePlayAreDroppedAtTheNextCount) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    BallHelper* returned = DropBall(kRed, 0);
    DropBall(kRed, 1);
    returned->ReturnToPool();
    EXPECT_EQ(area->_BallsInArea.size(), 2u) << "kept until the area counts again";
    DropBall(kRed, 2);
    EXPECT_EQ(area->_BallsInArea.size(), 2u);
    EXPECT_EQ(area->_BallCount, 2);
}

TEST_F(AreaInfoTest, ANewBallWakesUpTheFrozenBallsOfTheArea) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    BallHelper* first = DropBall(kRed, 0);
    auto* body = first->GetComponent<Rigidbody>();
    ASSERT_TRUE(body->isKinematic()) << "a stock ball is kinematic";
    DropBall(kRed, 1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(area->_BallsInArea.size(), 2u);
}

TEST_F(AreaInfoTest, ALevelResetDuringTheMeltDestroysTheBalls) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    const Ref<BallHelper> ball = DropBall(kRed, 0);
    // The finish hides the balls it does not show; they go all the same.
    const Ref<BallHelper> hidden = DropBall(kRed, 1);
    hidden->gameObject()->SetActive(false);
    area->OnLevelReset(true);
    EXPECT_TRUE(area->_BallsInArea.empty() && area->_CorrectBallsInArea.empty());
    EXPECT_EQ(area->_BallCount, 0) << "the next attempt counts from none";
    Frames(1);
    EXPECT_FALSE(ball);
    EXPECT_FALSE(hidden);
    DropBall(kRed, 2);
    EXPECT_EQ(area->_BallsInArea.size(), 1u);
    EXPECT_EQ(area->_BallCount, 1);
}

TEST_F(AreaInfoTest, ALevelResetHandsEveryBallBack) {
    AreaInfo* area = MakeArea(kRed, 20);
    Frames(1);
    std::vector<BallHelper*> balls;
    for (int i = 0; i < 3; ++i) balls.push_back(DropBall(i == 1 ? kGreen : kRed, i));
    area->OnLevelReset(false);
    EXPECT_TRUE(area->_BallsInArea.empty());
    EXPECT_TRUE(area->_CorrectBallsInArea.empty());
    EXPECT_EQ(area->_BallCount, 0);
    for (BallHelper* ball : balls) EXPECT_FALSE(pool_->IsSpawned(ball->gameObject()));
    EXPECT_TRUE(errors_->errors().empty());
}

}  // namespace
}  // namespace balls_test
