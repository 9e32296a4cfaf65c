#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/event_manager.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/target_controller.h"
#include "services/pool/pool_registry.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;

namespace level_flow_test {
namespace {

// The game scene as the program builds it, on a save file of its own.
class GameSceneTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }
};

TEST_F(GameSceneTest, ComponentsAreWiredAsTheSceneConfiguresThem) {
    ASSERT_EQ(SceneManager::GetActiveScene().name(), kGameSceneName);
    const GameManager* controller = GameManager::Instance.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->_LoadingScene, kLoadingSceneName);
    EXPECT_TRUE(SceneManager::HasScene(controller->_LoadingScene));
    EXPECT_NE(PoolRegistry::Find(controller->_3DPool), nullptr);
    EXPECT_FALSE(controller->_FillPrefabsUnlocked.empty());
    EXPECT_FALSE(controller->_ColorMats.empty());
    EXPECT_FALSE(controller->_MeltColorMats.empty());
    EXPECT_TRUE(
        controller->_LevelCanvas && controller->_LevelNumberText &&
        controller->_ProcessProgressTxt && controller->_CurrentTask && controller->_NextTask &&
        controller->_UIManager && controller->_Target && controller->_TargetController &&
        controller->_TopThrowPoint && controller->_ThrowScript && controller->_FireTimerImg &&
        controller->_BallsParent && controller->_PoolParent && controller->_Suction &&
        controller->_BreakerController && controller->_Deformer && controller->_CleanerController &&
        controller->_LiquidDropController && controller->_DeformBtn &&
        controller->_DeactivateUndoBtn && controller->_UndoBtnAnim && controller->_ShapeBtnAnim &&
        controller->_UndoBtnWarnObj && controller->_InteractiveBtns &&
        controller->_ShapeAndColorSelector && controller->_DragTutorialPanel &&
        controller->_CustomDesignItems && controller->_LevelSelectCam &&
        controller->_BonusLevelImages && controller->_AnimValues && controller->_MagnetPrefab &&
        controller->_FeedbackParticles && controller->_PSR && controller->_HappyEmojiMat &&
        controller->_SadEmojiMat && controller->_LevelFinishParticles &&
        controller->_MatchingParticles && controller->_ShopParticles &&
        controller->_LevelUnlockParticle && controller->_CompletedImage);

    const LevelManager* catalogue = LevelManager::Instance.get();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_GE(catalogue->_MaxLevel, 20);
    ASSERT_TRUE(controller->_ArtWorkSectionParent);
    EXPECT_EQ(controller->_ArtWorkSectionParent->childCount() - 1, catalogue->_MaxLevel);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->GetComponent<CameraController>(), CameraController::Instance.get());
    EXPECT_NE(EventManager::Instance.get(), nullptr);
    EXPECT_NE(GameSaveHelper::Instance.get(), nullptr);
}

TEST_F(GameSceneTest, LevelTemplatesDifferAndCarryWhatALevelNeeds) {
    const LevelManager* catalogue = LevelManager::Instance.get();
    std::set<std::size_t> outlines;
    for (const Ref<Transform>& entry : catalogue->_LevelParents) {
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->gameObject()->activeSelf());
        const auto* level = entry->gameObject()->GetComponent<LevelDetailScript>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->_CarvedPiece && level->_FilledPiece && level->_CurrencyCoins &&
                    level->_CompleteProduct);
        const auto areas = entry->gameObject()->GetComponentsInChildren<AreaInfo>(true);
        EXPECT_GE(areas.size(), 2u);
        EXPECT_LE(areas.size(), 3u);
        EXPECT_EQ(level->_FilledPiece->childCount(), static_cast<int>(areas.size()));
        EXPECT_EQ(level->_Mats.size(), areas.size());
        for (const AreaInfo* area : areas) EXPECT_GT(area->_BallCapacity, 0);
        outlines.insert(level->_CarvedPiece->GetComponent<MeshFilter>()->mesh->vertices.size() *
                            10 +
                        areas.size());
    }
    EXPECT_GT(outlines.size(), 5u);
}

TEST_F(GameSceneTest, ALevelButtonStartsTheLevelOnAnInstantiatedCopy) {
    LevelManager* catalogue = LevelManager::Instance.get();
    GameSaveHelper::Instance->_SavedData._CurrentLevel = 24;
    catalogue->SetLevelAndStartGame(24, false, false);
    GameManager* controller = GameManager::Instance.get();
    ASSERT_TRUE(controller->_CurrentLevelInfo);
    EXPECT_TRUE(controller->_CurrentLevelInfo->gameObject()->activeInHierarchy());
    EXPECT_EQ(controller->_LevelNumberText->text, "Level 24");
    EXPECT_EQ(
        controller->_Areas.size(),
        catalogue->_LevelParents[3]->gameObject()->GetComponentsInChildren<AreaInfo>(true).size());
    EXPECT_EQ(controller->_CurrentArtRef.get(), controller->_ArtWorkSectionParent->GetChild(3));
    EXPECT_FALSE(controller->_CurrentLevelInfo->_CurrencyCoins->activeSelf());
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(GameSceneTest, RetryControlGoesThroughTheLoadingScene) {
    const Button* retry = GameObject::Find("RetryBtn")->GetComponent<Button>();
    ASSERT_EQ(retry->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(retry->onClick.GetPersistentTarget(0), GameManager::Instance.get());
    retry->onClick.Invoke();
    PlayerLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), kLoadingSceneName);
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), kGameSceneName);
    EXPECT_NE(GameManager::Instance.get(), nullptr);
}

}  // namespace
}  // namespace level_flow_test
