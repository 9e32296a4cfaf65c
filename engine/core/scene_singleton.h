#pragma once

#include "engine/core/ref.h"

namespace engine {

// A scene component that exists once: it publishes itself in its static
// `Instance` when it is created (from its Awake), and the first live one
// wins. A later one does not replace it while it lives; once it is destroyed
// `Instance` reads null and the next one created takes its place.
//
//     class LevelManager : public MonoBehaviour, public SceneSingleton<LevelManager> {
//         void Awake() override { PublishInstance(); ... }
//     };
template <class T>
class SceneSingleton {
public:
    static inline Ref<T> Instance;

protected:
    // True when this component is the published one (now or already); false
    // for a duplicate, which may then remove itself.
    bool PublishInstance() {
        T* self = static_cast<T*>(this);
        if (!Instance) Instance = self;
        return Instance.get() == self;
    }
};

}  // namespace engine
