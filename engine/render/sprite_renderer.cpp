#include "engine/render/sprite_renderer.h"

namespace engine {

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return Registry::items(); }

void SpriteRenderer::OnEngineEnable() { Registry::Add(this); }

void SpriteRenderer::OnEngineDisable() { Registry::Remove(this); }

}  // namespace engine
