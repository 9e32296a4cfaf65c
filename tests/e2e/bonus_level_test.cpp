#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/prefabs/level_dimensions.h"
#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/balls/ball_helper.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/data_strings.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/saved_data.h"
#include "game/ui/ui_manager.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "tests/e2e/level_screen_fixture.h"
#include "tests/game/saved_file.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// Level 6 of the built-in levels, "Sunny Day": its file marks it a bonus
// level and places three coins on the mould.
constexpr int kBonusLevel = 6;
constexpr int kCoinsOnLevelSix = 3;
// The coins of the burst at the bonus screen.
constexpr int kBurstCoins = 20;

// Level 6 started from its file in the real game scene, as the level's button
// on the map starts it. With MARBLECAST_SHOTS set to a folder it runs
// offscreen in a window and writes what the player sees.
class BonusLevelTest : public LevelScreenTest {
protected:
    void TearDown() override {
        if (window_) WindowRunner::Close();
        LevelScreenTest::TearDown();
    }

    void StartLevel(int level) {
        Runtime::Reset();
        if (const char* shots = std::getenv("MARBLECAST_SHOTS"); shots != nullptr && !window_) {
            shots_ = shots;
            window_ = WindowRunner::OpenOffscreen(540, 960);
        }
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        Time::SetDeterministic(true);
        Screen::SetSize(540, 960);
        LevelFlowDriver::Begin(0, level);
        PlayerLoop::RunFrames(60);
        controller_ = GameManager::Instance.get();
        ASSERT_NE(controller_, nullptr);
        ASSERT_TRUE(controller_->_CurrentLevelInfo);
    }

    void StartBonusLevel() { StartLevel(kBonusLevel); }

    void Shot(const char* name) {
        if (!window_) return;
        fs::create_directories(shots_);
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((fs::path(shots_) / name).string()));
    }

    std::vector<Transform*> ShownCoins() const {
        std::vector<Transform*> coins;
        GameObject* all = controller_->_CurrentLevelInfo->_CurrencyCoins.get();
        if (all == nullptr) return coins;
        for (int i = 0; i < all->transform()->childCount(); ++i) {
            Transform* coin = all->transform()->GetChild(i);
            if (coin->gameObject()->activeInHierarchy()) coins.push_back(coin);
        }
        return coins;
    }

    // A ball of the level's fill item set down where a ball poured from the
    // cup lands: at `where` on the mould, sliding at the landing height.
    void DropBallOn(Vector3 where) {
        SpawnPool* pool = PoolRegistry::Find(controller_->_3DPool);
        ASSERT_NE(pool, nullptr);
        Transform* ball = pool->Spawn(controller_->_FillPrefab->gameObject());
        ASSERT_NE(ball, nullptr);
        ball->SetPosition(Vector3(where.x, LevelDimensions::kLandingHeight, where.z));
        auto* body = ball->gameObject()->GetComponent<Rigidbody>();
        body->SetIsKinematic(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    }

    // The scene's binding of a button, pressed whether or not the stage
    // has put it on the screen yet.
    static void Invoke(const Ref<GameObject>& button) {
        ASSERT_TRUE(button);
        button->GetComponent<Button>()->onClick.Invoke();
        PlayerLoop::RunFrame();
    }

    // Deform, clean and finish bound as the scene binds them, the result's
    // Continue tapped, the gallery wall tapped through after the flight,
    // until the next screen is up.
    void PlayToTheBonusScreen() {
        Invoke(controller_->_DeformBtn);
        RunSeconds(1.0f);
        Invoke(controller_->_UIManager->_CleanBtn);
        RunSeconds(0.5f);
        Invoke(controller_->_UIManager->_FinishBtn);
        for (int i = 0; i < 600 && Shown("ContinueBtn") == nullptr; ++i) PlayerLoop::RunFrame();
        TapOn("ContinueBtn");
        for (int i = 0; i < 600 && Shown("GalleryTapLine") == nullptr; ++i) PlayerLoop::RunFrame();
        TapOn("GalleryTapLine");
        for (int i = 0; i < 600 && Shown("BonusPanel") == nullptr; ++i) PlayerLoop::RunFrame();
    }

    SavedData& record() const { return GameSaveHelper::Instance->_SavedData; }

    GameManager* controller_ = nullptr;
    std::string shots_;
    std::unique_ptr<Window> window_;
};

TEST_F(BonusLevelTest, EachLevelStartsAsItsFileMarksIt) {
    struct Case {
        int level;
        bool bonus;
        bool special;
    };
    // Level 12 is special (opened by a video on the map), level 1 plain.
    const Case cases[] = {{kBonusLevel, true, false}, {12, false, true}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartLevel(c.level);
        EXPECT_EQ(controller_->isBonusLevel, c.bonus);
        EXPECT_EQ(controller_->isSpecialLevel, c.special);
        EXPECT_EQ(Shown("CoinsPanel") != nullptr, c.bonus || c.special)
            << "the coin counter shows on the levels that pay coins";
        Invoke(controller_->_DeformBtn);
        EXPECT_EQ(record()._BonusLevelCompleted.size(), c.bonus ? 1u : 0u)
            << "only a bonus level is recorded at the melt stage";
        StopProgram();
        fs::remove_all(folder_);
    }
}

