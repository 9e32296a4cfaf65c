#include <gtest/gtest.h>

#include <set>

#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/monetisation/app_rating_script.h"
#include "game/persistence/data_strings.h"
#include "services/analytics/analytics.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

class GameManagerTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        catalogue_ = MakeCatalogue(20);
        controller_ = MakeController();
    }

    // What a level button does for the saved current level.
    void StartSavedLevel(bool bonus = false, bool special = false) {
        catalogue_->SetLevelAndStartGame(record()._CurrentLevel, bonus, special);
    }

    std::vector<AnalyticsEvent> Progressions() const {
        std::vector<AnalyticsEvent> found;
        for (const AnalyticsEvent& event : Analytics::events()) {
            if (event.name == "progression") found.push_back(event);
        }
        return found;
    }

    LevelManager* catalogue_ = nullptr;
    GameManager* controller_ = nullptr;
};

TEST_F(GameManagerTest, AdvanceLevelMovesTheProgressOnAndSavesIt) {
    struct Case {
        const char* name;
        int current;
        int completed;
        int newLevelUnlocked;
        int nextCurrent;
        int nextCompleted;
    };
    const Case cases[] = {
        {"first run", 1, 0, 2, 2, 2},
        {"next new level", 4, 4, 5, 5, 5},
        {"last catalogue level", 20, 20, 21, 1, 21},
        {"replaying 3 with 7 completed", 3, 7, -1, 4, 7},
        {"replaying beyond the catalogue", 25, 30, -1, 26, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record()._CurrentLevel = c.current;
        record()._LevelsCompleted = c.completed;
        controller_->AdvanceLevel();
        EXPECT_EQ(record().newLevelUnlocked, c.newLevelUnlocked);
        EXPECT_EQ(record()._CurrentLevel, c.nextCurrent);
        EXPECT_EQ(record()._LevelsCompleted, c.nextCompleted);
        const std::optional<SavedData> saved = SavedFile();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_CurrentLevel, c.nextCurrent);
        EXPECT_EQ(saved->_LevelsCompleted, c.nextCompleted);
        EXPECT_EQ(saved->newLevelUnlocked, c.newLevelUnlocked);
    }
}

TEST_F(GameManagerTest, AdvanceLevelEndsTheCustomDesign) {
    record()._CreatingCustomDesign = true;
    StartSavedLevel();
    ASSERT_TRUE(controller_->_CreatingCustomDesign);
    controller_->AdvanceLevel();
    EXPECT_FALSE(record()._CreatingCustomDesign);
    EXPECT_FALSE(SavedFile()->_CreatingCustomDesign);
}

// Ten gallery pieces, one per slot of a ten-level catalogue.
class GalleryTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        GameObject* gallery = GameObject::Create("Gallery");
        for (int i = 1; i <= 10; ++i)
            GameObject::Create("Art_" + std::to_string(i), gallery->transform());
        controller_->_ArtWorkSectionParent = gallery->transform();
        controller_->_ShapeBtnAnim = GameObject::Create("ShapesBtn")->AddComponent<Animator>();
        controller_->_ShapeBtnAnim->SetEnabled(false);
    }
};

