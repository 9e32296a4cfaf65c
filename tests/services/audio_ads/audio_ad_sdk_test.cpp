#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/audio_ads/audio_ad_sdk.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

class AudioAdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    // Starts the SDK and waits until the unit has its first ad.
    AudioLogoAd ReadyUnit() {
        AudioLogoAd unit = AudioAdSdk::CreateAudioLogoAd();
        AudioAdSdk::Initialize("audio-key", "store-id");
        RunSeconds(AudioAdSdk::simulation().initializeSeconds +
                   AudioAdSdk::simulation().loadSeconds);
        EXPECT_TRUE(unit.IsAdAvailable());
        return unit;
    }
};

TEST_F(AudioAdSdkTest, InitialisationFinishesLaterAndThenUnitsLoad) {
    bool returned = false;
    int finished = 0;
    AudioAdSdk::OnInitializationFinished().Add([&] {
        EXPECT_TRUE(returned) << "raised inside Initialize";
        ++finished;
    });
    AudioLogoAd unit = AudioAdSdk::CreateAudioLogoAd();
    AudioAdSdk::Initialize("audio-key", "store-id");
    returned = true;
    EXPECT_FALSE(AudioAdSdk::IsInitialized());
    RunSeconds(0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AudioAdSdk::IsInitialized());
    EXPECT_FALSE(unit.IsAdAvailable()) << "the first ad is still loading";
    RunSeconds(1.0f);
    EXPECT_TRUE(unit.IsAdAvailable());
}

TEST_F(AudioAdSdkTest, WithoutAKeyNothingStarts) {
    AudioAdSdk::Initialize("", "store-id");
    RunSeconds(2.0f);
    EXPECT_FALSE(AudioAdSdk::IsInitialized());
}

TEST_F(AudioAdSdkTest, AnAdPlaysToItsEndOrUntilClosedThenTheNextLoads) {
    struct Case {
        const char* name;
        bool closeEarly;
        float secondsUntilStopped;
    };
    for (const Case& c : {Case{"played out", false, 10.0f}, Case{"closed", true, 2.0f}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        AudioLogoAd unit = ReadyUnit();
        unit.ShowAd();
        EXPECT_TRUE(unit.isPlaying());
        EXPECT_FALSE(unit.IsAdAvailable());
        ASSERT_TRUE(AudioAdSdk::playingUnit().has_value());
        EXPECT_EQ(AudioAdSdk::playingUnit()->id(), unit.id());
        RunSeconds(c.secondsUntilStopped - 0.1f);
        EXPECT_TRUE(unit.isPlaying());
        if (c.closeEarly) {
            unit.CloseAd();
        } else {
            RunSeconds(0.2f);
        }
        EXPECT_FALSE(unit.isPlaying());
        RunSeconds(1.1f);
        EXPECT_TRUE(unit.IsAdAvailable());
    }
}

TEST_F(AudioAdSdkTest, APausedApplicationHoldsThePlayingAd) {
    AudioLogoAd unit = ReadyUnit();
    unit.ShowAd();
    RunSeconds(4.0f);
    AudioAdSdk::OnPause(true);
    RunSeconds(20.0f);
    EXPECT_TRUE(unit.isPlaying());
    AudioAdSdk::OnPause(false);
    RunSeconds(5.8f);
    EXPECT_TRUE(unit.isPlaying());
    RunSeconds(0.4f);
    EXPECT_FALSE(unit.isPlaying());
}

TEST_F(AudioAdSdkTest, WithoutFillNoAdBecomesAvailable) {
    AudioAdSimulation simulation;
    simulation.fillRate = 0.0f;
    AudioAdSdk::SetSimulation(simulation);
    AudioLogoAd unit = AudioAdSdk::CreateAudioLogoAd();
    AudioAdSdk::Initialize("audio-key", "store-id");
    RunSeconds(10.0f);
    EXPECT_FALSE(unit.IsAdAvailable());
    unit.ShowAd();
    EXPECT_FALSE(unit.isPlaying());
}

TEST_F(AudioAdSdkTest, LogoPlacementOnScreenOrLinkedToAnElement) {
    AudioLogoAd unit = AudioAdSdk::CreateAudioLogoAd();
    unit.SetLogo(AudioLogoAnchor::BottomRight, 10, 150, 80);
    AudioLogoPlacement placement = *AudioAdSdk::logoPlacement(unit);
    EXPECT_EQ(placement.anchor, AudioLogoAnchor::BottomRight);
    EXPECT_EQ(placement.x, 10);
    EXPECT_EQ(placement.y, 150);
    EXPECT_EQ(placement.size, 80);
    EXPECT_FALSE(placement.linkedRect);

    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    GameObject* element = GameObject::Create<RectTransform>("logo slot", canvasObject->transform());
    auto* rect = static_cast<RectTransform*>(element->transform());
    unit.LinkLogoToRectTransform(AudioLogoAnchor::TopLeft, rect, canvas);
    placement = *AudioAdSdk::logoPlacement(unit);
    EXPECT_EQ(placement.anchor, AudioLogoAnchor::TopLeft);
    EXPECT_EQ(placement.linkedRect.get(), rect);
    EXPECT_EQ(placement.linkedCanvas.get(), canvas);

    unit.SetLogo(AudioLogoAnchor::Center, 0, 0, -3);
    placement = *AudioAdSdk::logoPlacement(unit);
    EXPECT_EQ(placement.size, 80) << "a bad size keeps the old one";
    EXPECT_FALSE(placement.linkedRect) << "screen placement replaces the link";
}

TEST_F(AudioAdSdkTest, ADisposedUnitIgnoresRequests) {
    AudioLogoAd unit = ReadyUnit();
    unit.Dispose();
    EXPECT_FALSE(unit.valid());
    EXPECT_FALSE(unit.IsAdAvailable());
    unit.ShowAd();
    EXPECT_FALSE(unit.isPlaying());
    EXPECT_FALSE(AudioAdSdk::logoPlacement(unit).has_value());
}

TEST_F(AudioAdSdkTest, PrivacyFlagsAreKept) {
    AudioAdSdk::SetConsent(true);
    AudioAdSdk::SetDoNotSell(false, "1---");
    AudioAdSdk::SetChildDirected(false);
    EXPECT_TRUE(AudioAdSdk::consent());
    EXPECT_FALSE(AudioAdSdk::doNotSell());
    EXPECT_EQ(AudioAdSdk::privacyString(), "1---");
    EXPECT_FALSE(AudioAdSdk::childDirected());
    EXPECT_EQ(AudioAdSdk::calls().size(), 3u);
}

TEST_F(AudioAdSdkTest, TheDispatcherObjectOutlivesSceneLoadsButNotAReset) {
    SceneManager::RegisterScene("empty", [](Scene&) {});
    GameObject* dispatcher = AudioAdSdk::dispatcherObject();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(AudioAdSdk::dispatcherObject(), dispatcher);
    Ref<GameObject> kept(dispatcher);
    SceneManager::LoadScene("empty");
    PlayerLoop::RunFrames(2);
    EXPECT_TRUE(kept);
    Runtime::Reset();
    EXPECT_FALSE(kept);
    EXPECT_NE(AudioAdSdk::dispatcherObject(), nullptr);
}

}  // namespace
