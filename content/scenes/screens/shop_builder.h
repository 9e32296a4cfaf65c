#pragma once

class SceneBuilder;
namespace game {
class ShopManager;
}  // namespace game

namespace engine {
class Transform;
}  // namespace engine

// The fill-item shop: so far its manager and an empty panel that the shop's
// items will fill.
class ShopBuilder {
public:
    static game::ShopManager* Build(SceneBuilder& scene, engine::Transform* canvas);
};
