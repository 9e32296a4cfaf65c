#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/player_prefs.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/persistence/data_strings.h"
#include "game/scoring/match_scoring.h"
#include "game/ui/ui_manager.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/ad_simulation.h"
#include "services/pool/spawn_pool.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The level controller with the display of a real level: its result panel,
// three hidden stars, three faces and a coin counter, in 1/60 s frames.
// The coins a pool has out.
std::vector<Transform*> FlyingCoins(const SpawnPool& pool) {
    std::vector<Transform*> out;
    const Transform* parked = pool.transform();
    for (int i = 0; i < parked->childCount(); ++i) {
        Transform* child = parked->GetChild(i);
        if (pool.IsSpawned(child->gameObject())) out.push_back(child);
    }
    return out;
}

class ResultPanelTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true, kFrame);
        catalogue_ = MakeCatalogue(5);
        controller_ = MakeController();
        display_ = controller_->_UIManager.get();
        Transform* hud = display_->transform();
        display_->_MatchingPanel = GameObject::Create("MatchingPanel", hud);
        display_->_MatchingPanel->SetActive(false);
        display_->_StarSystem = GameObject::Create("StarSystem", hud);
        for (int i = 0; i < 3; ++i) {
            GameObject* star = GameObject::Create("Star", display_->_StarSystem->transform());
            star->transform()->SetLocalScale(Vector3::zero());
            star->SetActive(false);
            display_->_Stars.push_back(star->transform());
        }
        display_->_EmojiImg =
            GameObject::Create<RectTransform>("Emoji", hud)->AddComponent<Image>();
        display_->_EmojiFaces = {SpriteFactory::Circle(16), SpriteFactory::Circle(32),
                                 SpriteFactory::Circle(64)};
        display_->_MatchFillPercentage =
            GameObject::Create<RectTransform>("Percentage", hud)->AddComponent<Text>();
        GameObject* counter = GameObject::Create<RectTransform>("CoinsPanel", hud);
        display_->_CoinsTxt = GameObject::Create<RectTransform>("CoinsTxt", counter->transform())
                                  ->AddComponent<Text>();
        PlayerLoop::RunFrame();
    }

    // Areas of the played level with `correct` balls of their own colour out
    // of `capacity` each.
    void ScoreAreas(const std::vector<std::pair<int, int>>& fills) {
        controller_->_Areas.clear();
        for (const auto& [correct, capacity] : fills) {
            auto* area = GameObject::Create("Area")->AddComponent<AreaInfo>();
            area->_BallCapacity = capacity;
            for (int i = 0; i < correct; ++i) {
                area->_CorrectBallsInArea.push_back(GameObject::Create("Ball")->transform());
            }
            controller_->_Areas.push_back(area);
        }
    }

    // The score of areas filled as ScoreAreas fills them.
    static MatchScoring::Match Scored(const std::vector<std::pair<int, int>>& fills) {
        std::vector<MatchScoring::AreaCount> counts;
        for (const auto& [correct, capacity] : fills) counts.push_back({correct, capacity});
        return MatchScoring::Score(counts);
    }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) PlayerLoop::RunFrame();
    }

    int ShownStars() const {
        int shown = 0;
        for (const Ref<Transform>& star : display_->_Stars)
            shown += star->gameObject()->activeSelf();
        return shown;
    }

    LevelManager* catalogue_ = nullptr;
    GameManager* controller_ = nullptr;
    UIManager* display_ = nullptr;
};

