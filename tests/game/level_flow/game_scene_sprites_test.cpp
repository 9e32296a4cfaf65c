#include <gtest/gtest.h>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/sprite_factory.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;

namespace level_flow_test {
namespace {

class GameSceneSpritesTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        RegisterScenes();
    }

    void LoadGameScene() {
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), kGameSceneName);
    }
};

// Every level starts by building the game scene anew: its pictures are the
// ones the first build drew.
TEST_F(GameSceneSpritesTest, ASecondLoadDrawsNoPicture) {
    LoadGameScene();
    const std::size_t drawn = SpriteFactory::PicturesDrawn();
    LoadGameScene();
    EXPECT_EQ(SpriteFactory::PicturesDrawn(), drawn);
}

}  // namespace
}  // namespace level_flow_test
