#include "app/autoplay/autoplay_run.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "app/autoplay/auto_player.h"
#include "app/autoplay/screen_reader.h"
#include "content/scenes/level_flow_driver.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_pipeline.h"
#include "game/balls/area_info.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

double WallMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The process's resident memory now and at its peak, in kB, as the kernel
// counts it (0 where /proc is not there): after each level with --verbose,
// so a run shows whether memory stays flat from level to level.
struct Resident {
    long now = 0;
    long peak = 0;
};

Resident ResidentMemory() {
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") status >> resident.now;
        if (key == "VmHWM:") status >> resident.peak;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return resident;
}

// With the heap in use beside it: what the allocator holds on to but the
// game has freed counts as resident, not as in use.
void LogResidentMemory(int level) {
    const Resident resident = ResidentMemory();
    const double heapInUse = static_cast<double>(mallinfo2().uordblks);
    char line[160];
    std::snprintf(line, sizeof line,
                  "autoplay: level %d: resident %.1f MB (peak %.1f MB), heap in use %.1f MB", level,
                  resident.now / 1024.0, resident.peak / 1024.0, heapInUse / (1024.0 * 1024.0));
    Debug::Log(line);
}

bool InPlay(const Ref<Transform>& ball) { return ball && ball->gameObject()->activeInHierarchy(); }

// Filled and correct balls over the capacity, in whole percent, as the
// level controller counts them but of the balls still on the piece: an
// area's lists keep a ball that left until its next count.
void Figures(const GameManager& controller, AutoplayLevel& level) {
    long capacity = 0, balls = 0, correct = 0;
    for (const Ref<AreaInfo>& area : controller._Areas) {
        if (!area) continue;
        capacity += area->_BallCapacity;
        const auto& right = area->_CorrectBallsInArea;
        for (const Ref<Transform>& ball : area->_BallsInArea) {
            if (!InPlay(ball)) continue;
            ++balls;
            if (std::find(right.begin(), right.end(), ball) != right.end()) ++correct;
        }
    }
    if (capacity <= 0) return;
    level.fillPercent = static_cast<int>(std::min(balls, capacity) * 100 / capacity);
    level.correctPercent = static_cast<int>(std::min(correct, capacity) * 100 / capacity);
}

constexpr int kHalf = 50;
// The figures are taken this long after the deform button showed, once the
// balls still falling when the player stopped have landed.
constexpr double kSettleSeconds = 0.5;
// At the map the player looks this long before it goes on (the unlock
// animation of a level just opened takes about a second), and the picture
// is taken in the middle of that animation.
constexpr double kMapLookSeconds = 1.4;
constexpr double kMapPictureSeconds = 0.85;
// Between two steps of the row the player lets it settle.
constexpr double kMapStepSeconds = 0.6;
// A card this near the middle of the screen is the one in front.
constexpr float kCentredShare = 0.12f;
// The result screen's button to the next level.
constexpr const char* kContinueLabel = "Continue";
// The result card is read once it has read the same this long: its stars
// pop in 0.3 s apart after the percentage has counted up.
constexpr double kResultSteadySeconds = 0.5;
// Once all its stars are up under the piece on the wall, the player takes
// this long a look before tapping on.
constexpr double kGalleryLookSeconds = 0.5;

// What the line says of a level that stopped short.
const char* Unfinished(const AutoplayLevel& level) {
    if (!level.reachedDeform) return " (stopped before the deform button)";
    if (level.finishAsked && !level.reachedFinish) return " (stopped before the finish button)";
    return "";
}

void SayWritten(const std::string& path, bool ok) {
    if (ok) std::printf("marblecast: wrote %s\n", path.c_str());
}

// Drawn at once, written while the run goes on.
void Capture(const std::string& path) { RenderPipeline::QueueScreenshot(path, &SayWritten); }

// "87.3%" as the line prints it.
std::string Match(const AutoplayLevel& level) {
    if (!level.resultRead) return "-";
    std::string shown = level.matchShown;
    if (!shown.empty() && shown.back() == '%') shown.pop_back();
    return shown + " %";
}

}  // namespace

AutoplayRun* AutoplayRun::Begin(const Options& options) {
    LevelFlowDriver::Begin(0, options.startLevel);
    GameObject* object = GameObject::Create("AutoplayRun");
    DontDestroyOnLoad(object);
    auto* run = object->AddComponent<AutoplayRun>();
    run->options = options;
    run->random.seed(options.seed);
    return run;
}

