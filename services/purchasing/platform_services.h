#pragma once

#include <functional>
#include <string>

// The platform's service layer that purchasing runs on; it must be started
// (with an environment such as "production") before purchasing initialises.
class PlatformServices {
public:
    enum class State { Uninitialized, Initializing, Initialized };

    // `done` runs on the main thread when start-up has finished, with
    // whether it succeeded.
    static void Initialize(const std::string& environmentName, std::function<void(bool)> done);
    static State state();
    static const std::string& environmentName();
};
