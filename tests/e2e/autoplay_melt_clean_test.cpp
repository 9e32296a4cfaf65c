#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "app/autoplay/autoplay_run.h"
#include "engine/app/headless_runner.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/math/color32.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "services/paint/paintable_texture.h"
#include "tests/e2e/area_paint.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The scripted player plays level 1 headless from the first colour to the
// finish button; the piece it leaves behind carries, area by area, the
// colour of the balls that belonged there: one coat over the whole of the
// area's region, in its balls' colours, and no paint beyond it.
TEST(AutoplayMeltCleanTest, LevelOneIsPlayedToTheFinishAndEachAreaIsCoatedInItsBallsColours) {
    const fs::path folder = FreshTestFolder("autoplay-melt-clean");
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
    EXPECT_TRUE(run->levels.front().reachedFinish);

    // The last level's scene stays when the run ends.
    const GameManager* controller = GameManager::Instance.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->_IsAtCleaningStage);
    int paintedAreas = 0;
    for (const Ref<AreaInfo>& area : controller->_Areas) {
        SCOPED_TRACE(area->gameObject()->name);
        const AreaPaint paint = AreaPaint::Of(*controller, *area);
        ASSERT_NE(paint.texture, nullptr);
        // An area the pour never reached (the deform button came first) has
        // nothing on it.
        if (area->_CorrectBallsInArea.empty()) continue;
        ++paintedAreas;
        EXPECT_GT(paint.own * 2, paint.painted)
            << paint.own << " of " << paint.painted << " texels";
        EXPECT_GT(paint.interior, 0);
        EXPECT_EQ(paint.interiorBare, 0) << "of " << paint.interior << " interior texels";
        EXPECT_EQ(paint.interiorForeign, 0) << "of " << paint.interior << " interior texels";
        EXPECT_EQ(paint.paintedOutside, 0);
    }
    EXPECT_GT(paintedAreas, 0);
    game.Stop();
    Debug::ResetLogHandler();
    EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
    fs::remove_all(folder);
}

}  // namespace
