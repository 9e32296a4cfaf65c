#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Never freed, as LiveList's lists: lights may leave it at program exit.
std::vector<Light*>& Lights() {
    static auto* lights = new std::vector<Light*>();
    return *lights;
}

}  // namespace

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::main() {
    Light* brightest = nullptr;
    for (Light* light : Lights()) {
        if (!brightest || light->intensity > brightest->intensity) brightest = light;
    }
    return brightest;
}

const std::vector<Light*>& Light::all() { return Lights(); }

void Light::OnEngineEnable() { Lights().push_back(this); }

void Light::OnEngineDisable() { std::erase(Lights(), this); }

}  // namespace engine
