#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/pair_table.h"
#include "engine/physics/persistent_sphere_sphere.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/physics_tuning.h"
#include "engine/physics/shape_overlap.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {

// Every tuning value and the reason for it: physics_tuning.h.
using Tuning = PhysicsTuning;
constexpr btScalar kContactThreshold = Tuning::kContactThreshold;

constexpr int kActorTag = 0x4D435048;  // marks collision objects of this world
// What the near callback needs of an actor, kept in its collision object's
// second user index so that every pair is decided without leaving Bullet's
// own data; the solid layers and the layers they collide with are the
// broadphase proxy's filter group and mask (which Bullet's sweeps read too).
constexpr int kFlagSolid = 1;
constexpr int kFlagTrigger = 2;
constexpr int kFlagBody = 4;
constexpr int kFlagDynamic = 8;
const Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation.normalized()), ToBt(position));
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Changes whenever a transform of the chain from `from` up to (not including)
// `stop` is placed anew or re-parented. `reachedStop` tells whether the walk
// met `stop`.
std::uint64_t ChainVersion(const Transform* from, const Transform* stop, bool* reachedStop) {
    std::uint64_t hash = 1469598103934665603ull;
    const Transform* node = from;
    for (; node != nullptr && node != stop; node = node->parent()) {
        hash = (hash ^ node->changeCount()) * 1099511628211ull;
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(node)) * 1099511628211ull;
    }
    if (reachedStop != nullptr) *reachedStop = node == stop;
    return hash;
}

std::uint64_t ManifoldKey(const btPersistentManifold* manifold) {
    return reinterpret_cast<std::uintptr_t>(manifold);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

// Vertex and index arrays that a triangle mesh shape reads from.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    // The collider's own object and transform, read every step.
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::uint32_t serial = 0;
    int actor = -1;
    bool pending = false;
    bool geometryDirty = true;
    bool isTrigger = false;
    int layer = 0;
    ColliderGeometry geometry;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    std::uint64_t meshVersion = 0;
    bool meshErrorLogged = false;
    Vector3 scale = Vector3::one();
    // Pose in the actor's frame (the collider's centre included).
    btTransform localPose = btTransform::getIdentity();
    bool identityPose = true;
    // The shape in the world as of a step, for the trigger tests.
    mutable WorldShape worldShape;
    mutable int worldShapeStep = -1;
    // The overlap record this collider was last found in: a ball lying in
    // an area finds its record here instead of in the index.
    std::uint64_t overlapKey = 0;
    std::uint32_t overlapRecord = 0;
    std::uint64_t localVersion = 0;
    // Scaled dimensions for the exact trigger tests.
    float radius = 0.0f;
    Vector3 halfExtents;
    float halfSegment = 0.0f;
    int axis = 1;
};

struct BodySlot {
    Rigidbody* body = nullptr;
    int actor = -1;
    bool pending = false;
};

// One collision object in Bullet: a rigid body with every collider attached to
// it, or a static collider of its own.
struct Actor {
    int index = -1;
    int bodySlot = -1;  // -1: a static collider
    Transform* owner = nullptr;
    std::vector<int> colliders;
    // Solid colliders in the order of the compound's children.
    std::vector<int> solids;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape
    // Shapes of colliders that left, kept until the next rebuild because the
    // body's shape may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<MeshData>> retiredMeshes;
    bool inWorld = false;
    bool shapeDirty = true;
    bool settingsDirty = true;
    std::uint64_t version = 0;
    int lastChangeStep = -1;
    bool hasSolid = false;
    bool hasTrigger = false;
    bool hasAttachedTriggers = false;
    std::uint32_t layers = 0;
    std::uint32_t collidesWith = 0;
    std::uint32_t solidLayers = 0;
    std::uint32_t solidCollidesWith = 0;
    std::uint32_t triggerCollidesWith = 0;
    bool dynamic = false;  // a non-kinematic body
    // A solid concave mesh: Bullet cannot move it dynamically.
    bool concaveSolid = false;
    bool concaveLogged = false;
    bool immovable = true;  // simulated as kinematic (kinematic or fully frozen)
    // Woken for this step because code moved it (a kinematic teleport).
    bool movedByCode = false;
    bool moveTargetPending = false;
    // Moved by MovePosition/MoveRotation: the transform follows after the step.
    bool writeBackPending = false;
    btTransform moveTarget = btTransform::getIdentity();
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    btVector3 frozenOrigin{0, 0, 0};
    btQuaternion frozenRotation = btQuaternion::getIdentity();

    bool isBody() const { return bodySlot >= 0; }
    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

btVector3 VelocityOf(const btCollisionObject* object) {
    const btRigidBody* rigid = btRigidBody::upcast(object);
    return rigid != nullptr ? rigid->getLinearVelocity() : btVector3(0, 0, 0);
}

Actor* ActorOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kActorTag) return nullptr;
    return static_cast<Actor*>(object->getUserPointer());
}

// A trigger pair that overlaps. Every step visits them all, so the record
// the visit touches is kept small and the event to deliver at the exit apart.
struct TriggerOverlap {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;
};

struct ContactPairState {
    PhysicsEvent event;
    std::vector<const btPersistentManifold*> manifolds;
    bool reported = false;
    bool dirty = false;
};

// World placement of a parent of written-back bodies, kept while it holds.
struct ParentFrame {
    std::uint64_t version = 0;
    Vector3 position;
    Quaternion inverseRotation;
    Vector3 inverseScale;
};

struct ManifoldEntry {
    std::uint64_t key = 0;
    // The event's collider A is on the manifold's first body.
    bool aIsBody0 = true;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereSphere;

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<int> freeActors;
    std::vector<int> pendingBodies;
    std::vector<int> pendingColliders;
    std::uint32_t nextSerial = 1;

    Vector3 gravityValue = kDefaultGravity;
    LayerCollisionMatrix layerMatrix;
    int step = 0;
    std::uint32_t stamp = 0;

    std::vector<std::pair<Actor*, Actor*>> triggerCandidates;
    // Overlapping trigger pairs: dense records and their exit events side by
    // side, found by key through the index.
    std::vector<TriggerOverlap> overlaps;
    std::vector<PhysicsEvent> overlapEvents;
    PairTable<std::uint32_t> overlapIndex;
    // Keyed by the manifold's address.
    PairTable<ManifoldEntry> manifoldKeys;
    PairTable<ContactPairState> contactPairs;
    std::vector<std::uint64_t> dirtyContacts;
    std::vector<PhysicsEvent> events;
    std::unordered_map<const Transform*, ParentFrame> parentFrames;
    const Transform* lastParent = nullptr;
    ParentFrame* lastParentFrame = nullptr;
    bool inStep = false;
    // Queries scan the transforms once a frame and after each step; changes
    // made through the components count up `changeMarks` and always show.
    int queryScanFrame = -1;
    int queryScanStep = -1;
    std::uint64_t changeMarks = 0;
    std::uint64_t queryScanMarks = 0;
    void SyncForQuery();

    // Changes made between steps belong to the next one.
    int ChangeStep() const { return inStep ? step : step + 1; }
    const ParentFrame& ParentFrameOf(const Transform& parent);

    // Registration.
    int NewColliderSlot(Collider& collider);
    int NewBodySlot(Rigidbody& body);
    Actor& NewActor();
    void DestroyActor(Actor& actor);
    void DetachCollider(int slot);
    Rigidbody* NearestBody(const Collider& collider) const;
    void ProcessPending();
    void AttachPendingBody(int bodySlot);
    void AttachPendingCollider(int slot);

    // Sync before a step or a query.
    void Sync();
    void SyncActor(Actor& actor);
    void ApplyMoveTarget(Actor& actor);
    void PrefetchAhead(std::size_t i) const;
    void SyncColliderPlacement(Actor& actor, ColliderSlot& slot, bool ownerMoved);
    void MoveCompoundChild(Actor& actor, const ColliderSlot& slot);
    void PlaceActorInBullet(Actor& actor);
    btTransform OwnerPose(const Actor& actor) const;
    void RefreshActorMasks(Actor& actor);
    void PublishFilterData(Actor& actor);

    // Shapes.
    void BuildColliderShape(ColliderSlot& slot);
    std::unique_ptr<btCollisionShape> BuildMeshShape(ColliderSlot& slot, const Mesh& mesh,
                                                     const Vector3& scale);
    void RebuildActor(Actor& actor);
    void CreateBulletObject(Actor& actor, btCollisionShape* shape);
    btCollisionShape* ActorShape(Actor& actor);
    void ApplyBodySettings(Actor& actor);
    void ApplyDynamicSettings(Actor& actor, btRigidBody& rigid, const Rigidbody& body,
                              bool wasImmovable);
    void Refilter(Actor& actor);
    float SmallestSolidRadius(const Actor& actor) const;

    // Step.
    void StepWorld(float deltaTime);
    void HoldFrozenAxes(Actor& actor);
    void WriteBack(Actor& actor);
    void PutToSleep(Actor& actor);
    void CollectTriggerEvents();
    void TestColliderPair(int slotA, int slotB, bool reuse);
    TriggerOverlap* FindOverlap(std::uint64_t key, int slotA, int slotB);
    bool Overlaps(const ColliderSlot& a, const ColliderSlot& b) const;
    bool BulletOverlap(const ColliderSlot& a, const ColliderSlot& b) const;
    const WorldShape& ShapeInWorld(const ColliderSlot& slot) const;
    btTransform ColliderWorld(const ColliderSlot& slot) const;
    void CollectContactEvents();
    void FillContactData(PhysicsEvent& event, const ContactPairState& state);
    PhysicsEvent MakeEvent(PhysicsEvent::Type type, int slotA, int slotB) const;

