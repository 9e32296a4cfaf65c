// What the game's synthesised sound costs. A level's music is made on a
// worker thread when the level starts and plays once it is ready, so its
// time is how long a level stays silent at its start; the frame never waits
// for it. The tool loops and the short effects are made once per run.
//
//   BM_LevelMusic/<level>: one level's whole track, in milliseconds.
//   BM_LevelMusicReady: from the ask to the track in hand, as the game
//     waits for it (polling once per 60 Hz frame).
//   BM_MusicFirstPlay: the frame that starts a new track on OpenAL (the
//     loopback renderer, so no sound card is needed): the track is handed
//     to OpenAL as 16-bit samples in that frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "content/scenes/world/sound_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

void BM_LevelMusic(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const MusicLoopStyle style = SoundBuilder::MusicStyleFor(level);
    for (auto _ : state) {
        auto clip = MusicLoop::Generate(style, "music", SoundBuilder::kMusicFrequency);
        benchmark::DoNotOptimize(clip);
        state.counters["seconds of music"] = clip->length();
        state.counters["MB"] = static_cast<double>(clip->data().size_bytes()) / 1e6;
    }
}
BENCHMARK(BM_LevelMusic)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_LevelMusicReady(benchmark::State& state) {
    int level = 100;
    for (auto _ : state) {
        ++level;
        int frames = 0;
        while (SoundBuilder::LevelMusic(level) == nullptr) {
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        state.counters["frames waited"] = frames;
    }
}
BENCHMARK(BM_LevelMusicReady)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MusicFirstPlay(benchmark::State& state) {
    Runtime::Reset();
    if (AudioSystem::Initialize(AudioBackendKind::Loopback) != AudioBackendKind::Loopback) {
        state.SkipWithError("no OpenAL loopback");
        return;
    }
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->playOnAwake = false;
    int level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // A new clip each time: OpenAL keeps what it was given once.
        music->clip = MusicLoop::Generate(SoundBuilder::MusicStyleFor(level++), "music",
                                          SoundBuilder::kMusicFrequency);
        state.ResumeTiming();
        music->Play();
        state.PauseTiming();
        music->Stop();
        music->clip = nullptr;
        state.ResumeTiming();
    }
    AudioSystem::Shutdown();
    Runtime::Reset();
}
BENCHMARK(BM_MusicFirstPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
