#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_singleton.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

namespace {

// A component that exists once, as the level controller or the catalogue
// does; a duplicate may remove itself, as the save component's does.
class Manager : public MonoBehaviour, public SceneSingleton<Manager> {
public:
    bool removeDuplicate = false;
    bool published = false;

    void Awake() override {
        published = PublishInstance();
        if (!published && removeDuplicate) Destroy(gameObject());
    }
};

class SceneSingletonTest : public CoreFixture {
protected:
    static Manager* Make(const std::string& name, bool active = true) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(active);
        return object->AddComponent<Manager>();
    }
};

TEST_F(SceneSingletonTest, TheFirstLiveOneWinsAndADuplicateDoesNotReplaceIt) {
    Manager* first = Make("first");
    Manager* second = Make("second");
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_TRUE(first->published);
    EXPECT_FALSE(second->published);
    // Waking up again (a second scene's objects awake later) changes nothing.
    Manager* third = Make("third");
    PlayerLoop::RunFrame();
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_FALSE(third->published);
}

TEST_F(SceneSingletonTest, ADestroyedOneGivesWayToTheNextCreated) {
    Manager* first = Make("first");
    Object::Destroy(first->gameObject());
    // Destruction is deferred: until the end of the frame it still counts.
    EXPECT_EQ(Manager::Instance.get(), first);
    EXPECT_FALSE(Make("during the frame")->published);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Manager::Instance.get(), nullptr);

    Manager* next = Make("next");
    EXPECT_TRUE(next->published);
    EXPECT_EQ(Manager::Instance.get(), next);
}

TEST_F(SceneSingletonTest, WhatCountsIsWhenItWakesUpNotWhenItWasMade) {
    Manager* asleep = Make("asleep", false);
    EXPECT_EQ(Manager::Instance.get(), nullptr);
    Manager* awake = Make("awake");
    asleep->gameObject()->SetActive(true);
    EXPECT_EQ(Manager::Instance.get(), awake);
    EXPECT_FALSE(asleep->published);
}

TEST_F(SceneSingletonTest, ADuplicateThatRemovesItselfLeavesTheFirstInPlace) {
    Manager* first = Make("first");
    GameObject* duplicateObject = GameObject::Create("duplicate");
    duplicateObject->SetActive(false);
    auto* duplicate = duplicateObject->AddComponent<Manager>();
    duplicate->removeDuplicate = true;
    const Ref<Manager> duplicateRef(duplicate);
    duplicateObject->SetActive(true);
    PlayerLoop::RunFrame();
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(Manager::Instance.get(), first);
}

TEST_F(SceneSingletonTest, AResetRuntimeLeavesNoInstance) {
    Make("before the reset");
    Runtime::Reset();
    EXPECT_EQ(Manager::Instance.get(), nullptr);
    Manager* after = Make("after the reset");
    EXPECT_EQ(Manager::Instance.get(), after);
}

}  // namespace
