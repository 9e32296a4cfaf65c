#include <gtest/gtest.h>

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/runtime.h"
#include "engine/ui/persistent_event.h"

using namespace engine;

namespace {

struct Receiver : MonoBehaviour {
    std::vector<float> values;
    int pings = 0;
    void Take(float value) { values.push_back(value); }
    void Ping() { ++pings; }
};

class PersistentEventTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

TEST_F(PersistentEventTest, CallsPassTheArgumentOrNothingAndSkipDeadTargets) {
    Receiver* first = GameObject::Create("first")->AddComponent<Receiver>();
    Receiver* second = GameObject::Create("second")->AddComponent<Receiver>();
    PersistentEvent<float> changed;
    changed.AddPersistentCall(first, &Receiver::Take);
    changed.AddPersistentCall(second, &Receiver::Ping);
    std::vector<float> heard;
    const auto token = changed.AddListener([&](float value) { heard.push_back(value); });

    changed.Invoke(0.25f);
    EXPECT_EQ(first->values, std::vector<float>{0.25f});
    EXPECT_EQ(second->pings, 1);
    EXPECT_EQ(heard, std::vector<float>{0.25f});

    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(changed.GetPersistentTarget(0), nullptr);
    changed.RemoveListener(token);
    changed.Invoke(0.5f);
    EXPECT_EQ(second->pings, 2);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PersistentEventTest, CopiesKeepPersistentCallsButNotListeners) {
    Receiver* receiver = GameObject::Create("receiver")->AddComponent<Receiver>();
    PersistentEvent<> original;
    original.AddPersistentCall(receiver, &Receiver::Ping);
    int heard = 0;
    original.AddListener([&] { ++heard; });
    PersistentEvent<> copy = original;
    EXPECT_EQ(copy.GetPersistentEventCount(), 1);
    EXPECT_EQ(copy.listenerCount(), 0u);
    copy.Invoke();
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_EQ(heard, 0);

    original.RemoveAllListeners();
    original.Invoke();
    EXPECT_EQ(receiver->pings, 2);
    EXPECT_EQ(heard, 0);
    original.RemovePersistentCall(0);
    original.RemovePersistentCall(7);
    original.Invoke();
    EXPECT_EQ(receiver->pings, 2);
}

// Assigning gives the same event as copying does, whatever the event held
// before: the source's persistent calls, no runtime listener of either.
TEST_F(PersistentEventTest, CopyAssignmentAgreesWithTheCopyConstructor) {
    Receiver* receiver = GameObject::Create("receiver")->AddComponent<Receiver>();
    Receiver* other = GameObject::Create("other")->AddComponent<Receiver>();
    PersistentEvent<> original;
    original.AddPersistentCall(receiver, &Receiver::Ping);
    int heard = 0;
    original.AddListener([&] { ++heard; });
    struct Case {
        const char* name;
        bool assigned;
    };
    for (const Case& c : {Case{"constructed", false}, Case{"assigned", true}}) {
        SCOPED_TRACE(c.name);
        PersistentEvent<> target;
        target.AddPersistentCall(other, &Receiver::Ping);
        int oldHeard = 0;
        const auto oldToken = target.AddListener([&] { ++oldHeard; });
        PersistentEvent<> constructed(original);
        PersistentEvent<>& copy = c.assigned ? (target = original) : constructed;
        EXPECT_EQ(copy.GetPersistentEventCount(), 1);
        EXPECT_EQ(copy.GetPersistentTarget(0), receiver);
        EXPECT_EQ(copy.listenerCount(), 0u);
        const int pingsBefore = receiver->pings;
        copy.Invoke();
        EXPECT_EQ(receiver->pings, pingsBefore + 1);
        EXPECT_EQ(other->pings, 0);
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(oldHeard, 0);
        if (!c.assigned) continue;
        // A token the event gave out before the assignment names no later
        // listener.
        int newHeard = 0;
        copy.AddListener([&] { ++newHeard; });
        copy.RemoveListener(oldToken);
        copy.Invoke();
        EXPECT_EQ(newHeard, 1);
    }
}

}  // namespace
