#pragma once

#include <filesystem>

#include "engine/app/application.h"
#include "engine/app/pointer_input.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

// The game started headless as `marblecast --headless` starts it, for the
// end-to-end tests and the benchmarks: a fresh world, the application in
// its own data folder, the game's random stream at the program's default
// seed, deterministic time and the injected finger reaching the game (what
// the headless runner sets up, for those that step the frames themselves).
// The run ends as the program's does when the game is stopped or goes.
class HeadlessGame {
public:
    explicit HeadlessGame(const std::filesystem::path& dataFolder) {
        engine::Runtime::Reset();
        engine::ApplicationOptions application;
        application.headless = true;
        application.dataDir = dataFolder.string();
        started_ = engine::Application::Initialize(application);
        engine::Random::InitState(1);
        engine::Time::SetDeterministic(true);
        engine::PointerInput::Install();
    }
    ~HeadlessGame() { Stop(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False when the application could not start in the folder.
    bool started() const { return started_; }

    // The quit broadcast, the preferences saved, the data folder let go and
    // the world emptied; once.
    void Stop() {
        if (stopped_) return;
        stopped_ = true;
        engine::Application::Shutdown();
        engine::Runtime::Reset();
    }

private:
    bool started_ = false;
    bool stopped_ = false;
};
