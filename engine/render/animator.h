#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/animation_clip.h"
#include "engine/render/live_list.h"

namespace engine {

class Transform;

// Plays code-made clips on its object in game time, after Update and before
// LateUpdate (so LateUpdate sees the animated pose). One clip plays at a
// time; Play switches at once. A non-looping clip holds its last pose and
// stops. Events fire once each time playback passes their time, in time
// order, also when a long frame jumps over several. A disabled animator
// pauses where it is.
//
// Colour curves go to colorTarget when set, else to the target object's
// SpriteRenderer colour, else to its MeshRenderer's own material (see
// MeshRenderer::material()).
class Animator : public Behaviour {
public:
    float speed = 1.0f;
    std::function<void(const Color&)> colorTarget;

    void AddClip(std::shared_ptr<AnimationClip> clip);
    AnimationClip* GetClip(const std::string& name) const;
    // Starts the named clip from the beginning; unknown names log and return
    // false.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;
    // Name of the clip last played (empty if none).
    std::string currentClip() const;
    // Seconds into the current clip.
    float time() const { return time_; }

    // Engine: advances by dt seconds.
    void Advance(float dt);
    static void UpdateAll(float dt);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    void ApplyPose(const AnimationClip& clip, float time);
    void ApplyCurve(const AnimationClip::Curve& curve, float time);
    void ApplyColor(Transform* target, const Color& color);
    // Fires events in (from, to]; false if a callback changed what plays.
    bool FireEvents(const AnimationClip& clip, float from, float to);

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0.0f;
    // Events up to this time have fired; below zero before the first frame.
    float firedUpTo_ = -1.0f;
    bool playing_ = false;
    std::uint64_t playCount_ = 0;
    std::size_t registryIndex_ = 0;
    using Registry = LiveList<Animator, &Animator::registryIndex_>;
};

}  // namespace engine
