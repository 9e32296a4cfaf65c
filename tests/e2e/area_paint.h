#pragma once

#include "engine/math/color32.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

// What the melt stage left on one area's piece: how many texels carry paint
// and how many of those match the area's own colour.
struct AreaPaint {
    PaintableTexture* texture = nullptr;
    int painted = 0;
    int own = 0;

    static AreaPaint Of(const game::GameManager& controller, const game::AreaInfo& area) {
        AreaPaint result;
        for (const Ref<MeshRenderer>& mesh : controller._AreaMeshes) {
            if (mesh->gameObject()->name == area.gameObject()->name) {
                result.texture = mesh->gameObject()->GetComponent<PaintableTexture>();
            }
        }
        if (result.texture == nullptr) return result;
        for (const Color32& texel : result.texture->keptPixels()) {
            if (texel.r == 255 && texel.g == 255 && texel.b == 255) continue;
            ++result.painted;
            if (game::HelperScript::ColorMatchs(static_cast<Color>(texel), area._AreaColorCode)) {
                ++result.own;
            }
        }
        return result;
    }
};
