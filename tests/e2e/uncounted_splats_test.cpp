#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/cleaner_controller.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Level 1 of the real game scene with two balls melted on the piece: one an
// area counted, one that landed where no area counts it. Both leave a splat
// on the piece, and both splats belong to the clean and the finish.
class UncountedSplatsTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        StartProgram();
        controller_ = GameManager::Instance.get();
        ASSERT_NE(controller_, nullptr);
        ASSERT_FALSE(controller_->_Areas.empty());
        splats_ = {Melted(Vector3(-0.3f, 0.1f, 0.0f), true),
                   Melted(Vector3(0.3f, 0.1f, 0.0f), false)};
        for (const Splat& splat : splats_) ASSERT_TRUE(splat.transform);
        ASSERT_EQ(controller_->_MeltedBalls.size(), 1u) << "only the counted one is painted";
    }

    struct Splat {
        const char* name;
        Transform* transform;
    };

    // A ball of the first area's colour at `at`, touched by the melt tool.
    Splat Melted(Vector3 at, bool counted) {
        const char* name = counted ? "counted" : "uncounted";
        SpawnPool* pool = PoolRegistry::Find(controller_->_3DPool);
        if (pool == nullptr) return {name, nullptr};
        Transform* ball = pool->Spawn(controller_->_FillPrefab->gameObject());
        if (ball == nullptr) return {name, nullptr};
        ball->SetPosition(at);
        ball->gameObject()->GetComponent<Rigidbody>()->SetIsKinematic(true);
        auto* helper = ball->gameObject()->GetComponent<BallHelper>();
        helper->_MainMesh->SetSharedMaterial(HelperScript::FirstMatchingMaterial(
            controller_->_ColorMats, controller_->_Areas.front()->_AreaColorCode));
        helper->_IsInArea = counted;
        helper->OnMeltToolEnter();
        PlayerLoop::RunFrames(30);
        return {name, helper->_ChildSplat.get()};
    }

    GameManager* controller_ = nullptr;
    std::vector<Splat> splats_;
};

TEST_F(UncountedSplatsTest, TheCleanerSweepsEverySplatOnThePiece) {
    controller_->StartCleaning();
    PlayerLoop::RunFrames(30);
    CleanerController& cleaner = *controller_->_CleanerController;
    for (const Splat& splat : splats_) {
        SCOPED_TRACE(splat.name);
        ASSERT_TRUE(splat.transform->gameObject()->activeInHierarchy());
        // The finger holds the tool, and the tool is over the splat.
        cleaner.OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
        const Vector3 over = splat.transform->position();
        cleaner.transform()->SetPosition(
            Vector3(over.x, cleaner.transform()->position().y, over.z));
        PlayerLoop::RunFrames(5);
        EXPECT_FALSE(splat.transform->gameObject()->activeInHierarchy());
        cleaner.OnTouchUp(Vector3::zero());
    }
}

TEST_F(UncountedSplatsTest, TheFinishHidesEverySplatOnThePiece) {
    controller_->StartCleaning();
    PlayerLoop::RunFrames(30);
    controller_->StartFinish();
    PlayerLoop::RunFrames(60);
    for (const Splat& splat : splats_) {
        SCOPED_TRACE(splat.name);
        EXPECT_FALSE(splat.transform->gameObject()->activeInHierarchy());
    }
}

}  // namespace
