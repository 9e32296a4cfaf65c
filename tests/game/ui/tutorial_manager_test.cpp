#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/screen_manager.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/functions_loop.h"
#include "tests/game/level_flow/level_flow_test_support.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

// Page indexes run from 0 to 5. A stored step equal to kPages means the tutorial was read to the
// end.
constexpr int kPages = 6;

// An unset hint counts as not shown, so an EXPECT_TRUE on it also proves that the hint was wired,
// while an EXPECT_FALSE would pass for a missing hint as well.
bool Shown(const Ref<GameObject>& hint) { return hint && hint->activeSelf(); }

// A tutorial manager over hidden stand-in hints and six pages, on a save
// file of its own; Reload brings it up to date as a new scene's load does.
class TutorialTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true);
        GameObject* object = GameObject::Create("TutorialManager");
        // Kept inactive until the hints and pages are assigned, so the manager doesn't wake with
        // empty fields.
        object->SetActive(false);
        tutorials_ = object->AddComponent<TutorialManager>();
        tutorials_->_ColorSelectTut = Hint("Colour");
        tutorials_->_FillBtnTutorial = Hint("ShapesButton");
        tutorials_->_FillItemTutorial = Hint("ShapeEntry");
        tutorials_->_LevelSelectionTutorial = Hint("Map");
        tutorials_->_MeltInstructionTutorial = Hint("Melt");
        tutorials_->_CleanInstructionTutorial = Hint("Clean");
        tutorials_->_ZenModeTutorial = Hint("FreePlay");
        tutorials_->_TutorialPanel = Hint("Panel");
        for (int i = 0; i < kPages; ++i) {
            tutorials_->_TutorialSteps.emplace_back(Hint("Page" + std::to_string(i)));
        }
        // Holds the index of the last page, not the number of pages: 5 for six pages. The scene
        // test at the end holds the built scene to the same relation.
        tutorials_->_TotalTutorialSteps = kPages - 1;
        object->SetActive(true);
    }

    static GameObject* Hint(const std::string& name) {
        GameObject* hint = GameObject::Create(name);
        hint->SetActive(false);
        return hint;
    }

    // The record written and read back, which every component showing saved
    // state answers.
    void Reload() {
        // A failed ASSERT leaves only this helper. The calling test records the failure and
        // carries on with a record that wasn't reloaded.
        ASSERT_TRUE(save_->SaveData());
        ASSERT_TRUE(save_->RetrieveData());
    }

    // The pages showing, by index.
    std::vector<int> PagesShown() const {
        std::vector<int> shown;
        for (int i = 0; i < kPages; ++i) {
            if (Shown(tutorials_->_TutorialSteps[i])) shown.push_back(i);
        }
        return shown;
    }

    TutorialManager* tutorials_ = nullptr;
};

TEST_F(TutorialTest, AFreshGameShowsTheMapHintAndAColourHintThatTheFirstTapHidesAndSaves) {
    Reload();
    EXPECT_TRUE(tutorials_->saveFileLoaded);
    EXPECT_TRUE(Shown(tutorials_->_LevelSelectionTutorial));
    // The colour hint depends on the player's progress, so the level a new record starts with is
    // pinned down before the hint is asked for.
    ASSERT_EQ(record()._CurrentLevel, 1);
    tutorials_->StartColorTutorial();
    EXPECT_TRUE(Shown(tutorials_->_ColorSelectTut));
    tutorials_->ColorSelected();
    EXPECT_FALSE(Shown(tutorials_->_ColorSelectTut));
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_TRUE(SavedFile()->_ColorTutorialCompleted);
    // Until level 2 has been passed the hint still comes at every level.
    record()._CurrentLevel = 2;
    record()._LevelsCompleted = 2;
    // The first tap has already set _ColorTutorialCompleted, yet the hint comes again: with
    // _LevelsCompleted at 2 the flag alone doesn't hold it back.
    tutorials_->StartColorTutorial();
    EXPECT_TRUE(Shown(tutorials_->_ColorSelectTut));
    tutorials_->ColorSelected();
    // _CurrentLevel stays at 2 and just the number of completed levels goes from 2 to 3, so it is
    // this count that ends the hint.
    record()._LevelsCompleted = 3;
    tutorials_->StartColorTutorial();
    EXPECT_FALSE(Shown(tutorials_->_ColorSelectTut));
}