TEST_F(GalleryTest, ShowsTheFinishedLevelsButNotTheOneBeingPlayed) {
    struct Case {
        const char* name;
        int maxLevel;
        int current;
        int completed;
        std::set<int> shown;  // k = child index + 1
        int artIndex;
        bool shapeHint;
    };
    const Case cases[] = {
        {"second round, level 13 of 10", 10, 13, 13, {1, 2, 4, 5, 6, 7, 8, 9, 10}, 2, true},
        {"first round, level 5", 10, 5, 5, {1, 2, 3, 4}, 4, false},
        {"replay of level 2", 10, 2, 7, {1, 3, 4, 5, 6}, 1, true},
        // A multiple of the catalogue size plays the last slot, on every round.
        {"level 20 of 10", 10, 20, 25, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, false},
        {"no catalogue count", 0, 3, 5, {1, 2, 4}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue_->_MaxLevel = c.maxLevel;
        catalogue_->_CurrentLevel = c.current;
        record()._CurrentLevel = c.current;
        record()._LevelsCompleted = c.completed;
        controller_->_ShapeBtnAnim->SetEnabled(false);
        controller_->PopulateLevelDetails();
        const Transform* gallery = controller_->_ArtWorkSectionParent.get();
        for (int i = 0; i < gallery->childCount(); ++i) {
            EXPECT_EQ(gallery->GetChild(i)->gameObject()->activeSelf(), c.shown.count(i + 1) == 1)
                << "piece " << i + 1;
        }
        EXPECT_EQ(controller_->_CurrentArtRef.get(), gallery->GetChild(c.artIndex));
        EXPECT_EQ(controller_->_ShapeBtnAnim->enabled(), c.shapeHint);
    }
}

TEST_F(GameManagerTest, LevelStartTakesTheLevelsAreasAndMeshes) {
    record()._CurrentLevel = 22;
    StartSavedLevel();
    const LevelDetailScript* level = catalogue_->_CurrentLevelInfo.get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(controller_->_CurrentLevelInfo.get(), level);
    ASSERT_EQ(controller_->_Areas.size(), 2u);
    EXPECT_EQ(controller_->_Areas[1]->_BallCapacity, 20);
    EXPECT_TRUE(controller_->_Areas[0]->transform()->IsChildOf(level->transform()));
    ASSERT_EQ(controller_->_AreaMeshes.size(), 2u);
    EXPECT_TRUE(controller_->_AreaMeshes[0]->transform()->IsChildOf(level->_FilledPiece.get()));
    EXPECT_EQ(controller_->_CurrentColor, Color::red());
}

TEST_F(GameManagerTest, FillItemComesFromThePreferenceOrAtRandom) {
    for (int i = 0; i < 3; ++i) {
        controller_->_FillPrefabsUnlocked.emplace_back(
            GameObject::Create("Item_" + std::to_string(i)));
    }
    const auto chosenIndex = [&]() {
        for (int i = 0; i < 3; ++i) {
            if (controller_->_FillPrefab.get() ==
                controller_->_FillPrefabsUnlocked[i]->transform()) {
                return i;
            }
        }
        return -1;
    };

    PlayerPrefs::SetInt(DataStrings::_SelectedFillPrefab, 1);
    StartSavedLevel();
    EXPECT_EQ(chosenIndex(), 1);

    for (int stored : {7, 3, -1}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        PlayerPrefs::SetInt(DataStrings::_SelectedFillPrefab, stored);
        std::set<int> chosen;
        for (int start = 0; start < 40; ++start) {
            StartSavedLevel();
            chosen.insert(chosenIndex());
        }
        EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_SelectedFillPrefab), stored);
    }
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(GameManagerTest, NoFillItemKeepsTheConfiguredOneAndSaysSo) {
    GameObject* configured = GameObject::Create("Configured");
    controller_->_FillPrefab = configured->transform();
    StartSavedLevel();
    EXPECT_EQ(controller_->_FillPrefab.get(), configured->transform());
    EXPECT_EQ(errors_->errors(), std::vector<std::string>{"Couldn't Change Fill Item"});
}

