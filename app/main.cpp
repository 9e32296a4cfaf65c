#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/scenes/headless_level_run.h"
#include "engine/app/application.h"
#include "engine/app/headless_runner.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace {

constexpr int kHeadlessFrames = 120;
// Headless runs repeat exactly unless a seed is asked for.
constexpr std::uint32_t kHeadlessSeed = 1;
// CLI11 reports bad options with codes of its own; ours is always 2.
constexpr int kBadOptionsExitCode = 2;

struct CommandLine {
    bool headless = false;
    int frames = kHeadlessFrames;
    std::string dataDir;
    std::string assetsDir;
    std::uint32_t seed = kHeadlessSeed;
    // Reserved for starting at a given level once the game exists.
    int level = 0;
    // Debug: finish this many levels one after the other, then exit.
    int completeLevels = 0;
};

// CLI11's own range check reports its limits as doubles; this one says what
// it wants.
const CLI::Validator kCountAtLeastOne(
    [](std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, failure] = std::from_chars(text.data(), end, value);
        if (failure == std::errc() && stop == end && value >= 1) return {};
        return "expected a whole number of at least 1, got \"" + text + "\"";
    },
    "N>0");

void DescribeOptions(CLI::App& cli, CommandLine& options) {
    cli.set_version_flag("--version", Application::version());
    cli.add_flag("--headless", options.headless,
                 "Run without window or sound, in deterministic time");
    cli.add_option("--frames", options.frames, "Frames to run headless")
        ->check(kCountAtLeastOne)
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the save, preferences and log (default: "
                   "$XDG_DATA_HOME/marblecast or ~/.local/share/marblecast)");
    cli.add_option("--assets", options.assetsDir,
                   "Assets folder (default: $MARBLECAST_ASSETS, else the built-in one)");
    cli.add_option("--seed", options.seed, "Seed of the random stream (default: 1 headless)");
    cli.add_option("--level", options.level, "Level to start at (reserved)")
        ->check(kCountAtLeastOne);
    cli.add_option("--complete-levels", options.completeLevels,
                   "Debug: complete N levels through the level flow, then exit")
        ->check(kCountAtLeastOne);
}

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Until the game scene exists there is nothing to show in a window, so every
// run is headless; the message says why when a window was expected.
void ExplainHeadlessFallback(const CommandLine& options) {
    if (options.headless) return;
    if (!HasDisplay()) {
        std::fputs("marblecast: no display found; running headless\n", stderr);
    } else {
        std::fputs("marblecast: the windowed game is not built yet; running headless\n", stderr);
    }
}

int RunHeadless(const CommandLine& options) {
    Runtime::Reset();
    ApplicationOptions application;
    application.headless = true;
    application.dataDir = options.dataDir;
    application.assetsDir = options.assetsDir;
    if (!Application::Initialize(application)) return EXIT_FAILURE;
    Random::InitState(options.seed);
    const LevelRunResult run = HeadlessLevelRun::Run({options.completeLevels, options.frames});
    const HeadlessRunSummary& summary = run.frames;
    if (options.completeLevels > 0) {
        std::printf("completed %d levels; now at level %d\n", run.levelsCompleted,
                    run.currentLevel);
    } else {
        std::printf("marblecast: %d frames, %.3f s simulated, %.1f ms wall, seed %u\n",
                    summary.frames, summary.simulatedSeconds, summary.wallMilliseconds,
                    options.seed);
    }
    Application::Shutdown();
    // The scene's objects go before the program's static state does.
    Runtime::Reset();
    return run.finished ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine options;
    CLI::App cli{"Marblecast: pour coloured balls into a carved mould and match the picture."};
    DescribeOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = cli.exit(error);
        return code == 0 ? 0 : kBadOptionsExitCode;
    }
    ExplainHeadlessFallback(options);
    return RunHeadless(options);
}