TEST_F(TutorialTest, TheMapHintGoesOnceTwoLevelsHaveBeenStartedFromTheMap) {
    const struct {
        int startsFromMap;
        bool shown;
    } cases[] = {{0, true}, {1, true}, {2, false}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("levels started from the map: " + std::to_string(c.startsFromMap));
        // This field is a count of starts and not a flag, in spite of its name: 0 and 1 keep the
        // hint, 2 and more end it. The third case also shows that a hint already on screen is
        // taken away.
        record()._LevelSelectionTutorialCompleted = c.startsFromMap;
        Reload();
        EXPECT_EQ(Shown(tutorials_->_LevelSelectionTutorial), c.shown);
    }
}

TEST_F(TutorialTest, TheLevelCatalogueCountsTheStartsThatEndTheMapHint) {
    LevelManager* catalogue = MakeCatalogue(3);
    PlayerLoop::RunFrame();
    // The check comes before each start, so it sees a count of 0 and then of 1, both of which show
    // the hint. The second start makes it 2, and the reload after the loop hides it.
    for (int level : {1, 2}) {
        Reload();
        EXPECT_TRUE(Shown(tutorials_->_LevelSelectionTutorial)) << "before start " << level;
        // The test never touches the count itself, so it has to be SetLevelAndStartGame that adds
        // to it.
        catalogue->SetLevelAndStartGame(level, false, false);
    }
    Reload();
    EXPECT_FALSE(Shown(tutorials_->_LevelSelectionTutorial));
}

TEST_F(TutorialTest, TheShapeHintsStartAtLevelThree) {
    // The button hint asks both the record and the catalogue for the level;
    // the list hint, once the list is open, only the record.
    const struct {
        int savedLevel;
        int catalogueLevel;
        bool completed;
        bool buttonHint;
        bool listHint;
    } cases[] = {
        {1, 1, false, false, false}, {2, 2, false, false, false}, {3, 3, false, true, true},
        {3, 2, false, false, true},  {2, 3, false, false, false}, {9, 9, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.savedLevel) + ", catalogue level " +
                     std::to_string(c.catalogueLevel));
        // Both hints are put away first, so a hint left over from the previous case can't pass for
        // one shown in this case.
        tutorials_->_FillBtnTutorial->SetActive(false);
        tutorials_->_FillItemTutorial->SetActive(false);
        record()._CurrentLevel = c.savedLevel;
        record()._FillBtnTutorialCompleted = c.completed;
        // The cases with unequal levels tell the two sources apart. Saved 3 with catalogue 2 gives
        // no button hint but does give the list hint; saved 2 with catalogue 3 gives neither.
        tutorials_->CheckForFillTutorial(c.catalogueLevel);
        EXPECT_EQ(Shown(tutorials_->_FillBtnTutorial), c.buttonHint);
        tutorials_->ShowFillItemTutorial();
        EXPECT_EQ(Shown(tutorials_->_FillItemTutorial), c.listHint);
        // Opening the list must take the button hint away. The case with both levels at 3 is the
        // one where that hint was really showing.
        EXPECT_FALSE(Shown(tutorials_->_FillBtnTutorial));
    }
}

