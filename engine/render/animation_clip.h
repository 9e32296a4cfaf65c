#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// A clip made in code: keyframed curves on a transform (position, scale,
// Euler angles) or a colour, of the animator's object or of a child found by
// path ("arm/hand"), plus events at given times. Values between keys are
// interpolated linearly; before the first key and after the last the end
// values hold.
class AnimationClip {
public:
    enum class Property { LocalPosition, LocalScale, LocalEulerAngles, Color };

    struct Key {
        float time = 0.0f;
        Vector4 value;
    };

    struct Curve {
        Property property = Property::LocalPosition;
        std::string path;       // empty: the animator's own object
        std::vector<Key> keys;  // sorted by time
    };

    struct Event {
        float time = 0.0f;
        std::function<void()> callback;
    };

    explicit AnimationClip(std::string name, bool loop = false);

    std::string name;
    bool loop = false;

    // Keys are kept sorted whatever order they are added in; a key at the
    // time of an existing one replaces it.
    AnimationClip& AddKey(Property property, float time, Vector3 value,
                          const std::string& path = "");
    AnimationClip& AddColorKey(float time, Color color, const std::string& path = "");
    AnimationClip& AddEvent(float time, std::function<void()> callback);

    // The latest key or event time.
    float length() const;
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }

    static Vector4 Sample(const Curve& curve, float time);

private:
    Curve& CurveFor(Property property, const std::string& path);
    void AddKeyValue(Property property, float time, Vector4 value, const std::string& path);

    std::vector<Curve> curves_;
    std::vector<Event> events_;  // sorted by time
};

}  // namespace engine
