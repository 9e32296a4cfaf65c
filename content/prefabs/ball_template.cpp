#include "content/prefabs/ball_template.h"

#include <cmath>
#include <string>

#include "content/prefabs/fill_item_meshes.h"
#include "content/prefabs/fill_item_tuning.h"
#include "content/prefabs/level_dimensions.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vector4.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/ball_controller.h"
#include "game/balls/ball_helper.h"
#include "services/pool/spawn_pool.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLayerCount = 32;
// The splat starts as a disc the size of the ball's shadow and spreads to a
// little over twice the ball's width as the ball sinks, so neighbouring
// splats close up into one coat of colour.
constexpr float kSplatRadius = BallTemplate::kRadius * 0.6f;
constexpr float kSplatThickness = 0.004f;
constexpr float kSplatFinalSpread = 3.6f;
// An area's edge runs along the middle of a wall, so a splat may reach a
// little past it and still be hidden in the wall (a little short of the
// wall's far face: the room round a ball is found in a few directions only
// and may be a hair too large).
constexpr float kSplatPastEdge = LevelDimensions::kWallThickness * 0.4f;
// Seconds under the melt tool for a ball to sink completely: a swipe over
// a patch of balls melts it in about one pass.
constexpr float kMeltTime = 0.6f;
// The splat lies on the surface the ball rests on, its top half-way between
// the floor and the top of the painted piece as the paint step leaves it:
// when the clean shows the piece over the splats, it covers them from its
// first frame instead of fighting them for the same depth.
constexpr float kPaintedTopAboveFloor =
    LevelDimensions::kPaintY + LevelDimensions::kFilledThickness - LevelDimensions::kFloorTop;
constexpr float kSplatHeight =
    -BallTemplate::kRadius + kPaintedTopAboveFloor * 0.5f - kSplatThickness * 0.5f;

GameObject* MeshChild(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material) {
    GameObject* child = GameObject::Create(name, parent);
    child->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    child->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return child;
}

// `cover` is the shape's cover of the floor against a sphere's (widths).
void AddSplat(Transform* ball, float cover) {
    const float radius = kSplatRadius * cover;
    GameObject* splat = MeshChild("MeltChild", ball, Mesh::Cylinder(radius, kSplatThickness, 16),
                                  Material::Create(Color::white(), ShaderKind::Lit));
    splat->transform()->SetLocalPosition(Vector3(0.0f, kSplatHeight, 0.0f));
    // What is left of a melted ball is what the cleaning tool sweeps away.
    // Its trigger is switched on when cleaning starts: a thousand of them
    // under the melt tool tripled the cost of a melt frame (4.5 ms against
    // 1.3 ms, bench/melt_and_clean).
    splat->tag = "Ball";
    splat->SetLayer(BallTemplate::kSplatLayer);
    auto* trigger = splat->AddComponent<BoxCollider>();
    trigger->SetSize(Vector3(2.0f * radius, BallTemplate::kRadius, 2.0f * radius));
    trigger->SetIsTrigger(true);
    trigger->SetEnabled(false);
    splat->SetActive(false);
}

void AddDetectionCollider(Transform* ball) {
    GameObject* detection = GameObject::Create("AreaDetectionCollider", ball);
    detection->tag = "Ball";
    detection->SetLayer(BallTemplate::kDetectionLayer);
    auto* trigger = detection->AddComponent<SphereCollider>();
    trigger->SetRadius(BallTemplate::kRadius);
    trigger->SetIsTrigger(true);
}

// What a shape is made of: the mesh seen, and the solid it pushes with.
struct ShapeParts {
    std::shared_ptr<Mesh> mesh;
    // The solid of the shapes that no single primitive fits: a cluster of
    // spheres, centre (x, y, z) and radius (w) in ball radii. The first is
    // the middle one: the melt tool meets the ball through it.
    std::vector<Vector4> spheres;
};

using Tuning = FillItemTuning;

