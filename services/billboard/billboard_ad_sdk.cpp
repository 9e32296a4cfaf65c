#include "services/billboard/billboard_ad_sdk.h"

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

struct BillboardState {
    bool running = false;
    bool restrictUserData = false;
    Ref<Camera> camera;
    std::vector<BillboardAdCall> calls;
};

BillboardState& State() { return ResettableState<BillboardState>("billboard-ad-sdk"); }

void Record(const std::string& method) {
    State().calls.push_back({Time::realtimeSinceStartup(), method});
}

}  // namespace

bool BillboardAdSdk::Start(const std::string& apiKey, bool restrictUserDataCollection) {
    Record("Start");
    if (apiKey.empty()) {
        Debug::LogError("[BillboardAdSdk] cannot start without an API key");
        return false;
    }
    if (State().running) {
        Debug::LogWarning("[BillboardAdSdk] already started");
        return false;
    }
    State().running = true;
    State().restrictUserData = restrictUserDataCollection;
    return true;
}

void BillboardAdSdk::SetMainCamera(Camera* camera) {
    Record("SetMainCamera");
    if (!State().running) Debug::LogWarning("[BillboardAdSdk] main camera set before Start");
    State().camera = camera;
}

void BillboardAdSdk::End() {
    Record("End");
    if (!State().running) {
        Debug::LogWarning("[BillboardAdSdk] End without Start");
        return;
    }
    State().running = false;
    State().camera = nullptr;
}

bool BillboardAdSdk::isRunning() { return State().running; }

bool BillboardAdSdk::restrictsUserDataCollection() { return State().restrictUserData; }

Camera* BillboardAdSdk::mainCamera() { return State().camera.get(); }

const std::vector<BillboardAdCall>& BillboardAdSdk::calls() { return State().calls; }
