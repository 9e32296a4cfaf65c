// What the middle of a level costs per frame, game logic plus physics
// (headless, so no drawing): painting the balls onto the piece 30 a frame
// through the paint helper, a melt frame with 1,000 balls under a dragged melt
// tool, and a clean frame in which a dragged cleaner sweeps 1,000 balls. The
// piece is a level-sized plane (3.3 x 3.3 units) seen from straight above;
// the balls are the game's own template, 5 cm, packed on a grid over it.
//
//   BM_PaintFrames: milliseconds per frame while 1,000 balls are painted
//     as one coat on a 512 x 512 texture, its gaps closed at the end (34
//     frames; the counters give the frames and the slowest one, the last,
//     which closes the coat's gaps).
//   BM_MeltFrame: milliseconds per frame while 1,000 balls sink under the tool.
//   BM_CleanFrame: milliseconds per frame while the cleaner crosses the balls.
//   BM_CleanEverythingAtOnce: the frame in which all 1,000 are swept at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/prefabs/ball_template.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/ball_helper.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/paint_helper.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paint_sphere.h"
#include "services/paint/paintable_texture.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kBalls = 1000;
constexpr float kPieceSize = 3.3f;
constexpr int kPaintLayer = 12;
constexpr float kBallHeight = 0.11f;

struct Stage {
    GameManager* controller = nullptr;
    std::vector<GameObject*> balls;
    std::vector<Ref<Transform>> ballTransforms;
};

// A piece, a camera over it, the level controller with its palette, and
// 1,000 balls of four colours on a grid over the piece.
Stage Build() {
    // Frames of one physics step each: at 60 frames a second one frame in
    // six has none, and the others have exactly one.
    Runtime::Reset();
    Time::SetDeterministic(true, 0.02f);
    BallTemplate::SetUpLayers();
    GameObject* view = GameObject::Create("Camera");
    view->tag = "MainCamera";
    view->transform()->SetPosition(Vector3(0.0f, 6.0f, 0.0f));
    view->transform()->SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    view->AddComponent<Camera>();
    GameObject::Create("Sound")->AddComponent<SoundManager>();
    GameObject* piece = GameObject::Create("Area_1");
    piece->SetLayer(kPaintLayer);
    piece->AddComponent<MeshFilter>()->mesh = Mesh::Plane(Vector2(kPieceSize, kPieceSize), 64);
    piece->AddComponent<MeshRenderer>();
    piece->AddComponent<MeshCollider>();
    piece->AddComponent<PaintableTexture>()->texture();

    Stage stage;
    GameObject* object = GameObject::Create("GameManager");
    object->SetActive(false);
    stage.controller = object->AddComponent<GameManager>();
    const Color colours[] = {Color::red(), Color::blue(), Color::yellow(), Color::green()};
    for (const Color colour : colours) {
        stage.controller->_ColorMats.push_back(Material::Create(colour, ShaderKind::Impostor));
        stage.controller->_MeltColorMats.push_back(Material::Create(colour));
    }
    stage.controller->_UIManager = GameObject::Create("HUD")->AddComponent<UIManager>();
    object->SetActive(true);

    GameObject* templates = GameObject::Create("FillItems");
    GameObject* ball = BallTemplate::Build(BallTemplate::Shape::Sphere, templates->transform());
    constexpr int kPerRow = 32;
    for (int i = 0; i < kBalls; ++i) {
        GameObject* copy = Object::Instantiate(ball);
        copy->transform()->SetPosition(Vector3(-1.6f + 0.1f * static_cast<float>(i % kPerRow),
                                               kBallHeight,
                                               -1.6f + 0.1f * static_cast<float>(i / kPerRow)));
        auto* helper = copy->GetComponent<BallHelper>();
        helper->_MainMesh->SetSharedMaterial(stage.controller->_ColorMats[i % 4]);
        helper->_IsInArea = true;
        copy->SetActive(true);
        stage.balls.push_back(copy);
        stage.ballTransforms.emplace_back(copy->transform());
        stage.controller->_BallHelperList.emplace_back(helper);
    }
    PlayerLoop::RunFrames(2);
    return stage;
}

// A tool as the scene builds it: a kinematic body with a box trigger wide
// enough for every ball.
template <class Tool>
Tool* MakeTool(const char* name) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    object->transform()->SetPosition(Vector3(0.0f, 0.3f, 0.0f));
    object->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* trigger = object->AddComponent<BoxCollider>();
    trigger->SetSize(Vector3(kPieceSize + 0.5f, 0.6f, kPieceSize + 0.5f));
    trigger->SetIsTrigger(true);
    return object->AddComponent<Tool>();
}

