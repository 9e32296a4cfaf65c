#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/time.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

// One line per callback, "<frame> <object name> <callback>", shared by every
// recorder of a test.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline void Note(std::string_view label, std::string_view what) {
    Journal().push_back(std::to_string(Time::frameCount()) + " " + std::string(label) + " " +
                        std::string(what));
}

// A behaviour that writes every lifecycle callback to the journal and then
// lets the test react to it.
class Recorder : public MonoBehaviour {
public:
    std::function<void(Recorder& self, std::string_view callback)> react;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Note(std::string_view what) const { ::Note(gameObject()->name, what); }

private:
    void Record(std::string_view callback) {
        Note(callback);
        if (react) react(*this, callback);
    }
};

// Makes an object carrying one recorder; `react` takes effect after its
// Awake and OnEnable, which run at creation, except inside a scene builder,
// where they wait until the builder returns.
inline Recorder* MakeRecorder(const std::string& name, Transform* parent = nullptr,
                              std::function<void(Recorder&, std::string_view)> react = {}) {
    auto* recorder = GameObject::Create(name, parent)->AddComponent<Recorder>();
    recorder->react = std::move(react);
    return recorder;
}

// A core test that reads the journal: every test starts with an empty one.
class JournalFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Journal().clear();
    }
    // How many times one exact line was written.
    static int Count(const std::string& line) {
        return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
    }
};

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}
