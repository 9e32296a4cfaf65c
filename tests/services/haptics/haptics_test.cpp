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
    const std::vector<HapticRecord>& played = Haptics::played();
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
