#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/texture2d.h"

namespace engine {

// How a surface is shaded.
//   Lit:         the directional light's soft shading times colour and texture.
//   Unlit:       colour times texture, no light.
//   Transparent: lit, alpha blended, drawn after opaque things, back to front.
//   Impostor:    the renderer's mesh is not drawn; a camera-facing quad shows a
//                lit sphere of the mesh's bounding radius instead, and every
//                impostor in view goes out in one instanced draw. This is how
//                thousands of balls stay cheap: give them a material of this
//                kind (one material per colour is fine, they still batch).
//                A renderer that clears MeshRenderer::sphereImpostor draws
//                its mesh lit instead (balls of other shapes).
enum class ShaderKind { Lit, Unlit, Transparent, Impostor };

// Colour, texture and shading of a surface. Renderers share materials through
// std::shared_ptr; MeshRenderer::material() hands out a private copy when one
// object must change alone.
class Material : public Object {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    explicit Material(Color color, ShaderKind shader = ShaderKind::Lit);
    // A copy carries every property; it is a new object with its own handle.
    Material(const Material& other) = default;

    static std::shared_ptr<Material> Create(Color color, ShaderKind shader = ShaderKind::Lit);

    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    ShaderKind shader = ShaderKind::Lit;
    // Draw order; -1 takes the shader kind's own queue (see queue()).
    int renderQueue = -1;
    // 0 is matte, 1 a small sharp highlight.
    float smoothness = 0.4f;

    // The effective queue: renderQueue, or 3000 for Transparent and 2000
    // for the others.
    int queue() const;
    // Drawn in the transparent pass (blended, back to front).
    bool isTransparent() const { return queue() >= 2500; }
};

}  // namespace engine
