#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

// Fills a group of interface images in and empties them out, to show and
// hide a list with them; emptying can put the list's object away once the
// first image has had its time.
class PrefabListManager : public engine::MonoBehaviour {
public:
    struct ImageFills {
        engine::Ref<engine::Image> img;
        float timeToFill = 0.5f;
        float timeToEmpty = 0.5f;
    };

    // The name the deferred put-away goes by.
    static constexpr const char* kDisableParent = "DisableParent";

    std::vector<ImageFills> _Imgs;

    // Shows the object and fills every image.
    void FillImgs();
    // Empties every image; with `disableParent`, hides the object after the
    // first image's time to empty.
    void EmptyImgs(bool disableParent);
    void DisableParent();
};

}  // namespace game