std::string AutoplayRun::Line(const AutoplayLevel& level) {
    char line[300];
    std::snprintf(line, sizeof line,
                  "level %d: fill %d %%, correctness %d %%, match %s, %d stars, %d frames, %.1f s "
                  "simulated, %.0f ms wall%s",
                  level.level, level.fillPercent, level.correctPercent, Match(level).c_str(),
                  level.stars, level.frames, level.simulatedSeconds, level.wallMilliseconds,
                  Unfinished(level));
    return line;
}

std::string AutoplayRun::Summary(const std::vector<AutoplayLevel>& levels) {
    int stars = 0, frames = 0;
    double simulated = 0.0, wall = 0.0;
    for (const AutoplayLevel& level : levels) {
        stars += level.stars;
        frames += level.frames;
        simulated += level.simulatedSeconds;
        wall += level.wallMilliseconds;
    }
    const double average = levels.empty() ? 0.0 : static_cast<double>(stars) / levels.size();
    char line[300];
    std::snprintf(line, sizeof line,
                  "autoplay: %zu levels, %d stars (%.2f a level), %d frames, %.1f s simulated, "
                  "%.0f ms wall",
                  levels.size(), stars, average, frames, simulated, wall);
    return line;
}

bool AutoplayRun::finished() const {
    return static_cast<int>(levels.size()) == options.levels &&
           std::all_of(levels.begin(), levels.end(), [this](const AutoplayLevel& level) {
               return options.meltAndClean ? level.reachedFinish : level.reachedDeform;
           });
}

void AutoplayRun::Update() {
    if (Application::quitRequested()) return;
    const Scene& scene = SceneManager::GetActiveScene();
    const GameManager* controller = GameManager::Instance.get();
    if (scene.name() != kGameSceneName || controller == nullptr) return;
    if (!controller->_CurrentLevelInfo) {
        AtTheMap(scene);
        return;
    }
    if (playedScene != scene.handle()) {
        playedScene = scene.handle();
        // A level started after the last one played (by a run that did
        // not pass the map).
        if (static_cast<int>(levels.size()) >= options.levels) {
            Application::Quit();
            return;
        }
        StartPlayer();
        return;
    }
    if (!player) {
        FollowTheResult();
        return;
    }
    if (player->shapeMissing) {
        shapeMissing = true;
        Application::Quit();
        return;
    }
    CaptureHalfFilled(*controller);
    CapturePlayStages();
    ClockPlayStages();
    const bool deform = controller->_DeformBtn && controller->_DeformBtn->activeSelf();
    if (deform && deformShownAt < 0.0) deformShownAt = Time::timeAsDouble();
    if (!fillTaken && deform && Time::timeAsDouble() - deformShownAt >= kSettleSeconds) {
        // The fill as it stands at the deform button; the melt and the clean
        // then take the balls off the piece.
        Figures(*controller, fill);
        fill.reachedDeform = true;
        fillTaken = true;
    }
    if (player->done || (!options.meltAndClean && fillTaken)) {
        EndLevel(player->done);
    } else if (Time::frameCount() - startFrame > options.maxFramesPerLevel) {
        EndLevel(false);
    }
}

void AutoplayRun::CaptureHalfFilled(const GameManager& controller) {
    if (options.screenshotPath.empty() || halfCaptured) return;
    AutoplayLevel figures;
    Figures(controller, figures);
    if (figures.fillPercent < kHalf) return;
    halfCaptured = true;
    std::filesystem::path half(options.screenshotPath);
    half.replace_filename(half.stem().string() + "-half" + half.extension().string());
    Capture(half.string());
}

void AutoplayRun::CapturePlayStages() {
    if (options.screenshotDir.empty()) return;
    if (ScreenReader::Button(AutoPlayer::kDeformLabel)) CaptureStage("filled");
    if (ScreenReader::Tool(AutoPlayer::kMeltTool)) CaptureStage("painted");
    if (ScreenReader::Button(AutoPlayer::kCleanLabel)) CaptureStage("melted");
    if (ScreenReader::Button(AutoPlayer::kFinishLabel)) CaptureStage("cleaned");
}

