#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/util/animation_curve.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

// Moves, turns and scalings along named curves, and the immediate setters
// that go with them: the helper that lists of configured actions call to
// bring the interface to life. One animation per transform and kind runs at
// a time: a new move stops the running move of that transform, while its
// turn or scaling goes on. At any time scale but 1 they run on real time, as
// the lists that start them wait (UIEventsMono): a paused game's interface
// still moves.
class AnimateTransformFunctions : public engine::MonoBehaviour {
public:
    enum class TransformTypes { Position = 0, Rotation = 1, Scale = 2 };
    enum class AnimAxis { Local = 0, World = 1 };

    struct AnimEasingCurve {
        std::string animEasingCurveName;
        AnimationCurve animEasingCurve;
    };
    struct AnimatingTransformCoroutine {
        engine::Ref<engine::Transform> animatingTransform;
        TransformTypes transformType = TransformTypes::Position;
        engine::Coroutine coroutine;
    };

    std::vector<AnimEasingCurve> animEasingCurves;
    std::vector<AnimatingTransformCoroutine> animatingTransformCoroutines;

    AnimateTransformFunctions();
    // A copy has the curves and none of the original's running animations.
    AnimateTransformFunctions(const AnimateTransformFunctions& other)
        : MonoBehaviour(other), animEasingCurves(other.animEasingCurves) {}

    // From the local position to local position + `amount`.
    void Translate(engine::Transform* transformToAnimate, engine::Vector3 amount, float time,
                   std::string easing);
    // Rotations are Euler angles in degrees; World values are turned into the
    // transform's local space first. An easing no curve is named after moves
    // nothing.
    void AnimateTransform(engine::Transform* transformToAnimate, engine::Vector3 start,
                          engine::Vector3 destination, float time, TransformTypes whichTransform,
                          AnimAxis animAxis, std::string easing);
    // How much of a filled image shows (a ring that fills while a finger
    // holds), from `start` to `destination` along the curve.
    void AnimateFill(engine::Image* image, float start, float destination, float time,
                     std::string easing);
    void StopAnimation(engine::Transform* transformToAnimate, TransformTypes whichTransform);
    void StopCoroutines();

    void SetPosition(engine::Transform* trans, engine::Vector3 pos);
    void SetRotation(engine::Transform* trans, engine::Vector3 rot);
    void SetLocalScale(engine::Transform* trans, engine::Vector3 scale);
    void SetActive(engine::Transform* trans, bool active);
    void SetFill(engine::Image* image, float amount);
    // A copy under the reference's parent, at the parent's world position
    // plus a random x and y within +-posOffset and posOffset.z itself, turned
    // as the reference plus rotOffset.
    void InstantiateObejct(engine::GameObject* objToCopy, engine::Transform* reference,
                           engine::Vector3 posOffset, engine::Vector3 rotOffset);
    void DestroyObj(engine::GameObject* obj, float delay);
    void PlayAnim(engine::Animator* anim, std::string name, bool isTrigger);

    // The local value (position, Euler angles or scale) that puts the
    // transform at the world value `instantiatePosRotOrScale`.
    static engine::Vector3 InstantiateTransform(const engine::Transform* transformToAnimate,
                                                engine::Vector3 instantiatePosRotOrScale,
                                                TransformTypes whichTransform);

private:
    engine::Routine AnimateTransformCoroutine(engine::Ref<engine::Transform> transformToAnimate,
                                              engine::Vector3 start, engine::Vector3 destination,
                                              float time, TransformTypes whichTransform,
                                              AnimAxis animAxis, std::string easing);
    engine::Routine AnimateFillCoroutine(engine::Ref<engine::Image> image, float start,
                                         float destination, float time, std::string easing);
    const AnimationCurve* FindCurve(const std::string& easing) const;
    void Forget(const engine::Transform* transform, TransformTypes type);
};

}  // namespace game
