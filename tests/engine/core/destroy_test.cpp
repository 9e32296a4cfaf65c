#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object_registry.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class Destroying : public JournalFixture {};

// Three objects updated in the order A, B, C; B destroys A (already updated),
// itself and C (not yet updated) during its Update. Deferred destruction lets
// every one finish the frame and tears them down at its end, in the order
// they were destroyed.
TEST_F(Destroying, DeferredDestroyDuringUpdateLetsTheFrameFinish) {
    Recorder* a = MakeRecorder("A");
    Recorder* b = MakeRecorder("B");
    Recorder* c = MakeRecorder("C");
    Ref<Recorder> refA(a), refB(b), refC(c);
    b->react = [&](Recorder& self, std::string_view callback) {
        if (callback != "Update") return;
        Object::Destroy(refA->gameObject());
        Object::Destroy(self.gameObject());
        Object::Destroy(refC->gameObject());
        // Still there until the end of the frame.
        EXPECT_TRUE(refA && refB && refC);
    };
    Journal().clear();
    PlayerLoop::RunFrame();
    const std::vector<std::string> expected = {
        "1 A Start",     "1 B Start",      "1 C Start",      "1 A Update",     "1 B Update",
        "1 C Update",    "1 A LateUpdate", "1 B LateUpdate", "1 C LateUpdate", "1 A OnDisable",
        "1 A OnDestroy", "1 B OnDisable",  "1 B OnDestroy",  "1 C OnDisable",  "1 C OnDestroy"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    EXPECT_FALSE(refA || refB || refC);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Journal().size(), expected.size());
}

// DestroyImmediate during the walk over behaviours: the victim later in the
// walk is skipped at once, the object destroying itself returns safely.
TEST_F(Destroying, ImmediateDestroyDuringUpdateSkipsTheVictim) {
    MakeRecorder("A", nullptr, [](Recorder& self, std::string_view callback) {
        if (callback == "Update") Object::DestroyImmediate(self.gameObject());
    });
    Recorder* b = MakeRecorder("B");
    Ref<Recorder> refB(b);
    MakeRecorder("C", nullptr, [&](Recorder&, std::string_view callback) {
        if (callback == "Start") Object::DestroyImmediate(refB->gameObject());
    });
    Journal().clear();
    PlayerLoop::RunFrame();
    const std::vector<std::string> expected = {
        "1 A Start",  "1 B Start",     "1 C Start",     "1 B OnDisable", "1 B OnDestroy",
        "1 A Update", "1 A OnDisable", "1 A OnDestroy", "1 C Update",    "1 C LateUpdate"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    EXPECT_FALSE(refB);
}

// Objects made during Update wake at once but run from the next frame; many
// of them made in one walk do not disturb it.
TEST_F(Destroying, ObjectsCreatedDuringUpdateStartNextFrame) {
    std::vector<Ref<Recorder>> made;
    MakeRecorder("maker", nullptr, [&](Recorder&, std::string_view callback) {
        if (callback != "Update" || Time::frameCount() != 1) return;
        for (int i = 0; i < 100; ++i) made.emplace_back(MakeRecorder("made" + std::to_string(i)));
    });
    Journal().clear();
    PlayerLoop::RunFrame();
    EXPECT_EQ(Count("1 made99 Awake"), 1);
    EXPECT_EQ(Count("1 made99 Update"), 0);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Count("2 made0 Start"), 1);
    EXPECT_EQ(Count("2 made99 Update"), 1);
}

// A component that raises its own event; the first handler destroys the
// object at once, which must neither crash the raise nor call handlers of
// the destroyed object, while plain handlers of the snapshot still run.
struct Announcer : MonoBehaviour {
    Event<int> announced;
    int heard = 0;
    void Hear(int) { ++heard; }
};

TEST_F(Destroying, HandlerDestroysTheObjectWhoseEventIsRaised) {
    auto* announcer = GameObject::Create("announcer")->AddComponent<Announcer>();
    Ref<Announcer> ref(announcer);
    std::vector<int> calls;
    announcer->announced.Add([&](int value) {
        calls.push_back(value);
        Object::DestroyImmediate(ref->gameObject());
    });
    announcer->announced.Add(announcer, &Announcer::Hear);
    announcer->announced.Add([&](int value) { calls.push_back(value * 10); });
    announcer->announced.Invoke(7);
    EXPECT_EQ(calls, (std::vector<int>{7, 70}));
    EXPECT_FALSE(ref);
}

TEST_F(Destroying, RefsReadNullAndNeverReviveOnSlotReuse) {
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> oldRef(first);
    Ref<Transform> oldTransform(first->transform());
    const ObjectRegistry::Handle oldHandle = first->handle();
    const int oldId = first->GetInstanceID();
    Object::DestroyImmediate(first);
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldTransform);
    EXPECT_EQ(oldRef.get(), nullptr);
    EXPECT_TRUE(oldRef == nullptr);

    // The freed slots are handed out again, to new objects only.
    GameObject* second = GameObject::Create("second");
    const bool reusedSlot = second->handle().slot == oldHandle.slot ||
                            second->transform()->handle().slot == oldHandle.slot;
    EXPECT_TRUE(reusedSlot);
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldTransform);
    EXPECT_NE(second->GetInstanceID(), oldId);
    Ref<GameObject> newRef(second);
    EXPECT_EQ(newRef.get(), second);
    EXPECT_FALSE(newRef == oldRef);
}

