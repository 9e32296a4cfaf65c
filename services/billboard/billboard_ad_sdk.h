#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Camera;
}  // namespace engine

struct BillboardAdCall {
    float time = 0.0f;
    std::string method;
};

// The simulated in-game billboard ad SDK: billboards placed in the 3D world
// are filled with ads as the main camera looks at them. Here it keeps what it
// was told (key, data restriction, camera) for the game and its tests.
class BillboardAdSdk {
public:
    // False (with a log line) for an empty key or a second start.
    static bool Start(const std::string& apiKey, bool restrictUserDataCollection);
    static void SetMainCamera(engine::Camera* camera);
    static void End();

    static bool isRunning();
    static bool restrictsUserDataCollection();
    static engine::Camera* mainCamera();
    static const std::vector<BillboardAdCall>& calls();
};
