#include <gtest/gtest.h>

#include "engine/core/player_loop.h"
#include "game/persistence/data_strings.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

TEST(CatalogueSlotTest, LevelNumbersWrapOntoTheTemplates) {
    struct Case {
        int level;
        int maxLevel;
        int slot;
    };
    const Case cases[] = {{1, 20, 1},   {7, 20, 7},  {20, 20, 20}, {21, 20, 1},
                          {40, 20, 20}, {47, 20, 7}, {13, 10, 3},  {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.maxLevel));
        EXPECT_EQ(LevelManager::CatalogueSlot(c.level, c.maxLevel), c.slot);
    }
}

class LevelCatalogueTest : public LevelFlowTest {};

TEST_F(LevelCatalogueTest, SetLevelHidesTheTemplatesUpToItsSlotAndShowsACopy) {
    struct Case {
        int level;
        int slot;
    };
    for (const Case& c : {Case{3, 3}, Case{23, 3}, Case{20, 20}, Case{47, 7}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Runtime::Reset();
        save_ = GameObject::Create("GameSaveHelper")->AddComponent<GameSaveHelper>();
        LevelManager* catalogue = MakeCatalogue(20);
        ASSERT_EQ(catalogue->_MaxLevel, 20);
        catalogue->_CurrentLevel = c.level;
        catalogue->SetLevel();

        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(catalogue->_LevelParents[i]->gameObject()->activeSelf(), i + 1 > c.slot)
                << "template " << i + 1;
        }
        const LevelDetailScript* level = catalogue->_CurrentLevelInfo.get();
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->transform(), catalogue->_LevelParents[c.slot - 1].get());
        EXPECT_EQ(level->_Name, "Name" + std::to_string(c.slot));
        EXPECT_EQ(level->transform()->parent(), catalogue->transform());
        EXPECT_TRUE(level->gameObject()->activeInHierarchy());
        // The copy's configuration points into the copy, not the template.
        EXPECT_TRUE(level->_FilledPiece->IsChildOf(level->transform()));
    }
}

TEST_F(LevelCatalogueTest, ASlotBeyondTheTemplatesInstantiatesNothing) {
    LevelManager* catalogue = MakeCatalogue(3);
    // A catalogue that lost its count gives every level its own slot.
    catalogue->_MaxLevel = 0;
    catalogue->_CurrentLevel = 2;
    catalogue->SetLevel();
    const Ref<LevelDetailScript> before = catalogue->_CurrentLevelInfo;
    const int children = catalogue->transform()->childCount();

    catalogue->_CurrentLevel = 5;
    catalogue->SetLevel();
    EXPECT_EQ(catalogue->transform()->childCount(), children);
    EXPECT_EQ(catalogue->_CurrentLevelInfo.get(), before.get());
    EXPECT_EQ(errors_->errors().size(), 1u);
}

TEST_F(LevelCatalogueTest, AGapInTheCatalogueIsPassedOverAndTheOthersKeepTheirNumbers) {
    struct Case {
        int saved;
        int played;
        const char* name;
    };
    // Slots 2, 3 and 10 (the last) lost their files.
    const Case cases[] = {{1, 1, "Name1"},   {2, 4, "Name4"},   {3, 4, "Name4"},
                          {4, 4, "Name4"},   {10, 11, "Name1"}, {12, 14, "Name4"},
                          {19, 19, "Name9"}, {20, 21, "Name1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        Runtime::Reset();
        save_ = GameObject::Create("GameSaveHelper")->AddComponent<GameSaveHelper>();
        LevelManager* catalogue = MakeCatalogue(10);
        for (const int gap : {2, 3, 10}) catalogue->_LevelParents[gap - 1] = nullptr;
        record()._CurrentLevel = c.saved;
        catalogue->StartGame(false, false);
        EXPECT_EQ(record()._CurrentLevel, c.played);
        EXPECT_EQ(catalogue->_CurrentLevel, c.played);
        ASSERT_TRUE(catalogue->_CurrentLevelInfo);
        EXPECT_EQ(catalogue->_CurrentLevelInfo->_Name, c.name);
    }
}

TEST_F(LevelCatalogueTest, GoToNextLevelWrapsAndWritesThePreference) {
    struct Case {
        int from;
        int to;
    };
    for (const Case& c : {Case{20, 1}, Case{5, 6}, Case{19, 20}}) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        LevelManager* catalogue = MakeCatalogue(20);
        catalogue->_CurrentLevel = c.from;
        catalogue->GoToNextLevel();
        EXPECT_EQ(catalogue->_CurrentLevel, c.to);
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_Level, -1), c.to);
        EXPECT_EQ(record()._CurrentLevel, c.to);
        ASSERT_TRUE(SavedFile().has_value());
        EXPECT_EQ(SavedFile()->_CurrentLevel, c.to);
    }
}

TEST_F(LevelCatalogueTest, RenameLevelsNumbersTheChildrenInPlainDecimal) {
    LevelManager* catalogue = MakeCatalogue(12);
    catalogue->_Rename = true;
    PlayerLoop::RunFrame();
    EXPECT_FALSE(catalogue->_Rename);
    EXPECT_EQ(catalogue->transform()->GetChild(0)->gameObject()->name, "Level_1_Name1");
    EXPECT_EQ(catalogue->transform()->GetChild(1)->gameObject()->name, "Level_2_Name2");
    EXPECT_EQ(catalogue->transform()->GetChild(9)->gameObject()->name, "Level_10_Name10");
}

TEST_F(LevelCatalogueTest, FirstFrameTakesTheSavedLevelOrTheOverride) {
    struct Case {
        int saved;
        bool override;
        int expected;
        bool written;
    };
    for (const Case& c :
         {Case{0, false, 1, false}, Case{9, false, 9, false}, Case{9, true, 4, true}}) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        record()._CurrentLevel = c.saved;
        LevelManager* catalogue = MakeCatalogue(5);
        catalogue->_OverrideLevel = c.override;
        catalogue->levelToOverride = 4;
        PlayerLoop::RunFrame();
        EXPECT_EQ(catalogue->_CurrentLevel, c.expected);
        EXPECT_EQ(record()._CurrentLevel, c.expected);
        EXPECT_EQ(SavedFile()->_CurrentLevel, c.written ? c.expected : 1);
        Object::DestroyImmediate(catalogue->gameObject());
    }
}

TEST_F(LevelCatalogueTest, LevelButtonSetsTheLevelAndStartsTheController) {
    LevelManager* catalogue = MakeCatalogue(20);
    GameManager* controller = MakeController();
    record()._LevelsCompleted = 30;
    record()._LevelSelectionTutorialCompleted = 1;
    catalogue->SetLevelAndStartGame(27, true, false);

    EXPECT_EQ(record()._CurrentLevel, 27);
    EXPECT_EQ(record()._LevelSelectionTutorialCompleted, 2);
    EXPECT_EQ(catalogue->_CurrentLevel, 27);
    EXPECT_EQ(catalogue->_CurrentLevelInfo->_Name, "Name7");
    EXPECT_EQ(controller->_CurrentLevelInfo.get(), catalogue->_CurrentLevelInfo.get());
    EXPECT_TRUE(controller->isBonusLevel);
    EXPECT_FALSE(controller->isSpecialLevel);
    // Starting a level is not a moment of saving.
    EXPECT_EQ(SavedFile()->_CurrentLevel, 1);
}

}  // namespace
}  // namespace level_flow_test