    // Contacts reported by Bullet.
    void ContactStarted(const btPersistentManifold* manifold);
    void ContactEnded(const btPersistentManifold* manifold);
    int SolidAt(const Actor& actor, int childIndex) const;
    bool ContactRelevant(const Actor& a, const Actor& b) const;
    bool TriggerRelevant(const Actor& a, const Actor& b) const;

    // Queries.
    struct RayHitRecord {
        int slot = -1;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0};
        int triangle = -1;
    };
    void RayTest(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers,
                 std::vector<RayHitRecord>& hits, bool all);
    bool RayTestSlot(const ColliderSlot& slot, const btVector3& from, const btVector3& to,
                     RayHitRecord& record);
    RaycastHit MakeHit(const RayHitRecord& record, const btVector3& from, const btVector3& to,
                       float length) const;
    void FillTextureCoord(const ColliderSlot& slot, RaycastHit& hit) const;
    btScalar RayLength(const btVector3& origin, float maxDistance) const;

    ColliderSlot* SlotOf(const Collider& collider);
    Actor* BodyActor(const Rigidbody& body) const;
};

namespace {

PhysicsWorld::Impl* gActive = nullptr;

void OnContactStarted(btPersistentManifold* const& manifold) {
    if (gActive != nullptr) gActive->ContactStarted(manifold);
}

void OnContactEnded(btPersistentManifold* const& manifold) {
    if (gActive != nullptr) gActive->ContactEnded(manifold);
}

// Decides which broadphase pairs exist at all: a pair is kept when it can
// touch (two solids, one of them a dynamic body) or trigger (a trigger and a
// body on either side), and the layers allow it.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const Actor* a = ActorOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const Actor* b = ActorOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        if (a == nullptr || b == nullptr || a == b) return false;
        return impl_.ContactRelevant(*a, *b) || impl_.TriggerRelevant(*a, *b);
    }

private:
    PhysicsWorld::Impl& impl_;
};

// Two solids that layers let collide, one of them a dynamic body: the same
// rule as Impl::ContactRelevant, read from what Bullet holds.
bool CanTouch(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.getUserIndex() != kActorTag || b.getUserIndex() != kActorTag) return false;
    const int flagsA = a.getUserIndex2();
    const int flagsB = b.getUserIndex2();
    return (flagsA & flagsB & kFlagSolid) && ((flagsA | flagsB) & kFlagDynamic) &&
           (a.getBroadphaseHandle()->m_collisionFilterGroup &
            b.getBroadphaseHandle()->m_collisionFilterMask) != 0;
}

// Runs the narrow phase only for pairs that can touch, and notes the pairs
// that involve triggers for the world's own overlap tests.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(configuration), impl_(impl) {
        setNearCallback(&Dispatcher::NearCallback);
    }

    // Also asked by Bullet's sweeps for continuous collision.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        return CanTouch(*body0, *body1) && btCollisionDispatcher::needsCollision(body0, body1);
    }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(dispatcher);
        const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (object0->getUserIndex() != kActorTag || object1->getUserIndex() != kActorTag) return;
        const int either = object0->getUserIndex2() | object1->getUserIndex2();
        if ((either & kFlagTrigger) && (either & kFlagBody)) {
            self.impl_.triggerCandidates.emplace_back(
                static_cast<Actor*>(object0->getUserPointer()),
                static_cast<Actor*>(object1->getUserPointer()));
        }
        const bool canTouch = CanTouch(*object0, *object1);
        if (!canTouch) {
            // A pair that stopped being able to touch (a body made kinematic,
            // layers changed) loses its contacts, which reports their exit.
            if (pair.m_algorithm != nullptr) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    PhysicsWorld::Impl& impl_;
};

// Bullet's box update, widened for bodies that carry trigger colliders: those
// are not part of the body's collision shape, but their overlaps must still be
// found by the broadphase.
class World : public btDiscreteDynamicsWorld {
public:
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
          btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}

    // No simulation islands: dynamic bodies never sleep and the world puts
    // kinematic and frozen ones to sleep itself, so Bullet's union-find over
    // every pair, each step, would only decide what is already decided.
    void calculateSimulationIslands() override {}

    // One group of every awake body and the contacts that involve one (what
    // Bullet's islands would hand over, less the sorting). The engine has no
    // joints, so there are no constraints to pass.
    void solveConstraints(btContactSolverInfo& info) override {
        awakeBodies_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) awakeBodies_.push_back(body);
        }
        awakeManifolds_.clear();
        btDispatcher* collisionDispatcher = getDispatcher();
        for (int i = 0; i < collisionDispatcher->getNumManifolds(); ++i) {
            btPersistentManifold* manifold = collisionDispatcher->getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0) continue;
            if (Moves(*manifold->getBody0()) || Moves(*manifold->getBody1())) {
                awakeManifolds_.push_back(manifold);
            }
        }
        m_constraintSolver->prepareSolve(awakeBodies_.size(), awakeManifolds_.size());
        if (awakeBodies_.size() > 0) {
            m_constraintSolver->solveGroup(
                &awakeBodies_[0], awakeBodies_.size(),
                awakeManifolds_.size() > 0 ? &awakeManifolds_[0] : nullptr, awakeManifolds_.size(),
                nullptr, 0, info, m_debugDrawer, collisionDispatcher);
        }
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->isActive()) UpdateObjectAabb(object);
        }
    }

    void UpdateObjectAabb(btCollisionObject* object) {
        const Actor* actor = ActorOf(object);
        if (actor == nullptr || !actor->hasAttachedTriggers) {
            updateSingleAabb(object);
            return;
        }
        btVector3 min, max;
        ComputeAabb(*actor, *object, min, max);
        getBroadphase()->setAabb(object->getBroadphaseHandle(), min, max, getDispatcher());
    }

    // The box of the solid shape where it is and where it is going, grown by
    // the attached triggers and the contact threshold.
    void ComputeAabb(const Actor& actor, const btCollisionObject& object, btVector3& min,
                     btVector3& max) const {
        min = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        max = -min;
        auto grow = [&](const btCollisionShape& shape, const btTransform& pose) {
            btVector3 shapeMin, shapeMax;
            shape.getAabb(pose, shapeMin, shapeMax);
            min.setMin(shapeMin);
            max.setMax(shapeMax);
        };
        if (actor.hasSolid) {
            grow(*object.getCollisionShape(), object.getWorldTransform());
            if (!object.isStaticOrKinematicObject()) {
                grow(*object.getCollisionShape(), object.getInterpolationWorldTransform());
            }
        }
        for (int slotIndex : actor.colliders) {
            const ColliderSlot& slot = impl_.colliders[static_cast<std::size_t>(slotIndex)];
            if (!slot.shape || (actor.isBody() && !slot.isTrigger)) continue;
            grow(*slot.shape, actor.isBody() ? object.getWorldTransform() * slot.localPose
                                             : object.getWorldTransform());
        }
        if (min.x() > max.x()) min = max = object.getWorldTransform().getOrigin();
        const btVector3 threshold(kContactThreshold, kContactThreshold, kContactThreshold);
        min -= threshold;
        max += threshold;
    }

private:
    static bool Moves(const btCollisionObject& object) {
        return object.isActive() && !object.isStaticOrKinematicObject();
    }

    PhysicsWorld::Impl& impl_;
    btAlignedObjectArray<btCollisionObject*> awakeBodies_;
    btAlignedObjectArray<btPersistentManifold*> awakeManifolds_;
};

// Closest hit of one ray against one shape.
struct SingleRayResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool /*normalInWorldSpace*/) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = result.m_hitNormalLocal;
        triangle =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return m_closestHitFraction;
    }
};

// Broadphase objects whose boxes the ray crosses.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (Actor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject))) {
            found.push_back(actor);
        }
        return true;
    }
    std::vector<Actor*> found;
};

// Any contact closer than zero means the two shapes overlap.
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= btScalar(0)) overlapping = true;
        return 0;
    }
};

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::Impl::Impl() {
    gDbvtMargin = Tuning::kBroadphaseMargin;
    gContactBreakingThreshold = kContactThreshold;
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
    sphereSphere = std::make_unique<PersistentSphereSphere::CreateFunc>();
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                            sphereSphere.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<World>(dispatcher.get(), broadphase.get(), solver.get(),
                                    configuration.get(), *this);
    world->setGravity(ToBt(gravityValue));
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = Tuning::kSolverIterations;
    gActive = this;
    gContactStartedCallback = &OnContactStarted;
    gContactEndedCallback = &OnContactEnded;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& actor : actors) {
        if (actor) DestroyActor(*actor);
    }
    if (gActive == this) gActive = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* instance = [] {
        auto* created = new PhysicsWorld();
        PlayerLoop::SetHook(PlayerLoop::Phase::PhysicsStep, "physics",
                            [] { PhysicsWorld::Instance().Step(Time::fixedDeltaTime()); });
        Runtime::SetResetHook("physics", [] { PhysicsWorld::Instance().Clear(); });
        return created;
    }();
    return *instance;
}

void PhysicsWorld::Clear() {
    impl_.reset();
    impl_ = std::make_unique<Impl>();
}

// ---------------------------------------------------------------- registration

