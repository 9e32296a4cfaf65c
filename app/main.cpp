#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "content/demo/demo_runner.h"
#include "content/levels/level_check.h"
#include "content/levels/level_folder.h"
#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/headless_runner.h"
#include "engine/app/window_runner.h"
#include "engine/core/debug.h"
#include "engine/core/default_log_handler.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/render_pipeline.h"

using namespace engine;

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
    // The level the run starts at (0: the saved one).
    int level = 0;
    // Check level files (the built-in ones when none is given) and exit.
    std::vector<std::string> checkLevelFiles;
    CLI::Option* checkLevels = nullptr;
    // Debug: finish this many levels one after the other, then exit.
    int completeLevels = 0;
    // Plain log lines on the terminal too, not only in the log file.
    bool verbose = false;
    // The rendering showcase instead of the game.
    bool demoScene = false;
    // Draw offscreen after --frames frames, write this PNG and exit.
    std::string screenshot;
    // The scripted player plays this many levels, then the program exits.
    int autoplay = 0;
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

// --check-levels [FILE...]: with no file, the built-in level folder.
void DescribeCheckLevels(CLI::App& cli, CommandLine& options) {
    options.checkLevels =
        cli.add_option("--check-levels", options.checkLevelFiles,
                       "Check level files (the built-in ones when none is given): a line per "
                       "level, exit 1 when any is bad")
            ->expected(0, CLI::detail::expected_max_vector_size)
            ->type_name("[FILE...]");
}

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
    cli.add_option("--level", options.level,
                   "Start the run at level N (the saved progress changes only when a level "
                   "is finished)")
        ->check(kCountAtLeastOne);
    DescribeCheckLevels(cli, options);
    cli.add_flag("--verbose", options.verbose,
                 "Print every log line, not only warnings and errors (all go to the log file)");
    cli.add_option("--complete-levels", options.completeLevels,
                   "Debug: complete N levels through the level flow, then exit")
        ->check(kCountAtLeastOne);
    cli.add_flag("--demo-scene", options.demoScene,
                 "Show the rendering showcase (a lit mould, 2,000 balls, particles, a panel)");
    cli.add_option("--autoplay", options.autoplay,
                   "The scripted player plays N levels (headless, or in the window to watch) "
                   "and prints one line per level")
        ->check(kCountAtLeastOne);
    cli.add_option("--screenshot", options.screenshot,
                   "Draw one frame offscreen (after --frames frames of the game), write it as "
                   "PNG to FILE and exit");
}

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

bool StartApplication(const CommandLine& options, bool headless) {
    Runtime::Reset();
    ApplicationOptions application;
    application.headless = headless;
    application.dataDir = options.dataDir;
    application.assetsDir = options.assetsDir;
    Debug::defaultHandler().SetEchoPlainLines(options.verbose);
    if (!Application::Initialize(application)) return false;
    Random::InitState(options.seed);
    return true;
}

void StopApplication() {
    Application::Shutdown();
    // The scene's objects go before the program's static state does.
    Runtime::Reset();
}

// The game needs at least one good level; a catalogue without one is said
// once, and the run ends with the status of bad input.
std::optional<int> RefuseEmptyCatalogue() {
    const std::filesystem::path folder = LevelFolder::BuiltIn();
    if (!LevelFolder::Load(folder).levels.empty()) return std::nullopt;
    std::fprintf(stderr, "marblecast: %s\n", LevelFolder::NoValidLevel(folder.string()).c_str());
    StopApplication();
    return kBadOptionsExitCode;
}

// The game in a window, in real time. Nothing when no window could be
// opened, so that the caller can go on headless.
std::optional<int> RunWindowed(const CommandLine& options) {
    if (!HasDisplay()) {
        std::fputs("marblecast: no display found; running headless\n", stderr);
        return std::nullopt;
    }
    if (!StartApplication(options, false)) return EXIT_FAILURE;
    if (std::optional<int> refused = RefuseEmptyCatalogue()) return *refused;
    std::unique_ptr<Window> window = WindowRunner::Open(WindowOptions{});
    if (!window) {
        StopApplication();
        std::fputs("marblecast: no window could be opened; running headless\n", stderr);
        return std::nullopt;
    }
    if (options.autoplay > 0) {
        AutoplayRun::Options autoplay;
        autoplay.levels = options.autoplay;
        autoplay.seed = options.seed;
        autoplay.startLevel = options.level;
        AutoplayRun::Begin(autoplay);
    } else {
        LevelFlowDriver::Begin(0, options.level);
    }
    WindowRunner::Run(*window, 0);
    Application::FinishPlaying();
    WindowRunner::Close();
    window.reset();
    StopApplication();
    return EXIT_SUCCESS;
}