TEST_F(Destroying, ImmediateDestroyTakesTheHierarchyAtOnce) {
    Recorder* parent = MakeRecorder("parent");
    Recorder* child = MakeRecorder("child", parent->transform());
    MakeRecorder("grandchild", child->transform());
    Ref<Recorder> refChild(child);
    const std::size_t liveBefore = ObjectRegistry::liveCount();
    Journal().clear();
    Object::DestroyImmediate(parent->gameObject());
    // Everything is disabled before anything is destroyed.
    const std::vector<std::string> expected = {"0 parent OnDisable",     "0 child OnDisable",
                                               "0 grandchild OnDisable", "0 parent OnDestroy",
                                               "0 child OnDestroy",      "0 grandchild OnDestroy"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    EXPECT_FALSE(refChild);
    // Three objects, each with a transform and a recorder.
    EXPECT_EQ(ObjectRegistry::liveCount(), liveBefore - 9);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(Destroying, DestroyingAChildDetachesItFromItsParent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* first = GameObject::Create("first", parent->transform());
    GameObject::Create("second", parent->transform());
    Object::Destroy(first);
    EXPECT_EQ(parent->transform()->childCount(), 2);
    PlayerLoop::RunFrame();
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->gameObject()->name, "second");
}

TEST_F(Destroying, ComponentsAloneAndBadRequests) {
    GameObject* object = GameObject::Create("object");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    Object::Destroy(recorder);
    Object::Destroy(recorder);
    Object::Destroy(nullptr);
    Object::DestroyImmediate(nullptr);
    Journal().clear();
    PlayerLoop::RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count("1 object OnDestroy"), 1);

    // The transform goes only with its object.
    Object::DestroyImmediate(object->transform());
    EXPECT_EQ(log().Count(LogType::Error), 1);
    EXPECT_NE(object->transform(), nullptr);
    Ref<GameObject> objectRef(object);
    Object::Destroy(object);
    Object::DestroyImmediate(object);
    EXPECT_FALSE(objectRef);
    PlayerLoop::RunFrame();
}

// OnDestroy that parents a new object under the dying one (it goes too) and
// one that makes a free object (it stays).
TEST_F(Destroying, ObjectsMadeWhileDyingFollowTheirParent) {
    Ref<GameObject> underDying, free;
    MakeRecorder("dying", nullptr, [&](Recorder& self, std::string_view callback) {
        if (callback != "OnDestroy") return;
        underDying = GameObject::Create("late child", self.transform());
        free = GameObject::Create("free");
    });
    Journal().clear();
    Object::Destroy(GameObject::Find("dying"));
    PlayerLoop::RunFrame();
    EXPECT_FALSE(underDying);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->transform()->parent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

// Removes a component of its object at once from one of its callbacks.
class Remover : public MonoBehaviour {
public:
    std::string when;
    Ref<Component> victim;
    void Awake() override { RemoveIf("Awake"); }
    void OnDestroy() override { RemoveIf("OnDestroy"); }

private:
    void RemoveIf(const char* callback) {
        if (when == callback && victim) Object::DestroyImmediate(victim.get());
    }
};

// Components removed while their object walks its component list: the walk
// still reaches every other component, each callback comes exactly once.
// (An object wakes all its components before enabling any.)
TEST_F(Destroying, ComponentsRemovedDuringTheWalkOverThemMissNothing) {
    struct Case {
        const char* when;
        bool removeItself;
    };
    for (const Case& c :
         std::vector<Case>{{"Awake", true}, {"Awake", false}, {"OnDestroy", false}}) {
        SCOPED_TRACE(std::string(c.when) + (c.removeItself ? " itself" : " a sibling"));
        Runtime::Reset();
        Journal().clear();
        GameObject* object = GameObject::Create("object");
        object->SetActive(false);
        auto* remover = object->AddComponent<Remover>();
        auto* first = object->AddComponent<Recorder>();
        auto* second = object->AddComponent<Recorder>();
        remover->when = c.when;
        remover->victim = c.removeItself ? static_cast<Component*>(remover) : first;
        Ref<Component> victim = remover->victim;
        object->SetActive(true);
        if (std::string(c.when) == "Awake") {
            EXPECT_FALSE(victim);
            EXPECT_TRUE(second->awakened());
            EXPECT_EQ(object->GetComponents<Recorder>().size(), c.removeItself ? 2u : 1u);
        }
        Object::DestroyImmediate(object);
        const std::vector<std::string> expected =
            c.removeItself || std::string(c.when) == "OnDestroy"
                ? std::vector<std::string>{"0 object Awake",     "0 object Awake",
                                           "0 object OnEnable",  "0 object OnEnable",
                                           "0 object OnDisable", "0 object OnDisable",
                                           "0 object OnDestroy", "0 object OnDestroy"}
                : std::vector<std::string>{"0 object Awake", "0 object OnEnable",
                                           "0 object OnDisable", "0 object OnDestroy"};
        EXPECT_EQ(Joined(Journal()), Joined(expected));
    }
}

}  // namespace