int PhysicsWorld::Impl::NewColliderSlot(Collider& collider) {
    int index;
    if (!freeColliders.empty()) {
        index = freeColliders.back();
        freeColliders.pop_back();
        colliders[static_cast<std::size_t>(index)] = ColliderSlot{};
    } else {
        index = static_cast<int>(colliders.size());
        colliders.emplace_back();
    }
    ColliderSlot& slot = colliders[static_cast<std::size_t>(index)];
    slot.collider = &collider;
    slot.object = collider.gameObject();
    slot.transform = collider.transform();
    slot.serial = nextSerial++;
    return index;
}

int PhysicsWorld::Impl::NewBodySlot(Rigidbody& body) {
    int index;
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
        bodies[static_cast<std::size_t>(index)] = BodySlot{};
    } else {
        index = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    bodies[static_cast<std::size_t>(index)].body = &body;
    return index;
}

Actor& PhysicsWorld::Impl::NewActor() {
    int index;
    if (!freeActors.empty()) {
        index = freeActors.back();
        freeActors.pop_back();
    } else {
        index = static_cast<int>(actors.size());
        actors.emplace_back();
    }
    actors[static_cast<std::size_t>(index)] = std::make_unique<Actor>();
    Actor& actor = *actors[static_cast<std::size_t>(index)];
    actor.index = index;
    actor.lastChangeStep = ChangeStep();
    return actor;
}

void PhysicsWorld::Impl::DestroyActor(Actor& actor) {
    // Removing the object from Bullet releases its contacts, which reports
    // their exits through the contact-ended callback.
    if (actor.inWorld) {
        if (actor.isBody()) {
            world->removeRigidBody(actor.rigid());
        } else {
            world->removeCollisionObject(actor.object.get());
        }
    }
    for (int slot : actor.colliders) colliders[static_cast<std::size_t>(slot)].actor = -1;
    if (actor.isBody()) bodies[static_cast<std::size_t>(actor.bodySlot)].actor = -1;
    const int index = actor.index;
    actors[static_cast<std::size_t>(index)].reset();
    freeActors.push_back(index);
}

