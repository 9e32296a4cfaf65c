#include "game/balls/ball_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace game {

namespace {

constexpr const char* kSplatName = "MeltChild";
constexpr const char* kDetectionName = "AreaDetectionCollider";
// The detection collider stays on this long after counting, so the area's
// trigger has seen both colliders of the ball enter before it goes.
constexpr float kDetectionOffDelay = 0.1f;
// Sinking ends with the ball's centre this far under the surface.
constexpr float kMeltFloor = -0.2f;
// A ball this little above the melt floor is out of sight.
constexpr float kSunkMargin = 0.03f;
constexpr float kParkedHeight = -5.0f;
constexpr float kLostHeight = -10.0f;
// Under the plate's underside: a ball this low has fallen off the piece and
// only falls on to where it is destroyed.
constexpr float kOffThePieceHeight = -0.3f;
// The share of sinking after which the ball's own mesh is hidden.
constexpr float kHideMeshShare = 0.2f;

Transform* ChildNamed(const Transform* parent, const char* name) {
    for (Transform* child : parent->children()) {
        if (child->gameObject()->name == name) return child;
    }
    return nullptr;
}

}  // namespace

void BallHelper::Awake() {
    startPos = Vector3::zero();
    if (transform()->childCount() > 0) _ChildSplat = ChildNamed(transform(), kSplatName);
    _DetectionCollider = ChildNamed(transform(), kDetectionName);
    if (_ChildSplat) {
        _StartingChildScale = _ChildSplat->localScale();
        splatLocalPosition = _ChildSplat->localPosition();
        splatLocalRotation = _ChildSplat->localRotation();
    }
}

void BallHelper::OnEnable() {
    if (_DetectionCollider) {
        _DetectionCollider->SetLocalPosition(Vector3::zero());
        _DetectionCollider->SetLocalRotation(Quaternion::identity());
    }
    _DroppedArea = nullptr;
    despawned = false;
}

void BallHelper::OnDisable() { _DroppedArea = nullptr; }

void BallHelper::BallIsInArea(Ref<AreaInfo> area) {
    _DroppedArea = area;
    _IsInArea = true;
    StartCoroutine(DisableDetectionCollider());
}

Routine BallHelper::DisableDetectionCollider() {
    co_await WaitForSeconds{kDetectionOffDelay};
    if (!_DetectionCollider) co_return;
    _DetectionCollider->SetLocalPosition(Vector3::zero());
    _DetectionCollider->SetLocalRotation(Quaternion::identity());
    _DetectionCollider->gameObject()->SetActive(false);
}

void BallHelper::EnableDetectionCollider() {
    if (_DetectionCollider) _DetectionCollider->gameObject()->SetActive(true);
}

void BallHelper::ReturnToPool() {
    ResetValues();
    if (despawned) return;
    if (_Pool && _Pool->IsSpawned(gameObject())) _Pool->Despawn(gameObject());
    despawned = true;
}

void BallHelper::ResetValues() {
    _IsInArea = false;
    _DroppedArea = nullptr;
    _DisableAfterLanding = false;
    _SunkPercentage = 0.0f;
    gameObject()->SetActive(false);
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    }
    if (!_DetectionCollider) _DetectionCollider = ChildNamed(transform(), kDetectionName);
    EnableDetectionCollider();
    if (_MainMesh) {
        _MainMesh->gameObject()->SetActive(true);
        _MainMesh->SetEnabled(true);
        _MainMesh->transform()->SetLocalPosition(Vector3::zero());
    }
    if (!_ChildSplat) _ChildSplat = ChildNamed(transform(), kSplatName);
    RestoreSplat();
    splatRoom = std::numeric_limits<float>::infinity();
}

void BallHelper::RestoreSplat() {
    if (!_ChildSplat) return;
    _ChildSplat->SetParent(transform(), false);
    _ChildSplat->SetAsFirstSibling();
    _ChildSplat->SetLocalPosition(splatLocalPosition);
    _ChildSplat->SetLocalRotation(splatLocalRotation);
    _ChildSplat->SetLocalScale(_StartingChildScale);
    _ChildSplat->gameObject()->SetActive(false);
}

Color BallHelper::BallColor() const {
    if (!_MainMesh) return Color::white();
    const std::shared_ptr<Material> material = _MainMesh->sharedMaterial();
    return material ? material->color : Color::white();
}

void BallHelper::OnTriggerEnter(Collider* other) {
    if (other->CompareTag("CurrencyCoin")) CollectCoin(other);
}

// Sinking pauses; the next contact goes on with the same progress.
void BallHelper::OnMeltToolExit() { _Update = false; }