std::vector<Vector4> PillSpheres() {
    const float r = Tuning::kPillRadius, step = Tuning::kPillSphereSpacing;
    return {{0.0f, 0.0f, 0.0f, r}, {-step, 0.0f, 0.0f, r}, {step, 0.0f, 0.0f, r}};
}

std::vector<Vector4> GemSpheres() {
    std::vector<Vector4> spheres = {{0.0f, Tuning::kGemBodyHeight, 0.0f, Tuning::kGemBodyRadius}};
    for (int i = 0; i < 4; ++i) {
        const float angle = 0.5f * Mathf::PI * static_cast<float>(i);
        spheres.emplace_back(Tuning::kGemGirdleReach * std::cos(angle), Tuning::kGemGirdleHeight,
                             Tuning::kGemGirdleReach * std::sin(angle), Tuning::kGemGirdleSphere);
    }
    return spheres;
}

std::vector<Vector4> StarSpheres() {
    const float half = 0.5f * Tuning::kStarThickness;
    const float reach = Tuning::kStarPointReach * Tuning::kStarRadius;
    std::vector<Vector4> spheres = {{0.0f, 0.0f, 0.0f, half}};
    for (int i = 0; i < 5; ++i) {
        // The points as the star's mesh has them, the first straight ahead.
        const float angle = Mathf::PI * 0.5f + 2.0f * Mathf::PI * static_cast<float>(i) / 5.0f;
        spheres.emplace_back(reach * std::cos(angle), 0.0f, reach * std::sin(angle), half);
    }
    return spheres;
}

std::vector<Vector4> HeartSpheres() {
    const float half = 0.5f * Tuning::kHeartThickness;
    return {{0.0f, 0.0f, Tuning::kHeartMiddleZ, half},
            {-Tuning::kHeartLobeX, 0.0f, Tuning::kHeartLobeZ, half},
            {Tuning::kHeartLobeX, 0.0f, Tuning::kHeartLobeZ, half},
            {0.0f, 0.0f, Tuning::kHeartPointZ, Tuning::kHeartPointSphere}};
}

ShapeParts PartsOf(BallTemplate::Shape shape) {
    constexpr float r = BallTemplate::kRadius;
    switch (shape) {
        case BallTemplate::Shape::Sphere:
            return {Mesh::Sphere(r, 12, 8), {}};
        case BallTemplate::Shape::Cube:
            return {Mesh::Box(Vector3::one() * (Tuning::kCubeSide * r)), {}};
        case BallTemplate::Shape::Pill:
            return {FillItemMeshes::Pill(Tuning::kPillRadius * r, Tuning::kPillLength * r),
                    PillSpheres()};
        case BallTemplate::Shape::Gem:
            return {FillItemMeshes::Gem(Tuning::kGemRadius * r), GemSpheres()};
        case BallTemplate::Shape::Star:
            return {FillItemMeshes::Star(Tuning::kStarRadius * r, Tuning::kStarThickness * r),
                    StarSpheres()};
        case BallTemplate::Shape::Heart:
            return {FillItemMeshes::Heart(Tuning::kHeartRadius * r, Tuning::kHeartThickness * r),
                    HeartSpheres()};
    }
    return {Mesh::Sphere(r, 12, 8), {}};
}

// A sphere or a box where one fits the shape, a cluster of spheres for the
// others (fill_item_tuning.h has the measurements).
void AddSolid(GameObject& ball, BallTemplate::Shape shape, const ShapeParts& parts) {
    constexpr float r = BallTemplate::kRadius;
    switch (shape) {
        case BallTemplate::Shape::Sphere:
            ball.AddComponent<SphereCollider>()->SetRadius(r);
            return;
        case BallTemplate::Shape::Cube:
            ball.AddComponent<BoxCollider>()->SetSize(Vector3::one() * (Tuning::kCubeSide * r));
            return;
        case BallTemplate::Shape::Pill:
        case BallTemplate::Shape::Gem:
        case BallTemplate::Shape::Star:
        case BallTemplate::Shape::Heart:
            break;
    }
    for (const Vector4& sphere : parts.spheres) {
        auto* part = ball.AddComponent<SphereCollider>();
        part->SetCenter(Vector3(sphere.x, sphere.y, sphere.z) * r);
        part->SetRadius(sphere.w * r);
    }
}