TEST_F(ResultPanelTest, TheRatioShowsItsFacePercentageAndStarsOneAfterAnother) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> fills;
        int face;
        const char* shown;
        int stars;
    };
    const std::vector<Case> cases = {
        {"every ball in a wrong colour", {{0, 10}, {0, 10}}, 0, "0.0%", 1},
        {"exactly two stars", {{6, 10}}, 1, "60.0%", 2},
        {"exactly three stars", {{17, 20}}, 2, "85.0%", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display_->OnLevelReset();
        display_->ShowMatch(Scored(c.fills));
        EXPECT_TRUE(display_->_MatchingPanel->activeSelf());
        EXPECT_EQ(display_->_EmojiImg->sprite, display_->_EmojiFaces[c.face]);
        // The percentage counts up over one second.
        RunSeconds(0.5f);
        const float final = display_->_CompletionPercentage * 100.0f;
        if (final > 0.0f) {
            EXPECT_GT(display_->percent, 0.0f);
            EXPECT_LT(display_->percent, final);
        }
        RunSeconds(0.55f);
        EXPECT_EQ(display_->_MatchFillPercentage->text, c.shown);

        std::vector<float> shownAt;
        display_->StartCoroutine(
            display_->GiveStars(MatchScoring::Stars(display_->_CompletionPercentage)));
        for (int frame = 0; frame < 120 && !display_->starsGiven(); ++frame) {
            while (static_cast<int>(shownAt.size()) < ShownStars()) shownAt.push_back(Time::time());
            PlayerLoop::RunFrame();
        }
        ASSERT_TRUE(display_->starsGiven());
        EXPECT_EQ(ShownStars(), c.stars);
        ASSERT_EQ(static_cast<int>(shownAt.size()), c.stars);
        for (std::size_t i = 1; i < shownAt.size(); ++i) {
            EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.3f, 1.5f * kFrame);
        }
        RunSeconds(0.3f);
        for (int i = 0; i < c.stars; ++i) {
            EXPECT_EQ(display_->_Stars[i]->localScale(), Vector3::one());
        }
    }
}

TEST_F(ResultPanelTest, TheBestStarsAreSavedOnlyWhenTheyRise) {
    struct Case {
        const char* name;
        int stored;
        std::pair<int, int> fill;
        bool saved;
        int kept;
    };
    const Case cases[] = {
        {"a 3-star level replayed for 2", 3, {7, 10}, false, 3},
        {"a better result", 1, {9, 10}, true, 3},
        {"the same result", 2, {6, 10}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue_->_CurrentLevel = 2;
        record()._CompleteLevels.resize(5);
        record()._CompleteLevels[1]._StarsAcquired = c.stored;
        fs::remove(folder_ / "PlayerData.save");
        ScoreAreas({c.fill});
        controller_->StartCoroutine(controller_->ShowMatch());
        // The stars are kept as they start to show, 1.05 s into the result.
        RunSeconds(1.0f);
        EXPECT_EQ(record()._CompleteLevels[1]._StarsAcquired, c.stored);
        RunSeconds(0.1f);
        EXPECT_EQ(record()._CompleteLevels[1]._StarsAcquired, c.kept);
        EXPECT_EQ(fs::exists(folder_ / "PlayerData.save"), c.saved);
        if (c.saved) {
            ASSERT_TRUE(SavedFile().has_value());
            EXPECT_EQ(SavedFile()->_CompleteLevels[1]._StarsAcquired, c.kept);
        }
        RunSeconds(1.5f);
    }
}

TEST_F(ResultPanelTest, AnAreaThatIsGoneCountsNothingInTheResult) {
    ScoreAreas({{5, 10}, {10, 10}});
    Object::DestroyImmediate(controller_->_Areas[0]->gameObject());
    controller_->StartCoroutine(controller_->ShowMatch());
    EXPECT_EQ(display_->_BallsThrownThisLevel, 10);
    EXPECT_EQ(display_->_TotalBallsToThrow, 10);
    EXPECT_FLOAT_EQ(display_->_CompletionPercentage, 1.0f);
}

TEST_F(ResultPanelTest, TwoAdFailuresKeepTheNoticeUntilThreeSecondsAfterTheSecond) {
    GameObject* notice = GameObject::Create("AdFailToShowPanel");
    notice->SetActive(false);
    display_->_AdFailToShowPanel = {notice};
    // No video is ever ready: the ad mediation has not even started.
    display_->SkipLevel();
    EXPECT_TRUE(notice->activeSelf());
    RunSeconds(2.0f);
    display_->SkipLevel();
    RunSeconds(2.9f);
    EXPECT_TRUE(notice->activeSelf()) << "the first failure's timer is gone";
    RunSeconds(0.2f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(record()._CurrentLevel, 1) << "a skip that was not paid for skips nothing";
}

TEST_F(ResultPanelTest, TheCoinCounterCountsWhileItIsHiddenOnOrdinaryLevels) {
    struct Case {
        const char* name;
        bool bonus;
        bool special;
        bool shown;
    };
    const Case cases[] = {
        {"ordinary level", false, false, false},
        {"bonus level", true, false, true},
        {"special level", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(DataStrings::_Money, 40);
        controller_->isBonusLevel = c.bonus;
        controller_->isSpecialLevel = c.special;
        controller_->ShowBtns();
        const GameObject* counter = display_->_CoinsTxt->transform()->parent()->gameObject();
        EXPECT_EQ(counter->activeSelf(), c.shown);
        EXPECT_EQ(display_->_CoinsTxt->text, "40");
        display_->AnimateCoinInGP(Vector3::zero());
        display_->AnimateCoinInGP(Vector3::zero());
        EXPECT_EQ(display_->_CoinsTxt->text, "42");
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), 42);
    }
}

TEST_F(ResultPanelTest, MoneyCountsUpInTenthsOfTheAmount) {
    struct Case {
        const char* name;
        std::string start;
        int extra;
        std::vector<int> steps;
    };
    const std::vector<Case> cases = {
        {"25 coins", "100", 25, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}},
        {"fewer than ten at once", "7", 9, {9}},
        {"a counter that is not a number", "lots", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(DataStrings::_Money, 5);
        display_->_CoinsTxt->text = c.start;
        std::vector<int> seen{std::atoi(c.start.c_str())};
        display_->StartCoroutine(display_->AnimateMoneyIncrease(c.extra));
        for (int frame = 0; frame < 200; ++frame) {
            const int shown = std::atoi(display_->_CoinsTxt->text.c_str());
            if (shown != seen.back()) seen.push_back(shown);
            PlayerLoop::RunFrame();
        }
        std::vector<int> steps;
        for (std::size_t i = 1; i < seen.size(); ++i) steps.push_back(seen[i] - seen[i - 1]);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Money), 5) << "only the screen counts";
    }
}