TEST_F(GameManagerTest, RatingPromptFollowsItsState) {
    AppRatingScript* rating = GameObject::Create("Rating")->AddComponent<AppRatingScript>();
    rating->_FirstShowLevelRequirement = 5;
    rating->_SubsequentShowLevelRequirement = 3;
    struct Case {
        const char* name;
        int state;
        int level;
        int passedBefore;
        bool customDesign;
        int passedAfter;  // 0 when the prompt was shown
    };
    const Case cases[] = {
        {"first prompt on its level", 1, 5, 4, false, 0},
        {"first prompt, other level", 1, 4, 4, false, 5},
        {"state 0 counts as the first prompt", 0, 5, 1, false, 0},
        {"repeating, not yet", 2, 9, 1, false, 2},
        {"repeating, reached", 2, 9, 2, false, 0},
        {"repeating, passed", 2, 9, 6, false, 0},
        {"other states never", 3, 5, 9, false, 10},
        {"not in custom design", 1, 5, 4, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record()._RatePopupState = c.state;
        record()._CurrentLevel = c.level;
        record()._LevelPassedSinceLastPopup = c.passedBefore;
        record()._CreatingCustomDesign = c.customDesign;
        StartSavedLevel();
        EXPECT_EQ(record()._LevelPassedSinceLastPopup, c.passedAfter);
    }
}

TEST_F(GameManagerTest, RepeatingRatingPromptShowsEveryThirdLevel) {
    AppRatingScript* rating = GameObject::Create("Rating")->AddComponent<AppRatingScript>();
    rating->_SubsequentShowLevelRequirement = 3;
    record()._RatePopupState = 2;
    record()._LevelPassedSinceLastPopup = 0;
    std::vector<int> shownAt;
    for (int level = 1; level <= 9; ++level) {
        record()._CurrentLevel = level;
        StartSavedLevel();
        if (record()._LevelPassedSinceLastPopup == 0) shownAt.push_back(level);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
}

TEST_F(GameManagerTest, InterstitialsWaitForTheConfiguredLevel) {
    GameObject::Create("ADManager")->AddComponent<ADManagerKestrel>();
    struct Case {
        int completed;
        int showAfter;
        bool requested;
    };
    const Case cases[] = {{0, 2, false}, {2, 2, false}, {3, 2, true},
                          {40, 2, true}, {5, 5, false}, {6, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + " completed, after " +
                     std::to_string(c.showAfter));
        record()._LevelsCompleted = c.completed;
        controller_->_ShowAdAfterLevel = c.showAfter;
        EXPECT_EQ(controller_->RequestInterstitialIfDue(), c.requested);
    }
}

TEST_F(GameManagerTest, InterstitialNeedsTheAdPlacement) {
    record()._LevelsCompleted = 10;
    EXPECT_FALSE(controller_->RequestInterstitialIfDue());
}

TEST_F(GameManagerTest, LevelStartShowsUndoAndShapesFromTheThirdLevel) {
    UIManager* hud = controller_->_UIManager.get();
    hud->_UndoBtn = GameObject::Create("Undo");
    hud->_ShapesBtn = GameObject::Create("Shapes");
    for (int completed : {0, 1, 2, 9}) {
        SCOPED_TRACE(completed);
        hud->_UndoBtn->SetActive(false);
        hud->_ShapesBtn->SetActive(false);
        record()._LevelsCompleted = completed;
        StartSavedLevel();
        EXPECT_EQ(hud->_UndoBtn->activeSelf(), completed >= 2);
        EXPECT_EQ(hud->_ShapesBtn->activeSelf(), completed >= 2);
    }
}

TEST_F(GameManagerTest, LevelStartLabelsAndReportsTheLevel) {
    controller_->_LevelNumberText = GameObject::Create("Label")->AddComponent<Text>();
    record()._CurrentLevel = 7;
    StartSavedLevel();
    EXPECT_EQ(controller_->_LevelNumberText->text, "Level 7");
    ASSERT_FALSE(Progressions().empty());
    EXPECT_EQ(Progressions().back().status, ProgressionStatus::Start);
    EXPECT_EQ(Progressions().back().progression, "7");
}

TEST_F(GameManagerTest, CoinsShowOnlyWhileTheLevelStillPays) {
    UIManager* hud = controller_->_UIManager.get();
    GameObject* coinsPanel = GameObject::Create("CoinsPanel");
    hud->_CoinsImg = GameObject::Create<RectTransform>("CoinsImg", coinsPanel->transform())
                         ->transformAs<RectTransform>();
    struct Case {
        const char* name;
        bool bonus;
        bool special;
        bool recorded;
        bool coins;
    };
    const Case cases[] = {{"ordinary level", false, false, false, false},
                          {"new bonus level", true, false, false, true},
                          {"new special level", false, true, false, true},
                          {"bonus level already paid", true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coinsPanel->SetActive(false);
        record()._CurrentLevel = 8;
        record()._BonusLevelCompleted = c.recorded ? std::vector<int>{3, 8} : std::vector<int>{3};
        StartSavedLevel(c.bonus, c.special);
        EXPECT_EQ(controller_->_CurrentLevelInfo->_CurrencyCoins->activeSelf(), c.coins);
        EXPECT_EQ(coinsPanel->activeSelf(), c.coins);
    }
}

TEST_F(GameManagerTest, CustomDesignHidesTheProduct) {
    controller_->_CustomDesignItems = GameObject::Create("CustomDesignItems");
    controller_->_CustomDesignItems->SetActive(false);
    record()._CreatingCustomDesign = true;
    StartSavedLevel();
    EXPECT_TRUE(controller_->_CreatingCustomDesign);
    EXPECT_TRUE(controller_->_CustomDesignItems->activeSelf());
    EXPECT_FALSE(controller_->_CurrentLevelInfo->_CompleteProduct->activeSelf());
}

TEST_F(GameManagerTest, ShowUIShowsTheControlsAfterItsDelay) {
    controller_->_LevelCanvas = GameObject::Create("LevelCanvas");
    UIManager* hud = controller_->_UIManager.get();
    hud->_TargetImg = GameObject::Create<RectTransform>("Target")->transformAs<RectTransform>();
    hud->_TargetImg->gameObject()->SetActive(false);
    StartSavedLevel();
    EXPECT_FALSE(controller_->_LevelCanvas->activeSelf());
    controller_->ShowUI(0.5f);
    PlayerLoop::RunFrames(10);
    EXPECT_FALSE(controller_->_LevelCanvas->activeSelf());
    PlayerLoop::RunFrames(30);
    EXPECT_TRUE(controller_->_LevelCanvas->activeSelf());
    EXPECT_TRUE(hud->_TargetImg->gameObject()->activeSelf());
}

TEST_F(GameManagerTest, CompletingALevelReportsItAndGoesToTheNextOne) {
    SceneManager::RegisterScene("Loading", [](Scene&) {});
    controller_->_Target = GameObject::Create("Cup")->transform();
    record()._CurrentLevel = 3;
    record()._LevelsCompleted = 7;
    StartSavedLevel();

    controller_->GameCompleted(false);
    EXPECT_EQ(record()._CurrentLevel, 3);
    EXPECT_FALSE(SceneManager::loadPending());

    Time::SetDeterministic(true, 1.0f / 60.0f);
    controller_->GameCompleted(true);
    // The completion carries the progress frontier, not the replayed level.
    EXPECT_EQ(Progressions().back().status, ProgressionStatus::Complete);
    EXPECT_EQ(Progressions().back().progression, "7");
    EXPECT_FALSE(controller_->_Target->gameObject()->activeSelf());
    // The result screen waits for its Continue; only the product's flight
    // moves the progress on.
    for (int frame = 0; frame < 180 && !controller_->_UIManager->starsGiven(); ++frame) {
        PlayerLoop::RunFrame();
    }
    ASSERT_TRUE(controller_->_UIManager->starsGiven());
    EXPECT_EQ(record()._CurrentLevel, 3);
    EXPECT_FALSE(SceneManager::loadPending());
    controller_->ShowProductInShop();
    for (int frame = 0; frame < 120 && SceneManager::GetActiveScene().name() != "Loading";
         ++frame) {
        PlayerLoop::RunFrame();
    }
    EXPECT_EQ(record()._CurrentLevel, 4);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
}

TEST_F(GameManagerTest, CustomDesignCompletionWaitsForItsPanel) {
    SceneManager::RegisterScene("Loading", [](Scene&) {});
    record()._CreatingCustomDesign = true;
    StartSavedLevel();
    controller_->GameCompleted(true);
    EXPECT_EQ(record()._CurrentLevel, 1);
    EXPECT_FALSE(SceneManager::loadPending());
}

TEST_F(GameManagerTest, LeavingTheLevelSavesAndLoadsTheLoadingScene) {
    SceneManager::RegisterScene("Loading", [](Scene&) {});
    struct Case {
        const char* name;
        void (*leave)(GameManager&);
        bool customDesign;
    };
    const Case cases[] = {
        {"retry", [](GameManager& controller) { controller.RetryLevel(); }, false},
        {"custom design", [](GameManager& controller) { controller.OpenLevelForCustomDesign(); },
         true},
        {"skip", [](GameManager& controller) { controller.SkipLevel(); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        save_ = GameObject::Create("GameSaveHelper")->AddComponent<GameSaveHelper>();
        catalogue_ = MakeCatalogue(20);
        controller_ = MakeController();
        record()._LevelsCompleted = 4;
        record()._CurrentLevel = 4;
        StartSavedLevel();
        record()._CompleteLevels[3]._StarsAcquired = 2;
        c.leave(*controller_);
        EXPECT_EQ(SavedFile()->_CompleteLevels.at(3)._StarsAcquired, 2);
        EXPECT_EQ(SavedFile()->_CreatingCustomDesign, c.customDesign);
        PlayerLoop::RunFrame();
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    }
}

TEST_F(GameManagerTest, DisableRemoveAdsBtnHidesIt) {
    controller_->_UIManager->_RemoveAdsBtn = GameObject::Create("RemoveAds");
    controller_->DisableRemoveAdsBtn();
    EXPECT_FALSE(controller_->_UIManager->_RemoveAdsBtn->activeSelf());
    controller_->_UIManager->_RemoveAdsBtn = nullptr;
    controller_->DisableRemoveAdsBtn();
}

TEST_F(GameManagerTest, ResetVariablesPutsTheLevelBackBeforeTheFirstColour) {
    controller_->_CurrentTask = GameObject::Create("Task")->AddComponent<Text>();
    controller_->_NextTask = GameObject::Create("Next")->AddComponent<Text>();
    controller_->_ProcessProgressTxt = GameObject::Create("Stage")->AddComponent<Text>();
    controller_->_FireTimerImg = GameObject::Create("Timer")->AddComponent<Image>();
    controller_->_Target = GameObject::Create("Cup")->transform();
    controller_->_InteractiveBtns = GameObject::Create("Buttons");
    controller_->_InteractiveBtns->SetActive(false);
    StartSavedLevel();
    PlayerLoop::RunFrame();
    LevelDetailScript* level = controller_->_CurrentLevelInfo.get();
    level->_CarvedPiece->transform()->SetPosition(Vector3(0.0f, -2.0f, 0.0f));
    level->_FilledPiece->SetPosition(Vector3(1.0f, 3.0f, 2.0f));
    for (const Ref<MeshRenderer>& mesh : controller_->_AreaMeshes) mesh->SetEnabled(true);
    controller_->_Areas[0]->gameObject()->SetActive(false);
    Ref<GameObject> splat = GameObject::Create("Splat");
    controller_->_MeltedBalls.emplace_back(splat->transform());
    controller_->_IsAtDeformStage = true;
    controller_->_IsAtCleaningStage = true;
    controller_->_Dragging = true;
    controller_->_FireTimerImg->fillAmount = 0.7f;

    controller_->ResetVariables();
    PlayerLoop::RunFrame();
    EXPECT_EQ(controller_->_CurrentTask->text, "Melt");
    EXPECT_EQ(controller_->_NextTask->text, "Clean");
    EXPECT_EQ(controller_->_ProcessProgressTxt->text, "1/3");
    EXPECT_FALSE(controller_->_IsAtDeformStage || controller_->_IsAtCleaningStage ||
                 controller_->_Dragging);
    EXPECT_FALSE(controller_->_FireTimerImg->gameObject()->activeSelf());
    EXPECT_EQ(controller_->_FireTimerImg->fillAmount, 0.0f);
    EXPECT_FALSE(controller_->_Target->gameObject()->activeSelf());
    EXPECT_TRUE(controller_->_InteractiveBtns->activeSelf());
    EXPECT_TRUE(controller_->_Areas[0]->gameObject()->activeSelf());
    for (const Ref<MeshRenderer>& mesh : controller_->_AreaMeshes) EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(splat);
    EXPECT_TRUE(controller_->_MeltedBalls.empty());
    EXPECT_EQ(level->_CarvedPiece->transform()->position(), level->_CarvedStartPos);
    const Vector3 filled = level->_FilledPiece->position();
    EXPECT_EQ(filled, Vector3(level->_FilledStartPos.x, -1.0f, level->_FilledStartPos.z));
}

TEST_F(GameManagerTest, ProgressionEventsCarryTheLevelAtStartAndTheFrontierAtCompletion) {
    struct Case {
        int currentLevel;
        int levelsCompleted;
        const char* start;
        const char* complete;
    };
    const Case cases[] = {{1, 0, "1", "1"}, {0, 0, "1", "1"}, {5, 5, "5", "5"}, {3, 7, "3", "7"}};
    SceneManager::RegisterScene("Loading", [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        record()._CurrentLevel = c.currentLevel;
        record()._LevelsCompleted = c.levelsCompleted;
        StartSavedLevel();
        ASSERT_FALSE(Progressions().empty());
        EXPECT_EQ(Progressions().back().status, ProgressionStatus::Start);
        EXPECT_EQ(Progressions().back().progression, c.start);
        controller_->GameCompleted(true);
        EXPECT_EQ(Progressions().back().status, ProgressionStatus::Complete);
        EXPECT_EQ(Progressions().back().progression, c.complete);
    }
}

}  // namespace
}  // namespace level_flow_test
