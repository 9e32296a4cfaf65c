#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "app/command_line.h"
#include "app/icon_painter.h"
#include "content/demo/demo_runner.h"
#include "content/levels/level_check.h"
#include "content/levels/level_folder.h"
#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/headless_runner.h"
#include "engine/app/player_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/default_log_handler.h"
#include "engine/core/printable_text.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/picture_writer.h"
#include "engine/render/render_pipeline.h"
#include "game/persistence/encryptor_class.h"

using namespace engine;
using namespace game;

namespace {

// One line per given option that the chosen mode does not use, so that
// nobody waits for something that will not happen.
void WarnIgnored(bool given, const char* option, const char* why) {
    if (given) std::fprintf(stderr, "marblecast: warning: %s is ignored %s\n", option, why);
}

void WarnIgnoredForMode(const GameOptions& options) {
    if (options.checkLevels) {
        const char* why = "by --check-levels";
        WarnIgnored(options.framesGiven, "--frames", why);
        WarnIgnored(options.levelGiven, "--level", why);
        WarnIgnored(options.completeLevelsGiven, "--complete-levels", why);
        WarnIgnored(!options.screenshot.empty(), "--screenshot", why);
        WarnIgnored(options.demoScene, "--demo-scene", why);
        WarnIgnored(!options.icons.empty(), "--icons", why);
    } else if (options.demoScene) {
        WarnIgnored(options.headless && options.screenshot.empty(), "--headless",
                    "by --demo-scene without --screenshot (the showcase opens a window)");
        WarnIgnored(options.completeLevelsGiven, "--complete-levels", "by --demo-scene");
        WarnIgnored(options.framesGiven, "--frames", "by --demo-scene");
        WarnIgnored(options.levelGiven, "--level", "by --demo-scene");
        WarnIgnored(!options.icons.empty(), "--icons", "by --demo-scene");
    } else if (!options.icons.empty()) {
        const char* why = "by --icons (the icon is drawn from level 1 as it is played)";
        WarnIgnored(options.framesGiven, "--frames", why);
        WarnIgnored(options.levelGiven, "--level", why);
        WarnIgnored(options.autoplay > 0, "--autoplay", why);
        WarnIgnored(options.completeLevelsGiven, "--complete-levels", why);
        WarnIgnored(!options.screenshot.empty(), "--screenshot", why);
        WarnIgnored(!options.screenshots.empty(), "--screenshots", why);
    } else if (options.autoplay > 0) {
        WarnIgnored(options.completeLevelsGiven, "--complete-levels", "with --autoplay");
        WarnIgnored(options.framesGiven, "--frames",
                    "with --autoplay (it runs until the levels are played)");
    } else if (!options.screenshot.empty()) {
        WarnIgnored(options.completeLevelsGiven, "--complete-levels", "with --screenshot");
    } else if (options.completeLevels > 0) {
        WarnIgnored(options.framesGiven, "--frames",
                    "with --complete-levels (it runs until the levels are done)");
    }
}

// What a run needs of the install, checked before the data folder is touched.
enum class Needs { AssetsFolder, Game };

// The game needs at least one good level, and the cipher settings without
// which no save can be told good from damaged. One line when it lacks one.
bool InstallHoldsTheGame() {
    const std::filesystem::path folder = LevelFolder::BuiltIn();
    if (LevelFolder::ThisRun().levels.empty()) {
        std::fprintf(stderr, "marblecast: %s\n",
                     LevelFolder::NoValidLevel(folder.string()).c_str());
        return false;
    }
    return EncryptorClass::LoadSettings();
}

ApplicationOptions ApplicationOptionsOf(const GameOptions& options, bool headless) {
    ApplicationOptions application;
    application.headless = headless;
    application.dataDir = options.dataDir;
    application.assetsDir = options.assetsDir;
    return application;
}

// The folders of the command line, with the assets folder checked; the data
// folder is not touched.
bool UseFolders(const GameOptions& options, bool headless) {
    Debug::defaultHandler().SetEchoPlainLines(options.verbose);
    Application::UseFolders(ApplicationOptionsOf(options, headless));
    return Application::CheckAssetsFolder();
}

bool StartApplication(const GameOptions& options, bool headless, Needs needs = Needs::Game) {
    Runtime::Reset();
    if (!UseFolders(options, headless)) return false;
    if (needs == Needs::Game && !InstallHoldsTheGame()) return false;
    if (!Application::Initialize(ApplicationOptionsOf(options, headless))) return false;
    Random::InitState(options.seed);
    return true;
}

void StopApplication() {
    Application::Shutdown();
    // Written by the quit sequence; let go so that the reset below does not
    // read the file again (and report its faults a second time).
    PlayerPrefs::Close();
    // The scene's objects go before the program's static state does.
    Runtime::Reset();
}

// The first line of each run in the log, with what a bug report needs.
void LogStartUp(const std::string& mode, const std::string& renderer) {
    Debug::Log("Marblecast " + Application::version() + " started (" + mode + "); data folder " +
               Application::persistentDataPath() + "; assets folder " + Application::dataPath() +
               "; renderer " + renderer + "; audio " + AudioSystem::backendName());
}

// A run without a window ends with a failure status when it did not do its
// job or when progress it made was not saved, with one line saying why.
int HeadlessExitStatus(bool done) {
    const std::string& unsaved = Application::unsavedDataReason();
    // The reason may quote a damaged file.
    if (!unsaved.empty()) {
        std::fprintf(stderr, "marblecast: not saved: %s\n",
                     PrintableText::OneLine(unsaved).c_str());
    }
    return done && unsaved.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

std::string RendererOf(const Window& window) {
    return window.glRenderer() + " (" + window.videoDriver() + ")";
}

AutoplayRun::Options AutoplayOptions(const GameOptions& options) {
    AutoplayRun::Options autoplay;
    autoplay.levels = options.autoplay;
    autoplay.seed = options.seed;
    autoplay.startLevel = options.level;
    autoplay.screenshotPath = options.screenshot;
    if (options.autoplayShape >= 0) autoplay.shapeEntry = options.autoplayShape;
    return autoplay;
}

// The game in a window, in real time. Nothing when no window could be
// opened (after one line saying why), so that the caller can go on headless.
std::optional<int> RunWindowed(const GameOptions& options) {
    if (!StartApplication(options, false)) return CommandLine::kBadUsage;
    std::string whyNot;
    std::unique_ptr<Window> window = WindowRunner::Open(WindowOptions{}, &whyNot);
    if (!window) {
        Debug::LogWarning("No window (" + whyNot + "); running headless");
        StopApplication();
        return std::nullopt;
    }
    window->SetIcon(
        IconPainter::FileName(IconPainter::AssetsFolder(), IconPainter::kWindowIconSize));
    WarnIgnored(options.framesGiven, "--frames", "in a window (it runs until you close it)");
    LogStartUp("window", RendererOf(*window));
    Ref<AutoplayRun> run;
    if (options.autoplay > 0) {
        run = AutoplayRun::Begin(AutoplayOptions(options));
    } else {
        LevelFlowDriver::Begin(0, options.level);
    }
    WindowRunner::Run(*window, 0);
    const bool shapeMissing = run && run->shapeMissing;
    Application::FinishPlaying();
    WindowRunner::Close();
    window.reset();
    StopApplication();
    return shapeMissing ? CommandLine::kBadUsage : EXIT_SUCCESS;
}

// Reads only the level files: neither the data folder nor its lock, so the
// check runs beside a game and leaves no folder behind.
int RunCheckLevels(const GameOptions& options) {
    if (!UseFolders(options, true)) return CommandLine::kBadUsage;
    // The option given alone reads as one empty name.
    std::vector<std::filesystem::path> files;
    for (const std::string& file : options.checkLevelFiles) {
        if (!file.empty()) files.emplace_back(file);
    }
    return LevelCheck::Run(files, std::cout, std::cerr);
}

int RunDemoScene(const GameOptions& options) {
    if (!StartApplication(options, !options.screenshot.empty(), Needs::AssetsFolder)) {
        return CommandLine::kBadUsage;
    }
    LogStartUp("demo scene", "opened by the demo");
    DemoOptions demo;
    demo.screenshotPath = options.screenshot;
    const int result = RunDemo(demo);
    StopApplication();
    return result;
}

// One frame of the game, drawn offscreen after the given frames in
// deterministic time, so that the picture is the same on every machine.
int RunGameScreenshot(const GameOptions& options) {
    if (!StartApplication(options, true)) return CommandLine::kBadUsage;
    std::unique_ptr<Window> window = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    if (!window) {
        StopApplication();
        return EXIT_FAILURE;
    }
    LogStartUp("screenshot", RendererOf(*window));
    LevelFlowDriver::Begin(0, options.level);
    WindowRunner::RunOffscreenFrames(options.frames);
    const bool written = RenderPipeline::SaveScreenshot(options.screenshot);
    if (written) std::printf("marblecast: wrote %s\n", options.screenshot.c_str());
    WindowRunner::Close();
    window.reset();
    StopApplication();
    return HeadlessExitStatus(written);
}

// The scripted player's levels headless, in deterministic time; fails when
// a level stopped before its deform button.
int RunAutoplayHeadless(const GameOptions& options) {
    if (!StartApplication(options, true)) return CommandLine::kBadUsage;
    const bool pictures = !options.screenshot.empty() || !options.screenshots.empty();
    LogStartUp("autoplay", pictures ? "offscreen" : "none");
    // Pictures are drawn only when asked for.
    std::unique_ptr<Window> offscreen;
    if (pictures) offscreen = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    // Only the frames written are drawn; the rest cost what headless ones do.
    RenderPipeline::SetDrawEachFrame(false);
    AutoplayRun::Options autoplay = AutoplayOptions(options);
    autoplay.screenshotDir = options.screenshots;
    const Ref<AutoplayRun> run(AutoplayRun::Begin(autoplay));
    const HeadlessRunSummary summary = HeadlessRunner::Run(std::numeric_limits<int>::max());
    PictureWriter::Flush();
    if (offscreen) {
        WindowRunner::Close();
        offscreen.reset();
    }
    const bool finished = run && run->finished();
    // A shape the shop does not have was said in one line already.
    const bool shapeMissing = run && run->shapeMissing;
    if (!finished && !shapeMissing) {
        std::fputs("marblecast: the scripted player did not finish\n", stderr);
    }
    std::printf("marblecast: %d frames, %.3f s simulated, %.1f ms wall, seed %u\n", summary.frames,
                summary.simulatedSeconds, summary.wallMilliseconds, options.seed);
    StopApplication();
    if (shapeMissing) return CommandLine::kBadUsage;
    return HeadlessExitStatus(finished);
}

// Level 1 played by the scripted player until its result card, then the
// icon drawn from the piece as the card shows it.
int RunIconsIn(const GameOptions& icons) {
    if (!StartApplication(icons, true)) return CommandLine::kBadUsage;
    std::unique_ptr<Window> offscreen =
        WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    if (!offscreen) {
        std::fputs("marblecast: no OpenGL context to draw the icon in\n", stderr);
        StopApplication();
        return EXIT_FAILURE;
    }
    LogStartUp("icons", RendererOf(*offscreen));
    AutoplayRun::Options autoplay = AutoplayOptions(icons);
    autoplay.levels = 1;
    autoplay.print = false;
    autoplay.screenshotPath.clear();
    AutoplayRun::Begin(autoplay);
    const Ref<IconPainter> painter(IconPainter::Begin(icons.icons));
    HeadlessRunner::Run(autoplay.maxFramesPerLevel);
    const bool written = painter && painter->written();
    if (!written) std::fputs("marblecast: the icon was not drawn\n", stderr);
    WindowRunner::Close();
    offscreen.reset();
    StopApplication();
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

// A new, empty folder under the system's temporary folder; empty when none
// can be made.
std::filesystem::path ThrowAwayFolder() {
    std::error_code failure;
    std::string pattern =
        (std::filesystem::temp_directory_path(failure) / "marblecast-icons.XXXXXX").string();
    if (failure || ::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// The game's icon, drawn from level 1's piece as the scripted player finishes
// it, in deterministic time so that the icon is the same on every machine.
// Finishing a level writes its paint into the data folder, so without
// --data-dir the run plays in a throw-away one and the player's own level 1
// stays as it is.
int RunIcons(const GameOptions& options) {
    if (!IconPainter::PrepareFolder(options.icons)) return CommandLine::kBadUsage;
    GameOptions icons = options;
    icons.level = 1;
    std::filesystem::path throwAway;
    if (icons.dataDir.empty()) {
        throwAway = ThrowAwayFolder();
        if (throwAway.empty()) {
            std::fputs("marblecast: no temporary folder to play level 1 in; pass --data-dir\n",
                       stderr);
            return CommandLine::kBadUsage;
        }
        icons.dataDir = throwAway.string();
    }
    const int status = RunIconsIn(icons);
    std::error_code ignored;
    if (!throwAway.empty()) std::filesystem::remove_all(throwAway, ignored);
    return status;
}

int RunHeadless(const GameOptions& options) {
    if (options.autoplay > 0) return RunAutoplayHeadless(options);
    if (!StartApplication(options, true)) return CommandLine::kBadUsage;
    LogStartUp("headless", "none");
    const LevelRunResult run =
        LevelFlowDriver::Run({options.completeLevels, options.frames, options.level});
    const HeadlessRunSummary& summary = run.frames;
    if (options.completeLevelsGiven) {
        std::printf("completed %d levels; now at level %d\n", run.levelsCompleted,
                    run.currentLevel);
    } else {
        std::printf("marblecast: %d frames, %.3f s simulated, %.1f ms wall, seed %u\n",
                    summary.frames, summary.simulatedSeconds, summary.wallMilliseconds,
                    options.seed);
    }
    StopApplication();
    return HeadlessExitStatus(run.finished);
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<GameOptions, int> parsed = CommandLine::Parse(argc, argv);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    const GameOptions& options = std::get<GameOptions>(parsed);
    WarnIgnoredForMode(options);
    if (options.checkLevels) return RunCheckLevels(options);
    if (options.demoScene) return RunDemoScene(options);
    if (!options.icons.empty()) return RunIcons(options);
    if (!options.screenshot.empty() && options.autoplay == 0) return RunGameScreenshot(options);
    if (!options.headless && !options.completeLevelsGiven && options.screenshot.empty()) {
        if (std::optional<int> windowed = RunWindowed(options)) return *windowed;
    }
    return RunHeadless(options);
}
