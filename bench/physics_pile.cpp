// Pours balls into a mould the way the game does (two at a time from above,
// landed balls sliding with their height frozen, four trigger areas counting
// them) and times the fixed step: once through the engine, once through Bullet
// used directly with the same bodies and settings. Prints milliseconds per
// fixed step for the pour and for the settled level, and the engine/bare ratio,
// then the frame that destroys half of the balls at once (as a level's clean-up
// does) and the frame after it, and last the frame in which a cleaner that
// covers the whole mould takes every ball left (each switched off from its
// trigger message, as the game's cleaner does). A third column pours the game's own balls (the
// real ball template from a spawn pool, counted by real fill areas) through the
// engine.
//
//   bench_physics_pile [--engine | --bare | --game] [--repeat R] [ball counts...]
//
// Ball counts default to 500 1000 2000; each side runs R times (default 3)
// and every step keeps its fastest time. --engine, --bare or --game runs one
// side only (for profiling).

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "content/prefabs/ball_template.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/internal/persistent_sphere_sphere.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_tuning.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "services/pool/spawn_pool.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kStep = 0.02f;
constexpr float kDropHeight = 1.0f;
// All balls land at the cup's height: the largest ones touch the floor.
constexpr float kLandHeight = 0.1f;
constexpr float kReleaseDelay = 0.1f;
constexpr float kWallHeight = 0.3f;
constexpr float kWallThickness = 0.04f;
constexpr float kMouldRadius = 4.0f;
constexpr int kSettleFrames = 60;
constexpr int kSettledFrames = 100;
constexpr int kBallLayer = 8;
constexpr int kDetectionLayer = 9;
constexpr int kAreaLayer = 10;

// ---------------------------------------------------------------- the level

// A star-shaped (concave) outline of 16 corners, split into four quadrant
// areas by two walls through the middle.
std::vector<Vector2> Outline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 16; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 16.0f;
        const float radius = i % 2 == 0 ? kMouldRadius : kMouldRadius * 0.9f;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

void AddQuad(std::vector<Vector3>& triangles, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
}

void AddWall(std::vector<Vector3>& triangles, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    Vector3 side(-along.y, 0, along.x);
    side = side.normalized() * (kWallThickness * 0.5f);
    const Vector3 p0(from.x, 0, from.y), p1(to.x, 0, to.y), up(0, kWallHeight, 0);
    AddQuad(triangles, p0 + side, p1 + side, p1 + side + up, p0 + side + up);
    AddQuad(triangles, p0 - side, p1 - side, p1 - side + up, p0 - side + up);
    AddQuad(triangles, p0 + side + up, p1 + side + up, p1 - side + up, p0 - side + up);
}

// Every three points a triangle: the floor, then the walls.
std::vector<Vector3> MouldTriangles() {
    std::vector<Vector3> triangles;
    const float half = kMouldRadius * 1.05f;
    AddQuad(triangles, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half});
    const std::vector<Vector2> outline = Outline();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        AddWall(triangles, outline[i], outline[(i + 1) % outline.size()]);
    }
    AddWall(triangles, {-kMouldRadius, 0}, {kMouldRadius, 0});
    AddWall(triangles, {0, -kMouldRadius}, {0, kMouldRadius});
    return triangles;
}

struct Area {
    Vector3 center;
    Vector3 half;
};

std::vector<Area> Areas() {
    std::vector<Area> areas;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const float sx = (quadrant & 1) ? 1.0f : -1.0f;
        const float sz = (quadrant & 2) ? 1.0f : -1.0f;
        areas.push_back({{sx * kMouldRadius / 2, kWallHeight / 2, sz * kMouldRadius / 2},
                         {kMouldRadius / 2, kWallHeight / 2, kMouldRadius / 2}});
    }
    return areas;
}

