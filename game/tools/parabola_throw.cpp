#include "game/tools/parabola_throw.h"

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/balls/ball_helper.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

bool Active(const Ref<Transform>& ball) { return ball && ball->gameObject()->activeInHierarchy(); }

}  // namespace

float ParabolaThrow::FallTime(float drop, float g) {
    if (g == 0.0f) return 0.0f;
    return std::sqrt(std::abs(2.0f * drop / g));
}

void ParabolaThrow::FallObject(Transform* obj, Transform* target, Transform* other,
                               OnParabolaCompleted act) {
    StartCoroutine(SimulateFall(obj, target, other, std::move(act)));
}

void ParabolaThrow::ThrowObject(Transform* obj, Transform* target, Transform* throwPoint,
                                int activeSection, OnParabolaCompleted act) {
    StartCoroutine(SimulateProjectile(obj, target, throwPoint, activeSection, std::move(act)));
}

// The ball goes straight down at |g| units a second while two tweens carry
// it sideways towards where the target was at the shot; it reaches the
// target's height before the tweens end, so it lands a little short of it.
Routine ParabolaThrow::SimulateFall(Ref<Transform> projectile, Ref<Transform> target,
                                    Ref<Transform> throwPoint, OnParabolaCompleted act) {
    if (!projectile || !target) co_return;
    const float g = Physics::gravity().y;
    const float fallTime = FallTime(projectile->position().y - target->position().y, g);
    // Shared with the tweens, which may outlive this routine.
    auto place = std::make_shared<Vector3>();
    float startY = 0.0f;
    if (throwPoint) {
        projectile->SetPosition(throwPoint->position());
        *place = projectile->position();
        startY = place->y;
    }
    const Vector3 aim = target->position();
    const float drift = kDriftShare * fallTime;
    Tweens::Float(place->x, aim.x, drift, [place](float x) { place->x = x; });
    Tweens::Float(place->z, aim.z, drift, [place](float z) { place->z = z; });

    float elapsed = 0.0f;
    while (true) {
        if (!Active(projectile)) co_return;
        elapsed += Time::deltaTime();
        place->y = startY + elapsed * g;
        projectile->SetPosition(*place);
        if (elapsed >= fallTime || !target || projectile->position().y < target->position().y) {
            break;
        }
        co_await NextFrame{};
    }
    if (target) place->y = target->position().y;
    projectile->SetPosition(*place);
    BallHelper* helper = projectile->gameObject()->GetComponent<BallHelper>();
    if (!Active(projectile)) {
        if (helper != nullptr) helper->ReturnToPool();
        co_return;
    }
    if (act) act(0);
    if (helper != nullptr && helper->_DisableAfterLanding) {
        helper->_DisableAfterLanding = false;
        OnBallHandedBack.Invoke(projectile.get());
        projectile->gameObject()->SetActive(false);
        co_return;
    }
    co_await ReleaseLanded(projectile);
}

// Physics takes the landed ball, sliding at its height; an area that counts
// it within the delay keeps it there, otherwise it is freed to fall off.
Routine ParabolaThrow::ReleaseLanded(Ref<Transform> ball) {
    auto* body = ball->gameObject()->GetComponent<Rigidbody>();
    if (body == nullptr) co_return;
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    co_await WaitForSeconds{kReleaseDelay};
    const BallHelper* helper =
        Active(ball) ? ball->gameObject()->GetComponent<BallHelper>() : nullptr;
    if (!Active(ball) || (helper != nullptr && helper->_IsInArea)) {
        co_await WaitForEndOfFrame{};
        co_return;
    }
    if (auto* free = ball->gameObject()->GetComponent<Rigidbody>()) {
        free->SetConstraints(RigidbodyConstraints::None);
    }
}

Routine ParabolaThrow::SimulateProjectile(Ref<Transform> projectile, Ref<Transform> target,
                                          Ref<Transform> throwPoint, int activeSection,
                                          OnParabolaCompleted act) {
    if (!projectile || !target) co_return;
    if (throwPoint) projectile->SetPosition(throwPoint->position());
    const float distance = Vector3::Distance(projectile->position(), target->position());
    const float angle = firingAngle * Mathf::Deg2Rad;
    const float speed = std::sqrt(distance / (std::sin(2.0f * angle) / gravity));
    const float forward = speed * std::cos(angle);
    const float upward = speed * std::sin(angle);
    const float flightTime = forward > 0.0f ? distance / forward : 0.0f;
    projectile->SetRotation(Quaternion::LookRotation(target->position() - projectile->position()));
    float elapsed = 0.0f;
    while (elapsed < flightTime) {
        if (!projectile) co_return;
        const float dt = Time::deltaTime();
        projectile->Translate(Vector3(0.0f, (upward - gravity * elapsed) * dt, forward * dt));
        elapsed += dt;
        co_await NextFrame{};
    }
    if (!Active(projectile)) co_return;
    if (act) act(activeSection);
    if (auto* body = projectile->gameObject()->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(false);
    }
}

}  // namespace game
