#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/ui/level_btn_parent.h"
#include "game/ui/level_button.h"
#include "game/ui/play_centred_level.h"
#include "game/ui/scroll_swipe_controller.h"
#include "services/ads/ad_mediation.h"
#include "services/ads/ad_simulation.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Each card's preview is made of this many renderers.
constexpr int kParts = 2;

// A map as the game scene lays it out, cut to what the buttons read: a row
// of holders, each with its button (lock first, then three stars), a video
// offer on special levels, a picture on bonus levels and the renderers of
// its preview, and what the scene hands each button: the black material,
// the unlock effect, the map camera and the display with its start button;
// the level controller and a catalogue of five levels.
class LevelMapTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true, kFrame);
        SceneManager::RegisterScene("Loading", [](Scene&) {});
        catalogue_ = MakeCatalogue(5);
        controller_ = MakeController();
        blackMat_ = Material::Create(Color::black());
        controller_->_LevelSelectCam = GameObject::Create("LevelSelectCam");
        unlockEffect_ = GameObject::Create("UnlockEffect");
        unlockEffect_->SetActive(false);
        display_ = controller_->_UIManager.get();
        display_->gameObject()->SetActive(false);
        auto* start = GameObject::Create("StartBtn")->AddComponent<Button>();
        start->onClick.AddListener([this] { ++startPresses_; });
        display_->_StartBtn = start;
        startPresses_ = 0;
        buttons_.clear();
    }

    // The map over `count` levels; the progress must be set before, as the
    // buttons read it when they wake.
    void MakeMap(int count, const std::set<int>& special = {}, const std::set<int>& bonus = {}) {
        GameObject* row = GameObject::Create<RectTransform>("Row");
        row->SetActive(false);
        for (int number = 1; number <= count; ++number) {
            GameObject* holder = GameObject::Create<RectTransform>("Level", row->transform());
            holder->AddComponent<Button>();
            holder->AddComponent<LevelBtnParent>()->isBonusLevel = bonus.count(number) > 0;
            GameObject* object = GameObject::Create<RectTransform>("Button", holder->transform());
            auto* button = object->AddComponent<LevelButton>();
            button->_IsSpecialLevel = special.count(number) > 0;
            button->_BlackMat = blackMat_;
            button->_LevelUnlockParticle = unlockEffect_;
            button->_LevelSelectCam = controller_->_LevelSelectCam;
            button->_UIManager = display_;
            GameObject::Create<RectTransform>("Lock", object->transform());
            GameObject* stars = GameObject::Create<RectTransform>("Stars", object->transform());
            button->_Stars = stars;
            for (int i = 0; i < 3; ++i) {
                button->starsList.emplace_back(
                    GameObject::Create<RectTransform>("Star", stars->transform()));
            }
            if (button->_IsSpecialLevel) {
                button->_AdBtn = GameObject::Create<RectTransform>("AdBtn", object->transform());
            }
            if (bonus.count(number) > 0) {
                button->_BonusImg =
                    GameObject::Create<RectTransform>("BonusImg", object->transform())
                        ->AddComponent<Image>();
            }
            for (int part = 0; part < kParts; ++part) {
                GameObject::Create("Part", holder->transform())
                    ->AddComponent<MeshRenderer>()
                    ->SetSharedMaterial(Material::Create(Color::white()));
            }
            buttons_.push_back(button);
        }
        row->SetActive(true);
    }

    LevelButton& Card(int number) { return *buttons_[static_cast<std::size_t>(number - 1)]; }

    bool LockShown(int number) {
        return Card(number).transform()->GetChild(0)->gameObject()->activeSelf();
    }

    // The preview's renderers that show their own material again.
    int Restored(int number) {
        int restored = 0;
        for (MeshRenderer* renderer : Card(number)
                                          .transform()
                                          ->parent()
                                          ->gameObject()
                                          ->GetComponentsInChildren<MeshRenderer>()) {
            if (renderer->sharedMaterial() != blackMat_) ++restored;
        }
        return restored;
    }

    int StarsShown(int number) {
        LevelButton& card = Card(number);
        if (!card._Stars->activeSelf()) return 0;
        return static_cast<int>(
            std::count_if(card.starsList.begin(), card.starsList.end(),
                          [](const Ref<GameObject>& s) { return s->activeSelf(); }));
    }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) PlayerLoop::RunFrame();
    }

    LevelManager* catalogue_ = nullptr;
    GameManager* controller_ = nullptr;
    UIManager* display_ = nullptr;
    std::shared_ptr<Material> blackMat_;
    GameObject* unlockEffect_ = nullptr;
    std::vector<LevelButton*> buttons_;
    int startPresses_ = 0;
};

