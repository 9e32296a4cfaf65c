#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/render/live_list.h"
#include "engine/render/sprite.h"

namespace engine {

// A flat picture in the world: the sprite stands in its transform's XY plane,
// rect / pixelsPerUnit world units in size, centred on the transform. Drawn
// unlit and alpha blended after the meshes, lower sortingOrder first, then
// farther first.
class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    static const std::vector<SpriteRenderer*>& all();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    std::size_t registryIndex_ = 0;
    using Registry = LiveList<SpriteRenderer, &SpriteRenderer::registryIndex_>;
};

}  // namespace engine
