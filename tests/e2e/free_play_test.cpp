#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/scene_names.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/ui_manager.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The finish sequence of a ball level takes 2.45 s and the gallery flight a
// few seconds more; a level start is a handful of frames after its load.
constexpr int kFinishFrames = 60 * 6;
constexpr int kNextLevelFrames = 60 * 12;

// Free play on the level screen of the real game scene: the Free Play
// button, the level finished with the finish button, the free-play card and
// the way on from it.
class FreePlayTest : public LevelScreenTest {
protected:
    static GameManager& Controller() { return *GameManager::Instance; }
    static const SavedData& Saved() { return GameSaveHelper::Instance->_SavedData; }

    // Runs frames until `done`, at most `frames` of them.
    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) return true;
            PlayerLoop::RunFrame();
        }
        return done();
    }

    // A tap on a button that leaves the level, then frames until the next
    // game scene has its level up with its controls shown. On the way, the
    // gallery wall's moment (without stars: a free design has none) is
    // tapped through.
    static void TapAndWaitForTheNextLevel(const std::string& button, int frames) {
        const int scene = SceneManager::GetActiveScene().handle();
        TapOn(button);
        ASSERT_TRUE(RunUntil(
            [scene] {
                if (Shown("GalleryTapLine") != nullptr) {
                    EXPECT_EQ(Shown("GalleryStars"), nullptr);
                    TapOn("GalleryTapLine");
                }
                PlayFromTheMap();
                return SceneManager::GetActiveScene().name() == kGameSceneName &&
                       SceneManager::GetActiveScene().handle() != scene && GameManager::Instance &&
                       GameManager::Instance->_CurrentLevelInfo && Shown("LevelCanvas");
            },
            frames))
            << "no level came after " << button;
    }

    // The finish button as the clean stage leaves it, pressed; then frames
    // until a card ends the level.
    static void FinishTheLevel() {
        Controller()._UIManager->ShowFinishBtn();
        TapOn("FinishBtn");
        ASSERT_TRUE(
            RunUntil([] { return Shown("CustomDesignCompletedPanel") || Shown("ResultPanel"); },
                     kFinishFrames))
            << "the finished level shows no card";
    }

    // A level played in free play ends in its own card, not in a result.
    void ExpectTheFreePlayCard(int level) {
        EXPECT_TRUE(Controller()._CreatingCustomDesign);
        EXPECT_NE(Shown("CustomDesignCompletedPanel"), nullptr);
        EXPECT_EQ(Shown("ResultPanel"), nullptr);
        EXPECT_NE(Shown("NextLevelBtn"), nullptr);
        EXPECT_NE(Shown("DesignAgainBtn"), nullptr);
        EXPECT_EQ(Saved()._CurrentLevel, level) << "the card waits for the player";
        EXPECT_FALSE(SceneManager::loadPending());
    }
};

// However the player came to it (straight from Free Play, or after a Retry
// or a Reset in free play), the free-play card leads on: Next Level to the
// next level in normal play, Design Again to the same level in free play.
TEST_F(FreePlayTest, AFinishedFreeDesignEndsInItsCardAndThePlayerGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::string> firstTaps;
        const char* wayOn;
        int nextLevel;
        bool nextInFreePlay;
    };
    const Case cases[] = {
        {"next level", {}, "NextLevelBtn", 2, false},
        {"design again", {}, "DesignAgainBtn", 1, true},
        {"retry, then next level", {"RetryBtn"}, "NextLevelBtn", 2, false},
        {"reset, then next level", {"ResetBtn", "YesBtn"}, "NextLevelBtn", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopProgram();
        std::filesystem::remove_all(folder_);
        StartProgram();
        ASSERT_EQ(Saved()._CurrentLevel, 1);
        TapAndWaitForTheNextLevel("CustomDesignBtn", 120);
        ASSERT_TRUE(Controller()._CreatingCustomDesign);
        EXPECT_EQ(Shown("TargetImg"), nullptr) << "free play has no target";
        // Retry and Reset (once its question is answered) start the level
        // again in the mode it was in.
        if (!c.firstTaps.empty()) {
            for (std::size_t i = 0; i + 1 < c.firstTaps.size(); ++i) TapOn(c.firstTaps[i]);
            TapAndWaitForTheNextLevel(c.firstTaps.back(), 120);
            ASSERT_TRUE(Controller()._CreatingCustomDesign);
        }

        FinishTheLevel();
        ExpectTheFreePlayCard(1);

        TapAndWaitForTheNextLevel(c.wayOn, kNextLevelFrames);
        EXPECT_EQ(Saved()._CurrentLevel, c.nextLevel);
        EXPECT_EQ(Saved()._CreatingCustomDesign, c.nextInFreePlay);
        EXPECT_EQ(Controller()._CreatingCustomDesign, c.nextInFreePlay);
        EXPECT_EQ(Shown("TargetImg") != nullptr, !c.nextInFreePlay);
        // A free design has no stars to keep.
        EXPECT_EQ(Saved()._CompleteLevels.at(0)._StarsAcquired, 0);

        // The level after it plays to its own end: a result in normal play,
        // the card again in free play.
        FinishTheLevel();
        if (c.nextInFreePlay) {
            ExpectTheFreePlayCard(c.nextLevel);
        } else {
            EXPECT_NE(Shown("ResultPanel"), nullptr);
            EXPECT_EQ(Shown("CustomDesignCompletedPanel"), nullptr);
        }
    }
}

}  // namespace
