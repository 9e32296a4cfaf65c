#pragma once

namespace engine {

// The two moments a library can start itself at without any call from the
// game: before the first scene of a run is built, and once it has been built
// and woken. A run begins with every reset of the runtime.
enum class LoadMoment { BeforeSceneLoad, AfterSceneLoad };

class RuntimeInitialize {
public:
    using Hook = void (*)();

    // Safe from a static initialiser; hooks stay registered across resets
    // and run in registration order. Returns true, for use as an initialiser.
    static bool Register(LoadMoment moment, Hook hook);

    // The scene manager calls these around every scene it builds; only the
    // first scene of a run runs the hooks.
    static void BeforeSceneLoad();
    static void AfterSceneLoad();
};

}  // namespace engine