TEST_F(ResultPanelTest, TheApplausePlaysOnlyWithSoundEffectsOn) {
    auto* sound = GameObject::Create("Sound")->AddComponent<SoundManager>();
    sound->_AudioEffectsSource = GameObject::Create("Effects")->AddComponent<AudioSource>();
    sound->_Applause = AudioClip::Create("applause", std::vector<float>(44100, 0.1f), 1, 44100);
    GameObject* particles = GameObject::Create("MatchingParticles");
    particles->SetActive(false);
    controller_->_MatchingParticles = particles;
    PlayerLoop::RunFrame();
    for (const bool effects : {false, true}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        sound->_SFXVolume = effects ? 1 : 0;
        sound->_AudioEffectsSource->volume = 1.0f;
        particles->SetActive(false);
        ScoreAreas({{5, 10}});
        controller_->StartCoroutine(controller_->ShowMatch());
        RunSeconds(0.8f);
        EXPECT_EQ(sound->_AudioEffectsSource->isPlaying(), effects);
        EXPECT_FLOAT_EQ(sound->_AudioEffectsSource->volume, effects ? 0.5f : 1.0f);
        EXPECT_TRUE(particles->activeSelf());
        RunSeconds(1.0f);
        EXPECT_TRUE(display_->starsGiven());
        sound->_AudioEffectsSource->Stop();
    }
}