void PhysicsWorld::Impl::DetachCollider(int slotIndex) {
    ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
    if (slot.actor < 0) return;
    Actor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    std::erase(actor.colliders, slotIndex);
    // The compound keeps its old children until the rebuild; settings
    // applied meanwhile must not look at this collider any more.
    std::erase(actor.solids, slotIndex);
    slot.actor = -1;
    if (!actor.isBody()) {
        DestroyActor(actor);
        return;
    }
    actor.shapeDirty = true;
    actor.lastChangeStep = ChangeStep();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    ++impl_->changeMarks;
    if (collider.physicsSlot_ >= 0) return;
    const int slot = impl_->NewColliderSlot(collider);
    collider.physicsSlot_ = slot;
    impl_->colliders[static_cast<std::size_t>(slot)].pending = true;
    impl_->pendingColliders.push_back(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ++impl_->changeMarks;
    const int slotIndex = collider.physicsSlot_;
    if (slotIndex < 0) return;
    Impl& impl = *impl_;
    ColliderSlot& slot = impl.colliders[static_cast<std::size_t>(slotIndex)];
    if (slot.actor >= 0) {
        Actor& actor = *impl.actors[static_cast<std::size_t>(slot.actor)];
        actor.retiredShapes.push_back(std::move(slot.shape));
        actor.retiredMeshes.push_back(std::move(slot.mesh));
    }
    impl.DetachCollider(slotIndex);
    std::erase(impl.pendingColliders, slotIndex);
    impl.colliders[static_cast<std::size_t>(slotIndex)] = ColliderSlot{};
    impl.freeColliders.push_back(slotIndex);
    collider.physicsSlot_ = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    ++impl_->changeMarks;
    ColliderSlot* slot = impl_->SlotOf(collider);
    if (slot == nullptr) return;
    slot->geometryDirty = true;
    slot->meshErrorLogged = false;
    if (slot->actor >= 0) {
        Actor& actor = *impl_->actors[static_cast<std::size_t>(slot->actor)];
        actor.shapeDirty = true;
        actor.lastChangeStep = impl_->ChangeStep();
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    ++impl_->changeMarks;
    if (body.physicsSlot_ >= 0) return;
    const int slot = impl_->NewBodySlot(body);
    body.physicsSlot_ = slot;
    impl_->bodies[static_cast<std::size_t>(slot)].pending = true;
    impl_->pendingBodies.push_back(slot);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    ++impl_->changeMarks;
    const int slotIndex = body.physicsSlot_;
    if (slotIndex < 0) return;
    Impl& impl = *impl_;
    BodySlot& slot = impl.bodies[static_cast<std::size_t>(slotIndex)];
    if (slot.actor >= 0) {
        Actor& actor = *impl.actors[static_cast<std::size_t>(slot.actor)];
        // Its colliders look for another body (or stand alone) at the next sync.
        for (int colliderSlot : actor.colliders) {
            ColliderSlot& attached = impl.colliders[static_cast<std::size_t>(colliderSlot)];
            attached.pending = true;
            impl.pendingColliders.push_back(colliderSlot);
        }
        impl.DestroyActor(actor);
    }
    std::erase(impl.pendingBodies, slotIndex);
    impl.bodies[static_cast<std::size_t>(slotIndex)] = BodySlot{};
    impl.freeBodies.push_back(slotIndex);
    body.physicsSlot_ = -1;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    ++impl_->changeMarks;
    if (Actor* actor = impl_->BodyActor(body)) {
        actor->settingsDirty = true;
        if (actor->inWorld) impl_->ApplyBodySettings(*actor);
    }
}

Rigidbody* PhysicsWorld::Impl::NearestBody(const Collider& collider) const {
    for (Transform* node = collider.transform(); node != nullptr; node = node->parent()) {
        for (Rigidbody* body : node->gameObject()->GetComponents<Rigidbody>()) {
            if (body->physicsSlot_ >= 0) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::ProcessPending() {
    // Bodies first, so that their colliders find them.
    const std::vector<int> newBodies = std::exchange(pendingBodies, {});
    for (int slot : newBodies) AttachPendingBody(slot);
    const std::vector<int> newColliders = std::exchange(pendingColliders, {});
    for (int slot : newColliders) AttachPendingCollider(slot);
}

void PhysicsWorld::Impl::AttachPendingBody(int bodySlotIndex) {
    BodySlot& bodySlot = bodies[static_cast<std::size_t>(bodySlotIndex)];
    if (!bodySlot.pending || bodySlot.body == nullptr) return;
    bodySlot.pending = false;
    Actor& actor = NewActor();
    actor.bodySlot = bodySlotIndex;
    actor.owner = bodySlot.body->transform();
    bodySlot.actor = actor.index;
    // Colliders below that belonged to another body or stood alone move over.
    for (Collider* collider : bodySlot.body->GetComponentsInChildren<Collider>()) {
        const int slotIndex = collider->physicsSlot_;
        if (slotIndex < 0) continue;
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (slot.pending || slot.actor == actor.index) continue;
        if (NearestBody(*collider) != bodySlot.body) continue;
        DetachCollider(slotIndex);
        slot.pending = true;
        pendingColliders.push_back(slotIndex);
    }
}

void PhysicsWorld::Impl::AttachPendingCollider(int slotIndex) {
    ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
    if (!slot.pending || slot.collider == nullptr) return;
    slot.pending = false;
    Actor* actor = nullptr;
    if (Rigidbody* body = NearestBody(*slot.collider)) {
        const int actorIndex = bodies[static_cast<std::size_t>(body->physicsSlot_)].actor;
        if (actorIndex >= 0) actor = actors[static_cast<std::size_t>(actorIndex)].get();
    }
    if (actor == nullptr) {
        actor = &NewActor();
        actor->owner = slot.transform;
    }
    actor->colliders.push_back(slotIndex);
    actor->shapeDirty = true;
    actor->lastChangeStep = ChangeStep();
    slot.actor = actor->index;
    slot.localVersion = 0;
    if (!slot.shape) slot.geometryDirty = true;
}

ColliderSlot* PhysicsWorld::Impl::SlotOf(const Collider& collider) {
    if (collider.physicsSlot_ < 0) return nullptr;
    return &colliders[static_cast<std::size_t>(collider.physicsSlot_)];
}

Actor* PhysicsWorld::Impl::BodyActor(const Rigidbody& body) const {
    if (body.physicsSlot_ < 0) return nullptr;
    const int actorIndex = bodies[static_cast<std::size_t>(body.physicsSlot_)].actor;
    return actorIndex >= 0 ? actors[static_cast<std::size_t>(actorIndex)].get() : nullptr;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    const ColliderSlot* slot = impl_->SlotOf(collider);
    if (slot == nullptr) return nullptr;
    if (slot->actor < 0) return impl_->NearestBody(collider);
    const Actor& actor = *impl_->actors[static_cast<std::size_t>(slot->actor)];
    return actor.isBody() ? impl_->bodies[static_cast<std::size_t>(actor.bodySlot)].body : nullptr;
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
    impl_->queryScanFrame = Time::frameCount();
    impl_->queryScanStep = impl_->step;
    impl_->queryScanMarks = impl_->changeMarks;
}

// Casting once per ball (the paint step) must not scan every body each time.
void PhysicsWorld::Impl::SyncForQuery() {
    const int frame = Time::frameCount();
    if (frame == queryScanFrame && step == queryScanStep && changeMarks == queryScanMarks) return;
    Sync();
    queryScanFrame = frame;
    queryScanStep = step;
    queryScanMarks = changeMarks;
}

void PhysicsWorld::Impl::Sync() {
    ProcessPending();
    for (std::size_t i = 0; i < actors.size(); ++i) {
        PrefetchAhead(i);
        if (actors[i]) SyncActor(*actors[i]);
        Actor* actor = actors[i].get();
        if (actor != nullptr && actor->shapeDirty) RebuildActor(*actor);
        actor = actors[i].get();  // a static collider left without a shape is gone
        if (actor == nullptr) continue;
        if (actor->isBody() && actor->settingsDirty) ApplyBodySettings(*actor);
        if (actor->moveTargetPending) ApplyMoveTarget(*actor);
    }
}

void PhysicsWorld::Impl::ApplyMoveTarget(Actor& actor) {
    actor.moveTargetPending = false;
    btRigidBody& rigid = *actor.rigid();
    rigid.setWorldTransform(actor.moveTarget);
    if (!actor.immovable) rigid.setInterpolationWorldTransform(actor.moveTarget);
    // Code placed it: its frozen axes hold the new place.
    actor.frozenOrigin = actor.moveTarget.getOrigin();
    actor.frozenRotation = actor.moveTarget.getRotation();
    rigid.activate(true);
    actor.movedByCode = true;
    actor.writeBackPending = true;
    actor.lastChangeStep = ChangeStep();
}

// The per-body loops wait on memory more than they compute: fetch the actors
// a few places ahead, and their transforms a little closer.
void PhysicsWorld::Impl::PrefetchAhead(std::size_t i) const {
    if (i + 8 < actors.size()) __builtin_prefetch(actors[i + 8].get());
    if (i + 4 < actors.size() && actors[i + 4]) __builtin_prefetch(actors[i + 4]->owner);
}

btTransform PhysicsWorld::Impl::OwnerPose(const Actor& actor) const {
    return Pose(actor.owner->position(), actor.owner->rotation());
}

void PhysicsWorld::Impl::SyncActor(Actor& actor) {
    const std::uint64_t version = ChainVersion(actor.owner, nullptr, nullptr);
    const bool ownerMoved = version != actor.version;
    actor.version = version;
    bool layersChanged = false;
    // Backwards: a collider found re-parented away leaves the list.
    for (std::size_t i = actor.colliders.size(); i-- > 0;) {
        ColliderSlot& slot = colliders[static_cast<std::size_t>(actor.colliders[i])];
        const int layer = slot.object->layer();
        if (layer != slot.layer) {
            slot.layer = layer;
            layersChanged = true;
        }
        SyncColliderPlacement(actor, slot, ownerMoved);
    }
    if (layersChanged) {
        RefreshActorMasks(actor);
        actor.lastChangeStep = ChangeStep();
        if (actor.inWorld) Refilter(actor);
    }
    if (ownerMoved && actor.inWorld) {
        PlaceActorInBullet(actor);
        actor.lastChangeStep = ChangeStep();
    }
}

void PhysicsWorld::Impl::SyncColliderPlacement(Actor& actor, ColliderSlot& slot, bool ownerMoved) {
    Transform* own = slot.transform;
    bool underOwner = true;
    // A collider on the actor's own object keeps one version: only the
    // owner's moves, handled by the actor, can change anything.
    const std::uint64_t localVersion =
        own == actor.owner ? 1 : ChainVersion(own, actor.owner, &underOwner);
    if (!underOwner) {
        // Re-parented away from its body: look for its body again.
        const int slotIndex = static_cast<int>(&slot - colliders.data());
        DetachCollider(slotIndex);
        slot.pending = true;
        pendingColliders.push_back(slotIndex);
        return;
    }
    if (!ownerMoved && localVersion == slot.localVersion && !slot.geometryDirty) return;
    slot.localVersion = localVersion;
    // A new centre moves the collider within its actor.
    if (slot.geometryDirty) slot.geometry = slot.collider->geometry();
    const Vector3 scale = Abs(own->lossyScale());
    if (!(scale == slot.scale)) {
        slot.scale = scale;
        slot.geometryDirty = true;
    }
    if (slot.mesh && slot.geometry.mesh && slot.geometry.mesh->version() != slot.meshVersion) {
        slot.geometryDirty = true;
    }
    const Vector3 center = Vector3::Scale(slot.geometry.center, scale);
    btTransform local(btQuaternion::getIdentity(), ToBt(center));
    if (own != actor.owner) {
        const btTransform colliderWorld =
            Pose(own->position() + own->rotation() * center, own->rotation());
        local = OwnerPose(actor).inverse() * colliderWorld;
    }
    const bool poseChanged = !(local.getOrigin() == slot.localPose.getOrigin()) ||
                             !(local.getRotation() == slot.localPose.getRotation());
    slot.localPose = local;
    slot.identityPose =
        local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().getW()) > 1 - 1e-7f;
    if (poseChanged && actor.isBody() && !slot.isTrigger && !slot.geometryDirty) {
        MoveCompoundChild(actor, slot);
    }
    if (slot.geometryDirty) actor.shapeDirty = true;
    if (poseChanged) actor.lastChangeStep = ChangeStep();
}

// A solid child that moved within its body: moved in place within the
// compound when there is one, else the body's shape is put together again.
void PhysicsWorld::Impl::MoveCompoundChild(Actor& actor, const ColliderSlot& slot) {
    const int slotIndex = static_cast<int>(&slot - colliders.data());
    const auto child = std::find(actor.solids.begin(), actor.solids.end(), slotIndex);
    auto* compound = actor.ownShape && actor.ownShape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE
                         ? static_cast<btCompoundShape*>(actor.ownShape.get())
                         : nullptr;
    if (compound == nullptr || child == actor.solids.end()) {
        actor.shapeDirty = true;
        return;
    }
    compound->updateChildTransform(static_cast<int>(child - actor.solids.begin()), slot.localPose);
}

// Puts the Bullet object where the owner transform says, as a teleport.
void PhysicsWorld::Impl::PlaceActorInBullet(Actor& actor) {
    const btTransform pose = OwnerPose(actor);
    if (!actor.isBody()) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(actor.colliders.front())];
        actor.object->setWorldTransform(pose * slot.localPose);
        static_cast<World*>(world.get())->UpdateObjectAabb(actor.object.get());
        return;
    }
    btRigidBody& rigid = *actor.rigid();
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    actor.frozenOrigin = pose.getOrigin();
    actor.frozenRotation = pose.getRotation();
    if (actor.immovable) {
        rigid.setActivationState(ACTIVE_TAG);
        actor.movedByCode = true;
    }
    static_cast<World*>(world.get())->UpdateObjectAabb(&rigid);
}

void PhysicsWorld::Impl::RefreshActorMasks(Actor& actor) {
    actor.layers = actor.collidesWith = actor.solidLayers = actor.solidCollidesWith = 0;
    actor.triggerCollidesWith = 0;
    actor.concaveSolid = false;
    actor.hasSolid = actor.hasTrigger = false;
    for (int slotIndex : actor.colliders) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (!slot.shape) continue;
        const std::uint32_t bit = LayerCollisionMatrix::Bit(slot.layer);
        const std::uint32_t row = layerMatrix.Row(slot.layer);
        actor.layers |= bit;
        actor.collidesWith |= row;
        if (slot.isTrigger) {
            actor.hasTrigger = true;
            actor.triggerCollidesWith |= row;
        } else {
            actor.hasSolid = true;
            actor.solidLayers |= bit;
            actor.solidCollidesWith |= row;
            if (slot.geometry.kind == ColliderGeometry::Kind::Mesh && !slot.geometry.convex) {
                actor.concaveSolid = true;
            }
        }
    }
    actor.hasAttachedTriggers = actor.isBody() && actor.hasTrigger;
    if (actor.isBody()) {
        const Rigidbody& body = *bodies[static_cast<std::size_t>(actor.bodySlot)].body;
        actor.dynamic = !body.isKinematic();
    }
    PublishFilterData(actor);
}

void PhysicsWorld::Impl::PublishFilterData(Actor& actor) {
    if (!actor.object) return;
    int flags = 0;
    if (actor.hasSolid) flags |= kFlagSolid;
    if (actor.hasTrigger) flags |= kFlagTrigger;
    if (actor.isBody()) flags |= kFlagBody;
    if (actor.dynamic) flags |= kFlagDynamic;
    actor.object->setUserIndex2(flags);
    if (btBroadphaseProxy* proxy = actor.object->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = static_cast<int>(actor.solidLayers);
        proxy->m_collisionFilterMask = static_cast<int>(actor.solidCollidesWith);
    }
}

// ---------------------------------------------------------------- shapes

void PhysicsWorld::Impl::BuildColliderShape(ColliderSlot& slot) {
    slot.geometryDirty = false;
    slot.geometry = slot.collider->geometry();
    slot.isTrigger = slot.collider->isTrigger();
    slot.layer = slot.object->layer();
    const ColliderGeometry& g = slot.geometry;
    const Vector3& s = slot.scale;
    slot.mesh.reset();
    switch (g.kind) {
        case ColliderGeometry::Kind::Sphere: {
            slot.radius = std::max(g.radius * MaxComponent(s), 1e-4f);
            slot.shape = std::make_unique<btSphereShape>(slot.radius);
            break;
        }
        case ColliderGeometry::Kind::Box: {
            slot.halfExtents =
                Vector3::Max(Vector3::Scale(g.size, s) * 0.5f, Vector3::one() * 1e-4f);
            auto box = std::make_unique<btBoxShape>(ToBt(slot.halfExtents));
            const float smallest =
                std::min(slot.halfExtents.x, std::min(slot.halfExtents.y, slot.halfExtents.z));
            box->setMargin(std::min(Tuning::kBoxMargin, btScalar(0.2f * smallest)));
            slot.shape = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Capsule: {
            slot.axis = g.direction;
            const float axisScale = s[g.direction];
            const float sideScale = std::max(s[(g.direction + 1) % 3], s[(g.direction + 2) % 3]);
            slot.radius = std::max(g.radius * sideScale, 1e-4f);
            const float height = std::max(g.height * axisScale, 2.0f * slot.radius);
            slot.halfSegment = 0.5f * height - slot.radius;
            const btScalar cylinder = 2.0f * slot.halfSegment;
            if (g.direction == 0) {
                slot.shape = std::make_unique<btCapsuleShapeX>(slot.radius, cylinder);
            } else if (g.direction == 2) {
                slot.shape = std::make_unique<btCapsuleShapeZ>(slot.radius, cylinder);
            } else {
                slot.shape = std::make_unique<btCapsuleShape>(slot.radius, cylinder);
            }
            break;
        }
        case ColliderGeometry::Kind::Mesh:
            slot.shape = g.mesh ? BuildMeshShape(slot, *g.mesh, s) : nullptr;
            if (!slot.shape && !slot.meshErrorLogged) {
                slot.meshErrorLogged = true;
                Debug::LogError("MeshCollider: no usable mesh; the collider is ignored",
                                slot.collider);
            }
            break;
    }
    if (slot.shape) slot.shape->setUserIndex(static_cast<int>(&slot - colliders.data()));
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildMeshShape(ColliderSlot& slot,
                                                                     const Mesh& mesh,
                                                                     const Vector3& scale) {
    if (mesh.vertices.empty() || mesh.triangles.size() < 3 || !mesh.IsValid()) return nullptr;
    slot.meshVersion = mesh.version();
    auto data = std::make_unique<MeshData>();
    data->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& vertex : mesh.vertices) {
        const Vector3 scaled = Vector3::Scale(vertex, scale);
        data->vertices.insert(data->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    if (slot.geometry.convex) {
        auto hull = std::make_unique<btConvexHullShape>(
            data->vertices.data(), static_cast<int>(mesh.vertices.size()), 3 * sizeof(btScalar));
        hull->optimizeConvexHull();
        hull->setMargin(Tuning::kHullMargin);
        slot.mesh = std::move(data);
        return hull;
    }
    data->indices = mesh.triangles;
    data->indices.resize(data->indices.size() / 3 * 3);
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * sizeof(int),
        static_cast<int>(mesh.vertices.size()), data->vertices.data(), 3 * sizeof(btScalar));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    slot.mesh = std::move(data);
    return shape;
}

btCollisionShape* PhysicsWorld::Impl::ActorShape(Actor& actor) {
    if (!actor.isBody()) {
        return colliders[static_cast<std::size_t>(actor.colliders.front())].shape.get();
    }
    actor.solids.clear();
    for (int slotIndex : actor.colliders) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (!slot.isTrigger && slot.shape) actor.solids.push_back(slotIndex);
    }
    if (actor.solids.empty()) {
        // Only triggers, or nothing: the body still needs a shape to exist.
        actor.ownShape = std::make_unique<btEmptyShape>();
        return actor.ownShape.get();
    }
    if (actor.solids.size() == 1) {
        const ColliderSlot& only = colliders[static_cast<std::size_t>(actor.solids.front())];
        if (only.identityPose) return only.shape.get();
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(actor.solids.size()));
    for (int slotIndex : actor.solids) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        compound->addChildShape(slot.localPose, slot.shape.get());
    }
    actor.ownShape = std::move(compound);
    return actor.ownShape.get();
}

// Brings the Bullet object in line with the actor's colliders: shapes rebuilt
// where their geometry changed, the body's shape put together again, and the
// object added to the world if it was not yet.
void PhysicsWorld::Impl::RebuildActor(Actor& actor) {
    if (!actor.isBody() && actor.colliders.empty()) {
        DestroyActor(actor);
        return;
    }
    // Old shapes stay alive until Bullet no longer refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<std::unique_ptr<MeshData>> retiredMeshes;
    for (int slotIndex : actor.colliders) {
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        // A collider whose mesh was refused waits for new geometry.
        if (!slot.geometryDirty && (slot.shape || slot.meshErrorLogged)) {
            slot.isTrigger = slot.collider->isTrigger();
            continue;
        }
        retired.push_back(std::move(slot.shape));
        retiredMeshes.push_back(std::move(slot.mesh));
        BuildColliderShape(slot);
    }
    std::unique_ptr<btCollisionShape> oldOwnShape = std::move(actor.ownShape);
    RefreshActorMasks(actor);
    btCollisionShape* shape = ActorShape(actor);
    if (shape == nullptr) {
        // A static collider without a usable shape: nothing to simulate.
        if (actor.inWorld) world->removeCollisionObject(actor.object.get());
        actor.inWorld = false;
        actor.object.reset();
        actor.shapeDirty = false;
        return;
    }
    if (!actor.object) {
        CreateBulletObject(actor, shape);
    } else if (shape != actor.object->getCollisionShape()) {
        actor.object->setCollisionShape(shape);
        // Cached pair algorithms were made for the old shape.
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
            actor.object->getBroadphaseHandle(), dispatcher.get());
    }
    const bool trigger = !actor.hasSolid;
    int flags = actor.object->getCollisionFlags();
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    actor.object->setCollisionFlags(flags);
    actor.shapeDirty = false;
    actor.retiredShapes.clear();
    actor.retiredMeshes.clear();
    actor.lastChangeStep = ChangeStep();
    PublishFilterData(actor);
    if (!actor.isBody()) PlaceActorInBullet(actor);
    if (actor.isBody()) ApplyBodySettings(actor);
    Refilter(actor);
}

