#include "services/tween/tweens.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/tween_runner.h"

using namespace engine;

Tween Tweens::Launch(std::shared_ptr<TweenNode> node) {
    TweenRunner::Add(node);
    return Tween(std::move(node));
}

Tween Tweens::Launch(std::shared_ptr<TweenNode> node, Object* target) {
    node->target = target;
    node->hasTarget = true;
    return Launch(std::move(node));
}

Tween Tweens::Refuse(const char* what) {
    Debug::LogError(std::string("Cannot start ") + what);
    return Tween();
}

template <class T>
Tween Tweens::Value(Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                    const T& to, float duration) {
    return Launch(
        std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), to, duration),
        target);
}

Tween Tweens::Move(Transform* transform, Vector3 to, float duration) {
    if (transform == nullptr) return Refuse("a move tween without a transform");
    return Value<Vector3>(
        transform, [transform] { return transform->position(); },
        [transform](const Vector3& v) { transform->SetPosition(v); }, to, duration);
}

Tween Tweens::LocalMove(Transform* transform, Vector3 to, float duration) {
    if (transform == nullptr) return Refuse("a move tween without a transform");
    return Value<Vector3>(
        transform, [transform] { return transform->localPosition(); },
        [transform](const Vector3& v) { transform->SetLocalPosition(v); }, to, duration);
}

Tween Tweens::MoveAxis(Transform* transform, int axis, bool local, float to, float duration) {
    if (transform == nullptr) return Refuse("a move tween without a transform");
    // The other two axes are read on every step, so that tweens of different
    // axes of one transform can run together.
    auto read = [transform, local] {
        return local ? transform->localPosition() : transform->position();
    };
    auto getter = [read, axis] { return read()[axis]; };
    auto setter = [transform, local, read, axis](const float& value) {
        Vector3 position = read();
        position[axis] = value;
        if (local) {
            transform->SetLocalPosition(position);
        } else {
            transform->SetPosition(position);
        }
    };
    return Value<float>(transform, getter, setter, to, duration);
}

Tween Tweens::MoveX(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 0, false, to, duration);
}
Tween Tweens::MoveY(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 1, false, to, duration);
}
Tween Tweens::MoveZ(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 2, false, to, duration);
}
Tween Tweens::LocalMoveX(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 0, true, to, duration);
}
Tween Tweens::LocalMoveY(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 1, true, to, duration);
}
Tween Tweens::LocalMoveZ(Transform* transform, float to, float duration) {
    return MoveAxis(transform, 2, true, to, duration);
}

Tween Tweens::Rotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode) {
    if (transform == nullptr) return Refuse("a rotation tween without a transform");
    return Launch(std::make_shared<RotationTweener>(transform, false, toEuler, duration, mode));
}

Tween Tweens::LocalRotate(Transform* transform, Vector3 toEuler, float duration, RotateMode mode) {
    if (transform == nullptr) return Refuse("a rotation tween without a transform");
    return Launch(std::make_shared<RotationTweener>(transform, true, toEuler, duration, mode));
}

Tween Tweens::Scale(Transform* transform, Vector3 to, float duration) {
    if (transform == nullptr) return Refuse("a scale tween without a transform");
    return Value<Vector3>(
        transform, [transform] { return transform->localScale(); },
        [transform](const Vector3& v) { transform->SetLocalScale(v); }, to, duration);
}

Tween Tweens::Scale(Transform* transform, float to, float duration) {
    return Scale(transform, Vector3(to, to, to), duration);
}

Tween Tweens::ColorTo(Material* material, Color to, float duration) {
    if (material == nullptr) return Refuse("a colour tween without a material");
    return Value<Color>(
        material, [material] { return material->color; },
        [material](const Color& c) { material->color = c; }, to, duration);
}

Tween Tweens::ColorTo(Graphic* graphic, Color to, float duration) {
    if (graphic == nullptr) return Refuse("a colour tween without a graphic");
    return Value<Color>(
        graphic, [graphic] { return graphic->color; },
        [graphic](const Color& c) { graphic->color = c; }, to, duration);
}

Tween Tweens::Fade(Material* material, float toAlpha, float duration) {
    if (material == nullptr) return Refuse("a fade without a material");
    return Value<float>(
        material, [material] { return material->color.a; },
        [material](const float& a) { material->color.a = a; }, toAlpha, duration);
}

Tween Tweens::Fade(Graphic* graphic, float toAlpha, float duration) {
    if (graphic == nullptr) return Refuse("a fade without a graphic");
    return Value<float>(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](const float& a) { graphic->color.a = a; }, toAlpha, duration);
}

Tween Tweens::FillAmount(Image* image, float to, float duration) {
    if (image == nullptr) return Refuse("a fill tween without an image");
    return Value<float>(
        image, [image] { return image->fillAmount; },
        [image](const float& amount) { image->fillAmount = Mathf::Clamp01(amount); }, to, duration);
}

Tween Tweens::AnchorPos(RectTransform* rect, Vector2 to, float duration) {
    if (rect == nullptr) return Refuse("an anchored-position tween without a rectangle");
    return Value<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](const Vector2& v) { rect->SetAnchoredPosition(v); }, to, duration);
}

Tween Tweens::AnchorAxis(RectTransform* rect, int axis, float to, float duration) {
    if (rect == nullptr) return Refuse("an anchored-position tween without a rectangle");
    auto getter = [rect, axis] {
        const Vector2 position = rect->anchoredPosition();
        return axis == 0 ? position.x : position.y;
    };
    auto setter = [rect, axis](const float& value) {
        Vector2 position = rect->anchoredPosition();
        (axis == 0 ? position.x : position.y) = value;
        rect->SetAnchoredPosition(position);
    };
    return Value<float>(rect, getter, setter, to, duration);
}

Tween Tweens::AnchorPosX(RectTransform* rect, float to, float duration) {
    return AnchorAxis(rect, 0, to, duration);
}

Tween Tweens::AnchorPosY(RectTransform* rect, float to, float duration) {
    return AnchorAxis(rect, 1, to, duration);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onStep) {
    if (!onStep) return Refuse("a float tween without a step callback");
    return Launch(std::make_shared<ValueTweener<float>>(
        [from] { return from; }, [step = std::move(onStep)](const float& v) { step(v); }, to,
        duration));
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenRunner::Kill(target, complete);
}

int Tweens::KillById(const std::string& id, bool complete) {
    return TweenRunner::KillById(id, complete);
}

int Tweens::KillAll(bool complete) { return TweenRunner::KillAll(complete); }

bool Tweens::IsTweening(const Object* target) { return TweenRunner::CountOf(target) > 0; }

int Tweens::activeCount() { return TweenRunner::activeCount(); }

Ease Tweens::defaultEase() { return TweenRunner::defaultEase(); }

void Tweens::SetDefaultEase(Ease ease) { TweenRunner::SetDefaultEase(ease); }
