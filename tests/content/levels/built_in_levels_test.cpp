// The levels that ship with the game: every file reads, the catalogue grows
// from small two-colour pictures to large many-colour ones, and the level
// check agrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "content/levels/level_builder.h"
#include "content/levels/level_check.h"
#include "content/levels/level_folder.h"
#include "content/scenes/game_scene.h"
#include "game/level_flow/ball_stock.h"

using namespace engine;
using namespace game;

namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(MARBLECAST_SOURCE_DIR) / "assets/levels";

class BuiltInLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue_ = new LevelFolder::Result(LevelFolder::Load(kFolder));
        blueprints_ = new std::vector<LevelBlueprint>();
        for (const LevelData& level : catalogue_->levels) {
            blueprints_->push_back(LevelBuilder::Build(level));
        }
    }
    static void TearDownTestSuite() {
        delete catalogue_;
        delete blueprints_;
    }
    static inline LevelFolder::Result* catalogue_ = nullptr;
    static inline std::vector<LevelBlueprint>* blueprints_ = nullptr;
};

TEST_F(BuiltInLevels, EveryFileReadsAndTheNumbersRunFromOne) {
    for (const std::string& error : catalogue_->errors) ADD_FAILURE() << error;
    ASSERT_GE(catalogue_->levels.size(), 20u);
    for (std::size_t i = 0; i < catalogue_->levels.size(); ++i) {
        EXPECT_EQ(catalogue_->levels[i].number, static_cast<int>(i) + 1)
            << catalogue_->levels[i].fileName;
    }
}

bool Ordinary(const LevelData& level) {
    return !level.bonus && !level.special && !level.customDesign;
}

int Cells(const LevelData& level) {
    int cells = 0;
    for (const std::string& row : level.picture) {
        cells += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
    }
    return cells;
}

TEST_F(BuiltInLevels, DifficultyRisesFromAFewAreasToMany) {
    const LevelBlueprint& first = blueprints_->front();
    const LevelBlueprint& last = blueprints_->back();
    EXPECT_EQ(first.data.palette.size(), 2u);
    EXPECT_LE(first.areas.size(), 4u);
    EXPECT_NEAR(first.TotalBalls(), 150, 30);
    EXPECT_GE(last.data.palette.size(), 6u);
    EXPECT_GE(last.areas.size(), 15u);
    // Rising on the whole: every ordinary level's picture has more cells
    // than the ordinary one three before it (bonus, special and custom
    // levels may be lighter than their neighbours). The balls need not
    // rise: large pictures have smaller cells, so that they pour in a minute.
    for (std::size_t i = 3; i < blueprints_->size(); ++i) {
        const LevelData& level = (*blueprints_)[i].data;
        const LevelData& earlier = (*blueprints_)[i - 3].data;
        if (!Ordinary(level) || !Ordinary(earlier)) continue;
        SCOPED_TRACE(level.fileName);
        EXPECT_GT(Cells(level), Cells(earlier));
    }
}

// The least time a player needs to fill a level: the cup tilted once for
// each colour (every area of that colour poured in one hold) and every ball
// poured at the scene's fire rate. It must leave room in a one-minute fill
// for choosing colours and moving between areas.
TEST_F(BuiltInLevels, EveryLevelPoursWellWithinAMinute) {
    constexpr float kTiltSeconds = 2.0f;
    constexpr float kLeastFillBudget = 45.0f;
    const float ballsPerSecond =
        GameScene::kFireRate * static_cast<float>(BallStock::kBallsPerShot);
    for (const LevelBlueprint& blueprint : *blueprints_) {
        SCOPED_TRACE(blueprint.data.fileName);
        const float pouring = static_cast<float>(blueprint.TotalBalls()) / ballsPerSecond;
        const float tilting = kTiltSeconds * static_cast<float>(blueprint.data.palette.size());
        EXPECT_LE(pouring + tilting, kLeastFillBudget)
            << blueprint.TotalBalls() << " balls in " << blueprint.data.palette.size()
            << " colours";
    }
}

TEST_F(BuiltInLevels, TheCatalogueHasBonusSpecialAndCustomDesignLevels) {
    const auto count = [](auto flag) {
        return std::count_if(catalogue_->levels.begin(), catalogue_->levels.end(), flag);
    };
    EXPECT_GE(count([](const LevelData& l) { return l.bonus; }), 1);
    EXPECT_GE(count([](const LevelData& l) { return l.special; }), 1);
    EXPECT_GE(count([](const LevelData& l) { return l.customDesign; }), 1);
    // The first levels teach the plain game.
    for (std::size_t i = 0; i < 3; ++i) {
        const LevelData& level = catalogue_->levels[i];
        EXPECT_FALSE(level.bonus || level.special || level.customDesign) << level.fileName;
    }
    for (const LevelData& level : catalogue_->levels) {
        if (level.bonus) {
            EXPECT_FALSE(level.coins.empty()) << level.fileName << " pays no coins";
        }
    }
}

TEST_F(BuiltInLevels, TheCheckPrintsALinePerLevelAndPasses) {
    std::ostringstream out, errors;
    EXPECT_EQ(LevelCheck::Run({}, out, errors), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    const std::string text = out.str();
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              catalogue_->levels.size());
    std::cout << text;
}

}  // namespace
