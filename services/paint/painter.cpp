#include "services/paint/painter.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

bool Painter::PaintAt(const PaintPoint& point) {
    // A copy: painting never adds or removes textures, but the list is the
    // engine's and stays untouched while we walk it.
    const std::vector<PaintableTexture*> targets = PaintableTexture::all();
    bool changed = false;
    for (PaintableTexture* target : targets) changed = PaintOn(*target, point) || changed;
    return changed;
}

bool Painter::PaintAt(const RaycastHit& hit, const PaintPoint& point) {
    if (hit.collider == nullptr) return false;
    PaintableTexture* target = hit.collider->gameObject()->GetComponent<PaintableTexture>();
    if (target == nullptr || !target->isActiveAndEnabled()) return false;
    PaintPoint atHit = point;
    atHit.position = hit.point;
    return PaintOn(*target, atHit);
}