bool InsideOutline(Vector3 point) {
    const std::vector<Vector2> outline = Outline();
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 a = outline[i], b = outline[j];
        if ((a.y > point.z) != (b.y > point.z) &&
            point.x < (b.x - a.x) * (point.z - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

struct Shot {
    Vector3 position;
    float radius;
};

// Where each ball is released and how big it is: the cup sweeps each area in
// turn, a quarter of the balls per area.
std::vector<Shot> Shots(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Shot> shots;
    const int perArea = std::max(1, count / 4);
    for (int i = 0; i < count; ++i) {
        const int area = std::min(3, i / perArea);
        const float progress = static_cast<float>(i % perArea) / static_cast<float>(perArea);
        const float sx = (area & 1) ? 1.0f : -1.0f;
        const float sz = (area & 2) ? 1.0f : -1.0f;
        const float angle = (0.1f + 0.8f * (0.5f + 0.5f * std::sin(progress * 23.0f))) * 1.5708f;
        const float reach = 0.5f + 2.8f * std::sqrt(progress);
        const Vector3 cup(sx * std::cos(angle) * reach, kDropHeight, sz * std::sin(angle) * reach);
        const Vector3 scatter((unit(random) - 0.5f) * 0.2f, 0, (unit(random) - 0.5f) * 0.2f);
        shots.push_back({cup + scatter, 0.05f + 0.05f * unit(random)});
    }
    return shots;
}

struct Result {
    std::vector<double> pourMs;
    std::vector<double> settledMs;
    // The frame that destroys every second ball, and the one after it.
    double destroyMs = 0;
    double afterDestroyMs = 0;
    // The frame in which the cleaner takes every ball left, the one after
    // it, and how many it took.
    double cleanMs = 0;
    double afterCleanMs = 0;
    int cleaned = 0;
    // Engine only: one ray from above onto the settled level, as the paint
    // step casts one per ball.
    double raycastMs = 0;
    int counted = 0;
    int escaped = 0;
};

// Keeps, step by step, the fastest of several runs: on a shared machine the
// noise only ever adds time.
void KeepFastest(Result& best, const Result& run) {
    if (best.pourMs.empty()) {
        best = run;
        return;
    }
    best.raycastMs = std::min(best.raycastMs, run.raycastMs);
    best.destroyMs = std::min(best.destroyMs, run.destroyMs);
    best.afterDestroyMs = std::min(best.afterDestroyMs, run.afterDestroyMs);
    best.cleanMs = std::min(best.cleanMs, run.cleanMs);
    best.afterCleanMs = std::min(best.afterCleanMs, run.afterCleanMs);
    for (std::size_t i = 0; i < best.pourMs.size() && i < run.pourMs.size(); ++i) {
        best.pourMs[i] = std::min(best.pourMs[i], run.pourMs[i]);
    }
    for (std::size_t i = 0; i < best.settledMs.size() && i < run.settledMs.size(); ++i) {
        best.settledMs[i] = std::min(best.settledMs[i], run.settledMs[i]);
    }
}

double Mean(const std::vector<double>& values, std::size_t from = 0) {
    if (values.size() <= from) return 0;
    return std::accumulate(values.begin() + static_cast<long>(from), values.end(), 0.0) /
           static_cast<double>(values.size() - from);
}

// The thread's own processor time: other programs on a shared machine do not
// count against a step.
struct Clock {
    using time_point = double;
    static double now() {
        timespec reading{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &reading);
        return static_cast<double>(reading.tv_sec) * 1e3 +
               static_cast<double>(reading.tv_nsec) * 1e-6;
    }
};

double MillisecondsSince(double start) { return Clock::now() - start; }

// ---------------------------------------------------------------- engine

// Counts a ball once, whichever of its colliders comes in first, and keeps
// it sliding at its height.
struct AreaCounter : MonoBehaviour {
    int* counted = nullptr;
    // Shared by the areas: a ball counted by one is not counted by another.
    std::unordered_set<const Rigidbody*>* countedBalls = nullptr;
    std::vector<Ref<Rigidbody>> balls;
    void OnTriggerEnter(Collider* other) override {
        if (!other->CompareTag("Ball")) return;
        Rigidbody* body = other->attachedRigidbody();
        if (body == nullptr || !countedBalls->insert(body).second) return;
        balls.emplace_back(body);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        ++*counted;
    }
};

// Fires two balls per step, carries them down like the fall path, hands them
// to physics at the cup's height and frees the ones no area caught.
struct Pourer : MonoBehaviour {
    struct Ball {
        Ref<GameObject> object;
        Ref<Rigidbody> body;
        float landedAt = -1;
        bool released = false;
    };
    GameObject* ballTemplate = nullptr;
    // The game keeps its balls under one parent object.
    Transform* ballsParent = nullptr;
    std::vector<Shot> shots;
    std::vector<Ball> balls;
    const std::unordered_set<const Rigidbody*>* countedBalls = nullptr;

    void Update() override {
        for (int i = 0; i < 2 && balls.size() < shots.size(); ++i) Fire(shots[balls.size()]);
        for (Ball& ball : balls) {
            if (ball.object) Advance(ball);
        }
    }

    bool Counted(const Rigidbody* body) const { return countedBalls->count(body) > 0; }

private:
    void Fire(const Shot& shot) {
        GameObject* object =
            Object::Instantiate(ballTemplate, shot.position, Quaternion::identity());
        object->GetComponent<SphereCollider>()->SetRadius(shot.radius);
        object->transform()->GetChild(0)->gameObject()->GetComponent<SphereCollider>()->SetRadius(
            shot.radius);
        object->SetActive(true);
        balls.push_back({object, object->GetComponent<Rigidbody>()});
    }

    void Advance(Ball& ball) {
        Transform* transform = ball.object->transform();
        Rigidbody* body = ball.body.get();
        if (ball.landedAt < 0) {
            Vector3 position = transform->position();
            position.y -= 9.81f * Time::deltaTime();
            if (position.y > kLandHeight) {
                transform->SetPosition(position);
                return;
            }
            position.y = kLandHeight;
            transform->SetPosition(position);
            body->SetIsKinematic(false);
            body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
            body->SetConstraints(RigidbodyConstraints::FreezePositionY);
            ball.landedAt = Time::time();
            return;
        }
        if (ball.released || Time::time() - ball.landedAt < kReleaseDelay) return;
        ball.released = true;
        if (Counted(body)) {
            // Counted: its detection collider goes off, as the game's balls do.
            transform->GetChild(0)->gameObject()->SetActive(false);
        } else {
            body->SetConstraints(RigidbodyConstraints::None);
        }
    }
};

GameObject* BallTemplate() {
    GameObject* ball = GameObject::Create("ball");
    ball->tag = "Ball";
    ball->SetLayer(kBallLayer);
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    GameObject* detection = GameObject::Create("AreaDetectionCollider", ball->transform());
    detection->tag = "Ball";
    detection->SetLayer(kDetectionLayer);
    detection->AddComponent<SphereCollider>()->SetIsTrigger(true);
    ball->SetActive(false);
    return ball;
}

void BuildEngineLevel(int& counted, std::unordered_set<const Rigidbody*>& countedBalls) {
    // The detection colliders are there for the areas only.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kAreaLayer) Physics::IgnoreLayerCollision(kDetectionLayer, layer);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = MouldTriangles();
    mesh->triangles.resize(mesh->vertices.size());
    std::iota(mesh->triangles.begin(), mesh->triangles.end(), 0);
    GameObject* mould = GameObject::Create("mould");
    mould->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    for (const Area& area : Areas()) {
        GameObject* object = GameObject::Create("area");
        object->SetLayer(kAreaLayer);
        object->transform()->SetPosition(area.center);
        auto* trigger = object->AddComponent<BoxCollider>();
        trigger->SetSize(area.half * 2.0f);
        trigger->SetIsTrigger(true);
        auto* counter = object->AddComponent<AreaCounter>();
        counter->counted = &counted;
        counter->countedBalls = &countedBalls;
    }
}

// Switches off every ball whose collider comes into its trigger, as the
// game's cleaner does while it is dragged over the mould.
struct BallCleaner : MonoBehaviour {
    void OnTriggerEnter(Collider* other) override {
        if (!other->CompareTag("Ball")) return;
        GameObject* ball = other->gameObject();
        if (other->attachedRigidbody() != nullptr) {
            ball = other->attachedRigidbody()->gameObject();
        }
        if (!ball->activeSelf()) return;
        ball->SetActive(false);
    }
};

// A kinematic body with a trigger box over the whole mould: the cleaner
// tool's own make-up, reaching every ball at once.
void BringCleaner() {
    GameObject* cleaner = GameObject::Create("cleaner");
    cleaner->transform()->SetPosition({0, kWallHeight / 2, 0});
    cleaner->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* trigger = cleaner->AddComponent<BoxCollider>();
    trigger->SetSize({kMouldRadius * 2.2f, kWallHeight * 2, kMouldRadius * 2.2f});
    trigger->SetIsTrigger(true);
    cleaner->AddComponent<BallCleaner>();
}

// One side of the comparison, stepped a frame at a time by the driver.
class Pile {
public:
    virtual ~Pile() = default;
    virtual bool Pouring() const = 0;
    virtual void Frame() = 0;
    // The melt stage freezes every counted ball.
    virtual void FreezeCounted() = 0;
    virtual int Counted() const = 0;
    virtual int OutOfTheMould() const = 0;
    // Destroys every second ball; gone by the end of the next frame.
    virtual void DestroyHalf() = 0;
    // Brings a cleaner over the whole mould (bare: takes every ball out);
    // the balls are gone by the end of the next frame.
    virtual void CleanAll() = 0;
    // Balls still in play.
    virtual int LiveBalls() const = 0;
};

class EnginePile : public Pile {
public:
    explicit EnginePile(int count) {
        Runtime::Reset();
        Time::SetDeterministic(true, kStep);
        BuildEngineLevel(counted_, countedBalls_);
        pourer_ = GameObject::Create("pourer")->AddComponent<Pourer>();
        pourer_->ballTemplate = BallTemplate();
        pourer_->ballsParent = GameObject::Create("balls")->transform();
        pourer_->shots = Shots(count);
        pourer_->countedBalls = &countedBalls_;
    }
    ~EnginePile() override { Runtime::Reset(); }

    bool Pouring() const override { return pourer_->balls.size() < pourer_->shots.size(); }
    void Frame() override { PlayerLoop::RunFrame(); }
    void FreezeCounted() override {
        for (const Pourer::Ball& ball : pourer_->balls) {
            if (pourer_->Counted(ball.body.get())) {
                ball.body->SetConstraints(RigidbodyConstraints::FreezeAll);
            }
        }
    }
    int Counted() const override { return counted_; }
    void DestroyHalf() override {
        for (std::size_t i = 0; i < pourer_->balls.size(); i += 2) {
            Object::Destroy(pourer_->balls[i].object.get());
        }
    }
    void CleanAll() override { BringCleaner(); }
    int LiveBalls() const override {
        int live = 0;
        for (const Pourer::Ball& ball : pourer_->balls) {
            if (ball.object && ball.object->activeInHierarchy()) ++live;
        }
        return live;
    }
    double RaycastMs() const {
        constexpr int kRays = 500;
        int hits = 0;
        const double start = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            const Vector3 above =
                pourer_->shots[static_cast<std::size_t>(i) % pourer_->shots.size()].position;
            hits += Physics::Raycast(above, Vector3::down(), 5.0f) ? 1 : 0;
        }
        return hits > 0 ? MillisecondsSince(start) / kRays : 0;
    }
    int OutOfTheMould() const override {
        int out = 0;
        for (const Pourer::Ball& ball : pourer_->balls) {
            const Vector3 position = ball.object->transform()->position();
            if (!InsideOutline(position) || position.y < -0.01f) ++out;
        }
        return out;
    }

private:
    int counted_ = 0;
    std::unordered_set<const Rigidbody*> countedBalls_;
    Pourer* pourer_ = nullptr;
};

// ---------------------------------------------------------------- game balls

// The game's own pieces on the same level: balls of the real template from a
// spawn pool (root body, detection collider on its layer, the ball's
// components), landed by BallHelper::Land, counted by real fill areas.
struct TemplatePourer : MonoBehaviour {
    struct Ball {
        Ref<BallHelper> helper;
        bool landed = false;
    };
    SpawnPool* pool = nullptr;
    GameObject* ballTemplate = nullptr;
    std::shared_ptr<Material> colour;
    std::vector<Shot> shots;
    std::vector<Ball> balls;

    void Update() override {
        for (int i = 0; i < 2 && balls.size() < shots.size(); ++i) Fire(shots[balls.size()]);
        for (Ball& ball : balls) Advance(ball);
    }

private:
    void Fire(const Shot& shot) {
        Transform* ball = pool->Spawn(ballTemplate, shot.position, Quaternion::identity());
        auto* helper = ball->gameObject()->GetComponent<BallHelper>();
        helper->_MainMesh->SetSharedMaterial(colour);
        balls.push_back({helper});
    }

    static void Advance(Ball& ball) {
        if (ball.landed || !ball.helper) return;
        Transform* transform = ball.helper->transform();
        Vector3 position = transform->position();
        position.y = std::max(kLandHeight, position.y - 9.81f * Time::deltaTime());
        transform->SetPosition(position);
        if (position.y > kLandHeight) return;
        // Set down as the drop cup's fall path does: physics takes over,
        // sliding at the landing height.
        if (auto* body = ball.helper->GetComponent<Rigidbody>()) {
            body->SetIsKinematic(false);
            body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
            body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        }
        ball.landed = true;
    }
};

class TemplatePile : public Pile {
public:
    explicit TemplatePile(int count) {
        Runtime::Reset();
        Time::SetDeterministic(true, kStep);
        BallTemplate::SetUpLayers();
        const Color red(0.9f, 0.2f, 0.2f, 1.0f);
        BuildMould();
        for (const Area& area : Areas()) {
            GameObject* object = GameObject::Create("Area");
            object->SetLayer(BallTemplate::kAreaLayer);
            object->transform()->SetPosition(area.center);
            auto* trigger = object->AddComponent<BoxCollider>();
            trigger->SetSize(area.half * 2.0f);
            trigger->SetIsTrigger(true);
            auto* info = object->AddComponent<AreaInfo>();
            info->_AreaColorCode = red;
            // Room for every ball: a complete area would hand balls back.
            info->_BallCapacity = count;
            areas_.emplace_back(info);
        }
        GameObject* items = GameObject::Create("FillItems");
        pourer_ = GameObject::Create("pourer")->AddComponent<TemplatePourer>();
        pourer_->pool = GameObject::Create("BallPool")->AddComponent<SpawnPool>();
        pourer_->ballTemplate = BallTemplate::BuildFillItems(items->transform()).front().get();
        pourer_->colour = Material::Create(red, ShaderKind::Impostor);
        pourer_->shots = Shots(count);
    }
    ~TemplatePile() override { Runtime::Reset(); }

    bool Pouring() const override { return pourer_->balls.size() < pourer_->shots.size(); }
    void Frame() override { PlayerLoop::RunFrame(); }
    void FreezeCounted() override {
        for (const Ref<AreaInfo>& area : areas_) {
            for (const Ref<Transform>& ball : area->_BallsInArea) {
                if (ball)
                    ball->GetComponent<Rigidbody>()->SetConstraints(
                        RigidbodyConstraints::FreezeAll);
            }
        }
    }
    int Counted() const override {
        int counted = 0;
        for (const Ref<AreaInfo>& area : areas_)
            counted += static_cast<int>(area->_BallsInArea.size());
        return counted;
    }
    void CleanAll() override { BringCleaner(); }
    int LiveBalls() const override {
        int live = 0;
        for (const TemplatePourer::Ball& ball : pourer_->balls) {
            if (ball.helper && ball.helper->gameObject()->activeInHierarchy()) ++live;
        }
        return live;
    }
    int OutOfTheMould() const override {
        int out = 0;
        for (const TemplatePourer::Ball& ball : pourer_->balls) {
            if (!ball.helper) {
                ++out;
                continue;
            }
            const Vector3 position = ball.helper->transform()->position();
            if (!InsideOutline(position) || position.y < -0.01f) ++out;
        }
        return out;
    }
    void DestroyHalf() override {
        for (std::size_t i = 0; i < pourer_->balls.size(); i += 2) {
            if (const Ref<BallHelper>& helper = pourer_->balls[i].helper) {
                Object::Destroy(helper->gameObject());
            }
        }
    }

private:
    static void BuildMould() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = MouldTriangles();
        mesh->triangles.resize(mesh->vertices.size());
        std::iota(mesh->triangles.begin(), mesh->triangles.end(), 0);
        GameObject::Create("mould")->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    }

    std::vector<Ref<AreaInfo>> areas_;
    TemplatePourer* pourer_ = nullptr;
};

// ---------------------------------------------------------------- bare Bullet

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

// The same bodies with Bullet alone: the engine's tuning values, spheres
// switched from kinematic to dynamic by removing and adding them again, and
// the areas counted by testing ball centres against the area boxes.
class BarePile : public Pile {
public:
    explicit BarePile(int count) : shots_(Shots(count)) {
        gDbvtMargin = PhysicsTuning::kBroadphaseMargin;
        gContactBreakingThreshold = PhysicsTuning::kContactThreshold;
        dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                &sphereSphere_);
        world_.setGravity({0, -9.81f, 0});
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_numIterations = PhysicsTuning::kSolverIterations;
        for (const Vector3& vertex : MouldTriangles()) vertices_.push_back(Bt(vertex));
        for (std::size_t i = 0; i < vertices_.size(); i += 3) {
            mesh_.addTriangle(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        }
        mouldShape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
        mould_ = std::make_unique<btRigidBody>(0, nullptr, mouldShape_.get());
        Surface(*mould_);
        world_.addRigidBody(mould_.get());
    }

    ~BarePile() override {
        for (Ball& ball : balls_) world_.removeRigidBody(ball.body.get());
        world_.removeRigidBody(mould_.get());
    }

    bool Pouring() const override { return balls_.size() < shots_.size(); }
    void Frame() override {
        for (int i = 0; i < 2 && balls_.size() < shots_.size(); ++i) Fire(shots_[balls_.size()]);
        for (Ball& ball : balls_) Advance(ball);
        world_.stepSimulation(kStep, 0, kStep);
        time_ += kStep;
    }
    void FreezeCounted() override {
        for (Ball& ball : balls_) {
            if (ball.counted) Freeze(ball);
        }
    }
    int Counted() const override { return counted_; }
    void DestroyHalf() override {
        std::vector<Ball> kept;
        for (std::size_t i = 0; i < balls_.size(); ++i) {
            if (i % 2 == 0) {
                world_.removeRigidBody(balls_[i].body.get());
            } else {
                kept.push_back(std::move(balls_[i]));
            }
        }
        balls_ = std::move(kept);
    }
    void CleanAll() override {
        for (Ball& ball : balls_) world_.removeRigidBody(ball.body.get());
        balls_.clear();
    }
    int LiveBalls() const override { return static_cast<int>(balls_.size()); }
    int OutOfTheMould() const override {
        int out = 0;
        for (const Ball& ball : balls_) {
            const btVector3& o = ball.body->getWorldTransform().getOrigin();
            if (!InsideOutline({o.x(), o.y(), o.z()}) || o.y() < -0.01f) ++out;
        }
        return out;
    }

private:
    struct Ball {
        std::unique_ptr<btSphereShape> shape;
        std::unique_ptr<btRigidBody> body;
        float radius = 0;
        float landedAt = -1;
        bool counted = false;
        bool released = false;
    };

    static void Surface(btCollisionObject& object) {
        object.setFriction(PhysicsTuning::kFriction);
        object.setRestitution(PhysicsTuning::kRestitution);
    }

    void Fire(const Shot& shot) {
        Ball ball;
        ball.radius = shot.radius;
        ball.shape = std::make_unique<btSphereShape>(shot.radius);
        ball.body = std::make_unique<btRigidBody>(0, nullptr, ball.shape.get());
        Surface(*ball.body);
        if (!PhysicsTuning::kGyroscopicForces) {
            ball.body->setFlags(ball.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        ball.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(shot.position)));
        ball.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        ball.body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(ball.body.get());
        balls_.push_back(std::move(ball));
    }

    void Land(Ball& ball, btTransform pose) {
        world_.removeRigidBody(ball.body.get());
        btVector3 inertia;
        ball.shape->calculateLocalInertia(1, inertia);
        ball.body->setCollisionFlags(0);
        ball.body->setLinearFactor({1, 0, 1});
        ball.body->setMassProps(1, inertia);
        ball.body->setWorldTransform(pose);
        ball.body->setInterpolationWorldTransform(pose);
        ball.body->setLinearVelocity({0, 0, 0});
        ball.body->setCcdMotionThreshold(ball.radius * PhysicsTuning::kCcdMotionShare);
        ball.body->setCcdSweptSphereRadius(ball.radius * PhysicsTuning::kCcdSweptShare);
        world_.addRigidBody(ball.body.get());
        ball.body->setGravity({0, -9.81f, 0});
        ball.body->setActivationState(DISABLE_DEACTIVATION);
        ball.landedAt = time_;
    }

    void Freeze(Ball& ball) {
        world_.removeRigidBody(ball.body.get());
        ball.body->setMassProps(0, {0, 0, 0});
        ball.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        ball.body->setLinearVelocity({0, 0, 0});
        ball.body->setAngularVelocity({0, 0, 0});
        world_.addRigidBody(ball.body.get());
        ball.body->forceActivationState(ISLAND_SLEEPING);
    }

    void Advance(Ball& ball) {
        btTransform pose = ball.body->getWorldTransform();
        if (ball.landedAt < 0) {
            btVector3 origin = pose.getOrigin();
            origin.setY(origin.y() - 9.81f * kStep);
            if (origin.y() > kLandHeight) {
                pose.setOrigin(origin);
                ball.body->setWorldTransform(pose);
                return;
            }
            origin.setY(kLandHeight);
            pose.setOrigin(origin);
            Land(ball, pose);
            return;
        }
        if (!ball.counted && InAnArea(pose.getOrigin())) {
            ball.counted = true;
            ++counted_;
        }
        if (ball.released || time_ - ball.landedAt < kReleaseDelay) return;
        ball.released = true;
        if (!ball.counted) ball.body->setLinearFactor({1, 1, 1});
    }

    static bool InAnArea(const btVector3& point) {
        for (const Area& area : Areas()) {
            const btVector3 offset = point - Bt(area.center);
            if (std::fabs(offset.x()) <= area.half.x && std::fabs(offset.y()) <= area.half.y &&
                std::fabs(offset.z()) <= area.half.z) {
                return true;
            }
        }
        return false;
    }

    btDefaultCollisionConfiguration configuration_;
    PersistentSphereSphere::CreateFunc sphereSphere_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<btVector3> vertices_;
    btTriangleMesh mesh_;
    std::unique_ptr<btBvhTriangleMeshShape> mouldShape_;
    std::unique_ptr<btRigidBody> mould_;
    std::vector<Shot> shots_;
    std::vector<Ball> balls_;
    int counted_ = 0;
    float time_ = 0;
};

// ---------------------------------------------------------------- driver

// Steps the sides in turns of kTurnFrames frames, so that a slow spell of a
// shared machine falls on both, and times every frame.
constexpr int kTurnFrames = 20;

void TakeTurns(const std::vector<Pile*>& piles, std::vector<Result*>& results, bool pour,
               int frames) {
    std::vector<int> done(piles.size(), 0);
    auto busy = [&](std::size_t i) { return pour ? piles[i]->Pouring() : done[i] < frames; };
    for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 0; i < piles.size(); ++i) {
            for (int turn = 0; turn < kTurnFrames && busy(i); ++turn, ++done[i]) {
                const double start = Clock::now();
                piles[i]->Frame();
                (pour ? results[i]->pourMs : results[i]->settledMs)
                    .push_back(MillisecondsSince(start));
            }
            any = any || busy(i);
        }
    }
}