// Where a level's time goes, for --verbose: each stage's end as the screen
// shows it, with the seconds since the level started and since the stage
// before. The stages end in this order and each one's sign stays up for a
// while, so only the next one is looked for: a glance a frame, not four.
void AutoplayRun::ClockPlayStages() {
    const auto ended = [](std::size_t stage) {
        switch (stage) {
            case 0:
                return ScreenReader::Button(AutoPlayer::kDeformLabel).has_value();
            case 1:
                return ScreenReader::Tool(AutoPlayer::kMeltTool).has_value();
            case 2:
                return ScreenReader::Button(AutoPlayer::kCleanLabel).has_value();
            case 3:
                return ScreenReader::Button(AutoPlayer::kFinishLabel).has_value();
            default:
                return false;
        }
    };
    static constexpr const char* kStages[] = {"fill", "paint", "melt", "clean"};
    const std::size_t next = clocked.size();
    if (next < std::size(kStages) && ended(next)) ClockStage(kStages[next]);
}

void AutoplayRun::ClockStage(const char* stage) {
    clocked.emplace_back(stage);
    const double now = Time::timeAsDouble();
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: level %d: %s done at %.1f s (%.1f s)", currentLevel,
                  stage, now - startSimulated, now - lastStageAt);
    Debug::Log(line);
    lastStageAt = now;
}

void AutoplayRun::CaptureStage(const char* stage) {
    if (options.screenshotDir.empty()) return;
    if (std::find(captured.begin(), captured.end(), stage) != captured.end()) return;
    captured.emplace_back(stage);
    if (RenderPipeline::backend() != RenderPipeline::Backend::OpenGL) {
        if (captured.size() == 1 && levels.empty()) {
            std::printf("marblecast: no GL context, so no stage pictures\n");
        }
        return;
    }
    std::error_code failure;
    std::filesystem::create_directories(options.screenshotDir, failure);
    char name[64];
    std::snprintf(name, sizeof name, "level%02d_%s.png", currentLevel, stage);
    Capture((std::filesystem::path(options.screenshotDir) / name).string());
}

void AutoplayRun::FollowTheResult() {
    if (continuePressed) {
        GoOnFromTheGallery();
        GoOnFromTheBonus();
        return;
    }
    const std::optional<SeenResult> seen = ScreenReader::Result();
    const double now = Time::timeAsDouble();
    // Every result has a star at least; none shown means they are to come.
    if (!seen || seen->stars == 0) {
        resultSeen.reset();
        return;
    }
    if (!resultSeen || !(*resultSeen == *seen)) {
        resultSeen = seen;
        resultSeenSince = now;
        return;
    }
    if (now - resultSeenSince < kResultSteadySeconds) return;
    CaptureStage("result");
    starsOnTheCard = seen->stars;
    if (awaitingResult) {
        awaitingResult = false;
        pending.resultRead = true;
        pending.matchShown = seen->percentage;
        pending.stars = seen->stars;
        Record(pending);
        if (Application::quitRequested()) return;
    }
    const std::optional<Vector2> button = ScreenReader::Button(kContinueLabel);
    if (!button) return;
    continuePressed = true;
    InputInjector::Tap(*button);
}

void AutoplayRun::GoOnFromTheGallery() {
    if (galleryTapped) return;
    const std::optional<SeenGallery> seen = ScreenReader::Gallery();
    if (!seen || seen->stars < starsOnTheCard) {
        galleryReadSince = -1.0;
        return;
    }
    const double now = Time::timeAsDouble();
    if (galleryReadSince < 0.0) galleryReadSince = now;
    if (now - galleryReadSince < kGalleryLookSeconds) return;
    CaptureStage("gallery");
    galleryTapped = true;
    InputInjector::Tap(seen->tapLine);
}

// A bonus level ends on its picture with a Continue of its own, once the
// picture has been revealed; the player looks at it and goes on.
void AutoplayRun::GoOnFromTheBonus() {
    // The result card's own Continue stays until the tap on it is taken.
    if (bonusContinuePressed || ScreenReader::Result()) return;
    const std::optional<Vector2> button = ScreenReader::Button(kContinueLabel);
    if (!button) return;
    CaptureStage("bonus");
    bonusContinuePressed = true;
    InputInjector::Tap(*button);
}

