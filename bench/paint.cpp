// What painting the balls onto the piece costs: before the melt stage every
// ball leaves one spot on its area's mesh, 30 balls a frame, each one ray
// cast and one spot. The piece is a level-sized plane (3.3 x 3.3 units, as
// big as the largest plate, 8,192 triangles) with one paint texture of the
// given size; the 1,000 balls (5 cm) lie at random on it.
//
//   BM_PaintFrame/<texels>/<decal>: one frame of 30 spots, in milliseconds.
//   BM_PaintAllBalls/<texels>/<decal>: all 1,000 balls (34 frames' worth).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "services/paint/paint_decal.h"
#include "services/paint/paint_sphere.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace {

constexpr int kBalls = 1000;
constexpr int kBallsPerFrame = 30;
constexpr float kBallRadius = 0.05f;
constexpr float kPieceSize = 3.3f;
constexpr int kPieceCells = 64;

struct Level {
    std::vector<Vector3> balls;
    Painter* painter = nullptr;
};

Level Build(int texels, bool decal) {
    Time::SetDeterministic(true);
    Runtime::Reset();
    GameObject* piece = GameObject::Create("piece");
    piece->AddComponent<MeshFilter>()->mesh =
        Mesh::Plane(Vector2(kPieceSize, kPieceSize), kPieceCells);
    piece->AddComponent<MeshRenderer>();
    piece->AddComponent<MeshCollider>();
    auto* paintable = piece->AddComponent<PaintableTexture>();
    paintable->width = paintable->height = texels;
    paintable->texture();

    Level level;
    GameObject* helper = GameObject::Create("paint helper");
    if (decal) {
        level.painter = helper->AddComponent<PaintDecal>();
    } else {
        level.painter = helper->AddComponent<PaintSphere>();
    }
    level.painter->radius = kBallRadius;
    level.painter->hardness = 0.8f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-0.45f * kPieceSize, 0.45f * kPieceSize);
    for (int i = 0; i < kBalls; ++i)
        level.balls.emplace_back(across(random), 0.05f, across(random));
    return level;
}

// One ball's spot as the game paints it: a ray from above onto the piece and
// a spot at the hit in the ball's colour.
void PaintBall(Level& level, int index) {
    const Vector3 ball = level.balls[static_cast<std::size_t>(index % kBalls)];
    RaycastHit hit;
    if (!Physics::Raycast(ball + Vector3::up() * 5.0f, Vector3::down(), hit)) return;
    static const Color colours[] = {Color::red(), Color::blue(), Color::yellow(), Color::green()};
    level.painter->color = colours[index % 4];
    PaintPoint point;
    point.rotation = Quaternion::LookRotation(Vector3::down(), Vector3::forward());
    level.painter->PaintAt(hit, point);
}

void BM_PaintFrame(benchmark::State& state) {
    Level level = Build(static_cast<int>(state.range(0)), state.range(1) != 0);
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBallsPerFrame; ++i) PaintBall(level, next++);
    }
    state.counters["spots"] = kBallsPerFrame;
    Runtime::Reset();
}
BENCHMARK(BM_PaintFrame)
    ->ArgsProduct({{512, 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PaintAllBalls(benchmark::State& state) {
    Level level = Build(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        for (int i = 0; i < kBalls; ++i) PaintBall(level, i);
    }
    state.counters["frames"] = (kBalls + kBallsPerFrame - 1) / kBallsPerFrame;
    Runtime::Reset();
}
BENCHMARK(BM_PaintAllBalls)
    ->ArgsProduct({{512, 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