TEST_F(LevelMapTest, ANewPlayerSeesTwoOpenLevelsAndIsTakenIntoTheFirst) {
    record()._LevelsCompleted = 0;
    record()._CurrentLevel = 1;
    MakeMap(6);
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const bool open = number <= 2;
        EXPECT_EQ(Card(number).unlocked, open);
        EXPECT_EQ(LockShown(number), !open);
        EXPECT_EQ(Restored(number), open ? kParts : 0) << "a locked preview is all black";
    }
    // The first button pressed itself: the display took over and level 1 runs.
    EXPECT_EQ(startPresses_, 1);
    EXPECT_TRUE(display_->gameObject()->activeSelf());
    EXPECT_FALSE(controller_->_LevelSelectCam->activeSelf());
    ASSERT_TRUE(catalogue_->_CurrentLevelInfo);
    EXPECT_EQ(record()._CurrentLevel, 1);
}

TEST_F(LevelMapTest, OnlyANewPlayerIsTakenIntoALevelByItself) {
    struct Case {
        int completed;
        int current;
        bool starts;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {2, 2, false}, {0, 2, false}, {6, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed) + ", current " +
                     std::to_string(c.current));
        TearDown();
        SetUp();
        record()._LevelsCompleted = c.completed;
        record()._CurrentLevel = c.current;
        MakeMap(4);
        EXPECT_EQ(startPresses_, c.starts ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(catalogue_->_CurrentLevelInfo), c.starts);
    }
}