void PhysicsWorld::Impl::CreateBulletObject(Actor& actor, btCollisionShape* shape) {
    if (actor.isBody()) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        info.m_friction = Tuning::kFriction;
        info.m_restitution = Tuning::kRestitution;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setWorldTransform(OwnerPose(actor));
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        // Gravity is set per body (useGravity), never by the world.
        int flags = rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY;
        if (!Tuning::kGyroscopicForces) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        rigid->setFlags(flags);
        // Added as kinematic so that Bullet files it among the moving bodies;
        // the settings below make it what the Rigidbody asks for.
        rigid->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        actor.object = std::move(rigid);
    } else {
        actor.object = std::make_unique<btCollisionObject>();
        actor.object->setCollisionShape(shape);
        actor.object->setFriction(Tuning::kFriction);
        actor.object->setRestitution(Tuning::kRestitution);
        actor.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    actor.object->setUserIndex(kActorTag);
    actor.object->setUserPointer(&actor);
    actor.version = ChainVersion(actor.owner, nullptr, nullptr);
    if (actor.isBody()) {
        actor.immovable = true;
        world->addRigidBody(actor.rigid(), -1, -1);
    } else {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(actor.colliders.front())];
        actor.object->setWorldTransform(OwnerPose(actor) * slot.localPose);
        world->addCollisionObject(actor.object.get(), -1, -1);
        // Static objects are moved by the world itself when code moves them.
        actor.object->setActivationState(ISLAND_SLEEPING);
    }
    actor.inWorld = true;
    actor.settingsDirty = true;
    const btTransform pose = OwnerPose(actor);
    actor.frozenOrigin = pose.getOrigin();
    actor.frozenRotation = pose.getRotation();
}

float PhysicsWorld::Impl::SmallestSolidRadius(const Actor& actor) const {
    float smallest = BT_LARGE_FLOAT;
    for (int slotIndex : actor.solids) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        btVector3 center;
        btScalar radius;
        slot.shape->getBoundingSphere(center, radius);
        if (slot.geometry.kind == ColliderGeometry::Kind::Sphere ||
            slot.geometry.kind == ColliderGeometry::Kind::Capsule) {
            radius = slot.radius;
        } else if (slot.geometry.kind == ColliderGeometry::Kind::Box) {
            radius = std::min(slot.halfExtents.x, std::min(slot.halfExtents.y, slot.halfExtents.z));
        }
        smallest = std::min(smallest, float(radius));
    }
    return smallest == BT_LARGE_FLOAT ? 0.0f : smallest;
}

