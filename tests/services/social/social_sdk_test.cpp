#include <gtest/gtest.h>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "services/social/social_ad_adapter.h"
#include "services/social/social_sdk.h"

using namespace engine;

namespace {

class SocialSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }
};

TEST_F(SocialSdkTest, InitialisationCompletesLaterAndEnablesActivation) {
    bool returned = false;
    int completions = 0;
    SocialSdk::Init([&] {
        EXPECT_TRUE(returned) << "completion ran inside Init";
        EXPECT_TRUE(SocialSdk::IsInitialized());
        ++completions;
    });
    returned = true;
    EXPECT_FALSE(SocialSdk::IsInitialized());
    PlayerLoop::RunFrames(30);
    EXPECT_EQ(completions, 1);

    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::activationCount(), 1);
}

TEST_F(SocialSdkTest, AFailedStartStillCompletesAndRefusesActivation) {
    SocialSdk::SetSimulation({0.1f, true});
    int completions = 0;
    SocialSdk::Init([&] { ++completions; });
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::activationCount(), 0);
    ASSERT_EQ(SocialSdk::calls().size(), 2u);
    EXPECT_EQ(SocialSdk::calls()[1].method, "ActivateApp");
}

TEST_F(SocialSdkTest, DataProcessingOptionsAreKeptUntilReset) {
    EXPECT_FALSE(SocialAdAdapter::dataProcessingOptionsSet());
    SocialAdAdapter::SetDataProcessingOptions({});
    EXPECT_TRUE(SocialAdAdapter::dataProcessingOptionsSet());
    EXPECT_TRUE(SocialAdAdapter::dataProcessingOptions().empty());
    SocialAdAdapter::SetDataProcessingOptions({"LDU"});
    EXPECT_EQ(SocialAdAdapter::dataProcessingOptions(), std::vector<std::string>{"LDU"});
    Runtime::Reset();
    EXPECT_FALSE(SocialAdAdapter::dataProcessingOptionsSet());
}

}  // namespace