// One hint at a time: the Shapes hint steps back while the colour hint or
// the free design's card shows, and comes once that one is done.
TEST_F(TutorialTest, TheShapesHintWaitsForTheColourAndFreeDesignHints) {
    // Each case pairs the call that brings up the competing hint with the call that finishes it,
    // so one loop body can test both.
    const struct {
        const char* first;
        std::function<void(TutorialManager&)> show;
        std::function<void(TutorialManager&)> done;
    } cases[] = {
        {"colour", [](TutorialManager& t) { t.StartColorTutorial(); },
         [](TutorialManager& t) { t.ColorSelected(); }},
        {"free design", [](TutorialManager& t) { t.ShowZenModeTutorial(); },
         [](TutorialManager& t) { t.CompleteZenModeTutorial(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        tutorials_->_FillBtnTutorial->SetActive(false);
        record()._CurrentLevel = 3;
        // Both competing hints are set back to not yet done. Otherwise a completed one might not
        // come up, and the Shapes hint would have nothing to step back for.
        record()._ColorTutorialCompleted = false;
        record()._ZenModeTutorial = 0;
        tutorials_->CheckForFillTutorial(3);
        ASSERT_TRUE(Shown(tutorials_->_FillBtnTutorial));
        c.show(*tutorials_);
        EXPECT_FALSE(Shown(tutorials_->_FillBtnTutorial)) << "stepped back";
        // CheckForFillTutorial isn't called again: finishing the other hint has to bring the
        // Shapes hint back by itself.
        c.done(*tutorials_);
        EXPECT_TRUE(Shown(tutorials_->_FillBtnTutorial)) << "back once the other is done";
    }
}

TEST_F(TutorialTest, OnlyAShapeChosenWhileTheListHintShowsCompletesTheShapeHints) {
    record()._CurrentLevel = 3;
    tutorials_->CheckForFillTutorial(3);
    ASSERT_TRUE(Shown(tutorials_->_FillBtnTutorial));
    // The saved choice restored at a load changes the shape too.
    tutorials_->SelectedItem();
    EXPECT_FALSE(record()._FillBtnTutorialCompleted);
    EXPECT_TRUE(Shown(tutorials_->_FillBtnTutorial));

    // Opening the list swaps the button hint for the list hint. From here on a chosen shape
    // counts, and the same SelectedItem call that was ignored above now completes the hints and
    // saves.
    tutorials_->ShowFillItemTutorial();
    EXPECT_FALSE(Shown(tutorials_->_FillBtnTutorial));
    EXPECT_TRUE(Shown(tutorials_->_FillItemTutorial));
    tutorials_->SelectedItem();
    EXPECT_FALSE(Shown(tutorials_->_FillItemTutorial));
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_TRUE(SavedFile()->_FillBtnTutorialCompleted);

    // Level 4 is past the starting level of 3, so only the completed flag can be keeping the hint
    // away here.
    record()._CurrentLevel = 4;
    tutorials_->CheckForFillTutorial(4);
    EXPECT_FALSE(Shown(tutorials_->_FillBtnTutorial));
}

TEST_F(TutorialTest, TheMeltAndCleanInstructionsShowOnlyInTheFirstTwoLevels) {
    // 1 and 2 are the levels that show the instructions, 3 is the first one without them, and 12
    // stands for a level far beyond.
    for (int level : {1, 2, 3, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        record()._CurrentLevel = level;
        tutorials_->ShowMeltInstructionTutorial();
        EXPECT_EQ(Shown(tutorials_->_MeltInstructionTutorial), level <= 2);
        EXPECT_FALSE(Shown(tutorials_->_CleanInstructionTutorial));
        // An instruction not yet done makes way for the next stage's.
        tutorials_->ShowCleanInstructionTutorial();
        EXPECT_FALSE(Shown(tutorials_->_MeltInstructionTutorial));
        EXPECT_EQ(Shown(tutorials_->_CleanInstructionTutorial), level <= 2);
        // At levels 3 and 12 no hint is up, so this also covers completing an instruction that was
        // never shown.
        tutorials_->CompleteCleanInstructionTutorial();
        EXPECT_FALSE(Shown(tutorials_->_CleanInstructionTutorial));
    }
}

TEST_F(TutorialTest, TheCustomDesignHintShowsUntilDismissedOnce) {
    // The stored value is a number and only 1 means dismissed. A 2 still shows the hint, so a test
    // for "not zero" would be wrong here.
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        tutorials_->_ZenModeTutorial->SetActive(false);
        record()._ZenModeTutorial = stored;
        tutorials_->ShowZenModeTutorial();
        EXPECT_EQ(Shown(tutorials_->_ZenModeTutorial), stored != 1);
    }
    // The loop ends with 2 stored and the hint showing, so there is something to hide, and the 1
    // read from the file must have been written by this call.
    tutorials_->CompleteZenModeTutorial();
    EXPECT_FALSE(Shown(tutorials_->_ZenModeTutorial));
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_EQ(SavedFile()->_ZenModeTutorial, 1);
}

TEST_F(TutorialTest, NextOnTheLastPageStoresThePageAfterItCompletesTheColourHintAndCloses) {
    // Starts on page 5, the last one. Next stores 6, which is no page, so no page shows, the panel
    // closes and the colour hint counts as completed too.
    record()._TutorialStepCompleted = kPages - 1;
    tutorials_->SetupTutorial();
    EXPECT_TRUE(Shown(tutorials_->_TutorialPanel));
    EXPECT_EQ(PagesShown(), std::vector<int>{kPages - 1});
    tutorials_->ShowNextStep();
    EXPECT_EQ(PagesShown(), std::vector<int>{});
    EXPECT_FALSE(Shown(tutorials_->_TutorialPanel));
    const std::optional<SavedData> saved = SavedFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_TutorialStepCompleted, kPages);
    EXPECT_TRUE(saved->_ColorTutorialCompleted);
}

TEST_F(TutorialTest, ThePagesFollowOneAnotherAndAClosedTutorialOpensWhereItWasLeft) {
    tutorials_->SetupTutorial();
    EXPECT_EQ(PagesShown(), std::vector<int>{0});
    tutorials_->ShowNextStep();
    tutorials_->ShowNextStep();
    EXPECT_EQ(PagesShown(), std::vector<int>{2});
    // Two presses of Next led from page 0 to page 2, and closing saves that 2. SetupTutorial then
    // opens at the stored page and not at the first.
    tutorials_->CloseTutorial();
    EXPECT_FALSE(Shown(tutorials_->_TutorialPanel));
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_EQ(SavedFile()->_TutorialStepCompleted, 2);
    tutorials_->SetupTutorial();
    EXPECT_EQ(PagesShown(), std::vector<int>{2});
    // Read to the end, it starts again at the first page.
    for (int i = 2; i < kPages; ++i) tutorials_->ShowNextStep();
    // The loop above presses Next four times from page 2: on to 3, 4 and 5, and then past the end,
    // which closes the panel. Opening it now finds a finished tutorial and begins again at page 0.
    tutorials_->SetupTutorial();
    EXPECT_EQ(PagesShown(), std::vector<int>{0});
    EXPECT_TRUE(Shown(tutorials_->_TutorialPanel));
}

// The instructions of the first levels under the real tools, which close
// them a moment after the finger first works the piece.
class TutorialToolsTest : public TutorialTest {
protected:
    // Adds what the real tools need around them: a camera ten units up that looks straight down, a
    // touch manager and the limits of the play area. The tools come after these, and one frame
    // runs once all of it is wired.
    void SetUp() override {
        TutorialTest::SetUp();
        GameObject* view = GameObject::Create("Camera");
        view->tag = "MainCamera";
        view->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        view->transform()->SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        view->AddComponent<Camera>();
        GameObject::Create("TouchManager")->AddComponent<TouchManager>();
        auto* bounds = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
        bounds->_XConstraint = {-0.6f, 0.6f};
        bounds->_ZConstraint = {-2.0f, 2.0f};
        melt_ = MakeTool<DeformerController>("MeltTool");
        // _MeltParticles belongs to the melt tool alone, so it is filled here and not in MakeTool.
        // The glow starts inactive like the other effects.
        GameObject* glow = GameObject::Create("Glow", melt_->transform());
        glow->SetActive(false);
        melt_->_MeltParticles.emplace_back(glow->AddComponent<ParticleSystem>());
        cleaner_ = MakeTool<CleanerController>("Cleaner");
        cleaner_->_Fan = GameObject::Create("Fan", cleaner_->transform())->transform();
        PlayerLoop::RunFrame();
    }

    // Works for any tool type with a _Particles list. The tool is switched on only after its
    // effect has been added, so it never wakes with an empty list; the effect itself stays off.
    template <class Tool>
    Tool* MakeTool(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        auto* tool = object->AddComponent<Tool>();
        GameObject* effect = GameObject::Create("Effect", object->transform());
        effect->SetActive(false);
        tool->_Particles.emplace_back(effect->AddComponent<ParticleSystem>());
        object->SetActive(true);
        return tool;
    }

    DeformerController* melt_ = nullptr;
    CleanerController* cleaner_ = nullptr;
};

TEST_F(TutorialToolsTest, EachInstructionGoesItsDelayAfterTheFirstTouchOfItsTool) {
    // A screen position in pixels, which is why z is 0. Both tools are touched at the same point.
    const Vector3 finger(270.0f, 480.0f, 0.0f);
    const struct {
        const char* stage;
        float delay;
        std::function<void(TutorialManager&)> show;
        std::function<Ref<GameObject>(const TutorialManager&)> hint;
        std::function<void()> touch;
    } cases[] = {
        {"melt", 1.0f, [](TutorialManager& t) { t.ShowMeltInstructionTutorial(); },
         [](const TutorialManager& t) { return t._MeltInstructionTutorial; },
         [&] { melt_->OnTouchDown(finger); }},
        {"clean", 2.0f, [](TutorialManager& t) { t.ShowCleanInstructionTutorial(); },
         [](const TutorialManager& t) { return t._CleanInstructionTutorial; },
         [&] { cleaner_->OnTouchDown(finger); }},
    };
    // Level 1 is one of the two levels in which the instructions appear at all.
    record()._CurrentLevel = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        c.show(*tutorials_);
        const Ref<GameObject> hint = c.hint(*tutorials_);
        // Three seconds is longer than either delay, so a timer that ran from the moment the hint
        // appeared would already have closed it.
        RunSeconds(3.0f);
        EXPECT_TRUE(Shown(hint)) << "no touch yet";
        c.touch();
        // One touch starts the delay. The melt hint is looked at 0.9 s and 1.0 s after it, the
        // clean hint at 1.9 s and 2.0 s, which pins the closing to within a tenth of a second.
        RunSeconds(c.delay - 0.1f);
        EXPECT_TRUE(Shown(hint)) << "just before the delay";
        RunSeconds(0.1f);
        EXPECT_FALSE(Shown(hint)) << "after the delay";
    }
}

// The hints as the game scene builds them.
class TutorialSceneTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // The save object made by the base fixture is removed at once, not at the end of a frame,
        // so it is gone before the scene loads. The pointer is cleared with it, and tests of this
        // class can't use save_.
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        // Registration has to come first, since LoadScene finds the scene by its name.
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }

    // Every picture and line of a hint lets the touch beneath through.
    static void ExpectTouchesGoThrough(const GameObject& hint) {
        // The true includes inactive children. Hints are hidden most of the time, and without it
        // their graphics would be passed over and the check would prove nothing.
        for (Graphic* graphic : hint.GetComponentsInChildren<Graphic>(true)) {
            EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject()->name;
        }
    }
};