void PhysicsWorld::Impl::ApplyBodySettings(Actor& actor) {
    actor.settingsDirty = false;
    const Rigidbody& body = *bodies[static_cast<std::size_t>(actor.bodySlot)].body;
    btRigidBody& rigid = *actor.rigid();
    const bool wasImmovable = actor.immovable;
    const bool wasDynamic = actor.dynamic;
    actor.dynamic = !body.isKinematic();
    actor.immovable =
        body.isKinematic() || HasConstraints(body.constraints(), RigidbodyConstraints::FreezeAll);
    if (!actor.immovable && actor.concaveSolid) {
        if (!actor.concaveLogged) {
            actor.concaveLogged = true;
            Debug::LogError(
                "Rigidbody: a concave MeshCollider cannot move dynamically; the body stays "
                "kinematic (make the mesh convex)",
                &body);
        }
        actor.immovable = true;
    }
    if (actor.immovable) {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.setCcdMotionThreshold(0);
        if (!wasImmovable || rigid.getActivationState() == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
    } else {
        ApplyDynamicSettings(actor, rigid, body, wasImmovable);
        if (wasImmovable) {
            rigid.setLinearVelocity(ToBt(body.velocity_) * rigid.getLinearFactor());
            rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
        }
    }
    actor.constraints = body.constraints();
    PublishFilterData(actor);
    if (wasImmovable != actor.immovable || wasDynamic != actor.dynamic) {
        actor.lastChangeStep = ChangeStep();
        Refilter(actor);
    }
}

void PhysicsWorld::Impl::ApplyDynamicSettings(Actor& actor, btRigidBody& rigid,
                                              const Rigidbody& body, bool wasImmovable) {
    const RigidbodyConstraints c = body.constraints();
    const btVector3 linearFactor(HasConstraints(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasConstraints(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasConstraints(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
    const btVector3 angularFactor(HasConstraints(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasConstraints(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasConstraints(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
    btVector3 inertia(0, 0, 0);
    if (!actor.solids.empty()) {
        actor.object->getCollisionShape()->calculateLocalInertia(body.mass(), inertia);
    } else {
        btSphereShape(0.5f).calculateLocalInertia(body.mass(), inertia);
    }
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                          btCollisionObject::CF_STATIC_OBJECT));
    // Factors first: setMassProps folds the linear factor into the mass.
    rigid.setLinearFactor(linearFactor);
    rigid.setAngularFactor(angularFactor);
    rigid.setMassProps(body.mass(), inertia);
    rigid.updateInertiaTensor();
    // The original engine's drag divides the velocity by (1 + drag * dt) each
    // step; Bullet multiplies by (1 - d)^dt. d = 1 - e^-drag matches them.
    rigid.setDamping(1 - std::exp(-body.drag()), 1 - std::exp(-body.angularDrag()));
    rigid.setGravity(body.useGravity() ? ToBt(gravityValue) : btVector3(0, 0, 0));
    rigid.setLinearVelocity(rigid.getLinearVelocity() * linearFactor);
    rigid.setAngularVelocity(rigid.getAngularVelocity() * angularFactor);
    const bool continuous = body.collisionDetectionMode() != CollisionDetectionMode::Discrete;
    const float radius = SmallestSolidRadius(actor);
    rigid.setCcdMotionThreshold(continuous && radius > 0 ? radius * Tuning::kCcdMotionShare : 0);
    rigid.setCcdSweptSphereRadius(radius * Tuning::kCcdSweptShare);
    if (actor.constraints != c || wasImmovable) {
        actor.frozenOrigin = rigid.getWorldTransform().getOrigin();
        actor.frozenRotation = rigid.getWorldTransform().getRotation();
    }
    rigid.forceActivationState(DISABLE_DEACTIVATION);
}

// Makes the broadphase look at the object's pairs again after the rules that
// decide them changed.
void PhysicsWorld::Impl::Refilter(Actor& actor) {
    if (!actor.inWorld) return;
    btBroadphaseProxy* proxy = actor.object->getBroadphaseHandle();
    if (proxy == nullptr) return;
    btVector3 min, max;
    static_cast<World*>(world.get())->ComputeAabb(actor, *actor.object, min, max);
    broadphase->setAabbForceUpdate(proxy, min, max, dispatcher.get());
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float deltaTime) { impl_->StepWorld(deltaTime); }

void PhysicsWorld::Impl::StepWorld(float deltaTime) {
    if (!(deltaTime > 0)) return;
    ++step;
    inStep = true;
    Sync();
    triggerCandidates.clear();
    world->stepSimulation(deltaTime, 0, deltaTime);
    // Parent placements hold for one pass only: a parent destroyed between
    // steps could leave its address to another.
    parentFrames.clear();
    lastParent = nullptr;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        PrefetchAhead(i);
        Actor* actor = actors[i].get();
        if (actor == nullptr || !actor->isBody() || !actor->inWorld) continue;
        WriteBack(*actor);
        if (actor->immovable) PutToSleep(*actor);
    }
    CollectTriggerEvents();
    CollectContactEvents();
    inStep = false;
    std::vector<PhysicsEvent> delivering = std::exchange(events, {});
    PhysicsMessages::Deliver(delivering);
}

// Frozen axes hold their coordinate exactly, whatever the solver did.
void PhysicsWorld::Impl::HoldFrozenAxes(Actor& actor) {
    const RigidbodyConstraints c = actor.constraints;
    if (c == RigidbodyConstraints::None) return;
    btRigidBody& rigid = *actor.rigid();
    btTransform pose = rigid.getWorldTransform();
    btVector3 origin = pose.getOrigin();
    btVector3 velocity = rigid.getLinearVelocity();
    const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezePositionX,
                                          RigidbodyConstraints::FreezePositionY,
                                          RigidbodyConstraints::FreezePositionZ};
    for (int i = 0; i < 3; ++i) {
        if (!HasConstraints(c, axes[i])) continue;
        origin[i] = actor.frozenOrigin[i];
        velocity[i] = 0;
    }
    pose.setOrigin(origin);
    if (HasConstraints(c, RigidbodyConstraints::FreezeRotation)) {
        pose.setRotation(actor.frozenRotation);
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    rigid.setWorldTransform(pose);
    rigid.setLinearVelocity(velocity);
}

void PhysicsWorld::Impl::WriteBack(Actor& actor) {
    if (actor.immovable && !actor.writeBackPending) return;
    actor.writeBackPending = false;
    btRigidBody& rigid = *actor.rigid();
    if (!actor.immovable) HoldFrozenAxes(actor);
    const btTransform& pose = rigid.getWorldTransform();
    Transform* owner = actor.owner;
    const Vector3 position = FromBt(pose.getOrigin());
    const Quaternion rotation = FromBt(pose.getRotation());
    if (Transform* parent = owner->parent()) {
        const ParentFrame& frame = ParentFrameOf(*parent);
        Vector3 local = frame.inverseRotation * (position - frame.position);
        local = Vector3::Scale(local, frame.inverseScale);
        owner->SetLocalPosition(local);
        owner->SetLocalRotation(frame.inverseRotation * rotation);
    } else {
        owner->SetLocalPosition(position);
        owner->SetLocalRotation(rotation);
    }
    actor.version = ChainVersion(owner, nullptr, nullptr);
}

const ParentFrame& PhysicsWorld::Impl::ParentFrameOf(const Transform& parent) {
    // Balls share one parent: most lookups are for the same one as before.
    if (&parent != lastParent) {
        lastParent = &parent;
        lastParentFrame = &parentFrames[&parent];
    }
    ParentFrame& frame = *lastParentFrame;
    const std::uint64_t version = ChainVersion(&parent, nullptr, nullptr);
    if (frame.version == version) return frame;
    frame.version = version;
    frame.position = parent.position();
    frame.inverseRotation = Quaternion::Inverse(parent.rotation());
    const Vector3 scale = parent.lossyScale();
    frame.inverseScale = {scale.x != 0 ? 1 / scale.x : 0.0f, scale.y != 0 ? 1 / scale.y : 0.0f,
                          scale.z != 0 ? 1 / scale.z : 0.0f};
    return frame;
}

// Whatever moved it is done: a kinematic or frozen body sleeps until code
// moves it again.
void PhysicsWorld::Impl::PutToSleep(Actor& actor) {
    btRigidBody& rigid = *actor.rigid();
    if (!actor.movedByCode && rigid.getActivationState() == ISLAND_SLEEPING) return;
    actor.movedByCode = false;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.forceActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::Impl::ContactRelevant(const Actor& a, const Actor& b) const {
    if (!a.hasSolid || !b.hasSolid || !(a.dynamic || b.dynamic)) return false;
    return (a.solidLayers & b.solidCollidesWith) != 0;
}

// Some trigger of one side may overlap some collider of the other.
bool PhysicsWorld::Impl::TriggerRelevant(const Actor& a, const Actor& b) const {
    if (!(a.isBody() || b.isBody())) return false;
    return (a.triggerCollidesWith & b.layers) != 0 || (b.triggerCollidesWith & a.layers) != 0;
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::Impl::CollectTriggerEvents() {
    ++stamp;
    for (auto& [a, b] : triggerCandidates) {
        // Two sleepers that nothing moved keep the overlaps they had.
        const bool aStill = !a->object->isActive() && a->lastChangeStep < step;
        const bool bStill = !b->object->isActive() && b->lastChangeStep < step;
        for (int slotA : a->colliders) {
            for (int slotB : b->colliders) TestColliderPair(slotA, slotB, aStill && bStill);
        }
    }
    std::vector<std::pair<std::uint64_t, PhysicsEvent>> exits;
    for (std::size_t i = 0; i < overlaps.size();) {
        if (overlaps[i].stamp == stamp) {
            ++i;
            continue;
        }
        exits.emplace_back(overlaps[i].key, std::move(overlapEvents[i]));
        exits.back().second.type = PhysicsEvent::Type::TriggerExit;
        overlapIndex.Erase(overlaps[i].key);
        if (i + 1 != overlaps.size()) {
            overlaps[i] = overlaps.back();
            overlapEvents[i] = std::move(overlapEvents.back());
            *overlapIndex.Find(overlaps[i].key) = static_cast<std::uint32_t>(i);
        }
        overlaps.pop_back();
        overlapEvents.pop_back();
    }
    // In a fixed order (by collider serials), whatever the order of the records.
    std::sort(exits.begin(), exits.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& exit : exits) events.push_back(std::move(exit.second));
}

void PhysicsWorld::Impl::TestColliderPair(int slotA, int slotB, bool reuse) {
    const ColliderSlot& first = colliders[static_cast<std::size_t>(slotA)];
    const ColliderSlot& second = colliders[static_cast<std::size_t>(slotB)];
    if (!(first.isTrigger || second.isTrigger) || !first.shape || !second.shape) return;
    if (!layerMatrix.Collides(first.layer, second.layer)) return;
    const std::uint64_t key = PairKey(first.serial, second.serial);
    if (reuse) {
        if (TriggerOverlap* record = FindOverlap(key, slotA, slotB)) record->stamp = stamp;
        return;
    }
    if (!Overlaps(first, second)) return;
    if (TriggerOverlap* record = FindOverlap(key, slotA, slotB)) {
        record->stamp = stamp;
        return;
    }
    bool inserted = false;
    overlapIndex.Emplace(key, inserted) = static_cast<std::uint32_t>(overlaps.size());
    overlaps.push_back({key, stamp});
    const bool firstIsA = first.serial < second.serial;
    overlapEvents.push_back(MakeEvent(PhysicsEvent::Type::TriggerEnter, firstIsA ? slotA : slotB,
                                      firstIsA ? slotB : slotA));
    events.push_back(overlapEvents.back());
}

TriggerOverlap* PhysicsWorld::Impl::FindOverlap(std::uint64_t key, int slotA, int slotB) {
    for (int slotIndex : {slotA, slotB}) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (slot.overlapKey == key && slot.overlapRecord < overlaps.size() &&
            overlaps[slot.overlapRecord].key == key) {
            return &overlaps[slot.overlapRecord];
        }
    }
    const std::uint32_t* index = overlapIndex.Find(key);
    if (index == nullptr) return nullptr;
    for (int slotIndex : {slotA, slotB}) {
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        slot.overlapKey = key;
        slot.overlapRecord = *index;
    }
    return &overlaps[*index];
}

PhysicsEvent PhysicsWorld::Impl::MakeEvent(PhysicsEvent::Type type, int slotA, int slotB) const {
    PhysicsEvent event;
    event.type = type;
    const ColliderSlot& a = colliders[static_cast<std::size_t>(slotA)];
    const ColliderSlot& b = colliders[static_cast<std::size_t>(slotB)];
    event.colliderA = a.collider;
    event.colliderB = b.collider;
    auto bodyOf = [&](const ColliderSlot& slot) -> Rigidbody* {
        if (slot.actor < 0) return nullptr;
        const Actor& actor = *actors[static_cast<std::size_t>(slot.actor)];
        return actor.isBody() ? bodies[static_cast<std::size_t>(actor.bodySlot)].body : nullptr;
    };
    event.bodyA = bodyOf(a);
    event.bodyB = bodyOf(b);
    return event;
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderSlot& slot) const {
    const Actor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    if (!actor.isBody()) return actor.object->getWorldTransform();
    return actor.object->getWorldTransform() * slot.localPose;
}

// Triggers that nothing moved (the areas) keep their world shape from step to
// step; a sphere needs only its centre.
const WorldShape& PhysicsWorld::Impl::ShapeInWorld(const ColliderSlot& slot) const {
    const Actor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    WorldShape& shape = slot.worldShape;
    const bool still = !actor.object->isActive() && slot.worldShapeStep >= actor.lastChangeStep;
    if (slot.worldShapeStep == step || still) return shape;
    slot.worldShapeStep = step;
    shape.radius = slot.radius;
    const btTransform& body = actor.object->getWorldTransform();
    if (slot.geometry.kind == ColliderGeometry::Kind::Sphere) {
        shape.kind = WorldShape::Kind::Sphere;
        shape.center =
            FromBt(actor.isBody() && !slot.identityPose ? body(slot.localPose.getOrigin())
                                                        : body.getOrigin());
        return shape;
    }
    const btTransform pose = ColliderWorld(slot);
    shape.center = FromBt(pose.getOrigin());
    shape.rotation = FromBt(pose.getRotation());
    switch (slot.geometry.kind) {
        case ColliderGeometry::Kind::Box:
            shape.kind = WorldShape::Kind::Box;
            shape.halfExtents = slot.halfExtents;
            break;
        case ColliderGeometry::Kind::Capsule: {
            shape.kind = WorldShape::Kind::Capsule;
            Vector3 axis;
            axis[slot.axis] = slot.halfSegment;
            const Vector3 offset = shape.rotation * axis;
            shape.segmentStart = shape.center - offset;
            shape.segmentEnd = shape.center + offset;
            break;
        }
        default:
            shape.kind = WorldShape::Kind::Other;
            break;
    }
    return shape;
}

bool PhysicsWorld::Impl::Overlaps(const ColliderSlot& a, const ColliderSlot& b) const {
    if (auto exact = ShapeOverlap::Test(ShapeInWorld(a), ShapeInWorld(b))) return *exact;
    return BulletOverlap(a, b);
}

// Meshes and the rarer convex pairs go through Bullet's own collision code,
// once, between stand-in objects placed like the two colliders.
bool PhysicsWorld::Impl::BulletOverlap(const ColliderSlot& a, const ColliderSlot& b) const {
    btCollisionObject first;
    first.setCollisionShape(a.shape.get());
    first.setWorldTransform(ColliderWorld(a));
    btCollisionObject second;
    second.setCollisionShape(b.shape.get());
    second.setWorldTransform(ColliderWorld(b));
    OverlapResult result;
    world->contactPairTest(&first, &second, result);
    return result.overlapping;
}

// ---------------------------------------------------------------- contacts

int PhysicsWorld::Impl::SolidAt(const Actor& actor, int childIndex) const {
    if (!actor.isBody()) return actor.colliders.empty() ? -1 : actor.colliders.front();
    if (actor.solids.empty()) return -1;
    if (actor.ownShape && childIndex >= 0 && childIndex < static_cast<int>(actor.solids.size())) {
        return actor.solids[static_cast<std::size_t>(childIndex)];
    }
    return actor.solids.front();
}

void PhysicsWorld::Impl::ContactStarted(const btPersistentManifold* manifold) {
    const Actor* actor0 = ActorOf(manifold->getBody0());
    const Actor* actor1 = ActorOf(manifold->getBody1());
    if (actor0 == nullptr || actor1 == nullptr || manifold->getNumContacts() == 0) return;
    const btManifoldPoint& point = manifold->getContactPoint(0);
    const int slot0 = SolidAt(*actor0, point.m_index0);
    const int slot1 = SolidAt(*actor1, point.m_index1);
    if (slot0 < 0 || slot1 < 0) return;
    const ColliderSlot& c0 = colliders[static_cast<std::size_t>(slot0)];
    const ColliderSlot& c1 = colliders[static_cast<std::size_t>(slot1)];
    const std::uint64_t key = PairKey(c0.serial, c1.serial);
    const bool aIsBody0 = c0.serial < c1.serial;
    bool inserted = false;
    manifoldKeys.Emplace(ManifoldKey(manifold), inserted) = ManifoldEntry{key, aIsBody0};
    ContactPairState& state = contactPairs.Emplace(key, inserted);
    if (inserted) {
        state.event = MakeEvent(PhysicsEvent::Type::CollisionEnter, aIsBody0 ? slot0 : slot1,
                                aIsBody0 ? slot1 : slot0);
    }
    if (!state.reported && state.manifolds.empty()) {
        // Still before the solver: the velocities they met with.
        state.event.relativeVelocity =
            FromBt(VelocityOf(manifold->getBody0()) - VelocityOf(manifold->getBody1())) *
            (aIsBody0 ? 1.0f : -1.0f);
    }
    state.manifolds.push_back(manifold);
    if (!state.dirty) {
        state.dirty = true;
        dirtyContacts.push_back(key);
    }
}

void PhysicsWorld::Impl::ContactEnded(const btPersistentManifold* manifold) {
    const ManifoldEntry* entry = manifoldKeys.Find(ManifoldKey(manifold));
    if (entry == nullptr) return;
    const std::uint64_t key = entry->key;
    manifoldKeys.Erase(ManifoldKey(manifold));
    ContactPairState* state = contactPairs.Find(key);
    if (state == nullptr) return;
    std::erase(state->manifolds, manifold);
    if (!state->dirty) {
        state->dirty = true;
        dirtyContacts.push_back(key);
    }
}

void PhysicsWorld::Impl::CollectContactEvents() {
    const std::vector<std::uint64_t> dirty = std::exchange(dirtyContacts, {});
    for (std::uint64_t key : dirty) {
        ContactPairState* found = contactPairs.Find(key);
        if (found == nullptr) continue;
        ContactPairState& state = *found;
        state.dirty = false;
        const bool touching = !state.manifolds.empty();
        if (touching && !state.reported) {
            state.reported = true;
            PhysicsEvent event = state.event;
            event.type = PhysicsEvent::Type::CollisionEnter;
            FillContactData(event, state);
            events.push_back(std::move(event));
        } else if (!touching) {
            if (state.reported) {
                PhysicsEvent event = std::move(state.event);
                event.type = PhysicsEvent::Type::CollisionExit;
                events.push_back(std::move(event));
            }
            contactPairs.Erase(key);
        }
    }
}

void PhysicsWorld::Impl::FillContactData(PhysicsEvent& event, const ContactPairState& state) {
    const btPersistentManifold* manifold = state.manifolds.front();
    const bool aIsBody0 = manifoldKeys.Find(ManifoldKey(manifold))->aIsBody0;
    const btScalar sign = aIsBody0 ? 1 : -1;
    btVector3 impulse(0, 0, 0);
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold->getContactPoint(i);
        ContactPoint contact;
        contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBt(point.m_normalWorldOnB * sign);
        contact.separation = point.getDistance();
        event.contacts.push_back(contact);
        impulse += point.m_normalWorldOnB * sign * point.getAppliedImpulse();
    }
    event.impulse = FromBt(impulse);
}

// ---------------------------------------------------------------- bodies

bool PhysicsWorld::Velocity(const Rigidbody& body, Vector3& linear, Vector3& angular) const {
    const Actor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return false;
    linear = FromBt(actor->rigid()->getLinearVelocity());
    angular = FromBt(actor->rigid()->getAngularVelocity());
    return true;
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vector3* linear, const Vector3* angular) {
    Actor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    if (linear != nullptr) rigid.setLinearVelocity(ToBt(*linear) * rigid.getLinearFactor());
    if (angular != nullptr) rigid.setAngularVelocity(ToBt(*angular) * rigid.getAngularFactor());
}

void PhysicsWorld::MoveBody(Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
    ++impl_->changeMarks;
    Actor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld) return;
    btTransform target =
        actor->moveTargetPending ? actor->moveTarget : actor->rigid()->getWorldTransform();
    if (position != nullptr) target.setOrigin(ToBt(*position));
    if (rotation != nullptr) target.setRotation(ToBt(rotation->normalized()));
    actor->moveTarget = target;
    actor->moveTargetPending = true;
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vector3& force, const Vector3* atPosition,
                            ForceMode mode) {
    Actor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    btVector3 value = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        value *= body.mass();
    }
    const btVector3 offset = atPosition != nullptr
                                 ? ToBt(*atPosition) - rigid.getCenterOfMassPosition()
                                 : btVector3(0, 0, 0);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid.applyForce(value, offset);
    } else {
        rigid.applyImpulse(value, offset);
    }
}

void PhysicsWorld::AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode) {
    Actor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    btVector3 value = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of inertia: scale by the body's inertia along each axis.
        const btVector3 inverse = rigid.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i) value[i] = inverse[i] != 0 ? value[i] / inverse[i] : 0;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid.applyTorque(value);
    } else {
        rigid.applyTorqueImpulse(value);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    const Actor* actor = impl_->BodyActor(body);
    return actor != nullptr && actor->inWorld && actor->immovable &&
           actor->rigid()->getActivationState() == ISLAND_SLEEPING;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravityValue; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->gravityValue = gravity;
    for (auto& actor : impl_->actors) {
        if (actor && actor->isBody() && actor->inWorld && !actor->immovable) {
            const Rigidbody& body = *impl_->bodies[static_cast<std::size_t>(actor->bodySlot)].body;
            actor->rigid()->setGravity(body.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        }
    }
}

void PhysicsWorld::SetLayerCollision(int layer1, int layer2, bool collides) {
    ++impl_->changeMarks;
    if (impl_->layerMatrix.Collides(layer1, layer2) == collides) return;
    impl_->layerMatrix.SetCollides(layer1, layer2, collides);
    for (auto& actor : impl_->actors) {
        if (!actor) continue;
        impl_->RefreshActorMasks(*actor);
        actor->lastChangeStep = impl_->ChangeStep();
        impl_->Refilter(*actor);
    }
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
    return impl_->layerMatrix.Collides(layer1, layer2);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats stats;
    for (const auto& actor : impl_->actors) {
        if (actor) ++stats.actors;
    }
    stats.colliders = static_cast<int>(impl_->colliders.size() - impl_->freeColliders.size());
    stats.broadphasePairs = impl_->broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
    impl_->contactPairs.ForEach([&](std::uint64_t, const ContactPairState& state) {
        if (state.reported) ++stats.touchingPairs;
    });
    stats.triggerOverlaps = static_cast<int>(impl_->overlaps.size());
    stats.steps = impl_->step;
    return stats;
}

// ---------------------------------------------------------------- queries

btScalar PhysicsWorld::Impl::RayLength(const btVector3& origin, float maxDistance) const {
    // An endless ray ends just past the farthest object.
    btVector3 min, max;
    broadphase->getBroadphaseAabb(min, max);
    btScalar reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point((corner & 1) ? max.x() : min.x(), (corner & 2) ? max.y() : min.y(),
                              (corner & 4) ? max.z() : min.z());
        reach = std::max(reach, (point - origin).length());
    }
    return std::min<btScalar>(maxDistance, reach + 1);
}

bool PhysicsWorld::Impl::RayTestSlot(const ColliderSlot& slot, const btVector3& from,
                                     const btVector3& to, RayHitRecord& record) {
    const Actor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    SingleRayResult result;
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, actor.object.get(), slot.shape.get(),
                                    ColliderWorld(slot), result);
    if (!result.hasHit()) return false;
    record.slot = static_cast<int>(&slot - colliders.data());
    record.fraction = result.m_closestHitFraction;
    record.normal = result.normal.length2() > 0 ? result.normal.normalized() : result.normal;
    record.triangle = slot.geometry.kind == ColliderGeometry::Kind::Mesh && !slot.geometry.convex
                          ? result.triangle
                          : -1;
    return true;
}

