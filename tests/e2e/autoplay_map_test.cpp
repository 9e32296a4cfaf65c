#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "app/autoplay/screen_reader.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/persistence/game_save_helper.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 4;
// Bonus and special levels show no stars on their cards.
bool ShowsStars(int number) { return number != 6 && number != 12 && number != 16 && number != 19; }

// The map as the player last read it in one visit, and the progress saved then.
struct MapVisit {
    std::vector<SeenMapLevel> cards;
    SavedData saved;
};

// The scripted player from a first start over four levels: between them it
// stands at the map, and what the map shows is what the progress says.
TEST(AutoplayMapTest, FourLevelsFromAFirstStartPassTheMapWithTheSavedStarsOnIt) {
    const fs::path folder = FreshTestFolder("autoplay-map");
    const auto errors = std::make_shared<LogCapture>(LogType::Error);
    Debug::SetLogHandler(errors);
    std::vector<MapVisit> visits;
    std::vector<AutoplayLevel> played;
    {
        HeadlessGame game(folder);
        ASSERT_TRUE(game.started());
        AutoplayRun::Options options;
        options.levels = kLevels;
        options.print = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        int visitedScene = 0;
        constexpr int kFrameLimit = 60 * 60 * 30;
        for (int frame = 0; frame < kFrameLimit && !Application::quitRequested(); ++frame) {
            PlayerLoop::RunFrame();
            const std::optional<std::vector<SeenMapLevel>> cards = ScreenReader::Map();
            if (!cards || !GameSaveHelper::Instance) continue;
            const int scene = SceneManager::GetActiveScene().handle();
            if (scene != visitedScene) visits.emplace_back();
            visitedScene = scene;
            visits.back().cards = *cards;
            visits.back().saved = GameSaveHelper::Instance->_SavedData;
        }
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->finished());
        played = run->levels;
        game.Stop();
    }
    Debug::ResetLogHandler();
    EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
    fs::remove_all(folder);

    // The first level started by itself; the map came after each level.
    ASSERT_EQ(played.size(), static_cast<std::size_t>(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        EXPECT_EQ(played[static_cast<std::size_t>(i)].level, i + 1) << "the next level is chosen";
    }
    ASSERT_EQ(visits.size(), static_cast<std::size_t>(kLevels));
    for (std::size_t v = 0; v < visits.size(); ++v) {
        SCOPED_TRACE("the map after level " + std::to_string(v + 1));
        const MapVisit& visit = visits[v];
        ASSERT_FALSE(visit.cards.empty());
        for (const SeenMapLevel& card : visit.cards) {
            SCOPED_TRACE("level " + std::to_string(card.number));
            const int frontier = visit.saved._LevelsCompleted;
            EXPECT_EQ(card.locked, card.number > std::max(frontier, 2));
            const int saved = visit.saved._CompleteLevels[static_cast<std::size_t>(card.number - 1)]
                                  ._StarsAcquired;
            EXPECT_EQ(card.stars, ShowsStars(card.number) ? saved : 0);
        }
        // What this level earned is on its card.
        EXPECT_EQ(visit.cards[v].stars, played[v].stars);
        EXPECT_GE(played[v].stars, 2);
    }
}

}  // namespace