TEST_F(BonusLevelTest, ItsCoinsAreShownAndEachPaysOnce) {
    StartBonusLevel();
    EXPECT_TRUE(controller_->isBonusLevel);
    EXPECT_FALSE(controller_->isSpecialLevel);
    const std::vector<Transform*> coins = ShownCoins();
    ASSERT_EQ(static_cast<int>(coins.size()), kCoinsOnLevelSix);
    EXPECT_NE(Shown("CoinsPanel"), nullptr) << "the coin counter is on a paying level";
    EXPECT_NE(Shown("StartUIItems"), nullptr);
    EXPECT_EQ(controller_->_UIManager->_CoinsTxt->text, "0");
    Shot("bonus_level_coins.png");

    // Two balls onto each coin, one after the other.
    // The first ball takes the coin away with it.
    std::vector<std::pair<std::string, Vector3>> places;
    for (Transform* coin : coins) places.emplace_back(coin->gameObject()->name, coin->position());
    for (const auto& [name, at] : places) {
        for (int ball = 0; ball < 2; ++ball) {
            SCOPED_TRACE(name + ", ball " + std::to_string(ball + 1));
            DropBallOn(at);
            RunSeconds(0.5f);
        }
    }
    EXPECT_TRUE(ShownCoins().empty());
    EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), kCoinsOnLevelSix);
    EXPECT_EQ(controller_->_UIManager->_CoinsTxt->text, std::to_string(kCoinsOnLevelSix));
}

TEST_F(BonusLevelTest, TheMeltStageRecordsItOnceAndAReplayPaysNoMore) {
    StartBonusLevel();
    const std::shared_ptr<Sprite> firstPicture = controller_->_BonusLevelImages->PictureFor(0);
    ASSERT_TRUE(firstPicture);
    EXPECT_EQ(controller_->_UIManager->_BonusRevealImg->sprite, firstPicture)
        << "no bonus level was completed yet";
    Invoke(controller_->_DeformBtn);
    EXPECT_TRUE(ShownCoins().empty()) << "the coins leave with the fill stage";
    std::optional<SavedData> saved = ReadSavedFile(folder_);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_BonusLevelCompleted, std::vector<int>{kBonusLevel});
    EXPECT_EQ(saved->_NumberOfBonusCompleted, 1);

    // The program started again on the same folder, the level played again.
    StopProgram();
    StartBonusLevel();
    EXPECT_TRUE(controller_->isBonusLevel);
    EXPECT_TRUE(ShownCoins().empty()) << "a bonus level pays its coins once";
    EXPECT_EQ(controller_->_UIManager->_BonusRevealImg->sprite,
              controller_->_BonusLevelImages->PictureFor(1))
        << "the next picture follows one completed bonus level";
    Invoke(controller_->_DeformBtn);
    saved = ReadSavedFile(folder_);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_BonusLevelCompleted, std::vector<int>{kBonusLevel});
    EXPECT_EQ(saved->_NumberOfBonusCompleted, 1);
}

TEST_F(BonusLevelTest, TheBonusScreenRevealsThePictureBurstsItsCoinsAndGoesOn) {
    StartBonusLevel();
    // Each coin of the burst rings once: a clip longer than the burst keeps
    // every ring sounding, so the voices count them.
    SoundManager* sound = SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->_SFXVolume, 1);
    sound->_CoinCollect =
        AudioClip::Create("long coin", std::vector<float>(44100 * 10, 0.0f), 1, 44100);
    PlayToTheBonusScreen();
    ASSERT_NE(Shown("BonusPanel"), nullptr) << "a bonus level ends on its picture";
    const int voicesAtReveal = AudioSystem::voiceCount();
    EXPECT_EQ(Shown("BonusContinueBtn"), nullptr) << "Continue waits for the reveal";
    const Image& reveal = *controller_->_UIManager->_BonusRevealImg;
    EXPECT_EQ(reveal.sprite, controller_->_BonusLevelImages->PictureFor(0));
    EXPECT_NE(Shown("CoinsPanel"), nullptr) << "the coins fly into the counter";

    RunSeconds(1.5f);
    EXPECT_EQ(AudioSystem::voiceCount() - voicesAtReveal, kBurstCoins);
    int rungOnTheMusic = 0;
    for (const StartedSound& started : AudioSystem::started()) {
        rungOnTheMusic +=
            started.clip == "long coin" && started.source == sound->_AudioSource.get();
    }
    EXPECT_EQ(rungOnTheMusic, kBurstCoins) << "on the music source, at its steady pitch";
    // Six levels played past no other paid bonus level, over an interval of
    // four: the whole picture, beating.
    EXPECT_GE(reveal.fillAmount, 1.0f);
    const Transform* frame = reveal.transform()->parent();
    const float scale = frame->localScale().x;
    RunSeconds(0.1f);
    EXPECT_NE(frame->localScale().x, scale) << "a whole picture pulses";
    ASSERT_NE(Shown("BonusContinueBtn"), nullptr);
    Shot("bonus_level_reveal.png");
    EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), 0) << "the burst credits nothing";

    TapOn("BonusContinueBtn");
    for (int i = 0; i < 600 && GameManager::Instance.get() == controller_; ++i) {
        PlayerLoop::RunFrame();
    }
    PlayerLoop::RunFrames(60);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(record()._CurrentLevel, kBonusLevel + 1);
    EXPECT_FALSE(GameManager::Instance->isBonusLevel) << "level 7 is a plain level";
}

}  // namespace
