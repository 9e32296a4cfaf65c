#include "services/paint/hit_submitter.h"

#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "services/paint/painter.h"

using namespace engine;

namespace {

constexpr float kReferenceScreenHeight = 1920.0f;

}  // namespace

void HitSubmitter::SubmitPoint(const PaintPoint& point) { pointSubmitted.Invoke(point); }

bool HitSubmitter::SubmitHit(const RaycastHit& hit, const PaintPoint& point) {
    bool changed = false;
    for (Painter* painter : GetComponents<Painter>()) {
        if (painter->isActiveAndEnabled()) changed = painter->PaintAt(hit, point) || changed;
    }
    return changed;
}

Camera* HitSubmitter::ResolveCamera(Camera* given) {
    return given != nullptr ? given : Camera::main();
}

bool HitSubmitter::IsOverInterface(Vector2 screenPosition) {
    const EventSystem* events = EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(screenPosition);
}

float HitSubmitter::ScaleFactor() {
    return static_cast<float>(Screen::height()) / kReferenceScreenHeight;
}

void HitSubmitter::UpdateInput(int mouseButton) {
    buttonHeld_ = Input::GetMouseButton(mouseButton);
}
