#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

// What the melt stage left on one area's piece: how many texels carry paint
// and how many of those match the area's own colour; and, against the
// area's region (the texels under the up-facing faces of its mesh), how its
// interior is covered and whether paint lies beyond it.
struct AreaPaint {
    // Texels this close to the region's edge are its rim: the interior lies
    // further in, and "beyond the region" further out.
    static constexpr int kRim = 2;

    PaintableTexture* texture = nullptr;
    int painted = 0;
    int own = 0;
    int interior = 0;
    // Interior texels with no paint, and with a colour that no mix of the
    // area's balls' colours gives.
    int interiorBare = 0;
    int interiorForeign = 0;
    // Painted texels beyond the region's rim.
    int paintedOutside = 0;

    static AreaPaint Of(const game::GameManager& controller, const game::AreaInfo& area) {
        AreaPaint result;
        const Mesh* mesh = nullptr;
        for (const Ref<MeshRenderer>& renderer : controller._AreaMeshes) {
            if (renderer->gameObject()->name == area.gameObject()->name) {
                result.texture = renderer->gameObject()->GetComponent<PaintableTexture>();
                const auto* filter = renderer->gameObject()->GetComponent<MeshFilter>();
                if (filter != nullptr) mesh = filter->mesh.get();
            }
        }
        if (result.texture == nullptr) return result;
        for (const Color32& texel : result.texture->keptPixels()) {
            if (Bare(texel)) continue;
            ++result.painted;
            if (game::HelperScript::ColorMatchs(static_cast<Color>(texel), area._AreaColorCode)) {
                ++result.own;
            }
        }
        if (mesh != nullptr) result.MeasureAgainstRegion(*mesh, BallColours(area));
        return result;
    }

private:
    static bool Bare(Color32 texel) { return texel.r == 255 && texel.g == 255 && texel.b == 255; }

    static std::vector<Color32> BallColours(const game::AreaInfo& area) {
        std::vector<Color32> colours;
        for (const Ref<Transform>& ball : area._BallsInArea) {
            if (!ball) continue;
            if (const auto* helper = ball->gameObject()->GetComponent<game::BallHelper>()) {
                colours.emplace_back(helper->BallColor());
            }
        }
        return colours;
    }

    // The texels whose centres lie under a face of the mesh that looks up,
    // by its uvs.
    static std::vector<std::uint8_t> Region(const Mesh& mesh, int width, int height) {
        std::vector<std::uint8_t> region(static_cast<std::size_t>(width) * height, 0);
        const auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
            return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        };
        for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const auto ia = static_cast<std::size_t>(mesh.triangles[i]);
            const auto ib = static_cast<std::size_t>(mesh.triangles[i + 1]);
            const auto ic = static_cast<std::size_t>(mesh.triangles[i + 2]);
            const Vector3 normal = Vector3::Cross(mesh.vertices[ib] - mesh.vertices[ia],
                                                  mesh.vertices[ic] - mesh.vertices[ia]);
            if (normal.normalized().y < 0.5f) continue;
            const Vector2 a = mesh.uv[ia], b = mesh.uv[ib], c = mesh.uv[ic];
            const float area = cross(a, b, c);
            if (area == 0.0f) continue;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const Vector2 p((x + 0.5f) / width, (y + 0.5f) / height);
                    if (cross(b, c, p) / area >= 0.0f && cross(c, a, p) / area >= 0.0f &&
                        cross(a, b, p) / area >= 0.0f) {
                        region[static_cast<std::size_t>(y) * width + x] = 1;
                    }
                }
            }
        }
        return region;
    }

    // How many texels within kRim of (x, y), itself included, the region holds.
    static int RegionNear(const std::vector<std::uint8_t>& region, int width, int height, int x,
                          int y) {
        int count = 0;
        for (int dy = -kRim; dy <= kRim; ++dy) {
            for (int dx = -kRim; dx <= kRim; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                count += region[static_cast<std::size_t>(ny) * width + nx];
            }
        }
        return count;
    }

    // A mix of the balls' colours lies within their range on every channel.
    static bool Mixable(Color32 texel, const std::vector<Color32>& balls) {
        const auto within = [&](auto channel) {
            int low = 255, high = 0;
            for (const Color32& ball : balls) {
                low = std::min(low, static_cast<int>(channel(ball)));
                high = std::max(high, static_cast<int>(channel(ball)));
            }
            const int value = channel(texel);
            return value >= low - 2 && value <= high + 2;
        };
        return within([](Color32 c) { return c.r; }) && within([](Color32 c) { return c.g; }) &&
               within([](Color32 c) { return c.b; });
    }

    void MeasureAgainstRegion(const Mesh& mesh, const std::vector<Color32>& balls) {
        const int width = texture->width, height = texture->height;
        const std::vector<std::uint8_t> region = Region(mesh, width, height);
        const std::vector<Color32>& texels = texture->keptPixels();
        const int block = (2 * kRim + 1) * (2 * kRim + 1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color32 texel = texels[static_cast<std::size_t>(y) * width + x];
                const int near = RegionNear(region, width, height, x, y);
                if (near == 0 && !Bare(texel)) ++paintedOutside;
                // Off the texture counts as off the region.
                if (near != block) continue;
                ++interior;
                if (Bare(texel)) {
                    ++interiorBare;
                } else if (!Mixable(texel, balls)) {
                    ++interiorForeign;
                }
            }
        }
    }
};
