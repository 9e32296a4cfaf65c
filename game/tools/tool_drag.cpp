#include "game/tools/tool_drag.h"

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/balls/ball_helper.h"
#include "game/ui/screen_manager.h"

using namespace engine;

namespace game {

Vector3 ToolDrag::GroundPoint(const Camera* camera, Vector3 screen, float toolHeight) {
    if (camera == nullptr) return Vector3(screen.x, toolHeight, screen.y);
    const float depth = camera->transform()->position().y - toolHeight;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, depth));
    return Vector3(world.x, toolHeight, world.z);
}

Vector3 ToolDrag::Follow(Vector3 startTransformPos, Vector3 startTouchPos, Vector3 touch,
                         float slowSpeed) {
    Vector3 position(startTransformPos.x + (touch.x - startTouchPos.x) * slowSpeed,
                     startTransformPos.y,
                     startTransformPos.z + (touch.z - startTouchPos.z) * slowSpeed);
    if (const ScreenManager* bounds = ScreenManager::Instance.get()) {
        position.x = Mathf::Clamp(position.x, bounds->_XConstraint.min, bounds->_XConstraint.max);
        position.z = Mathf::Clamp(position.z, bounds->_ZConstraint.min, bounds->_ZConstraint.max);
    }
    return position;
}

void ToolDrag::SetEffectsActive(const std::vector<Ref<ParticleSystem>>& effects, bool active) {
    for (const Ref<ParticleSystem>& effect : effects) {
        if (effect && effect->gameObject()->activeSelf() != active) {
            effect->gameObject()->SetActive(active);
        }
    }
}

void ToolDrag::Tint(const std::vector<Ref<ParticleSystem>>& effects, Color colour) {
    for (const Ref<ParticleSystem>& effect : effects) {
        if (!effect) continue;
        effect->startColor = Color(colour.r, colour.g, colour.b, effect->startColor.a);
    }
}

bool ToolDrag::BallColour(Transform* ball, Color& colour) {
    if (ball == nullptr) return false;
    if (const auto* helper = ball->gameObject()->GetComponent<BallHelper>()) {
        if (!helper->_MainMesh || !helper->_MainMesh->sharedMaterial()) return false;
        colour = helper->_MainMesh->sharedMaterial()->color;
        return true;
    }
    const auto* renderer = ball->gameObject()->GetComponent<MeshRenderer>();
    if (renderer == nullptr || !renderer->sharedMaterial()) return false;
    colour = renderer->sharedMaterial()->color;
    return true;
}

}  // namespace game
