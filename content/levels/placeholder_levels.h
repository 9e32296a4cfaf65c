#pragma once

#include <vector>

namespace engine {
class Transform;
}  // namespace engine

using namespace engine;

// Until the authored levels arrive, the catalogue holds simple generated
// ones: a plate of a different outline per level, split into two or three
// coloured areas, with the filled piece, the finished product and coins.
class PlaceholderLevels {
public:
    static constexpr int kLevelCount = 20;

    // Builds `count` inactive level templates under `catalogue`, in slot order.
    static std::vector<Transform*> Build(Transform* catalogue, int count = kLevelCount);
    // The template of slot `index` + 1.
    static Transform* BuildLevel(Transform* catalogue, int index);
};
