#include <gtest/gtest.h>

#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

struct Counter : MonoBehaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(CoreSmoke, UpdatesRunFromTheFrameAfterCreation) {
    Runtime::Reset();
    auto* object = GameObject::Create("counter");
    auto* counter = object->AddComponent<Counter>();
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(counter->updates, 3);
    Object::Destroy(object);
    PlayerLoop::RunFrame();
    EXPECT_EQ(ObjectRegistry::liveCount(), 0u);
}

}  // namespace
