#include "game/util/animate_transform_functions.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "game/util/action_registry.h"

using namespace engine;

namespace game {

namespace {

using Self = AnimateTransformFunctions;

void RegisterActions() {
    static const bool registered = [] {
        ActionRegistry::Register("AnimateTransformFunctions.Translate", &Self::Translate);
        ActionRegistry::Register("AnimateTransformFunctions.AnimateTransform",
                                 &Self::AnimateTransform);
        ActionRegistry::Register("AnimateTransformFunctions.AnimateFill", &Self::AnimateFill);
        ActionRegistry::Register("AnimateTransformFunctions.StopAnimation", &Self::StopAnimation);
        ActionRegistry::Register("AnimateTransformFunctions.StopCoroutines", &Self::StopCoroutines);
        ActionRegistry::Register("AnimateTransformFunctions.SetPosition", &Self::SetPosition);
        ActionRegistry::Register("AnimateTransformFunctions.SetRotation", &Self::SetRotation);
        ActionRegistry::Register("AnimateTransformFunctions.SetLocalScale", &Self::SetLocalScale);
        ActionRegistry::Register("AnimateTransformFunctions.SetActive", &Self::SetActive);
        ActionRegistry::Register("AnimateTransformFunctions.SetFill", &Self::SetFill);
        ActionRegistry::Register("AnimateTransformFunctions.InstantiateObejct",
                                 &Self::InstantiateObejct);
        ActionRegistry::Register("AnimateTransformFunctions.DestroyObj", &Self::DestroyObj);
        ActionRegistry::Register("AnimateTransformFunctions.PlayAnim", &Self::PlayAnim);
        return true;
    }();
    (void)registered;
}

// The frame's share of an animation of `time` seconds, on real time at any
// time scale but 1.
float Advance(float progress, float time) {
    if (time <= 0.0f) return 1.0f;
    const float step = Time::timeScale() == 1.0f ? Time::deltaTime() : Time::unscaledDeltaTime();
    return std::min(progress + step / time, 1.0f);
}

Vector3 Blend(const Vector3& from, const Vector3& to, float share) {
    return from + (to - from) * share;
}

Vector3 PerAxisQuotient(const Vector3& value, const Vector3& by) {
    // An axis squashed to nothing has no local value that undoes it: it is
    // left at the value itself.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    return Vector3(divide(value.x, by.x), divide(value.y, by.y), divide(value.z, by.z));
}

}  // namespace

AnimateTransformFunctions::AnimateTransformFunctions() { RegisterActions(); }

void AnimateTransformFunctions::Translate(Transform* transformToAnimate, Vector3 amount, float time,
                                          std::string easing) {
    if (transformToAnimate == nullptr) return;
    const Vector3 from = transformToAnimate->localPosition();
    AnimateTransform(transformToAnimate, from, from + amount, time, TransformTypes::Position,
                     AnimAxis::Local, std::move(easing));
}

void AnimateTransformFunctions::AnimateTransform(Transform* transformToAnimate, Vector3 start,
                                                 Vector3 destination, float time,
                                                 TransformTypes whichTransform, AnimAxis animAxis,
                                                 std::string easing) {
    if (transformToAnimate == nullptr) return;
    StopAnimation(transformToAnimate, whichTransform);
    const Coroutine routine = StartCoroutine(AnimateTransformCoroutine(
        transformToAnimate, start, destination, time, whichTransform, animAxis, std::move(easing)));
    // A routine that ended at its first step (no such curve) is not kept.
    if (RoutineScheduler::IsRunning(routine)) {
        animatingTransformCoroutines.push_back({transformToAnimate, whichTransform, routine});
    }
}

void AnimateTransformFunctions::AnimateFill(Image* image, float start, float destination,
                                            float time, std::string easing) {
    if (image != nullptr) {
        StartCoroutine(AnimateFillCoroutine(image, start, destination, time, std::move(easing)));
    }
}

void AnimateTransformFunctions::StopAnimation(Transform* transformToAnimate,
                                              TransformTypes whichTransform) {
    const auto found =
        std::find_if(animatingTransformCoroutines.begin(), animatingTransformCoroutines.end(),
                     [&](const AnimatingTransformCoroutine& record) {
                         return record.animatingTransform == transformToAnimate &&
                                record.transformType == whichTransform;
                     });
    if (found == animatingTransformCoroutines.end()) return;
    StopCoroutine(found->coroutine);
    animatingTransformCoroutines.erase(found);
}

void AnimateTransformFunctions::StopCoroutines() {
    animatingTransformCoroutines.clear();
    StopAllCoroutines();
}

void AnimateTransformFunctions::SetPosition(Transform* trans, Vector3 pos) {
    if (trans != nullptr) trans->SetLocalPosition(pos);
}

void AnimateTransformFunctions::SetRotation(Transform* trans, Vector3 rot) {
    if (trans != nullptr) trans->SetLocalEulerAngles(rot);
}

void AnimateTransformFunctions::SetLocalScale(Transform* trans, Vector3 scale) {
    if (trans != nullptr) trans->SetLocalScale(scale);
}

void AnimateTransformFunctions::SetActive(Transform* trans, bool active) {
    if (trans != nullptr) trans->gameObject()->SetActive(active);
}

void AnimateTransformFunctions::SetFill(Image* image, float amount) {
    if (image != nullptr) image->fillAmount = amount;
}

void AnimateTransformFunctions::InstantiateObejct(GameObject* objToCopy, Transform* reference,
                                                  Vector3 posOffset, Vector3 rotOffset) {
    if (objToCopy == nullptr || reference == nullptr) return;
    Transform* parent = reference->parent();
    const Vector3 offset(Random::Range(-posOffset.x, posOffset.x),
                         Random::Range(-posOffset.y, posOffset.y), posOffset.z);
    const Vector3 eulers = reference->eulerAngles() + rotOffset;
    GameObject* copy = Object::Instantiate(objToCopy, parent);
    const Vector3 origin = parent != nullptr ? parent->position() : Vector3::zero();
    copy->transform()->SetPosition(origin + offset);
    copy->transform()->SetEulerAngles(eulers);
}

void AnimateTransformFunctions::DestroyObj(GameObject* obj, float delay) {
    if (obj != nullptr) Object::Destroy(obj, delay);
}

void AnimateTransformFunctions::PlayAnim(Animator* anim, std::string name, bool isTrigger) {
    if (anim != nullptr && isTrigger) anim->Play(name);
}

Vector3 AnimateTransformFunctions::InstantiateTransform(const Transform* transformToAnimate,
                                                        Vector3 instantiatePosRotOrScale,
                                                        TransformTypes whichTransform) {
    const Transform* parent = transformToAnimate->parent();
    if (parent == nullptr) return instantiatePosRotOrScale;
    switch (whichTransform) {
        case TransformTypes::Position:
            return parent->InverseTransformPoint(instantiatePosRotOrScale);
        case TransformTypes::Rotation:
            return (Quaternion::Inverse(parent->rotation()) *
                    Quaternion::Euler(instantiatePosRotOrScale))
                .eulerAngles();
        case TransformTypes::Scale:
            return PerAxisQuotient(instantiatePosRotOrScale, parent->lossyScale());
    }
    return instantiatePosRotOrScale;
}

const AnimationCurve* AnimateTransformFunctions::FindCurve(const std::string& easing) const {
    for (const AnimEasingCurve& entry : animEasingCurves) {
        if (entry.animEasingCurveName == easing) return &entry.animEasingCurve;
    }
    return nullptr;
}

void AnimateTransformFunctions::Forget(const Transform* transform, TransformTypes type) {
    std::erase_if(animatingTransformCoroutines, [&](const AnimatingTransformCoroutine& record) {
        return record.animatingTransform == transform && record.transformType == type;
    });
}

Routine AnimateTransformFunctions::AnimateTransformCoroutine(
    Ref<Transform> transformToAnimate, Vector3 start, Vector3 destination, float time,
    TransformTypes whichTransform, AnimAxis animAxis, std::string easing) {
    const AnimationCurve* curve = FindCurve(easing);
    if (curve == nullptr || !transformToAnimate) co_return;
    if (animAxis == AnimAxis::World) {
        start = InstantiateTransform(transformToAnimate.get(), start, whichTransform);
        destination = InstantiateTransform(transformToAnimate.get(), destination, whichTransform);
    }
    const Quaternion fromTurn = Quaternion::Euler(start);
    const Quaternion toTurn = Quaternion::Euler(destination);
    float progress = 0.0f;
    while (progress < 1.0f) {
        Transform* target = transformToAnimate.get();
        if (target == nullptr) break;
        progress = Advance(progress, time);
        // Overshooting curves stop at the ends: a pop never leaves its place.
        const float share = std::clamp(curve->Evaluate(progress), 0.0f, 1.0f);
        switch (whichTransform) {
            case TransformTypes::Position:
                target->SetLocalPosition(Blend(start, destination, share));
                break;
            case TransformTypes::Rotation:
                target->SetLocalRotation(Quaternion::Lerp(fromTurn, toTurn, share));
                break;
            case TransformTypes::Scale:
                target->SetLocalScale(Blend(start, destination, share));
                break;
        }
        co_await NextFrame{};
    }
    Forget(transformToAnimate.get(), whichTransform);
}

Routine AnimateTransformFunctions::AnimateFillCoroutine(Ref<Image> image, float start,
                                                        float destination, float time,
                                                        std::string easing) {
    const AnimationCurve* curve = FindCurve(easing);
    if (curve == nullptr) co_return;
    float progress = 0.0f;
    while (progress < 1.0f && image) {
        progress = Advance(progress, time);
        const float share = std::clamp(curve->Evaluate(progress), 0.0f, 1.0f);
        image->fillAmount = start + (destination - start) * share;
        co_await NextFrame{};
    }
}

}  // namespace game
