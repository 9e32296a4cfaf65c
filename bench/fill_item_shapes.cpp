// The scripted player pours the largest level (the lighthouse, 23 areas)
// whole with each fill item, headless, through the real game scene, the
// shape chosen as a player's saved choice is. Measured per shape, against
// the spheres of the same run: the physics step over the whole pour and
// around the fullest moment (the most balls on the piece), and the whole
// frame at that moment (game, physics and drawing into a 540x960 offscreen
// target, as the window draws it). Also printed: the stars, the balls at the
// fullest moment and those that fell off the piece, which tell whether a
// shape's collider lets balls through the walls or piles them badly.
// Goals: physics and frame each within 1.5x of the spheres; the frame under
// 10 ms on llvmpipe.
//
//   bench_fill_item_shapes [--physics] [shape indices...]
//
// Shapes default to every one; --physics leaves the drawn frame out.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "bench/balls_on_piece.h"
#include "content/prefabs/ball_template.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLargestLevel = 20;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames timed from the fullest moment on.
constexpr int kTimedFrames = 40;
// Steps either side of the fullest frame that count as "around" it.
constexpr int kAroundFrames = 30;
const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / "marblecast-bench-fill-item-shapes";

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The physics steps' time, frame by frame, taken from the loop's own hook.
std::vector<double> physicsByFrame;

void TimePhysics() {
    PhysicsWorld::Instance();
    PlayerLoop::SetHook(PlayerLoop::Phase::PhysicsStep, "physics", [] {
        const auto start = Clock::now();
        PhysicsWorld::Instance().Step(Time::fixedDeltaTime());
        if (!physicsByFrame.empty()) physicsByFrame.back() += MillisecondsSince(start);
    });
}

// A fresh game on the largest level with the shape saved as the player's
// choice; the game and its folder end with it.
class LevelWithShape {
public:
    explicit LevelWithShape(int shape) : game_(Folder(shape)) {
        AutoplayRun::Options options;
        options.startLevel = kLargestLevel;
        options.print = false;
        run_ = Ref<AutoplayRun>(AutoplayRun::Begin(options));
    }
    ~LevelWithShape() {
        game_.Stop();
        std::filesystem::remove_all(kFolder);
    }
    LevelWithShape(const LevelWithShape&) = delete;
    LevelWithShape& operator=(const LevelWithShape&) = delete;

    int Stars() const {
        const bool played =
            run_ && run_->finished() && !run_->levels.empty() && run_->levels.front().resultRead;
        return played ? run_->levels.front().stars : -1;
    }

private:
    static const std::filesystem::path& Folder(int shape) {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directories(kFolder);
        std::ofstream(kFolder / "prefs.json") << "{\"SelectedFillPrefab\": " << shape << "}\n";
        return kFolder;
    }

    HeadlessGame game_;
    Ref<AutoplayRun> run_;
};

struct Figures {
    int stars = -1;
    int frames = 0;
    int fullestFrame = 0;
    int ballsAtFullest = 0;
    int fellOff = 0;
    double physicsMean = 0.0;    // per frame, over the whole level
    double physicsAround = 0.0;  // per frame, around the fullest moment
    double frameMedian = 0.0;    // the whole drawn frame at the fullest moment
    // The fastest of those frames: what the shape costs when no other
    // program on a shared machine takes the renderer's threads.
    double frameFastest = 0.0;
};

// Balls fired in the fill that are gone (a ball below the world is
// destroyed) or lie under the piece: what escaped through a wall or floor.
int FellOff() {
    const GameManager* controller = GameManager::Instance.get();
    if (controller == nullptr) return 0;
    return static_cast<int>(
        std::count_if(controller->_BallHelperList.begin(), controller->_BallHelperList.end(),
                      [](const Ref<BallHelper>& ball) {
                          return !ball || (ball->gameObject()->activeInHierarchy() &&
                                           ball->transform()->position().y < -0.5f);
                      }));
}

