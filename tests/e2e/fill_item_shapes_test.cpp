/*
 * Plays level 1 to its end once per fill shape with no window, then inspects the state the game
 * leaves behind. Each pass writes a preferences file into a fresh folder, starts the game on that
 * folder, lets the scripted player run, and reads the balls, areas and paint through the game
 * manager. Those reads have to come before the game is stopped, while the log is judged after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "app/autoplay/autoplay_run.h"
#include "content/prefabs/ball_template.h"
#include "engine/app/headless_runner.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/e2e/area_paint.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The scripted player plays level 1 to the finish button with each fill
// item, chosen as a player's saved choice is: the balls poured are that
// shape, the areas count them (the fill and the correctness the level is
// scored by), the melt leaves their splats and the paint step coats every
// area they filled in their colours.
TEST(FillItemShapesTest, EveryShapeFillsMeltsAndPaintsLevelOne) {
    for (int index = 0; index < static_cast<int>(std::size(BallTemplate::kShapes)); ++index) {
        const std::string shape = BallTemplate::NameOf(BallTemplate::kShapes[index]);
        SCOPED_TRACE(shape);
        const fs::path folder = FreshTestFolder("fill-item-shapes");
        // The saved choice is the shape's index in kShapes, so it has to be on disk before the
        // game starts on this folder.
        std::ofstream(folder / "prefs.json") << "{\"SelectedFillPrefab\": " << index << "}\n";
        const auto errors = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors);
        HeadlessGame game(folder);
        ASSERT_TRUE(game.started());
        AutoplayRun::Options options;
        options.levels = 1;
        options.seed = 7;
        options.print = false;
        options.throughResult = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        HeadlessRunner::Run(std::numeric_limits<int>::max());
        ASSERT_TRUE(run && run->finished());
        const AutoplayLevel& played = run->levels.front();
        EXPECT_TRUE(played.reachedFinish);
        EXPECT_GE(played.fillPercent, 90);
        EXPECT_GE(played.correctPercent, 90);

        const GameManager* controller = GameManager::Instance.get();
        ASSERT_NE(controller, nullptr);
        int poured = 0;
        for (const Ref<BallHelper>& ball : controller->_BallHelperList) {
            if (!ball) continue;
            ++poured;
            // rfind with position 0 can only match at the start, so this is a prefix test:
            // anything may follow the shape's name.
            EXPECT_EQ(ball->gameObject()->name.rfind("Ball_" + shape, 0), 0u)
                << ball->gameObject()->name;
        }
        EXPECT_GT(poured, 0);
        EXPECT_FALSE(controller->_MeltedBalls.empty());
        int countedAreas = 0;
        for (const Ref<AreaInfo>& area : controller->_Areas) {
            SCOPED_TRACE(area->gameObject()->name);
            // An area without correct balls has no paint to judge; the count checked after the
            // loop keeps the test from passing when every area is skipped.
            if (area->_CorrectBallsInArea.empty()) continue;
            ++countedAreas;
            const AreaPaint paint = AreaPaint::Of(*controller, *area);
            ASSERT_NE(paint.texture, nullptr);
            // More than half of the painted texels must be the area's own: 51 of 100 passes, 50
            // fails, and so does an area with none painted.
            EXPECT_GT(paint.own * 2, paint.painted)
                << paint.own << " of " << paint.painted << " texels";
            EXPECT_EQ(paint.interiorBare, 0) << "of " << paint.interior << " interior texels";
            EXPECT_EQ(paint.interiorForeign, 0) << "of " << paint.interior << " interior texels";
        }
        EXPECT_GT(countedAreas, 0);
        game.Stop();
        Debug::ResetLogHandler();
        // Checked after the stop so that errors logged during shutdown count too; front() is
        // evaluated only when the list is not empty.
        EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
        fs::remove_all(folder);
    }
}

}  // namespace
