/*
 * Tests the level music and the coin sound on two audio sources, with time advanced in fixed
 * frames of 1/60 s. Music comes from a callback that a test can hold back, which imitates a track
 * that is not ready yet. The tests start a level, fade it or ring coins, run frames, and then read
 * the source's state. They also count entries in the audio system's list of started sounds, which
 * shows restarts that the final state would hide.
 */
#include "game/feedback/sound_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/player_prefs.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/persistence/data_strings.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kFramesPerSecond = 60;

// Mono silence with one sample per 1/44100 s: 1 second is 44100 zeros. The name is what the tests
// recognise a clip by.
std::shared_ptr<AudioClip> Quiet(const std::string& name, float seconds = 1.0f) {
    return AudioClip::Create(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.0f), 1, 44100);
}

// A sound manager with its two sources, as the scene builds it, whose level
// music is "music N" for level N, ready at once unless held back.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Time::SetDeterministic(true, 1.0f / kFramesPerSecond);
        // Written before the manager is created, so settings left by an earlier test cannot switch
        // its sound off.
        for (const char* key :
             {DataStrings::_MusicVolume, DataStrings::_SFXVolume, DataStrings::_Vibrations}) {
            PlayerPrefs::SetInt(key, 1);
        }
        GameObject* object = GameObject::Create("SoundManager");
        music_ = object->AddComponent<AudioSource>();
        music_->loop = true;
        music_->playOnAwake = false;
        effects_ = object->AddComponent<AudioSource>();
        effects_->playOnAwake = false;
        sound_ = object->AddComponent<SoundManager>();
        sound_->_AudioSource = music_;
        sound_->_AudioEffectsSource = effects_;
        sound_->_CoinCollect = Quiet("coin");
        // A null return means the track is not ready. Once made, a track is kept per level, so
        // asking again for the same level yields the same clip and not a new one. The callback
        // uses the fixture's members and so must not outlive it.
        sound_->_LevelMusic = [this](int level) -> std::shared_ptr<AudioClip> {
            if (holdMusicBack_) return nullptr;
            std::shared_ptr<AudioClip>& track = tracks_[level];
            if (!track) track = Quiet("music " + std::to_string(level), 30.0f);
            return track;
        };
        PlayerLoop::RunFrame();
    }

    void TearDown() override { Runtime::Reset(); }

    static void RunSeconds(float seconds) {
        // The half rounds to the nearest whole frame: 0.03 s is 1.8 frames and runs 2.
        PlayerLoop::RunFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5f));
    }

    // How many times `clip` started on `source` since the test began.
    static int Starts(const std::string& clip, const AudioSource* source) {
        int count = 0;
        for (const StartedSound& started : AudioSystem::started()) {
            count += started.clip == clip && started.source == source ? 1 : 0;
        }
        return count;
    }

    bool PlaysMusicOf(int level) const {
        // The clip is tested for null before its name is read, as a source may have no clip at
        // all.
        return music_->enabled() && music_->isPlaying() && music_->clip &&
               music_->clip->name == "music " + std::to_string(level);
    }

    SoundManager* sound_ = nullptr;
    AudioSource* music_ = nullptr;
    AudioSource* effects_ = nullptr;
    std::map<int, std::shared_ptr<AudioClip>> tracks_;
    bool holdMusicBack_ = false;
};

TEST_F(SoundManagerTest, TheMusicFadesOutOverItsTimeAndTheNextLevelBringsItsOwnBack) {
    sound_->StartLevelMusic(1);
    ASSERT_TRUE(PlaysMusicOf(1));
    EXPECT_FLOAT_EQ(music_->volume, 1.0f);

    // Whatever the volume was, the fade runs from full down.
    music_->volume = 0.4f;
    sound_->FadeOutMainMusic(2.0f);
    PlayerLoop::RunFrame();
    // One frame of a 2 s fade takes off about 0.008, so a fade from full reads near 0.99. One that
    // began at the 0.4 set above could not pass.
    EXPECT_GT(music_->volume, 0.95f);
    RunSeconds(1.0f);
    // 61 of the 120 frames have run, which leaves about 0.49.
    EXPECT_NEAR(music_->volume, 0.5f, 0.03f);
    RunSeconds(1.1f);
    EXPECT_FALSE(music_->enabled()) << "a finished fade switches the music off";
    EXPECT_FALSE(music_->isPlaying());

    sound_->StartLevelMusic(2);
    EXPECT_TRUE(PlaysMusicOf(2));
    EXPECT_FLOAT_EQ(music_->volume, 1.0f);
    // Longer than the earlier fade of 2 s, so a remnant of it would have shown in the volume or
    // stopped the music.
    RunSeconds(3.0f);
    EXPECT_TRUE(PlaysMusicOf(2));
    EXPECT_FLOAT_EQ(music_->volume, 1.0f) << "no fade left running";
}