void Untimed(const std::vector<Pile*>& piles, int frames) {
    for (Pile* pile : piles) {
        for (int frame = 0; frame < frames; ++frame) pile->Frame();
    }
}

void TimeDestroyHalf(Pile& pile, Result& result) {
    double start = Clock::now();
    pile.DestroyHalf();
    pile.Frame();
    result.destroyMs = MillisecondsSince(start);
    start = Clock::now();
    pile.Frame();
    result.afterDestroyMs = MillisecondsSince(start);
}

void TimeCleanAll(Pile& pile, Result& result) {
    const int before = pile.LiveBalls();
    const double start = Clock::now();
    pile.CleanAll();
    pile.Frame();
    result.cleanMs = MillisecondsSince(start);
    result.cleaned = before - pile.LiveBalls();
    const double after = Clock::now();
    pile.Frame();
    result.afterCleanMs = MillisecondsSince(after);
}

// One pour on each side that is asked for, interleaved.
void RunOnce(int count, bool engineSide, bool bareSide, Result& engine, Result& bare) {
    std::unique_ptr<BarePile> barePile = bareSide ? std::make_unique<BarePile>(count) : nullptr;
    std::unique_ptr<EnginePile> enginePile =
        engineSide ? std::make_unique<EnginePile>(count) : nullptr;
    std::vector<Pile*> piles;
    std::vector<Result*> results;
    Result engineRun, bareRun;
    if (barePile) {
        piles.push_back(barePile.get());
        results.push_back(&bareRun);
    }
    if (enginePile) {
        piles.push_back(enginePile.get());
        results.push_back(&engineRun);
    }
    TakeTurns(piles, results, true, 0);
    Untimed(piles, kSettleFrames);
    for (Pile* pile : piles) pile->FreezeCounted();
    Untimed(piles, 2);
    TakeTurns(piles, results, false, kSettledFrames);
    for (std::size_t i = 0; i < piles.size(); ++i) {
        results[i]->counted = piles[i]->Counted();
        results[i]->escaped = piles[i]->OutOfTheMould();
    }
    if (enginePile) engineRun.raycastMs = enginePile->RaycastMs();
    for (std::size_t i = 0; i < piles.size(); ++i) TimeDestroyHalf(*piles[i], *results[i]);
    for (std::size_t i = 0; i < piles.size(); ++i) TimeCleanAll(*piles[i], *results[i]);
    if (engineSide) KeepFastest(engine, engineRun);
    if (bareSide) KeepFastest(bare, bareRun);
}