// The whole level headless: the physics time of every frame and the
// fullest frame.
void PlayWhole(int shape, Figures& figures) {
    physicsByFrame.clear();
    const LevelWithShape level(shape);
    int fullest = 0;
    while (!Application::quitRequested()) {
        physicsByFrame.push_back(0.0);
        PlayerLoop::RunFrame();
        const int balls = BallsOnThePiece();
        if (balls > fullest) {
            fullest = balls;
            figures.fullestFrame = static_cast<int>(physicsByFrame.size());
            figures.fellOff = FellOff();
        }
    }
    figures.stars = level.Stars();
    figures.frames = static_cast<int>(physicsByFrame.size());
    figures.ballsAtFullest = fullest;
    double total = 0.0, around = 0.0;
    int aroundCount = 0;
    for (int i = 0; i < figures.frames; ++i) {
        total += physicsByFrame[static_cast<std::size_t>(i)];
        if (std::abs(i + 1 - figures.fullestFrame) <= kAroundFrames) {
            around += physicsByFrame[static_cast<std::size_t>(i)];
            ++aroundCount;
        }
    }
    figures.physicsMean = figures.frames > 0 ? total / figures.frames : 0.0;
    figures.physicsAround = aroundCount > 0 ? around / aroundCount : 0.0;
}

// The same play (same seed, deterministic time) replayed headless to the
// fullest frame; then frames run whole with the renderer drawing them.
void DrawFullest(int shape, Figures& figures) {
    const LevelWithShape level(shape);
    for (int frame = 0; frame + 1 < figures.fullestFrame && !Application::quitRequested();
         ++frame) {
        PlayerLoop::RunFrame();
    }
    std::unique_ptr<Window> offscreen = WindowRunner::OpenOffscreen(kWidth, kHeight);
    if (!offscreen) return;
    // The first frame uploads the meshes; it is not timed.
    PlayerLoop::RunFrame();
    RenderPipeline::Finish();
    std::vector<double> times;
    for (int i = 0; i < kTimedFrames && !Application::quitRequested(); ++i) {
        const auto start = Clock::now();
        PlayerLoop::RunFrame();
        RenderPipeline::Finish();
        times.push_back(MillisecondsSince(start));
    }
    WindowRunner::Close();
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    figures.frameMedian = times[times.size() / 2];
    figures.frameFastest = times.front();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> shapes;
    bool draw = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--physics") {
            draw = false;
        } else {
            shapes.push_back(std::atoi(argv[i]));
        }
    }
    if (shapes.empty()) {
        for (int i = 0; i < static_cast<int>(std::size(BallTemplate::kShapes)); ++i) {
            shapes.push_back(i);
        }
    }
    // The spheres first: every other shape is read against them.
    if (std::find(shapes.begin(), shapes.end(), 0) == shapes.end())
        shapes.insert(shapes.begin(), 0);
    TimePhysics();
    std::printf("fill_item_shapes: level %d poured whole; milliseconds (x spheres)\n",
                kLargestLevel);
    std::printf("%-7s %5s %7s %6s %5s  %14s  %14s  %14s  %14s\n", "shape", "stars", "frames",
                "balls", "fell", "physics/frame", "around fullest", "drawn frame", "fastest");
    Figures spheres;
    for (const int shape : shapes) {
        if (shape < 0 || shape >= static_cast<int>(std::size(BallTemplate::kShapes))) continue;
        Figures figures;
        PlayWhole(shape, figures);
        if (draw) DrawFullest(shape, figures);
        if (shape == 0) spheres = figures;
        const auto ratio = [](double value, double base) { return base > 0 ? value / base : 0; };
        std::printf(
            "%-7s %5d %7d %6d %5d  %7.3f (%4.2f)  %7.3f (%4.2f)  %7.2f (%4.2f) %7.2f (%4.2f)\n",
            BallTemplate::NameOf(BallTemplate::kShapes[shape]), figures.stars, figures.frames,
            figures.ballsAtFullest, figures.fellOff, figures.physicsMean,
            ratio(figures.physicsMean, spheres.physicsMean), figures.physicsAround,
            ratio(figures.physicsAround, spheres.physicsAround), figures.frameMedian,
            ratio(figures.frameMedian, spheres.frameMedian), figures.frameFastest,
            ratio(figures.frameFastest, spheres.frameFastest));
        std::fflush(stdout);
    }
    return 0;
}
