#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/null_safe.h"
#include "engine/core/player_loop.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

namespace {

class Part : public MonoBehaviour {};

using NullSafeTest = CoreFixture;

TEST_F(NullSafeTest, LiveTargetsChangeAndMissingOnesAreLeftAlone) {
    GameObject* object = GameObject::Create("object");
    Part* part = object->AddComponent<Part>();
    const Ref<GameObject> objectRef(object);
    const Ref<Part> partRef(part);

    SetActiveIfAlive(objectRef, false);
    EXPECT_FALSE(object->activeSelf());
    SetActiveIfAlive(partRef, true);
    EXPECT_TRUE(object->activeSelf());
    SetEnabledIfAlive(partRef, false);
    EXPECT_FALSE(part->enabled());

    Object::Destroy(object);
    PlayerLoop::RunFrame();
    // A missing reference does nothing, and says nothing.
    SetActiveIfAlive(objectRef, true);
    SetActiveIfAlive(partRef, true);
    SetEnabledIfAlive(partRef, true);
    SetActiveIfAlive(Ref<GameObject>(), true);
    EXPECT_TRUE(log().lines().empty());
}

}  // namespace
