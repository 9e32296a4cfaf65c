#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/loading_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/scene_loader.h"

using namespace engine;
using namespace game;

namespace {

// What the screen shows at each render of the loading scene.
struct Shown {
    std::string text;
    float fill = 0.0f;
};

class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        SceneManager::RegisterScene("Loading", [this](Scene&) { loader_ = LoadingScene::Build(); });
        SceneManager::RegisterScene("Game", [](Scene&) { GameObject::Create("GameMarker"); });
        PlayerLoop::SetHook(PlayerLoop::Phase::Render, "loading-scene-test", [this] {
            if (SceneManager::GetActiveScene().name() != "Loading" || !loader_) return;
            shown_.push_back({loader_->_ProgressTxt->text, loader_->_Fill->fillAmount});
        });
    }

    void TearDown() override {
        PlayerLoop::RemoveHook(PlayerLoop::Phase::Render, "loading-scene-test");
        SceneManager::SetAsyncLoadFrames(4);
        Runtime::Reset();
    }

    // Loads the loading scene and runs until the game scene has replaced it.
    void LoadThrough(int loadFrames) {
        SceneManager::SetAsyncLoadFrames(loadFrames);
        SceneManager::LoadScene("Loading");
        for (int frame = 0; frame < 30 && SceneManager::GetActiveScene().name() != "Game";
             ++frame) {
            PlayerLoop::RunFrame();
        }
    }

    Ref<SceneLoader> loader_;
    std::vector<Shown> shown_;
};

TEST_F(LoadingSceneTest, ShowsTheProgressThenAFullBarBeforeTheGameSceneReplacesIt) {
    LoadThrough(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_NE(GameObject::Find("GameMarker"), nullptr);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_EQ(shown_[0].text, "0%");
    EXPECT_FLOAT_EQ(shown_[0].fill, 0.0f);
    EXPECT_EQ(shown_[1].text, "45%");
    EXPECT_FLOAT_EQ(shown_[1].fill, 0.45f);
    EXPECT_EQ(shown_[2].text, "100%");
    EXPECT_FLOAT_EQ(shown_[2].fill, 1.0f);
}

TEST_F(LoadingSceneTest, ProgressNeverGoesBack) {
    LoadThrough(6);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
    ASSERT_EQ(shown_.size(), 7u);
    for (std::size_t i = 1; i < shown_.size(); ++i) EXPECT_GE(shown_[i].fill, shown_[i - 1].fill);
    EXPECT_EQ(shown_.back().text, "100%");
}

TEST_F(LoadingSceneTest, ALoadReadyWithinOneFrameGoesStraightToFull) {
    LoadThrough(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].text, "0%");
    EXPECT_EQ(shown_[1].text, "100%");
    EXPECT_FLOAT_EQ(shown_[1].fill, 1.0f);
}

TEST_F(LoadingSceneTest, LoaderIsWiredToTheGameScene) {
    SceneManager::LoadScene("Loading");
    PlayerLoop::RunFrame();
    ASSERT_TRUE(loader_);
    EXPECT_EQ(loader_->_SceneName, "Game");
    EXPECT_EQ(loader_->_Fill->type, Image::Type::Filled);
    EXPECT_EQ(loader_->_Fill->fillMethod, Image::FillMethod::Horizontal);
}

}  // namespace
