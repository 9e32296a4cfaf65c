#include "engine/physics/internal/slot_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace engine;

namespace {

// A released slot lets go of what it owned at once, and its index is handed
// out again (fresh) before the pool grows.
TEST(SlotPool, ReleasedSlotsAreResetAndReusedBeforeGrowing) {
    SlotPool<std::shared_ptr<int>> pool;
    auto owned = std::make_shared<int>(7);
    const int first = pool.Acquire();
    const int second = pool.Acquire();
    pool[static_cast<std::size_t>(first)] = owned;
    pool[static_cast<std::size_t>(second)] = std::make_shared<int>(8);
    pool.Release(first);
    EXPECT_EQ(owned.use_count(), 1);
    EXPECT_EQ(pool.inUse(), 1u);
    EXPECT_EQ(pool.Acquire(), first);
    EXPECT_EQ(pool[static_cast<std::size_t>(first)], nullptr);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.IndexOf(pool[static_cast<std::size_t>(second)]), second);
}

// Many acquires and releases never hand out an index that is in use, and the
// pool grows only to the most slots ever in use at once.
TEST(SlotPool, IndicesInUseStayUniqueAndThePoolStaysAtItsPeak) {
    SlotPool<int> pool;
    std::set<int> live;
    std::size_t peak = 0;
    for (int round = 0; round < 1000; ++round) {
        if (round % 3 == 2 && !live.empty()) {
            const int index = *live.begin();
            live.erase(live.begin());
            pool.Release(index);
        } else {
            EXPECT_TRUE(live.insert(pool.Acquire()).second);
        }
        ASSERT_EQ(pool.inUse(), live.size());
        peak = std::max(peak, live.size());
    }
    EXPECT_EQ(pool.size(), peak);
}

}  // namespace