// The game's balls alone: the engine runs one world at a time.
void RunGameBalls(int count, Result& game) {
    TemplatePile pile(count);
    std::vector<Pile*> piles = {&pile};
    Result run;
    std::vector<Result*> results = {&run};
    TakeTurns(piles, results, true, 0);
    Untimed(piles, kSettleFrames);
    pile.FreezeCounted();
    Untimed(piles, 2);
    TakeTurns(piles, results, false, kSettledFrames);
    run.counted = pile.Counted();
    run.escaped = pile.OutOfTheMould();
    TimeDestroyHalf(pile, run);
    TimeCleanAll(pile, run);
    KeepFastest(game, run);
}

// ---------------------------------------------------------------- report

void Report(int count, const Result& engine, const Result& bare, const Result& game) {
    const std::size_t tail = engine.pourMs.size() * 9 / 10;
    const std::size_t gameTail = game.pourMs.size() * 9 / 10;
    const double enginePour = Mean(engine.pourMs), barePour = Mean(bare.pourMs);
    const double engineTail = Mean(engine.pourMs, tail), bareTail = Mean(bare.pourMs, tail);
    std::printf("%6d  pour (mean)       %8.3f  %8.3f  %6.2f  %8.3f\n", count, enginePour, barePour,
                enginePour / barePour, Mean(game.pourMs));
    std::printf("%6d  pour (last tenth) %8.3f  %8.3f  %6.2f  %8.3f\n", count, engineTail, bareTail,
                engineTail / bareTail, Mean(game.pourMs, gameTail));
    const double engineSettled = Mean(engine.settledMs), bareSettled = Mean(bare.settledMs);
    std::printf("%6d  settled           %8.3f  %8.3f  %6.2f  %8.3f\n", count, engineSettled,
                bareSettled, engineSettled / bareSettled, Mean(game.settledMs));
    std::printf("%6d  raycast           %8.3f\n", count, engine.raycastMs);
    std::printf("%6d  destroy half      %8.3f  %8.3f  %6.2f  %8.3f\n", count, engine.destroyMs,
                bare.destroyMs, engine.destroyMs / bare.destroyMs, game.destroyMs);
    std::printf("%6d  frame after       %8.3f  %8.3f  %6.2f  %8.3f\n", count, engine.afterDestroyMs,
                bare.afterDestroyMs, engine.afterDestroyMs / bare.afterDestroyMs,
                game.afterDestroyMs);
    std::printf("%6d  clean all         %8.3f  %8.3f  %6.2f  %8.3f\n", count, engine.cleanMs,
                bare.cleanMs, engine.cleanMs / bare.cleanMs, game.cleanMs);
    std::printf("%6d  frame after clean %8.3f  %8.3f  %6.2f  %8.3f\n", count, engine.afterCleanMs,
                bare.afterCleanMs, engine.afterCleanMs / bare.afterCleanMs, game.afterCleanMs);
    std::printf(
        "%6d  counted %d / %d / %d, out of the mould %d / %d / %d, cleaned %d / %d / %d "
        "(engine / bare / game)\n",
        count, engine.counted, bare.counted, game.counted, engine.escaped, bare.escaped,
        game.escaped, engine.cleaned, bare.cleaned, game.cleaned);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    bool engineSide = true, bareSide = true, gameSide = true;
    int repeats = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--repeat" && i + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--engine") {
            bareSide = gameSide = false;
        } else if (argument == "--bare") {
            engineSide = gameSide = false;
        } else if (argument == "--game") {
            engineSide = bareSide = false;
        } else {
            counts.push_back(std::atoi(argv[i]));
        }
    }
    if (counts.empty()) counts = {500, 1000, 2000};
    std::printf("physics_pile: processor milliseconds per fixed step of %.2f s\n", kStep);
    std::printf("%6s  %-17s %8s  %8s  %6s  %8s\n", "balls", "phase", "engine", "bare", "ratio",
                "game");
    for (int count : counts) {
        if (count <= 0) continue;
        Result bare, engine, game;
        for (int run = 0; run < repeats; ++run) {
            if (engineSide || bareSide) RunOnce(count, engineSide, bareSide, engine, bare);
            if (gameSide) RunGameBalls(count, game);
        }
        Report(count, engineSide ? engine : bare, bareSide ? bare : engine, game);
    }
    return 0;
}
