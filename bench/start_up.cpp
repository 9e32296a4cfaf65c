// Starting the game. The whole program as a player's first moments run it,
// `marblecast --headless --frames 10` (the loading scene, the game scene
// with its level catalogue and interface, ten frames), timed as a process
// from outside; then the game scene built again inside one process, as every
// level start builds it, with its pictures already drawn.
// Goals: the program under 60 ms; a scene built again draws no picture.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/sprite_factory.h"
#include "tests/support/headless_game.h"

extern char** environ;

using namespace engine;

namespace {

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / "marblecast-bench-start-up";

const std::filesystem::path& EmptiedFolder() {
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    return kFolder;
}

// Runs the program to its end with its output thrown away; false when it
// could not be started or failed.
bool RunProgram(std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartHeadlessTenFrames(benchmark::State& state) {
    const std::string folder = EmptiedFolder().string();
    for (auto _ : state) {
        if (!RunProgram(
                {MARBLECAST_BINARY, "--headless", "--frames", "10", "--data-dir", folder})) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
    }
    std::filesystem::remove_all(kFolder);
}
BENCHMARK(BM_StartHeadlessTenFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSceneBuiltAgain(benchmark::State& state) {
    {
        HeadlessGame game(EmptiedFolder());
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
        const std::size_t drawn = SpriteFactory::PicturesDrawn();
        for (auto _ : state) {
            SceneManager::LoadScene(kGameSceneName);
            PlayerLoop::RunFrames(1);
        }
        state.counters["pictures_drawn"] =
            static_cast<double>(SpriteFactory::PicturesDrawn() - drawn);
    }
    std::filesystem::remove_all(kFolder);
}
BENCHMARK(BM_GameSceneBuiltAgain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
