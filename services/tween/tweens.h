#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "services/tween/rotation_tweener.h"
#include "services/tween/sequence.h"
#include "services/tween/tween.h"
#include "services/tween/value_tweener.h"

namespace engine {
class Graphic;
class Image;
class Material;
class Object;
class RectTransform;
class Transform;
}  // namespace engine

// Starts tweens and controls the running ones. Every tween starts playing at
// once with the default ease, from the value its property has when it first
// advances (the frame after it was made, or after its delay), and is tied to
// the object it changes: it ends by itself when that object is destroyed,
// and Kill(object) stops it. A null object gives an empty handle and a log
// line.
class Tweens {
public:
    // Transforms. Rotations take Euler angles in degrees.
    static Tween Move(engine::Transform* transform, engine::Vector3 to, float duration);
    static Tween MoveX(engine::Transform* transform, float to, float duration);
    static Tween MoveY(engine::Transform* transform, float to, float duration);
    static Tween MoveZ(engine::Transform* transform, float to, float duration);
    static Tween LocalMove(engine::Transform* transform, engine::Vector3 to, float duration);
    static Tween LocalMoveX(engine::Transform* transform, float to, float duration);
    static Tween LocalMoveY(engine::Transform* transform, float to, float duration);
    static Tween LocalMoveZ(engine::Transform* transform, float to, float duration);
    static Tween Rotate(engine::Transform* transform, engine::Vector3 toEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(engine::Transform* transform, engine::Vector3 toEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // The local scale; a float scales all three axes alike.
    static Tween Scale(engine::Transform* transform, engine::Vector3 to, float duration);
    static Tween Scale(engine::Transform* transform, float to, float duration);

    // Colours: a material's colour, or an interface graphic's (images, texts).
    static Tween ColorTo(engine::Material* material, engine::Color to, float duration);
    static Tween ColorTo(engine::Graphic* graphic, engine::Color to, float duration);
    static Tween Fade(engine::Material* material, float toAlpha, float duration);
    static Tween Fade(engine::Graphic* graphic, float toAlpha, float duration);
    static Tween FillAmount(engine::Image* image, float to, float duration);

    // Interface rectangles.
    static Tween AnchorPos(engine::RectTransform* rect, engine::Vector2 to, float duration);
    static Tween AnchorPosX(engine::RectTransform* rect, float to, float duration);
    static Tween AnchorPosY(engine::RectTransform* rect, float to, float duration);

    // Any value (float, Vector2, Vector3, Color) through a getter and a
    // setter; the setter runs on every step. No target unless SetTarget.
    template <class T>
    static Tween To(std::function<std::type_identity_t<T>()> getter,
                    std::function<void(const std::type_identity_t<T>&)> setter, T to,
                    float duration) {
        if (!getter || !setter) return Refuse("a value tween without a getter and a setter");
        return Launch(
            std::make_shared<ValueTweener<T>>(std::move(getter), std::move(setter), to, duration));
    }
    // A value of its own, from `from` to `to`, handed to onStep every step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onStep);

    // Stops the running tweens of a target (or id, or every one), completing
    // them first when asked. Tweens inside sequences go with their sequence.
    // Return how many were stopped.
    static int Kill(const engine::Object* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const engine::Object* target);
    static int activeCount();

    // The ease of tweens made from now on; out-quad until changed, and again
    // after a runtime reset.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

private:
    static Tween Launch(std::shared_ptr<TweenNode> node);
    static Tween Launch(std::shared_ptr<TweenNode> node, engine::Object* target);
    static Tween Refuse(const char* what);
    template <class T>
    static Tween Value(engine::Object* target, std::function<T()> getter,
                       std::function<void(const T&)> setter, const T& to, float duration);
    static Tween MoveAxis(engine::Transform* transform, int axis, bool local, float to,
                          float duration);
    static Tween AnchorAxis(engine::RectTransform* rect, int axis, float to, float duration);
};
