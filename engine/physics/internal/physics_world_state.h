#pragma once

// The physics world's private state, shared by its sources (physics_world*.cpp
// and the Bullet overrides next to this file). Nothing outside engine/physics
// includes it: Bullet stays out of every public header.

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/mesh_geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/slot_pool.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/pair_table.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/physics_tuning.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_overlap.h"

namespace engine {

// Every tuning value and the reason for it: physics_tuning.h.
using Tuning = PhysicsTuning;
inline constexpr btScalar kContactThreshold = Tuning::kContactThreshold;

inline constexpr int kActorTag = 0x4D435048;  // marks collision objects of this world
// Marks the objects of actors that went, waiting to leave Bullet together.
inline constexpr int kRetiredTag = 0x4D435052;
// What the near callback needs of an actor, kept in its collision object's
// second user index so that every pair is decided without leaving Bullet's
// own data; the solid layers and the layers they collide with are the
// broadphase proxy's filter group and mask (which Bullet's sweeps read too).
inline constexpr int kFlagSolid = 1;
inline constexpr int kFlagTrigger = 2;
inline constexpr int kFlagBody = 4;
inline constexpr int kFlagDynamic = 8;
inline const Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// In btBroadphasePair::m_internalTmpValue (which the hashed pair cache
// leaves alone): the pair is parked.
inline constexpr int kParkedPairMark = 0x4D435050;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation.normalized()), ToBt(position));
}

inline Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Changes whenever a transform of the chain from `from` up to (not including)
// `stop` is placed anew or re-parented. `reachedStop` tells whether the walk
// met `stop`.
inline std::uint64_t ChainVersion(const Transform* from, const Transform* stop, bool* reachedStop) {
    std::uint64_t hash = 1469598103934665603ull;
    const Transform* node = from;
    for (; node != nullptr && node != stop; node = node->parent()) {
        hash = (hash ^ node->changeCount()) * 1099511628211ull;
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(node)) * 1099511628211ull;
    }
    if (reachedStop != nullptr) *reachedStop = node == stop;
    return hash;
}

inline std::uint64_t ManifoldKey(const btPersistentManifold* manifold) {
    return reinterpret_cast<std::uintptr_t>(manifold);
}

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

// Vertex and index arrays that a triangle mesh shape reads from.
struct ColliderMeshData {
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
    // Its place in `pendingColliders` while pending.
    int pendingEntry = -1;
    bool geometryDirty = true;
    bool isTrigger = false;
    int layer = 0;
    ColliderGeometry geometry;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<ColliderMeshData> mesh;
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
    // Its place in `pendingBodies` while pending.
    int pendingEntry = -1;
};

// One collision object in Bullet: a rigid body with every collider attached to
// it, or a static collider of its own.
struct PhysicsActor {
    // What the sync reads of every actor every step comes first, in one
    // cache line: most actors of a settled level pass on these alone.
    Transform* owner = nullptr;
    std::uint64_t version = 0;
    int lastChangeStep = -1;
    bool inWorld = false;
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool moveTargetPending = false;
    // Every collider sits on the owner's own object and none is a mesh (whose
    // vertices may change in place): then the owner's chain and its object's
    // layer are all that can move the actor without a call to the world.
    bool ownCollidersOnly = false;
    int ownLayer = 0;
    GameObject* ownerObject = nullptr;
    int index = -1;
    int bodySlot = -1;  // -1: a static collider
    std::vector<int> colliders;
    // Solid colliders in the order of the compound's children.
    std::vector<int> solids;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape
    // Shapes of colliders that left, kept until the next rebuild because the
    // body's shape may still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<ColliderMeshData>> retiredMeshes;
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
    // Moved by MovePosition/MoveRotation: the transform follows after the step.
    bool writeBackPending = false;
    btTransform moveTarget = btTransform::getIdentity();
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    btVector3 frozenOrigin{0, 0, 0};
    btQuaternion frozenRotation = btQuaternion::getIdentity();
    // Its parked pairs (some entries may have been restored by the other
    // side meanwhile).
    std::vector<int> parked;

    bool isBody() const { return bodySlot >= 0; }
    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

inline btVector3 VelocityOf(const btCollisionObject* object) {
    const btRigidBody* rigid = btRigidBody::upcast(object);
    return rigid != nullptr ? rigid->getLinearVelocity() : btVector3(0, 0, 0);
}

inline PhysicsActor* ActorOf(const btCollisionObject* object) {
    if (object == nullptr || object->getUserIndex() != kActorTag) return nullptr;
    return static_cast<PhysicsActor*>(object->getUserPointer());
}

// A trigger pair that overlaps. Every step visits them all, so the record
// the visit touches is kept small and the event to deliver at the exit apart.
struct TriggerOverlap {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;
    // Its two actors are parked together: the overlap holds without a visit.
    bool parked = false;
};

// A broadphase pair of two actors that nothing moves (sleeping, unchanged),
// skipped by the dispatch until one of the two changes; the pair itself is
// marked in its spare field so that skipping it reads nothing else.
struct ParkedPair {
    btBroadphaseProxy* proxy0 = nullptr;
    btBroadphaseProxy* proxy1 = nullptr;
    int actor0 = -1;
    int actor1 = -1;
    bool live = false;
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