int RunCheckLevels(const CommandLine& options) {
    if (!StartApplication(options, true)) return EXIT_FAILURE;
    // The option given alone reads as one empty name.
    std::vector<std::filesystem::path> files;
    for (const std::string& file : options.checkLevelFiles) {
        if (!file.empty()) files.emplace_back(file);
    }
    const int result = LevelCheck::Run(files, std::cout, std::cerr);
    StopApplication();
    return result;
}

int RunDemoScene(const CommandLine& options) {
    if (!StartApplication(options, !options.screenshot.empty())) return EXIT_FAILURE;
    DemoOptions demo;
    demo.screenshotPath = options.screenshot;
    const int result = RunDemo(demo);
    StopApplication();
    return result;
}

// One frame of the game, drawn offscreen after the given frames in
// deterministic time, so that the picture is the same on every machine.
int RunGameScreenshot(const CommandLine& options) {
    if (!StartApplication(options, true)) return EXIT_FAILURE;
    if (std::optional<int> refused = RefuseEmptyCatalogue()) return *refused;
    std::unique_ptr<Window> window = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    if (!window) {
        StopApplication();
        return EXIT_FAILURE;
    }
    LevelFlowDriver::Begin(0, options.level);
    PlayerLoop::RunFrames(options.frames);
    const bool written = RenderPipeline::SaveScreenshot(options.screenshot);
    if (written) std::printf("marblecast: wrote %s\n", options.screenshot.c_str());
    WindowRunner::Close();
    window.reset();
    StopApplication();
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The scripted player's levels headless, in deterministic time; fails when
// a level stopped before its deform button.
int RunAutoplayHeadless(const CommandLine& options) {
    if (!StartApplication(options, true)) return EXIT_FAILURE;
    if (std::optional<int> refused = RefuseEmptyCatalogue()) return *refused;
    // Pictures are drawn only when asked for.
    std::unique_ptr<Window> offscreen;
    if (!options.screenshot.empty()) {
        offscreen = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    }
    AutoplayRun::Options autoplay;
    autoplay.levels = options.autoplay;
    autoplay.seed = options.seed;
    autoplay.startLevel = options.level;
    autoplay.screenshotPath = options.screenshot;
    const Ref<AutoplayRun> run(AutoplayRun::Begin(autoplay));
    const HeadlessRunSummary summary = HeadlessRunner::Run(std::numeric_limits<int>::max());
    if (offscreen) {
        WindowRunner::Close();
        offscreen.reset();
    }
    const bool finished = run && run->finished();
    if (!finished) std::fputs("marblecast: the scripted player did not finish\n", stderr);
    std::printf("marblecast: %d frames, %.3f s simulated, %.1f ms wall, seed %u\n", summary.frames,
                summary.simulatedSeconds, summary.wallMilliseconds, options.seed);
    StopApplication();
    return finished ? EXIT_SUCCESS : EXIT_FAILURE;
}

int RunHeadless(const CommandLine& options) {
    if (options.autoplay > 0) return RunAutoplayHeadless(options);
    if (!StartApplication(options, true)) return EXIT_FAILURE;
    if (std::optional<int> refused = RefuseEmptyCatalogue()) return *refused;
    const LevelRunResult run =
        LevelFlowDriver::Run({options.completeLevels, options.frames, options.level});
    const HeadlessRunSummary& summary = run.frames;
    if (options.completeLevels > 0) {
        std::printf("completed %d levels; now at level %d\n", run.levelsCompleted,
                    run.currentLevel);
    } else {
        std::printf("marblecast: %d frames, %.3f s simulated, %.1f ms wall, seed %u\n",
                    summary.frames, summary.simulatedSeconds, summary.wallMilliseconds,
                    options.seed);
    }
    StopApplication();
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
    if (options.checkLevels->count() > 0) return RunCheckLevels(options);
    if (options.demoScene) return RunDemoScene(options);
    if (!options.screenshot.empty() && options.autoplay == 0) return RunGameScreenshot(options);
    if (!options.headless && options.completeLevels == 0 && options.screenshot.empty()) {
        if (std::optional<int> windowed = RunWindowed(options)) return *windowed;
    }
    return RunHeadless(options);
}
