#pragma once

#include <vector>

#include "engine/core/ref.h"

class SceneBuilder;

namespace engine {
class GameObject;
}  // namespace engine

using namespace engine;

// The fill items: a ball template per shape, kept asleep.
class FillItemsBuilder {
public:
    static std::vector<Ref<GameObject>> Build(SceneBuilder& scene);
};