// How widely the shape covers the floor against a sphere: the radius of the
// disc as large as its outline seen from above, in ball radii.
float CoverOf(const Mesh& mesh) {
    const float disc = Mathf::PI * BallTemplate::kRadius * BallTemplate::kRadius;
    return std::sqrt(FillItemMeshes::AreaSeenFromAbove(mesh) / disc);
}

}  // namespace

void BallTemplate::SetUpLayers() {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        Physics::IgnoreLayerCollision(kDetectionLayer, layer, layer != kAreaLayer);
        Physics::IgnoreLayerCollision(kSplatLayer, layer, layer != 0);
    }
}

const char* BallTemplate::NameOf(Shape shape) {
    switch (shape) {
        case Shape::Sphere:
            return "Sphere";
        case Shape::Cube:
            return "Cube";
        case Shape::Pill:
            return "Pill";
        case Shape::Gem:
            return "Gem";
        case Shape::Star:
            return "Star";
        case Shape::Heart:
            return "Heart";
    }
    return "Sphere";
}

GameObject* BallTemplate::Build(Shape shape, Transform* parent) {
    const ShapeParts parts = PartsOf(shape);
    GameObject* ball = GameObject::Create(std::string("Ball_") + NameOf(shape), parent);
    ball->SetActive(false);
    ball->tag = "Ball";
    ball->SetLayer(kBallLayer);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // A landed ball slides with its height frozen, so the floor's friction
    // never holds it: without drag a ball pushed out of the pile under the
    // cup skates on across its region. With this drag, thirty balls poured
    // onto one spot of level 3 lie on average 0.39 m from it instead of
    // 0.50 m (the farthest 0.73 instead of 0.93); a drag of 5 gathers them
    // no closer and slows the scripted player's pour by 1 %.
    constexpr float kSlideDrag = 2.0f;
    body->SetDrag(kSlideDrag);
    // The shapes that show how they lie keep turning a while after every
    // knock; damped, they settle sooner and mostly as they landed, lying
    // down (fill_item_tuning.h). A sphere looks the same however it turns.
    if (shape != Shape::Sphere) body->SetAngularDrag(FillItemTuning::kTumbleDrag);
    AddSolid(*ball, shape, parts);
    const float cover = CoverOf(*parts.mesh);
    AddSplat(ball->transform(), cover);
    GameObject* main = MeshChild("MainMesh", ball->transform(), parts.mesh,
                                 Material::Create(Color::white(), ShaderKind::Impostor));
    main->GetComponent<MeshRenderer>()->sphereImpostor = shape == Shape::Sphere;
    AddDetectionCollider(ball->transform());
    auto* helper = ball->AddComponent<BallHelper>();
    helper->_MainMesh = main->GetComponent<MeshRenderer>();
    helper->_MeltTime = kMeltTime;
    helper->_FinalChildScale = Vector3(kSplatFinalSpread, 1.0f, kSplatFinalSpread);
    helper->_SplatPastEdge = kSplatPastEdge;
    helper->_PaintSpotScale = cover;
    ball->AddComponent<BallController>();
    return ball;
}

std::vector<Ref<GameObject>> BallTemplate::BuildFillItems(Transform* parent) {
    std::vector<Ref<GameObject>> items;
    for (const Shape shape : kShapes) items.emplace_back(Build(shape, parent));
    return items;
}

void BallTemplate::Preload(SpawnPool& pool, const std::vector<Ref<GameObject>>& items, int count) {
    for (const Ref<GameObject>& item : items) {
        if (item) pool.Preload(item.get(), count);
    }
}
