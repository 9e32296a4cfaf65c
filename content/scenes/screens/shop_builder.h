#pragma once

class SceneBuilder;
class ShopManager;

namespace engine {
class Transform;
}  // namespace engine

using namespace engine;

// The fill-item shop: so far its manager and an empty panel that the shop's
// items will fill.
class ShopBuilder {
public:
    static ShopManager* Build(SceneBuilder& scene, Transform* canvas);
};