TEST_F(TutorialSceneTest, EveryHintLetsThroughTheTouchThatCompletesIt) {
    // The managers are taken from the loaded scene and checked before the table below reads their
    // fields, as a null pointer there would crash the test run instead of failing the test.
    const TutorialManager* tutorials = TutorialManager::Instance.get();
    ASSERT_NE(tutorials, nullptr);
    const GameManager* controller = GameManager::Instance.get();
    ASSERT_NE(controller, nullptr);
    const struct {
        const char* name;
        Ref<GameObject> hint;
    } hints[] = {
        {"colour", tutorials->_ColorSelectTut},
        {"hold and drag", controller->_DragTutorialPanel},
        {"Shapes button", tutorials->_FillBtnTutorial},
        {"shape entry", tutorials->_FillItemTutorial},
        {"melt", tutorials->_MeltInstructionTutorial},
        {"clean", tutorials->_CleanInstructionTutorial},
        {"map", tutorials->_LevelSelectionTutorial},
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.name);
        ASSERT_TRUE(h.hint);
        ExpectTouchesGoThrough(*h.hint);
        // Each acts out its gesture with a hand, in a loop of its own.
        EXPECT_NE(h.hint->GetComponent<FunctionsLoop>(), nullptr);
        EXPECT_NE(h.hint->transform()->Find("Gesture"), nullptr);
    }
    // _TotalTutorialSteps is the last page's index, so the scene must hold exactly one page more
    // than that number.
    EXPECT_EQ(static_cast<int>(tutorials->_TutorialSteps.size()),
              tutorials->_TotalTutorialSteps + 1);
}

}  // namespace
}  // namespace level_flow_test
