#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "game/scoring/utilities.h"

using namespace engine;
using namespace game;

namespace scoring_test {
namespace {

std::vector<std::vector<int>> Lists(const std::vector<ListParent>& lists) {
    std::vector<std::vector<int>> values;
    for (const ListParent& list : lists) values.push_back(list._IntList);
    return values;
}

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        utilities_ = GameObject::Create("Utilities")->AddComponent<Utilities>();
    }
    void TearDown() override { Runtime::Reset(); }

    Utilities* utilities_ = nullptr;
};

TEST_F(UtilitiesTest, SubsetsOfTwoOrMoreComeLargestFirstInMaskOrder) {
    struct Case {
        const char* name;
        std::vector<int> list;
        std::vector<std::vector<int>> subsets;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one element", {7}, {}},
        {"two elements", {4, 9}, {{4, 9}}},
        {"three elements", {1, 2, 3}, {{1, 2, 3}, {2, 3}, {1, 3}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        utilities_->subsets.clear();
        utilities_->PopulateCombination(c.list);
        EXPECT_EQ(Lists(utilities_->subsets), c.subsets);
    }
}

TEST_F(UtilitiesTest, PopulatingAppendsToWhatIsThere) {
    utilities_->PopulateCombination({1, 2});
    utilities_->PopulateCombination({3, 4});
    EXPECT_EQ(Lists(utilities_->subsets), (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));
}

TEST_F(UtilitiesTest, MatchingIndicesKeepTheContiguousRunsThatCountUp) {
    struct Case {
        const char* name;
        std::vector<int> correct;
        std::vector<int> current;
        std::vector<std::vector<int>> matching;
        std::vector<std::vector<int>> rising;
        int count;
    };
    const std::vector<Case> cases = {
        {"one run left", {1, 2, 3}, {9, 2, 3, 1}, {{2, 3}}, {{2, 3}}, 2},
        {"the whole order",
         {1, 2, 3},
         {1, 2, 3},
         {{1, 2, 3}, {2, 3}, {1, 2}},
         {{1, 2, 3}, {2, 3}, {1, 2}},
         3},
        {"runs that do not count up", {3, 5, 4}, {3, 5, 4}, {{3, 5, 4}, {5, 4}, {3, 5}}, {}, 0},
        {"nothing in common", {1, 2}, {5, 6}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utilities_->GetMatchingIndeces(c.correct, c.current), 0);
        EXPECT_EQ(Lists(utilities_->_MatchingList), c.matching);
        EXPECT_EQ(Lists(utilities_->_MatchingList_1), c.rising);
        EXPECT_EQ(utilities_->_MatchCount, c.count);
    }
}

TEST_F(UtilitiesTest, ContainsSubsequenceLooksForAContiguousRun) {
    struct Case {
        const char* name;
        std::vector<int> sequence;
        std::vector<int> subsequence;
        bool contained;
    };
    const std::vector<Case> cases = {
        {"at the end", {9, 2, 3}, {2, 3}, true},
        {"split apart", {2, 9, 3}, {2, 3}, false},
        {"empty", {1}, {}, true},
        {"longer than the sequence", {1}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utilities::ContainsSubsequence(c.sequence, c.subsequence), c.contained);
    }
}

TEST_F(UtilitiesTest, TheUpdateRequestRebuildsTheFiveElementSubsets) {
    utilities_->subsets.push_back(ListParent{{42}});
    utilities_->updateList = true;
    PlayerLoop::RunFrame();
    EXPECT_FALSE(utilities_->updateList);
    ASSERT_EQ(utilities_->subsets.size(), 26u);
    EXPECT_EQ(utilities_->subsets.front()._IntList, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace scoring_test