// A retry, a reset or free play asked for in a level brings that level back
// past the map, in the mode it asked for; a level with no card to come back
// to leaves the player at the map, and the wish ends with the next start.
TEST_F(LevelMapTest, ALevelLeftToBePlayedAgainComesBackByItself) {
    struct Case {
        const char* name;
        bool resume;
        int current;
        bool starts;
    };
    const Case cases[] = {{"retried", true, 3, true},
                          {"not asked", false, 3, false},
                          {"no card for it", true, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        record()._LevelsCompleted = 5;
        record()._CurrentLevel = c.current;
        record()._CreatingCustomDesign = true;
        if (c.resume) LevelButton::ResumeOnNextMap();
        MakeMap(6);
        EXPECT_EQ(startPresses_, c.starts ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(catalogue_->_CurrentLevelInfo), c.starts);
        EXPECT_TRUE(record()._CreatingCustomDesign) << "free play stays free play";
        // A level chosen on the map ends the wish: the next map waits.
        if (!c.starts) Card(2).OnMouseClicked();
        buttons_.clear();
        record()._CurrentLevel = 3;
        MakeMap(6);
        EXPECT_EQ(startPresses_, 1);
    }
}

TEST_F(LevelMapTest, ALevelJustOpenedComesOutOfTheDarkOneRendererAtATime) {
    // Level 5 finished for the first time.
    record()._LevelsCompleted = 6;
    record()._CurrentLevel = 6;
    record().newLevelUnlocked = 6;
    MakeMap(8);
    EXPECT_TRUE(Card(6).unlocked);
    EXPECT_FALSE(LockShown(6));
    EXPECT_EQ(Restored(6), 0) << "it starts black";
    EXPECT_EQ(Restored(5), kParts);
    EXPECT_EQ(record().newLevelUnlocked, -1);
    ASSERT_TRUE(SavedFile());
    EXPECT_EQ(SavedFile()->newLevelUnlocked, -1) << "consumed and saved at once";

    // When each renderer got its colour back, and when the effect showed.
    std::vector<float> restoredAt;
    float effectAt = -1.0f;
    for (float t = kFrame; t < 1.5f; t += kFrame) {
        PlayerLoop::RunFrame();
        while (static_cast<int>(restoredAt.size()) < Restored(6)) restoredAt.push_back(t);
        if (effectAt < 0.0f && unlockEffect_->activeSelf()) effectAt = t;
    }
    const float expected[] = {LevelButton::kUnlockPause,
                              LevelButton::kUnlockPause + LevelButton::kRendererStep};
    ASSERT_EQ(restoredAt.size(), std::size(expected));
    for (std::size_t i = 0; i < restoredAt.size(); ++i) {
        SCOPED_TRACE("renderer " + std::to_string(i));
        EXPECT_NEAR(restoredAt[i], expected[i], 1.5f * kFrame);
    }
    EXPECT_NEAR(effectAt, LevelButton::kUnlockPause + 2.0f * LevelButton::kRendererStep,
                1.5f * kFrame);
    EXPECT_EQ(Restored(7), 0) << "the level after it stays locked";
}

TEST_F(LevelMapTest, AnUnlockPastASpecialSecondLevelPlaysOnTheThird) {
    // Level 2 plays no animation of its own, so the one it opened does.
    record()._LevelsCompleted = 2;
    record()._CurrentLevel = 2;
    record().newLevelUnlocked = 2;
    MakeMap(5, {2});
    EXPECT_TRUE(Card(3).unlocked);
    EXPECT_FALSE(Card(4).unlocked);
    EXPECT_EQ(Restored(3), 0);
    EXPECT_EQ(record().newLevelUnlocked, -1);
    RunSeconds(1.2f);
    EXPECT_EQ(Restored(3), kParts);
}

TEST_F(LevelMapTest, AReplayedLevelPlaysNoUnlockAnimation) {
    record()._LevelsCompleted = 7;
    record()._CurrentLevel = 4;
    record().newLevelUnlocked = -1;
    MakeMap(8);
    RunSeconds(1.2f);
    EXPECT_FALSE(unlockEffect_->activeSelf());
    for (int number = 1; number <= 7; ++number) EXPECT_EQ(Restored(number), kParts);
}

TEST_F(LevelMapTest, ABonusPictureIsBlackWhileLockedAndFillsAsItsLevelOpens) {
    record()._LevelsCompleted = 4;
    record()._CurrentLevel = 4;
    record().newLevelUnlocked = 4;
    MakeMap(6, {}, {4, 6});
    const Image& opening = *Card(4)._BonusImg;
    const Image& locked = *Card(6)._BonusImg;
    EXPECT_EQ(locked.color, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(opening.color, Color(0.0f, 0.0f, 0.0f, 1.0f));
    RunSeconds(LevelButton::kUnlockPause + 0.1f);
    EXPECT_EQ(opening.type, Image::Type::Filled);
    EXPECT_EQ(opening.color, Color::white());
    EXPECT_GT(opening.fillAmount, 0.2f);
    EXPECT_LT(opening.fillAmount, 0.8f);
    RunSeconds(LevelButton::kBonusFillTime);
    EXPECT_FLOAT_EQ(opening.fillAmount, 1.0f);
}

TEST_F(LevelMapTest, ASpecialLevelAtTheFrontierOpensTheNextAndOffersAVideo) {
    GameObject::Create("ADManager")->AddComponent<ADManagerKestrel>();
    GameObject* notice = GameObject::Create("AdFailToShowPanel");
    notice->SetActive(false);
    display_->_AdFailToShowPanel = {notice};
    AdSimulation simulation;
    AdMediation::SetSimulation(simulation);
    AdMediation::SetSdkKey("key");
    AdMediation::Initialize();
    RunSeconds(2.0f);

    // Level 3, the special one, was just reached.
    record()._LevelsCompleted = 3;
    record()._CurrentLevel = 3;
    record().newLevelUnlocked = 3;
    MakeMap(6, {3});
    EXPECT_TRUE(Card(3).unlocked);
    EXPECT_TRUE(Card(3)._AdBtn->activeSelf());
    EXPECT_TRUE(Card(4).unlocked) << "the level after a special one at the frontier is open";
    EXPECT_FALSE(Card(5).unlocked);
    // The special level itself plays the unlock; the one after it is just open.
    EXPECT_EQ(record().newLevelUnlocked, -1);
    EXPECT_EQ(Restored(3), 0);
    EXPECT_EQ(Restored(4), kParts);

    Card(3).OnMouseClicked();
    EXPECT_EQ(startPresses_, 0) << "not before a video was watched";

    // The first ask finds no video ready yet and has one loaded.
    display_->gameObject()->SetActive(true);
    Card(3).UnlockThisSpecialLevel();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_FALSE(Card(3).specialLevelUnlocked);
    RunSeconds(3.1f);
    Card(3).UnlockThisSpecialLevel();
    RunSeconds(simulation.rewardedSeconds + 0.2f);
    AdMediation::CloseShownAd();
    RunSeconds(0.2f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(Card(3).specialLevelUnlocked);
    EXPECT_FALSE(Card(3)._AdBtn->activeSelf());
    ASSERT_TRUE(SavedFile());
    EXPECT_EQ(SavedFile()->_SpecialLevelsUnlocked, std::vector<int>{3}) << "kept for good";

    Card(3).OnMouseClicked();
    EXPECT_EQ(startPresses_, 1);
    EXPECT_EQ(record()._CurrentLevel, 3);
}

TEST_F(LevelMapTest, AVideoThatCannotBeShownLeavesTheSpecialLevelClosed) {
    // At the map the display is put away; in a level it is up.
    for (const bool displayShown : {false, true}) {
        SCOPED_TRACE(displayShown ? "display shown" : "at the map");
        TearDown();
        SetUp();
        GameObject::Create("ADManager")->AddComponent<ADManagerKestrel>();
        GameObject* notice = GameObject::Create("AdFailToShowPanel");
        notice->SetActive(false);
        display_->_AdFailToShowPanel = {notice};
        AdSimulation simulation;
        simulation.displayFailureRate = 1.0f;
        AdMediation::SetSimulation(simulation);
        AdMediation::SetSdkKey("key");
        AdMediation::Initialize();
        RunSeconds(2.0f);
        record()._LevelsCompleted = 3;
        record()._CurrentLevel = 3;
        MakeMap(4, {3});
        display_->gameObject()->SetActive(displayShown);
        for (int ask = 0; ask < 2; ++ask) {
            SCOPED_TRACE("ask " + std::to_string(ask + 1));
            Card(3).UnlockThisSpecialLevel();
            RunSeconds(0.2f);
            EXPECT_TRUE(notice->activeSelf()) << "the player is told no video could be shown";
            RunSeconds(display_->_AdFailPanelTime);
            EXPECT_FALSE(notice->activeSelf()) << "for a while";
        }
        EXPECT_FALSE(Card(3).specialLevelUnlocked);
        EXPECT_TRUE(Card(3)._AdBtn->activeSelf());
        EXPECT_TRUE(record()._SpecialLevelsUnlocked.empty());
    }
}

TEST_F(LevelMapTest, TheStarsShownAreTheSavedOnes) {
    struct Case {
        int level;
        int stars;
        int shown;
    };
    // Level 101 and later have no saved entry.
    const Case cases[] = {{3, 0, 0}, {4, 2, 2}, {5, 3, 3}, {100, 1, 1}, {101, 3, 0}};
    record()._LevelsCompleted = 102;
    record()._CurrentLevel = 50;
    for (const Case& c : cases) {
        if (c.level <= static_cast<int>(record()._CompleteLevels.size())) {
            record()._CompleteLevels[static_cast<std::size_t>(c.level - 1)]._StarsAcquired =
                c.stars;
        }
    }
    MakeMap(101);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(StarsShown(c.level), c.shown);
        EXPECT_EQ(Card(c.level)._Stars->activeSelf(), c.shown > 0);
    }
}

// The map's Play pill stands for the level in the middle of the row: it
// shows only while that level can be played, and plays it.
TEST_F(LevelMapTest, PlayShowsOnlyForAPlayableLevelInTheMiddleAndStartsIt) {
    record()._LevelsCompleted = 4;
    record()._CurrentLevel = 4;
    MakeMap(6, {3});
    Transform* row = Card(1).transform()->parent()->parent();
    row->gameObject()->SetActive(false);
    GameObject* bar = GameObject::Create<RectTransform>("Scrollbar");
    bar->AddComponent<Scrollbar>();
    auto* scroller = row->gameObject()->AddComponent<ScrollSwipeController>();
    scroller->scrollbar = bar;
    row->gameObject()->SetActive(true);
    auto* play = GameObject::Create("Map")->AddComponent<PlayCentredLevel>();
    play->_Row = scroller;
    play->_Face = GameObject::Create("PlayBtn");
    struct Case {
        int level;
        bool shown;
    };
    // Level 3 waits for its video, level 5 is locked.
    const Case cases[] = {{4, true}, {3, false}, {5, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        scroller->StepBy(c.level - 1 - scroller->CentredItem());
        RunSeconds(0.1f);
        EXPECT_EQ(play->_Face->activeSelf(), c.shown);
    }
    // Enter plays it as the pill does.
    Input::QueueKey(KeyCode::Return, true);
    Input::QueueKey(KeyCode::Return, false);
    RunSeconds(0.1f);
    EXPECT_EQ(startPresses_, 1);
    EXPECT_EQ(record()._CurrentLevel, 2);
}

// The scroller over `items` children, with its scrollbar.
ScrollSwipeController* MakeScroller(int items) {
    GameObject* bar = GameObject::Create<RectTransform>("Scrollbar");
    bar->AddComponent<Scrollbar>();
    GameObject* row = GameObject::Create<RectTransform>("Row");
    row->SetActive(false);
    for (int i = 0; i < items; ++i) GameObject::Create<RectTransform>("Item", row->transform());
    auto* scroller = row->AddComponent<ScrollSwipeController>();
    scroller->scrollbar = bar;
    row->SetActive(true);
    return scroller;
}

TEST_F(LevelMapTest, TheRowStartsAtTheFrontier) {
    struct Case {
        int completed;
        float position;
    };
    // With ten items: below half a row past a multiple of ten the row stands
    // one back, from half on at the frontier itself; never before the first.
    const Case cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.1f}, {4, 0.3f},
                          {5, 0.5f}, {9, 0.9f}, {13, 1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed));
        record()._LevelsCompleted = c.completed;
        EXPECT_NEAR(MakeScroller(10)->scroll_pos, c.position, 1e-5f);
    }
}

