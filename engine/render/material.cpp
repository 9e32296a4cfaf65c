#include "engine/render/material.h"

namespace engine {

Material::Material(Color color, ShaderKind shader) : color(color), shader(shader) {}

std::shared_ptr<Material> Material::Create(Color color, ShaderKind shader) {
    return std::make_shared<Material>(color, shader);
}

int Material::queue() const {
    if (renderQueue >= 0) return renderQueue;
    return shader == ShaderKind::Transparent ? kTransparentQueue : kGeometryQueue;
}

}  // namespace engine