double FrameMilliseconds() {
    const auto start = std::chrono::steady_clock::now();
    PlayerLoop::RunFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_PaintFrames(benchmark::State& state) {
    Stage stage = Build();
    GameObject* object = GameObject::Create("PaintHelper");
    // The scene's brush: one soft coat, finished once the balls are done.
    auto* brush = object->AddComponent<PaintSphere>();
    brush->radius = 0.1f;
    brush->hardness = 0.3f;
    brush->blend = PaintBlend::Coat;
    auto* helper = object->AddComponent<PaintHelper>();
    helper->SetLayers(1 << kPaintLayer);
    helper->SetShowPreview(false);
    // Frozen where they lie, as the melt stage starts.
    for (GameObject* ball : stage.balls) ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    int frames = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        bool done = false;
        helper->StartCoroutine(
            [](PaintHelper* self, std::vector<Ref<Transform>> balls, bool& finished) -> Routine {
                co_await self->StartCoroutine(self->PaintAllBalls(std::move(balls)));
                finished = true;
            }(helper, stage.ballTransforms, done));
        double total = 0.0;
        frames = 1;
        while (!done) {
            const double frame = FrameMilliseconds();
            total += frame;
            slowest = std::max(slowest, frame);
            ++frames;
        }
        state.SetIterationTime(total / 1000.0 / frames);
    }
    state.counters["frames"] = frames;
    state.counters["slowest_ms"] = slowest;
    Runtime::Reset();
}
BENCHMARK(BM_PaintFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_MeltFrame(benchmark::State& state) {
    Stage stage = Build();
    DeformerController* tool = MakeTool<DeformerController>("MeltTool");
    tool->gameObject()->tag = "Deformer";
    stage.controller->_Deformer = tool;
    for (GameObject* ball : stage.balls) ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    tool->gameObject()->SetActive(true);
    tool->_Dragging = true;
    for (auto _ : state) state.SetIterationTime(FrameMilliseconds() / 1000.0);
    int melting = 0;
    for (GameObject* ball : stage.balls) {
        melting += ball->GetComponent<BallHelper>()->_SunkPercentage > 0.0f ? 1 : 0;
    }
    state.counters["melting"] = melting;
    Runtime::Reset();
}
// 25 frames: half a second, while the balls are still sinking (0.6 s).
BENCHMARK(BM_MeltFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

// The cleaner as the scene builds it (0.36 units square) driven across the
// rows of balls at a steady pace: each frame it sweeps what it meets.
void BM_CleanFrame(benchmark::State& state) {
    Stage stage = Build();
    CleanerController* tool = MakeTool<CleanerController>("Cleaner");
    tool->GetComponent<BoxCollider>()->SetSize(Vector3(0.36f, 0.6f, 0.36f));
    stage.controller->_CleanerController = tool;
    int swept = 0;
    tool->OnBallCleaned.Add([&swept] { ++swept; });
    tool->gameObject()->SetActive(true);
    tool->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    constexpr float kStep = 0.04f;
    float x = -1.7f, z = -1.6f;
    int frames = 0;
    for (auto _ : state) {
        tool->transform()->SetPosition(Vector3(x, 0.3f, z));
        x += kStep;
        if (x > 1.7f) {
            x = -1.7f;
            z += 0.3f;
        }
        state.SetIterationTime(FrameMilliseconds() / 1000.0);
        ++frames;
    }
    state.counters["swept/frame"] = static_cast<double>(swept) / frames;
    Runtime::Reset();
}
BENCHMARK(BM_CleanFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

// The worst frame a cleaner could meet: a trigger over the whole piece
// sweeping all 1,000 balls at once.
void BM_CleanEverythingAtOnce(benchmark::State& state) {
    Stage stage = Build();
    CleanerController* tool = MakeTool<CleanerController>("Cleaner");
    tool->startPos = tool->transform()->position();
    stage.controller->_CleanerController = tool;
    int swept = 0;
    tool->OnBallCleaned.Add([&swept] { ++swept; });
    tool->gameObject()->SetActive(true);
    tool->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    for (auto _ : state) {
        state.PauseTiming();
        tool->OnLevelReset();
        for (GameObject* ball : stage.balls) ball->SetActive(true);
        state.ResumeTiming();
        state.SetIterationTime(FrameMilliseconds() / 1000.0);
    }
    state.counters["swept"] = static_cast<double>(swept) / static_cast<double>(state.iterations());
    Runtime::Reset();
}
BENCHMARK(BM_CleanEverythingAtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