TEST_F(LevelMapTest, TheRowSettlesOnTheItemItIsSentTo) {
    record()._LevelsCompleted = 0;
    ScrollSwipeController* scroller = MakeScroller(5);
    struct Case {
        const char* name;
        int step;
        int item;
    };
    const Case cases[] = {
        {"on", 2, 2}, {"past the end", 9, 4}, {"back", -1, 3}, {"before the start", -9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroller->StepBy(c.step);
        RunSeconds(1.5f);
        EXPECT_EQ(scroller->CentredItem(), c.item);
        EXPECT_NEAR(scroller->_ScrollBar->value(), c.item / 4.0f, 0.01f);
        // The item in the middle is at full size, the others smaller.
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(scroller->transform()->GetChild(i)->localScale().x,
                        i == c.item ? 1.0f : 0.8f, 0.01f);
        }
    }
}

TEST_F(LevelMapTest, TheArrowKeysAndTheWheelStepThroughTheRow) {
    record()._LevelsCompleted = 0;
    ScrollSwipeController* scroller = MakeScroller(5);
    struct Case {
        const char* name;
        KeyCode key;
        float wheel;
        int item;
    };
    const Case cases[] = {{"right arrow", KeyCode::RightArrow, 0.0f, 1},
                          {"wheel down", KeyCode::None, -1.0f, 2},
                          {"left arrow", KeyCode::LeftArrow, 0.0f, 1},
                          {"wheel up", KeyCode::None, 1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key != KeyCode::None) {
            Input::QueueKey(c.key, true);
            Input::QueueKey(c.key, false);
        } else {
            Input::QueueScroll(Vector2(0.0f, c.wheel));
        }
        RunSeconds(1.0f);
        EXPECT_EQ(scroller->CentredItem(), c.item);
    }
}

}  // namespace
}  // namespace level_flow_test
