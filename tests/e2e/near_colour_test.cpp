#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// Level 1 of the real game scene, chosen with colours that are the same to
// the eye as the level's but not bit for bit: what an area or a material
// authored another way gives. The stock, the tapped area and the suction
// treat them as the colour they look like.
class NearColourTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        StartProgram();
        controller_ = GameManager::Instance.get();
        ASSERT_NE(controller_, nullptr);
        ASSERT_GE(controller_->_Areas.size(), 2u);
        first_ = controller_->_Areas[0].get();
        second_ = controller_->_Areas[1].get();
        ASSERT_FALSE(HelperScript::ColorMatchs(first_->_AreaColorCode, second_->_AreaColorCode));
    }

    // A quarter of an 8-bit step off the middle of its red, and half
    // transparent.
    static Color Near(Color colour) {
        colour.r = (std::round(colour.r * 255.0f) + 0.25f) / 255.0f;
        colour.a = 0.5f;
        return colour;
    }

    std::shared_ptr<Material> MaterialOf(Color colour) const {
        return HelperScript::FirstMatchingMaterial(controller_->_ColorMats, colour);
    }

    // Every ball ready in the cup wears `material`.
    void ExpectStockIn(const std::shared_ptr<Material>& material) const {
        ASSERT_TRUE(material);
        const std::vector<Ref<Transform>>& stock = controller_->_SelectedAreaBallList;
        ASSERT_FALSE(stock.empty());
        for (const Ref<Transform>& ball : stock) {
            const auto* helper = ball->gameObject()->GetComponent<BallHelper>();
            ASSERT_EQ(helper->_MainMesh->sharedMaterial(), material);
        }
    }

    GameManager* controller_ = nullptr;
    AreaInfo* first_ = nullptr;
    AreaInfo* second_ = nullptr;
};

TEST_F(NearColourTest, AChosenColourTheSameToTheEyeLoadsTheCupWithItsMaterial) {
    controller_->OnAreaTapped(Near(first_->_AreaColorCode));
    PlayerLoop::RunFrames(3);
    ExpectStockIn(MaterialOf(first_->_AreaColorCode));
}

// The areas of the built levels all sit at the origin, so where the cup goes
// tells nothing here; what it is loaded with does.
TEST_F(NearColourTest, ATappedAreaOfAColourTheSameToTheEyeLoadsTheCupWithItsMaterial) {
    const std::shared_ptr<Material> looks = MaterialOf(first_->_AreaColorCode);
    first_->_AreaColorCode = Near(first_->_AreaColorCode);
    controller_->OnAreaTapped(first_);
    PlayerLoop::RunFrames(3);
    ExpectStockIn(looks);
}

TEST_F(NearColourTest, TheSuctionTakesBallsOfTheStocksColourIntoTheStock) {
    const Color stocked = first_->_AreaColorCode;
    controller_->OnAreaTapped(stocked);
    PlayerLoop::RunFrames(3);
    SpawnPool* pool = PoolRegistry::Find(controller_->_3DPool);
    ASSERT_NE(pool, nullptr);
    struct Case {
        const char* name;
        Color colour;
        bool taken;
    };
    const Case cases[] = {
        {"the same to the eye", Near(stocked), true},
        {"another area's colour", second_->_AreaColorCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* ball = pool->Spawn(controller_->_FillPrefab->gameObject());
        ASSERT_NE(ball, nullptr);
        ball->gameObject()->GetComponent<BallHelper>()->_MainMesh->SetSharedMaterial(
            Material::Create(c.colour));
        controller_->SuckBalls(ball);
        const std::vector<Ref<Transform>>& stock = controller_->_SelectedAreaBallList;
        const bool taken =
            std::any_of(stock.begin(), stock.end(),
                        [ball](const Ref<Transform>& each) { return each.get() == ball; });
        EXPECT_EQ(taken, c.taken);
        EXPECT_FALSE(ball->gameObject()->activeSelf()) << "the ball is back in its pool";
    }
}

}  // namespace