void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to, int layerMask,
                                 bool hitTriggers, std::vector<RayHitRecord>& hits, bool all) {
    RayCandidates candidates(from, to);
    broadphase->rayTest(from, to, candidates);
    for (Actor* actor : candidates.found) {
        for (int slotIndex : actor->colliders) {
            const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
            if (!slot.shape || (slot.isTrigger && !hitTriggers)) continue;
            // The layer as it is now: painting moves meshes between layers
            // and casts at once.
            const int layer = slot.object->layer();
            if ((LayerCollisionMatrix::Bit(layer) & static_cast<std::uint32_t>(layerMask)) == 0) {
                continue;
            }
            RayHitRecord record;
            if (!RayTestSlot(slot, from, to, record)) continue;
            if (all || hits.empty()) {
                hits.push_back(record);
            } else if (record.fraction < hits.front().fraction) {
                hits.front() = record;
            }
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
}

RaycastHit PhysicsWorld::Impl::MakeHit(const RayHitRecord& record, const btVector3& from,
                                       const btVector3& to, float length) const {
    const ColliderSlot& slot = colliders[static_cast<std::size_t>(record.slot)];
    RaycastHit hit;
    hit.collider = slot.collider;
    hit.point = FromBt(from.lerp(to, record.fraction));
    hit.normal = FromBt(record.normal);
    hit.distance = record.fraction * length;
    hit.triangleIndex = record.triangle;
    if (record.triangle >= 0) FillTextureCoord(slot, hit);
    return hit;
}

void PhysicsWorld::Impl::FillTextureCoord(const ColliderSlot& slot, RaycastHit& hit) const {
    if (!slot.mesh) return;
    const std::vector<int>& indices = slot.mesh->indices;
    const std::size_t first = static_cast<std::size_t>(hit.triangleIndex) * 3;
    if (first + 2 >= indices.size()) return;
    const btVector3 local = ColliderWorld(slot).invXform(ToBt(hit.point));
    auto vertex = [&](int index) {
        const btScalar* v = &slot.mesh->vertices[static_cast<std::size_t>(index) * 3];
        return btVector3(v[0], v[1], v[2]);
    };
    const btVector3 a = vertex(indices[first]);
    const btVector3 b = vertex(indices[first + 1]);
    const btVector3 c = vertex(indices[first + 2]);
    const btVector3 ab = b - a, ac = c - a, ap = local - a;
    const btScalar d00 = ab.dot(ab), d01 = ab.dot(ac), d11 = ac.dot(ac);
    const btScalar d20 = ap.dot(ab), d21 = ap.dot(ac);
    const btScalar denominator = d00 * d11 - d01 * d01;
    if (std::fabs(denominator) < 1e-20f) return;
    const btScalar v = (d11 * d20 - d01 * d21) / denominator;
    const btScalar w = (d00 * d21 - d01 * d20) / denominator;
    hit.barycentricCoordinate = {1 - v - w, v, w};
    const Mesh* mesh = slot.geometry.mesh.get();
    if (mesh == nullptr || mesh->uv.size() != mesh->vertices.size()) return;
    const auto uv = [&](std::size_t corner) {
        return mesh->uv[static_cast<std::size_t>(indices[first + corner])];
    };
    hit.textureCoord = uv(0) * (1 - v - w) + uv(1) * v + uv(2) * w;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    std::vector<Impl::RayHitRecord> hits;
    impl.RayTest(from, to, layerMask, hitTriggers, hits, false);
    if (hits.empty()) return false;
    if (hit != nullptr) *hit = impl.MakeHit(hits.front(), from, to, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> result;
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return result;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    std::vector<Impl::RayHitRecord> hits;
    impl.RayTest(from, to, layerMask, false, hits, true);
    for (const Impl::RayHitRecord& record : hits) {
        result.push_back(impl.MakeHit(record, from, to, length));
    }
    return result;
}

bool PhysicsWorld::RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance,
                                   RaycastHit* hit) {
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const ColliderSlot* slot = impl.SlotOf(collider);
    if (slot == nullptr || slot->actor < 0 || !slot->shape) return false;
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    Impl::RayHitRecord record;
    if (!impl.RayTestSlot(*slot, from, to, record)) return false;
    if (hit != nullptr) *hit = impl.MakeHit(record, from, to, length);
    return true;
}

}  // namespace engine