    SlotPool<ColliderSlot> colliders;
    SlotPool<BodySlot> bodies;
    // Held by pointer: Bullet's objects point at their actor.
    SlotPool<std::unique_ptr<PhysicsActor>> actors;
    // Slots waiting to join at the next sync, in the order they came. One
    // that leaves first is struck out (-1) where it stands, not erased: a
    // level hides thousands of its coins before its first step.
    std::vector<int> pendingBodies;
    std::vector<int> pendingColliders;
    void QueueCollider(int slot);
    void QueueBody(int slot);
    std::uint32_t nextSerial = 1;
    // Serials of colliders that left the world (disabled, deactivated or
    // destroyed, or whose body went): their trigger and contact pairs end at
    // the next step without an exit, as the original engine does. A collider
    // that comes back gets a new serial, so its pairs begin with a new enter.
    // Each with the actor it belonged to (-1: none): while that actor is
    // still in the world, its pairs end only in the next step.
    PairTable<int> forgottenSerials;
    void Forget(ColliderSlot& slot);
    bool Forgotten(std::uint64_t pairKey) const;

    Vector3 gravityValue = kDefaultGravity;
    bool queriesHitTriggers = true;
    LayerCollisionMatrix layerMatrix;
    int step = 0;
    std::uint32_t stamp = 0;

    std::vector<std::pair<PhysicsActor*, PhysicsActor*>> triggerCandidates;
    // Overlapping trigger pairs: dense records and their exit events side by
    // side, found by key through the index.
    std::vector<TriggerOverlap> overlaps;
    std::vector<PhysicsEvent> overlapEvents;
    PairTable<std::uint32_t> overlapIndex;
    // Keyed by the manifold's address.
    PairTable<ManifoldEntry> manifoldKeys;
    PairTable<ContactPairState> contactPairs;
    std::vector<std::uint64_t> dirtyContacts;
    std::vector<std::uint64_t> visitingContacts;
    std::vector<PhysicsEvent> events;
    SlotPool<ParkedPair> parkedPairs;
    // Parks the pair when both sides are still; true when it did.
    bool ParkIfStill(btBroadphasePair& pair);
    // Puts every parked pair of the actor back, before anything moves it,
    // changes it or takes it out.
    void Unpark(PhysicsActor& actor);
    void RestorePair(int parkedIndex);
    void MarkParked(const PhysicsActor& a, const PhysicsActor& b, bool parked);
    // Bullet objects of actors that went between syncs, and every shape and
    // mesh they may still point at. They leave Bullet together at the end of
    // the frame (or the next sync, whichever is first): taking objects out one by one scans every
    // broadphase pair twice per object, so destroying a thousand balls cost a frame.
    std::vector<std::unique_ptr<btCollisionObject>> retiredObjects;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<ColliderMeshData>> retiredMeshes;
    bool syncing = false;
    void Retire(PhysicsActor& actor);
    void RemoveRetiredObjects();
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
    PhysicsActor& NewActor();
    void DestroyActor(PhysicsActor& actor);
    void DetachCollider(int slot);
    Rigidbody* NearestBody(const Collider& collider) const;
    void ProcessPending();
    void AttachPendingBody(int bodySlot);
    void AttachPendingCollider(int slot);

    // Sync before a step or a query.
    void Sync();
    void ApplyMoveTarget(PhysicsActor& actor);
    // The per-body loops (sync and write-back) wait on memory more than they
    // compute: fetch the actors a few places ahead, and their transforms a
    // little closer.
    void PrefetchAhead(std::size_t i) const {
        if (i + 8 < actors.size()) __builtin_prefetch(actors[i + 8].get());
        if (i + 4 < actors.size() && actors[i + 4]) {
            __builtin_prefetch(actors[i + 4]->owner);
            __builtin_prefetch(actors[i + 4]->ownerObject);
        }
    }
    void SyncColliderPlacement(PhysicsActor& actor, ColliderSlot& slot, bool ownerMoved);
    void MoveCompoundChild(PhysicsActor& actor, const ColliderSlot& slot);
    void PlaceActorInBullet(PhysicsActor& actor);
    btTransform OwnerPose(const PhysicsActor& actor) const;
    void RefreshActorMasks(PhysicsActor& actor);
    void PublishFilterData(PhysicsActor& actor);

    // Shapes.
    void BuildColliderShape(ColliderSlot& slot);
    std::unique_ptr<btCollisionShape> BuildMeshShape(ColliderSlot& slot, const MeshGeometry& mesh,
                                                     const Vector3& scale);
    void RebuildActor(PhysicsActor& actor);
    void CreateBulletObject(PhysicsActor& actor, btCollisionShape* shape);
    btCollisionShape* ActorShape(PhysicsActor& actor);
    void ApplyBodySettings(PhysicsActor& actor);
    void ApplyDynamicSettings(PhysicsActor& actor, btRigidBody& rigid, const Rigidbody& body,
                              bool wasImmovable);
    void Refilter(PhysicsActor& actor);
    float SmallestSolidRadius(const PhysicsActor& actor) const;

    // Step.
    void StepWorld(float deltaTime);
    void CollectTriggerEvents();
    void EraseOverlap(std::size_t record);
    void DropForgottenPairs();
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
    int SolidAt(const PhysicsActor& actor, int childIndex) const;
    // Inline: the pair filter asks both for every overlap the broadphase
    // finds, many thousands a step while balls pour.
    bool ContactRelevant(const PhysicsActor& a, const PhysicsActor& b) const {
        if (!a.hasSolid || !b.hasSolid || !(a.dynamic || b.dynamic)) return false;
        return (a.solidLayers & b.solidCollidesWith) != 0;
    }
    // Some trigger of one side may overlap some collider of the other.
    bool TriggerRelevant(const PhysicsActor& a, const PhysicsActor& b) const {
        if (!(a.isBody() || b.isBody())) return false;
        return (a.triggerCollidesWith & b.layers) != 0 || (b.triggerCollidesWith & a.layers) != 0;
    }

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
    PhysicsActor* BodyActor(const Rigidbody& body) const;
};

}  // namespace engine
