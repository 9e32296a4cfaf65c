#pragma once

#include <vector>

#include "engine/core/ref.h"

class SceneBuilder;

namespace engine {
class GameObject;
}  // namespace engine

// The fill items: a ball template per shape, kept asleep.
class FillItemsBuilder {
public:
    static std::vector<engine::Ref<engine::GameObject>> Build(SceneBuilder& scene);
};
