#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

namespace {

class Events : public CoreFixture {};

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Listener : public MonoBehaviour {
public:
    void Hear(int value) {
        Calls().push_back(gameObject()->name + " hear " + std::to_string(value));
    }
    void Echo(int value) {
        Calls().push_back(gameObject()->name + " echo " + std::to_string(value));
    }
};

// A target that is not an engine object.
struct Plain {
    int sum = 0;
    void Add(int value) { sum += value; }
};

TEST_F(Events, RemoveTakesOutTheLastEqualHandler) {
    Listener* a = GameObject::Create("a")->AddComponent<Listener>();
    Listener* b = GameObject::Create("b")->AddComponent<Listener>();
    Event<int> event;
    event.Add(a, &Listener::Hear);
    event.Add(b, &Listener::Hear);
    event.Add(a, &Listener::Echo);
    event.Add(a, &Listener::Hear);
    const Event<int>::Token token =
        event.Add([](int v) { Calls().push_back("fn " + std::to_string(v)); });
    event.Add(a, &Listener::Hear);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"all six", [] {}, {"a hear 1", "b hear 1", "a echo 1", "a hear 1", "fn 1", "a hear 1"}},
        {"the last a-hear goes",
         [&] { event.Remove(a, &Listener::Hear); },
         {"a hear 1", "b hear 1", "a echo 1", "a hear 1", "fn 1"}},
        {"then the one before the function",
         [&] { event.Remove(a, &Listener::Hear); },
         {"a hear 1", "b hear 1", "a echo 1", "fn 1"}},
        {"another method of the same object is not equal",
         [&] { event.Remove(b, &Listener::Echo); },
         {"a hear 1", "b hear 1", "a echo 1", "fn 1"}},
        {"a function by its token",
         [&] { event.Remove(token); },
         {"a hear 1", "b hear 1", "a echo 1"}},
        {"an unknown token changes nothing",
         [&] { event.Remove(token + 100); },
         {"a hear 1", "b hear 1", "a echo 1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Calls().clear();
        event.Invoke(1);
        EXPECT_EQ(Calls(), step.expected);
    }
    EXPECT_EQ(event.count(), 3u);
    event.Clear();
    EXPECT_TRUE(event.empty());
}

TEST_F(Events, ChangesDuringARaiseAffectOnlyTheNextRaise) {
    Event<int> event;
    Event<int>::Token late = 0;
    Event<int>::Token second = 0;
    event.Add([&](int v) {
        Calls().push_back("first " + std::to_string(v));
        if (late == 0) {
            late = event.Add([](int v2) { Calls().push_back("late " + std::to_string(v2)); });
        }
        event.Remove(second);
    });
    second = event.Add([](int v) { Calls().push_back("second " + std::to_string(v)); });

    Calls().clear();
    event.Invoke(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first 1", "second 1"}));
    Calls().clear();
    event(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first 2", "late 2"}));
}

TEST_F(Events, HandlersOfDestroyedObjectsAreSkipped) {
    GameObject* gone = GameObject::Create("gone");
    Listener* goneListener = gone->AddComponent<Listener>();
    Listener* kept = GameObject::Create("kept")->AddComponent<Listener>();
    Plain plain;
    Event<int> event;
    event.Add(goneListener, &Listener::Hear);
    event.Add(&plain, &Plain::Add);
    event.Add(kept, &Listener::Hear);

    Object::Destroy(gone);
    Calls().clear();
    event.Invoke(3);
    // Destroy waits for the end of the frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"gone hear 3", "kept hear 3"}));
    PlayerLoop::RunFrame();
    Calls().clear();
    event.Invoke(4);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"kept hear 4"}));
    EXPECT_EQ(plain.sum, 7);
    // A new object in the freed slot is not mistaken for the old target.
    GameObject::Create("newcomer")->AddComponent<Listener>();
    Calls().clear();
    event.Invoke(5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"kept hear 5"}));
}

}  // namespace
