#pragma once

#include <memory>

#include "engine/audio/music_loop.h"

class SceneBuilder;
namespace engine {
class AudioClip;
}  // namespace engine
namespace game {
class SoundManager;
}  // namespace game

// The game's sound: the sound manager with its music and effects sources and
// the clips it plays, all synthesised so the game ships no sound files.
class SoundBuilder {
public:
    static game::SoundManager* Build(SceneBuilder& scene);

    // The music of level n: a theme of its own (chords, mode, tempo, key)
    // and a tune grown from the level's number, a few minutes long so that
    // a level is over before its music comes round again.
    static engine::MusicLoopStyle MusicStyleFor(int level);
    // Music is made at this rate: soft pads and bells lose nothing above
    // 11 kHz, and a track takes half the memory.
    static constexpr int kMusicFrequency = 22050;
    // At least this long.
    static constexpr float kMusicSeconds = 180.0f;
    // Level n's music, made on a worker thread on the first ask so the frame
    // never waits for it; null until it is ready. One track is kept: asking
    // for another level starts that one instead.
    static std::shared_ptr<engine::AudioClip> LevelMusic(int level);
};
