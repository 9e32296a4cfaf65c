#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace engine;

namespace {

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override {
        Runtime::Reset();
        AudioSystem::Shutdown();
    }
};

TEST_F(AudioDevice, AMissingDeviceFallsBackToSilenceWithOneLine) {
    LogCapture::Scope log;
    EXPECT_EQ(AudioSystem::Initialize(AudioBackendKind::Device, "no such sound device"),
              AudioBackendKind::Null);
    EXPECT_EQ(AudioSystem::backendName(), "null");
    ASSERT_EQ(log->messages().size(), 1u);
    EXPECT_NE(log->messages()[0].find("no such sound device"), std::string::npos)
        << log->messages()[0];

    // The game goes on as with sound.
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = SineClip(0.1f);
    source->Play();
    PlayerLoop::RunFrames(5);
    EXPECT_TRUE(source->isPlaying());
    PlayerLoop::RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioDevice, TheDefaultDeviceOpensOrFallsBackQuietly) {
    LogCapture::Scope log;
    const AudioBackendKind kind = AudioSystem::Initialize(AudioBackendKind::Device);
    EXPECT_EQ(log->messages().size(), kind == AudioBackendKind::Null ? 1u : 0u);
    EXPECT_EQ(AudioSystem::backendKind(), kind);
}

TEST_F(AudioDevice, SwitchingBackendsStopsEveryVoice) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = SineClip(1.0f);
    source->Play();
    AudioSystem::Initialize(AudioBackendKind::Null);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::voiceCount(), 0);
}

}  // namespace