TEST_F(ResultPanelTest, OnlyAVideoWatchedToTheEndSkipsTheLevel) {
    struct Case {
        const char* name;
        float displayFailureRate;
        RewardTiming timing;
        float watchSeconds;
        bool skipped;
        bool notice;
    };
    const Case cases[] = {
        {"watched to the end", 0.0f, RewardTiming::BeforeHidden, 15.1f, true, false},
        {"paid only once closed", 0.0f, RewardTiming::AfterHidden, 15.1f, true, false},
        {"closed early", 0.0f, RewardTiming::BeforeHidden, 5.0f, false, false},
        {"could not be shown", 1.0f, RewardTiming::BeforeHidden, 15.1f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A skipped level leaves the scene: every case starts from nothing.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        SceneManager::RegisterScene("Loading", [](Scene&) {});
        GameObject* notice = GameObject::Create("AdFailToShowPanel");
        display_->_AdFailToShowPanel = {notice};
        GameObject::Create("ADManager")->AddComponent<ADManagerKestrel>();
        AdSimulation simulation;
        simulation.displayFailureRate = c.displayFailureRate;
        simulation.rewardTiming = c.timing;
        AdMediation::SetSimulation(simulation);
        AdMediation::SetSdkKey("key");
        AdMediation::Initialize();
        RunSeconds(0.6f);
        // The first press finds no video yet and asks for one.
        display_->SkipLevel();
        EXPECT_TRUE(notice->activeSelf());
        RunSeconds(3.1f);
        EXPECT_FALSE(notice->activeSelf());
        display_->SkipLevel();
        RunSeconds(0.1f);
        EXPECT_EQ(record()._CurrentLevel, 1) << "nothing is paid before the end";
        EXPECT_EQ(notice->activeSelf(), c.notice);
        RunSeconds(c.watchSeconds);
        AdMediation::CloseShownAd();
        RunSeconds(0.1f);
        EXPECT_EQ(record()._CurrentLevel, c.skipped ? 2 : 1);
    }
}

TEST_F(ResultPanelTest, APickedUpCoinFliesToTheCounterAndGoesBackToItsPool) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* pool = GameObject::Create<RectTransform>("UIPool")->AddComponent<SpawnPool>();
    pool->poolName = "UIPool";
    GameObject* coin = GameObject::Create<RectTransform>("CoinAnimObj");
    coin->SetActive(false);
    RectTransform* counter =
        GameObject::Create<RectTransform>("CoinsImg")->transformAs<RectTransform>();
    counter->SetPosition(Vector3(500.0f, 900.0f, 0.0f));
    display_->_CoinsImg = counter;
    display_->_CoinAnimObj = coin;
    display_->_UIPool = "UIPool";
    display_->_CoinAnimateTime = 0.5f;
    PlayerLoop::RunFrame();

    display_->AnimateCoinInGP(Vector3::zero());
    const std::vector<Transform*> flying = FlyingCoins(*pool);
    ASSERT_EQ(flying.size(), 1u);
    const Vector3 seen = Camera::main()->WorldToScreenPoint(Vector3::zero());
    EXPECT_NEAR(flying[0]->position().x, seen.x, 1e-3f) << "it sets off where the coin was seen";
    RunSeconds(0.5f);
    EXPECT_NEAR(flying[0]->position().x, 500.0f, 1e-2f);
    EXPECT_NEAR(flying[0]->position().y, 900.0f, 1e-2f);
    RunSeconds(0.1f);
    EXPECT_TRUE(FlyingCoins(*pool).empty()) << "back in the pool after 1.1 times its flight";
}

TEST_F(ResultPanelTest, ALevelResetWhileTheCardCountsUpClearsItAndNoStarComesAfter) {
    display_->ShowMatch(Scored({{17, 20}}));
    RunSeconds(0.5f);
    display_->StartCoroutine(display_->GiveStars(3));
    RunSeconds(0.35f);
    ASSERT_EQ(ShownStars(), 2);

    display_->OnLevelReset();
    RunSeconds(2.0f);
    EXPECT_FALSE(display_->_MatchingPanel->activeSelf());
    EXPECT_EQ(display_->_MatchFillPercentage->text, "0%");
    EXPECT_EQ(display_->percent, 0.0f);
    EXPECT_FALSE(display_->starsGiven());
    EXPECT_EQ(ShownStars(), 0);
    for (const Ref<Transform>& star : display_->_Stars) {
        EXPECT_EQ(star->localScale(), Vector3::zero());
    }
}

// The fill-item panel the melt slides away, and the shapes button, as a
// level's display has them from its first frame.
TEST_F(ResultPanelTest, ARestartPressesTheShapesButtonAndPutsTheFillItemPanelBack) {
    auto* display = GameObject::Create("LevelHUD")->AddComponent<UIManager>();
    auto* panel = GameObject::Create<RectTransform>("FillItems", display->transform())
                      ->transformAs<RectTransform>();
    panel->SetSizeDelta(Vector2(600.0f, 200.0f));
    panel->SetAnchoredPosition(Vector2(0.0f, 150.0f));
    display->_PrefabSelectionPanel = panel;
    display->_PrefabSelectionNewPos = Vector2(-400.0f, -300.0f);
    int shapeClicks = 0;
    display->_ShapeBtn =
        GameObject::Create<RectTransform>("ShapeBtn", display->transform())->AddComponent<Button>();
    display->_ShapeBtn->onClick.AddListener([&shapeClicks] { ++shapeClicks; });
    controller_->_UIManager = display;
    PlayerLoop::RunFrame();
    EXPECT_EQ(display->_PrefabSelectionOGPos, Vector2(0.0f, 150.0f));

    // The melt slides it half away, and Restart comes before it has gone.
    controller_->StartCoroutine(controller_->AnimateRect(0.3f));
    RunSeconds(0.15f);
    ASSERT_NE(panel->anchoredPosition(), Vector2(0.0f, 150.0f));
    controller_->ResetVariables();
    RunSeconds(0.3f);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0.0f, 150.0f));
    EXPECT_EQ(panel->sizeDelta(), Vector2(600.0f, 200.0f));
    EXPECT_EQ(shapeClicks, 1);
}

}  // namespace
}  // namespace level_flow_test