TEST_F(SoundManagerTest, ALevelStartedDuringAFadeKeepsItsMusicAtFullVolume) {
    sound_->StartLevelMusic(4);
    sound_->FadeOutMainMusic(2.0f);
    RunSeconds(1.0f);
    sound_->StartLevelMusic(5);
    // The fade was half done when level 5 began. These 2 s run past its planned end, so if it were
    // still alive it would have silenced the new music.
    RunSeconds(2.0f);
    EXPECT_TRUE(PlaysMusicOf(5));
    EXPECT_FLOAT_EQ(music_->volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicStillBeingMadeStartsTheMomentItIsThereUnlessMusicIsOff) {
    struct Case {
        const char* name;
        bool musicOn;
        bool fadedMeanwhile;
        bool plays;
    };
    const Case cases[] = {
        {"music on", true, false, true},
        {"music switched off", false, false, false},
        {"the level finished first", true, true, false},
    };
    int level = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level per case gives the track a new name, so the count of starts at the end
        // covers this case alone.
        ++level;
        // Nothing left of the case before.
        music_->Stop();
        music_->clip = nullptr;
        // The switch toggles, so it is called just when the current setting differs from the
        // wanted one. The second case turns music off and the third turns it on again.
        if (sound_->_MusicVolume != (c.musicOn ? 1 : 0)) sound_->SwitchMusicVolume();
        holdMusicBack_ = true;
        sound_->StartLevelMusic(level);
        RunSeconds(0.5f);
        EXPECT_FALSE(PlaysMusicOf(level)) << "nothing to play yet";
        // The fade comes while the start is still waiting for its clip. It has to cancel that
        // wait; otherwise the track would begin after the level is over.
        if (c.fadedMeanwhile) sound_->FadeOutMainMusic(0.1f);
        holdMusicBack_ = false;
        // A single frame is allowed between the track being ready and its start.
        PlayerLoop::RunFrame();
        EXPECT_EQ(PlaysMusicOf(level), c.plays);
        RunSeconds(0.5f);
        EXPECT_EQ(PlaysMusicOf(level), c.plays);
        // Counted as well as observed, because a wait that kept going after success would start
        // the track again and still look like playing music.
        EXPECT_EQ(Starts("music " + std::to_string(level), music_), c.plays ? 1 : 0);
    }
}

TEST_F(SoundManagerTest, EachCoinRingsOnceOnTheMusicSourceWithoutWakingTheMusic) {
    struct Case {
        const char* name;
        bool effectsOn;
        bool musicFadedOut;
        int rings;
    };
    const Case cases[] = {
        {"under the music", true, false, 20},
        {"after the finish's fade", true, true, 20},
        {"effects off", false, false, 0},
    };
    int level = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;
        sound_->_SFXVolume = c.effectsOn ? 1 : 0;
        sound_->StartLevelMusic(level);
        if (c.musicFadedOut) {
            sound_->FadeOutMainMusic(1.0f);
            // Outlasts the 1 s fade, so the coins below ring on a source that the fade has
            // switched off.
            RunSeconds(1.2f);
            ASSERT_FALSE(music_->enabled());
        }
        // The list of starts keeps growing through the cases, so the rings are measured as a
        // difference.
        const int before = Starts("coin", music_);
        for (int coin = 0; coin < 20; ++coin) {
            sound_->PlayCoinCollect();
            // Two frames apart, while the clip lasts a full second: the rings overlap heavily, and
            // none may be swallowed by the one before.
            RunSeconds(0.03f);
        }
        EXPECT_EQ(Starts("coin", music_) - before, c.rings);
        EXPECT_EQ(Starts("coin", effects_), 0) << "the effects source may be pitched by a tool";
        // The play position is past zero just where the music was not faded out, so coins neither
        // stop running music nor revive faded music.
        EXPECT_EQ(music_->time() > 0.0f, !c.musicFadedOut) << "the music is as it was";
        EXPECT_EQ(Starts("music " + std::to_string(level), music_), 1);
    }
}

}  // namespace
