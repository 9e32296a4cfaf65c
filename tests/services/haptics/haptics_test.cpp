#include <gtest/gtest.h>

#include <vector>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "services/haptics/haptics.h"

using namespace engine;

namespace {

TEST(Haptics, EveryKindIsRecordedInOrderWithItsTime) {
    Runtime::Reset();
    const std::vector<HapticType> kinds = {HapticType::Selection, HapticType::LightImpact,
                                           HapticType::MediumImpact, HapticType::HeavyImpact};
    for (HapticType kind : kinds) {
        Haptics::Play(kind);
        PlayerLoop::RunFrame();
    }
    const auto& played = Haptics::played();
    ASSERT_EQ(played.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(played[i].type, kinds[i]);
        EXPECT_FALSE(played[i].rumbled) << "rumble is off unless the app asks for it";
        if (i > 0) {
            EXPECT_GT(played[i].time, played[i - 1].time);
        }
    }
    Runtime::Reset();
    EXPECT_TRUE(Haptics::played().empty());
}

// A long session vibrates for every ball: the latest requests are kept,
// every one is counted.
TEST(Haptics, OnlyTheLatestRequestsAreKeptAndAllAreCounted) {
    Runtime::Reset();
    const std::size_t plays = Haptics::kKept * 3 + 5;
    for (std::size_t i = 0; i < plays; ++i) {
        Haptics::Play(i + 1 == plays ? HapticType::HeavyImpact : HapticType::Selection);
    }
    EXPECT_EQ(Haptics::playedCount(), plays);
    ASSERT_EQ(Haptics::played().size(), Haptics::kKept);
    EXPECT_EQ(Haptics::played().back().type, HapticType::HeavyImpact);
    Runtime::Reset();
    EXPECT_EQ(Haptics::playedCount(), 0u);
    EXPECT_TRUE(Haptics::played().empty());
}

TEST(Haptics, WithoutAControllerRumbleIsRecordedAsNotPlayed) {
    Runtime::Reset();
    Haptics::SetControllerRumbleEnabled(true);
    Haptics::Play(HapticType::HeavyImpact);
    ASSERT_EQ(Haptics::played().size(), 1u);
    // A test machine has no game controller plugged in.
    EXPECT_FALSE(Haptics::played()[0].rumbled);
    Runtime::Reset();
    EXPECT_FALSE(Haptics::controllerRumbleEnabled());
}

}  // namespace
