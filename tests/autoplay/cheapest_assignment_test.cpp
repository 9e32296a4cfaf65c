#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "app/autoplay/cheapest_assignment.h"

namespace {

using Table = std::vector<std::vector<double>>;

double TotalCost(const Table& cost, const std::vector<int>& columnOf) {
    double total = 0.0;
    for (std::size_t row = 0; row < cost.size(); ++row) {
        total += cost[row][static_cast<std::size_t>(columnOf[row])];
    }
    return total;
}

// The least total over every way of giving each row a column of its own.
double LeastTotalByTryingAll(const Table& cost) {
    std::vector<int> columns(cost.front().size());
    std::iota(columns.begin(), columns.end(), 0);
    double least = std::numeric_limits<double>::max();
    do {
        least = std::min(least, TotalCost(cost, columns));
    } while (std::next_permutation(columns.begin(), columns.end()));
    return least;
}

TEST(CheapestAssignmentTest, GivesEachRowAColumnOfItsOwnForTheLeastTotal) {
    struct Case {
        const char* name;
        Table cost;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nothing to assign", {}, {}},
        {"one row takes its cheapest column", {{3, 1, 2}}, {1}},
        // Taking each row's cheapest column in turn costs 1 + 10.
        {"the first row gives up its cheapest column", {{1, 2}, {1, 10}}, {1, 0}},
        {"three by three", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, {1, 0, 2}},
        {"columns to spare", {{5, 9, 1, 7}, {1, 8, 2, 9}}, {2, 0}},
        {"negative costs", {{-1, -5}, {-2, -9}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheapestAssignment::Solve(c.cost), c.expected);
    }
}

TEST(CheapestAssignmentTest, MatchesTryingEveryAssignmentOnSeededTables) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> figure(0, 20);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t rows = 1 + static_cast<std::size_t>(trial % 6);
        const std::size_t columns = rows + static_cast<std::size_t>(trial / 6 % 3);
        Table cost(rows, std::vector<double>(columns));
        for (std::vector<double>& row : cost) {
            for (double& value : row) value = figure(random);
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::vector<int> columnOf = CheapestAssignment::Solve(cost);
        ASSERT_EQ(columnOf.size(), rows);
        EXPECT_EQ(std::set<int>(columnOf.begin(), columnOf.end()).size(), rows);
        for (int column : columnOf) {
            EXPECT_GE(column, 0);
            EXPECT_LT(column, static_cast<int>(columns));
        }
        EXPECT_EQ(TotalCost(cost, columnOf), LeastTotalByTryingAll(cost));
    }
}

}  // namespace
