/*
 * Checks when praise effects appear as progress rises and where they are placed. The tests hand
 * ShowPraise a list of thresholds with effect templates and a progress value. It shows at most one
 * effect per call, takes the shown entry off the caller's list and reports whether it showed
 * something. The effects come out of a spawn pool, so the tests count and inspect what that pool
 * has spawned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "game/feedback/user_appreciation.h"
#include "services/pool/spawn_pool.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

class UserAppreciationTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        controller_ = MakeController();
        // The controller, the pool and the praise component are all given the same pool name;
        // change one and the others have to follow.
        controller_->_3DPool = "Effects";
        pool_ = GameObject::Create("Pool")->AddComponent<SpawnPool>();
        pool_->poolName = "Effects";
        praise_ = GameObject::Create("Praise")->AddComponent<UserAppreciation>();
        praise_->_PoolName = "Effects";
        praise_->_XRange = MinMaxFloat(-0.5f, 0.5f);
        praise_->_ZRange = MinMaxFloat(1.0f, 2.0f);
        for (int i = 0; i < 3; ++i) {
            GameObject* effect = GameObject::Create("Effect" + std::to_string(i));
            // The template's x and z of 9 lie outside both ranges above, so a copy that merely
            // kept the template's place would be noticed. Its height of 0.3 is the part that
            // should carry over.
            effect->transform()->SetPosition(Vector3(9.0f, 0.3f, 9.0f));
            effect->SetActive(false);
            effects_.push_back(effect);
        }
        PlayerLoop::RunFrame();
    }

    GameManager* controller_ = nullptr;
    SpawnPool* pool_ = nullptr;
    UserAppreciation* praise_ = nullptr;
    std::vector<GameObject*> effects_;
};

TEST_F(UserAppreciationTest, EachThresholdShowsItsEffectOnceInOrder) {
    std::vector<AppreciationReq> entries = {
        {0.3f, effects_[0]}, {0.6f, effects_[1]}, {1.0f, effects_[2]}};
    struct Step {
        float progress;
        bool shown;
        std::size_t left;
    };
    // The steps build on one another because the list shrinks. At 0.3 the first entry goes, as a
    // threshold is reached when progress equals it; the same 0.3 again shows nothing, since the
    // next entry waits for 0.6. The first 1.0 then takes the 0.6 entry and the second takes the
    // last.
    const Step steps[] = {
        {0.0f, false, 3},
        {0.29f, false, 3},
        {0.3f, true, 2},
        {0.3f, false, 2},
        // A jump past two thresholds shows one effect per report.
        {1.0f, true, 1},
        {1.0f, true, 0},
        {1.0f, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "progress " << step.progress << ", " << entries.size() << " left");
        EXPECT_EQ(UserAppreciation::ShowPraise(entries, step.progress), step.shown);
        EXPECT_EQ(entries.size(), step.left);
    }
}

TEST_F(UserAppreciationTest, AnEffectConfiguredWithoutAShareWaitsForTheWhole) {
    // The share is left at its default, which has to act like 1: no effect at 0 or at 0.99, and
    // one at 1.
    AppreciationReq unshared;
    unshared._ParticlePrefab = effects_[0];
    std::vector<AppreciationReq> entries = {unshared};
    EXPECT_FALSE(UserAppreciation::ShowPraise(entries, 0.0f));
    EXPECT_FALSE(UserAppreciation::ShowPraise(entries, 0.99f));
    EXPECT_EQ(pool_->spawnedCount(), 0);
    EXPECT_TRUE(UserAppreciation::ShowPraise(entries, 1.0f));
    EXPECT_EQ(pool_->spawnedCount(), 1);
}

TEST_F(UserAppreciationTest, AnEffectAppearsOverThePieceAtItsTemplatesHeight) {
    std::vector<AppreciationReq> entries = {{0.5f, effects_[0]}};
    ASSERT_TRUE(UserAppreciation::ShowPraise(entries, 0.5f));
    ASSERT_EQ(pool_->spawnedCount(), 1);
    ASSERT_EQ(pool_->transform()->childCount(), 1);
    // The spawned copy is found as the pool's single child, which the two assertions above make
    // certain before it is read.
    GameObject* shown = pool_->transform()->GetChild(0)->gameObject();
    // The template is inactive, so the copy must have been switched on when it was shown.
    EXPECT_TRUE(shown->activeSelf());
    const Vector3 at = shown->transform()->position();
    EXPECT_GE(at.x, -0.5f);
    EXPECT_LE(at.x, 0.5f);
    EXPECT_FLOAT_EQ(at.y, 0.3f);
    EXPECT_GE(at.z, 1.0f);
    EXPECT_LE(at.z, 2.0f);
}

TEST_F(UserAppreciationTest, AnEmptyListShowsNothing) {
    std::vector<AppreciationReq> entries;
    // Even full progress must cope with a list that has no first entry to look at.
    EXPECT_FALSE(UserAppreciation::ShowPraise(entries, 1.0f));
}

}  // namespace
}  // namespace level_flow_test
