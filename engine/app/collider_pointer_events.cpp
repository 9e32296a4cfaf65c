#include "engine/app/collider_pointer_events.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace engine {

namespace {

struct PointerState {
    Ref<GameObject> target;
    bool wasPressed = false;
};

PointerState& State() {
    static PointerState* state = [] {
        Runtime::SetResetHook("collider-pointer-events", [] { ColliderPointerEvents::Reset(); });
        return new PointerState();
    }();
    return *state;
}

enum class Message { Down, Drag, Up };

void Send(const Ref<GameObject>& target, Message message) {
    if (!target) return;
    std::vector<Ref<MonoBehaviour>> scripts;
    for (MonoBehaviour* script : target->GetComponents<MonoBehaviour>())
        scripts.emplace_back(script);
    for (const Ref<MonoBehaviour>& script : scripts) {
        if (!target || !target->activeInHierarchy() || !script) continue;
        switch (message) {
            case Message::Down:
                script->OnMouseDown();
                break;
            case Message::Drag:
                script->OnMouseDrag();
                break;
            case Message::Up:
                script->OnMouseUp();
                break;
        }
    }
}

}  // namespace

void ColliderPointerEvents::Process(bool pressed, Vector2 screenPosition) {
    PointerState& state = State();
    const bool wasPressed = state.wasPressed;
    state.wasPressed = pressed;
    if (pressed && !wasPressed) {
        Press(screenPosition);
    } else if (pressed) {
        Send(state.target, Message::Drag);
    } else if (wasPressed) {
        Ref<GameObject> released = state.target;
        state.target = nullptr;
        Send(released, Message::Up);
    }
}

void ColliderPointerEvents::Press(Vector2 screenPosition) {
    PointerState& state = State();
    state.target = nullptr;
    Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPosition, 0.0f));
    const int mask = static_cast<int>(camera->cullingMask) & Physics::kDefaultRaycastLayers;
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, camera->farClipPlane, mask)) return;
    state.target = hit.collider->gameObject();
    Send(state.target, Message::Down);
}

void ColliderPointerEvents::Reset() {
    PointerState& state = State();
    state.target = nullptr;
    state.wasPressed = false;
}

}  // namespace engine
