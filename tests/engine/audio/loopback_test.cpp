#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace engine;

namespace {

constexpr float kSilence = 1e-4f;

// Listens to what OpenAL really mixes, one frame's worth per frame.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        if (AudioSystem::Initialize(AudioBackendKind::Loopback) != AudioBackendKind::Loopback)
            GTEST_SKIP() << "OpenAL's loopback extension is not available here";
        source_ = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source_->clip = SineClip(1.0f);
        source_->loop = true;
    }
    void TearDown() override {
        Runtime::Reset();
        AudioSystem::Shutdown();
    }

    // The mix of the next `frames` frames.
    static std::vector<float> Listen(int frames) {
        AudioSystem::TakeLoopbackOutput();
        PlayerLoop::RunFrames(frames);
        return AudioSystem::TakeLoopbackOutput();
    }

    AudioSource* source_ = nullptr;
};

TEST_F(Loopback, APlayingSineIsHeardAndStopMakesSilence) {
    EXPECT_LT(Rms(Listen(5)), kSilence);
    source_->Play();
    const std::vector<float> playing = Listen(10);
    // Ten frames of 1/60 s at 44.1 kHz, stereo.
    EXPECT_EQ(playing.size(), 10u * 735u * 2u);
    EXPECT_GT(Rms(playing), 0.1f);
    EXPECT_NEAR(CrossingsPerSecond(playing, 2, 0, AudioSystem::loopbackFrequency()), 880.0f, 30.0f);
    source_->Stop();
    Listen(1);
    EXPECT_LT(Rms(Listen(10)), kSilence);
}

TEST_F(Loopback, SettingsShapeWhatIsHeard) {
    source_->Play();
    Listen(2);
    const float full = Rms(Listen(10));
    struct Case {
        const char* name;
        void (*change)(AudioSource&);
        float expectedRatio;
    };
    const std::vector<Case> cases = {
        {"half volume", [](AudioSource& s) { s.volume = 0.5f; }, 0.5f},
        {"master volume", [](AudioSource&) { AudioListener::SetVolume(0.25f); }, 0.25f},
        {"mute", [](AudioSource& s) { s.mute = true; }, 0.0f},
        {"source paused", [](AudioSource& s) { s.Pause(); }, 0.0f},
        {"listener paused", [](AudioSource&) { AudioListener::SetPause(true); }, 0.0f},
    };
    for (const Case& c : cases) {
        c.change(*source_);
        Listen(2);
        EXPECT_NEAR(Rms(Listen(10)) / full, c.expectedRatio, 0.03f) << c.name;
        source_->volume = 1.0f;
        source_->mute = false;
        source_->UnPause();
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
    }
}

TEST_F(Loopback, PitchRaisesTheTone) {
    source_->pitch = 2.0f;
    source_->Play();
    const std::vector<float> heard = Listen(20);
    EXPECT_NEAR(CrossingsPerSecond(heard, 2, 0, AudioSystem::loopbackFrequency()), 1760.0f, 40.0f);
}

TEST_F(Loopback, AOneShotFadesOutOnItsOwn) {
    source_->PlayOneShot(SineClip(0.1f));
    EXPECT_GT(Rms(Listen(6)), 0.1f);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_LT(Rms(Listen(5)), kSilence);
}

TEST_F(Loopback, TheSameFramesMixTheSameSamples) {
    // The fixture's source goes with the first reset; its clip stays.
    const std::shared_ptr<AudioClip> clip = source_->clip;
    auto run = [&clip] {
        Runtime::Reset();
        AudioSystem::Initialize(AudioBackendKind::Loopback);
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        source->PlayOneShot(SineClip(0.05f, 660.0f));
        return Listen(12);
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
}

}  // namespace