void AutoplayRun::AtTheMap(const Scene& scene) {
    const std::optional<std::vector<SeenMapLevel>> cards = ScreenReader::Map();
    if (!cards) return;
    const double now = Time::timeAsDouble();
    if (mapScene != scene.handle()) {
        mapScene = scene.handle();
        mapShownAt = now;
        mapCaptured = false;
        mapTapped = false;
        lastMapStep = -1.0;
    }
    if (!mapCaptured && now - mapShownAt >= kMapPictureSeconds) {
        mapCaptured = true;
        if (!levels.empty()) CaptureStage("map");
    }
    if (now - mapShownAt < kMapLookSeconds || mapTapped || !InputInjector::idle()) return;
    if (static_cast<int>(levels.size()) >= options.levels) {
        Application::Quit();
        return;
    }
    const SeenMapLevel* next = NextOnTheMap(*cards);
    if (next == nullptr) {
        std::fputs("marblecast: the scripted player found no level to play on the map\n", stderr);
        Application::Quit();
        return;
    }
    const float middle = 0.5f * static_cast<float>(Screen::width());
    const float off = next->screen.x - middle;
    if (std::fabs(off) <= kCentredShare * static_cast<float>(Screen::width())) {
        mapTapped = true;
        InputInjector::Tap(next->screen);
        return;
    }
    if (lastMapStep >= 0.0 && now - lastMapStep < kMapStepSeconds) return;
    lastMapStep = now;
    InputInjector::PressKey(off > 0.0f ? KeyCode::RightArrow : KeyCode::LeftArrow);
}

const SeenMapLevel* AutoplayRun::NextOnTheMap(const std::vector<SeenMapLevel>& cards) const {
    const auto playable = [](const SeenMapLevel& card) { return !card.locked && !card.videoOffer; };
    for (const SeenMapLevel& card : cards) {
        if (playable(card) && card.stars == 0 &&
            std::find(played.begin(), played.end(), card.number) == played.end()) {
            return &card;
        }
    }
    for (auto card = cards.rbegin(); card != cards.rend(); ++card) {
        if (playable(*card)) return &*card;
    }
    return nullptr;
}

void AutoplayRun::StartPlayer() {
    continuePressed = false;
    bonusContinuePressed = false;
    awaitingResult = false;
    resultSeen.reset();
    starsOnTheCard = 0;
    galleryReadSince = -1.0;
    galleryTapped = false;
    captured.clear();
    clocked.clear();
    GameObject* object = GameObject::Create("AutoPlayer");
    player = object->AddComponent<AutoPlayer>();
    player->random = &random;
    player->meltAndClean = options.meltAndClean;
    if (levels.empty()) player->shapeEntry = options.shapeEntry;
    startFrame = Time::frameCount();
    deformShownAt = -1.0;
    fill = AutoplayLevel();
    fillTaken = false;
    startSimulated = Time::timeAsDouble();
    lastStageAt = startSimulated;
    startWall = WallMilliseconds();
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    currentLevel = save != nullptr ? save->_SavedData._CurrentLevel : 0;
    played.push_back(currentLevel);
}

void AutoplayRun::EndLevel(bool reachedFinish) {
    GameManager* controller = GameManager::Instance.get();
    AutoplayLevel level = fill;
    if (!fillTaken) Figures(*controller, level);
    level.level = currentLevel;
    level.reachedFinish = reachedFinish;
    level.finishAsked = options.meltAndClean;
    if (static_cast<int>(levels.size()) + 1 >= options.levels && !options.screenshotPath.empty()) {
        Capture(options.screenshotPath);
    }
    Destroy(player->gameObject());
    InputInjector::Clear();
    if (reachedFinish && options.throughResult) {
        pending = level;
        awaitingResult = true;
        return;
    }
    Record(level);
    if (Application::quitRequested()) return;
    // A level finished through its button completes itself once the piece
    // has been presented; one stopped earlier is completed here.
    if (!reachedFinish) controller->GameCompleted(true);
}

void AutoplayRun::Record(AutoplayLevel level) {
    level.frames = Time::frameCount() - startFrame;
    level.simulatedSeconds = Time::timeAsDouble() - startSimulated;
    level.wallMilliseconds = WallMilliseconds() - startWall;
    if (level.resultRead) ClockStage("finish");
    levels.push_back(level);
    if (options.print) std::printf("%s\n", Line(level).c_str());
    LogResidentMemory(level.level);
    if (static_cast<int>(levels.size()) < options.levels) return;
    if (options.print) std::printf("%s\n", Summary(levels).c_str());
    // A run that follows the flight ends at the next level's start.
    if (!(level.resultRead && options.throughResult)) Application::Quit();
}