void BallHelper::OnMeltToolEnter() {
    _Update = true;
    const Vector3 position = transform()->position();
    if (startPos.sqrMagnitude() < 1e-10f) startPos = position;
    newPos = position;
    transform()->SetRotation(Quaternion::identity());
    if (!_ChildSplat && transform()->childCount() > 0) {
        // A ball built without a named splat melts into its first child,
        // which is shown but never listed as a melted ball.
        _ChildSplat = transform()->GetChild(0);
        _ChildSplat->SetParent(nullptr, true);
        _ChildSplat->gameObject()->SetActive(true);
        startScale = _ChildSplat->localScale();
        return;
    }
    if (_ChildSplat) ShowSplat();
}

void BallHelper::ShowSplat() {
    _ChildSplat->SetParent(nullptr, true);
    _ChildSplat->gameObject()->SetActive(true);
    startScale = _ChildSplat->localScale();
    splatRoom = std::numeric_limits<float>::infinity();
    OnSplatShown.Invoke(this, _ChildSplat.get());
}

void BallHelper::SetSplatRoom(float room) { splatRoom = std::max(room, 0.0f); }

float BallHelper::SplatRadiusAt(float scale) const {
    const auto* filter = _ChildSplat->gameObject()->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh) return 0.0f;
    return filter->mesh->bounds().extents.x * scale;
}

// The splat never shrinks below the size it was shown at: a ball right at
// its area's edge (or outside it) keeps the drop it started with.
Vector3 BallHelper::SplatFinalScale() const {
    Vector3 scale = _FinalChildScale;
    const float radius = SplatRadiusAt(scale.x);
    const float room = splatRoom + _SplatPastEdge;
    if (std::isfinite(room) && radius > room) {
        const float fitted = std::max(startScale.x, scale.x * room / radius);
        scale.x = fitted;
        scale.z = fitted;
    }
    return scale;
}

void BallHelper::MeltAtOnce() {
    if (!gameObject()->activeInHierarchy() || _SunkPercentage >= 1.0f) return;
    if (_ChildSplat && _ChildSplat->parent() == transform()) {
        // Upright, as under the melt tool: a ball that rolled would tip its
        // splat through the piece.
        transform()->SetRotation(Quaternion::identity());
        ShowSplat();
    }
    if (_ChildSplat) _ChildSplat->SetLocalScale(SplatFinalScale());
    _Update = false;
    _SunkPercentage = 1.0f;
    newPos = transform()->position();
    newPos.y = kParkedHeight;
    transform()->SetPosition(newPos);
    HideMainMesh();
}

void BallHelper::CollectCoin(Collider* coin) {
    // A coin already taken this step (by this ball's other collider or by
    // another ball) is not credited again.
    if (!coin->isLive()) return;
    Rigidbody* body = coin->attachedRigidbody();
    GameObject* owner = body != nullptr ? body->gameObject() : coin->gameObject();
    const Vector3 position = coin->transform()->position();
    owner->SetActive(false);
    Destroy(owner);
    OnCoinCollected.Invoke(position);
}

void BallHelper::HideMainMesh() {
    if (!_MainMesh) return;
    _MainMesh->gameObject()->SetActive(false);
    OnMainMeshHidden.Invoke(_MainMesh->transform());
}

void BallHelper::Update() {
    if (_Update) {
        if (transform()->position().y - kMeltFloor < kSunkMargin) {
            newPos.y = kParkedHeight;
            transform()->SetPosition(newPos);
            _Update = false;
            _SunkPercentage = 1.0f;
            HideMainMesh();
            return;
        }
        timeUsed += _MeltTime > 0.0f ? Time::deltaTime() / _MeltTime : 1.0f;
        newPos.y = startPos.y + (kMeltFloor - startPos.y) * Mathf::Clamp01(timeUsed);
        _SunkPercentage = timeUsed;
        transform()->SetPosition(newPos);
        ScaleSplat();
    }
    const float height = transform()->position().y;
    // Left to fall across the lower screen, it would cross the wheel and the
    // buttons on its way down: it is no longer drawn once off the piece.
    if (height < kOffThePieceHeight && !_Update && _MainMesh) _MainMesh->SetEnabled(false);
    if (height < kLostHeight) Destroy(gameObject());
}

void BallHelper::ScaleSplat() {
    if (!_ChildSplat) return;
    if (_SunkPercentage > kHideMeshShare) HideMainMesh();
    const float share = Mathf::Clamp01(_SunkPercentage);
    const Vector3 scale = _ChildSplat->localScale();
    _ChildSplat->SetLocalScale(scale + (SplatFinalScale() - scale) * share);
}

}  // namespace game
