#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/engine/audio/audio_test_support.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every case starts with a source holding a half-second clip (30 frames).
class AudioSourceOnNullBackend : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        AudioSystem::Initialize(AudioBackendKind::Null);
        object_ = GameObject::Create("speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->clip = SineClip(0.5f);
        shortClip_ = SineClip(0.25f);
    }
    // Objects left alive at exit would outlive the core's registry.
    void TearDown() override { Runtime::Reset(); }

    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
    std::shared_ptr<AudioClip> shortClip_;
};

struct Step {
    std::string what;
    std::function<void(AudioSource&, const std::shared_ptr<AudioClip>&)> action;
    int frames;
    bool playing;
    std::optional<float> time;
};

TEST_F(AudioSourceOnNullBackend, PlaybackFollowsClipLengthInFrames) {
    using Clip = const std::shared_ptr<AudioClip>&;
    auto play = [](AudioSource& s, Clip) { s.Play(); };
    auto nothing = [](AudioSource&, Clip) {};
    const std::vector<std::pair<std::string, std::vector<Step>>> scripts = {
        {"a clip ends after its length",
         {{"play", play, 29, true, 29 * kFrame}, {"the 30th frame", nothing, 1, false, 0.0f}}},
        {"a looping clip wraps around",
         {{"loop",
           [](AudioSource& s, Clip) {
               s.loop = true;
               s.Play();
           },
           45, true, 15 * kFrame}}},
        {"turning loop off lets it end",
         {{"loop",
           [](AudioSource& s, Clip) {
               s.loop = true;
               s.Play();
           },
           40, true, 10 * kFrame},
          {"unloop", [](AudioSource& s, Clip) { s.loop = false; }, 19, true, 29 * kFrame},
          {"end", nothing, 1, false, {}}}},
        {"stop is immediate",
         {{"play", play, 10, true, {}},
          {"stop", [](AudioSource& s, Clip) { s.Stop(); }, 0, false, 0.0f}}},
        {"pause freezes, unpause goes on",
         {{"play", play, 10, true, 10 * kFrame},
          {"pause", [](AudioSource& s, Clip) { s.Pause(); }, 50, false, 10 * kFrame},
          {"unpause", [](AudioSource& s, Clip) { s.UnPause(); }, 19, true, 29 * kFrame},
          {"end", nothing, 1, false, {}}}},
        {"play again restarts",
         {{"play", play, 20, true, 20 * kFrame}, {"again", play, 20, true, 20 * kFrame}}},
        {"double pitch halves the length",
         {{"pitch 2",
           [](AudioSource& s, Clip) {
               s.pitch = 2.0f;
               s.Play();
           },
           14, true, 28 * kFrame},
          {"end", nothing, 1, false, {}}}},
        {"a paused game does not stop sound",
         {{"timeScale 0",
           [](AudioSource& s, Clip) {
               Time::SetTimeScale(0.0f);
               s.Play();
           },
           30,
           false,
           {}}}},
        {"the listener's pause holds every voice",
         {{"pause all",
           [](AudioSource& s, Clip) {
               s.Play();
               AudioListener::SetPause(true);
           },
           100, true, 0.0f},
          {"resume", [](AudioSource&, Clip) { AudioListener::SetPause(false); }, 30, false, {}}}},
        {"a one-shot sounds for its own length",
         {{"one-shot", [](AudioSource& s, Clip c) { s.PlayOneShot(c, 0.5f); }, 14, true, 0.0f},
          {"end", nothing, 1, false, {}}}},
        {"one-shots and the clip overlap",
         {{"both",
           [](AudioSource& s, Clip c) {
               s.Play();
               s.PlayOneShot(c);
               s.PlayOneShot(c);
           },
           20, true, 20 * kFrame},
          {"clip only", nothing, 9, true, 29 * kFrame},
          {"end", nothing, 1, false, {}}}},
        {"stop ends one-shots too",
         {{"one-shot",
           [](AudioSource& s, Clip c) {
               s.PlayOneShot(c);
               s.Stop();
           },
           0,
           false,
           {}}}},
        {"a muted source still plays in time",
         {{"mute",
           [](AudioSource& s, Clip) {
               s.mute = true;
               s.Play();
           },
           29,
           true,
           {}},
          {"end", nothing, 1, false, {}}}},
    };
    for (const auto& [name, steps] : scripts) {
        SetUp();
        for (const Step& step : steps) {
            step.action(*source_, shortClip_);
            PlayerLoop::RunFrames(step.frames);
            SCOPED_TRACE(name + ": " + step.what);
            EXPECT_EQ(source_->isPlaying(), step.playing);
            if (step.time) {
                EXPECT_NEAR(source_->time(), *step.time, 1e-4f);
            }
        }
    }
}

TEST_F(AudioSourceOnNullBackend, SwitchingTheSourceOnAndOff) {
    source_->SetEnabled(false);
    source_->playOnAwake = true;
    source_->SetEnabled(true);
    EXPECT_TRUE(source_->isPlaying()) << "playOnAwake plays when the source comes alive";

    object_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(AudioSystem::voiceCount(), 0);

    LogCapture::Scope log;
    source_->Play();
    source_->PlayOneShot(shortClip_);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(log->messages().size(), 2u) << "a disabled source says why it stays silent";

    object_->SetActive(true);
    source_->playOnAwake = false;
    source_->SetEnabled(false);
    source_->SetEnabled(true);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceOnNullBackend, DestroyingOrCopyingASource) {
    source_->loop = true;
    source_->Play();
    source_->PlayOneShot(shortClip_);
    GameObject* copy = Object::Instantiate(object_);
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip, source_->clip);
    EXPECT_TRUE(copied->loop);
    // The copy woke with playOnAwake and started its own clip, not the one-shot.
    EXPECT_EQ(AudioSystem::voiceCount(), 3);
    Object::Destroy(object_);
    PlayerLoop::RunFrame();
    EXPECT_EQ(AudioSystem::voiceCount(), 1);
    EXPECT_TRUE(copied->isPlaying());
}

TEST_F(AudioSourceOnNullBackend, BadSettingsAreTamed) {
    LogCapture::Scope log;
    source_->PlayOneShot(nullptr);
    EXPECT_EQ(log->messages().size(), 1u);
    source_->clip = nullptr;
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());

    source_->clip = SineClip(0.5f);
    source_->pitch = NAN;
    source_->volume = -4.0f;
    source_->Play();
    PlayerLoop::RunFrames(29);
    EXPECT_TRUE(source_->isPlaying()) << "a pitch that is not a number plays at 1";
    source_->SetTime(9.0f);
    EXPECT_EQ(log->messages().size(), 2u);
    source_->SetTime(0.1f);
    EXPECT_NEAR(source_->time(), 0.1f, 1e-6f);
}

TEST_F(AudioSourceOnNullBackend, ResetSilencesEverything) {
    source_->loop = true;
    source_->Play();
    AudioListener::SetVolume(0.2f);
    AudioListener::SetPause(true);
    Runtime::Reset();
    EXPECT_EQ(AudioSystem::voiceCount(), 0);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

}  // namespace
