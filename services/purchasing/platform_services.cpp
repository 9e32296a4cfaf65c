#include "services/purchasing/platform_services.h"

#include "engine/core/debug.h"
#include "services/purchasing/purchasing.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

struct ServicesState {
    PlatformServices::State state = PlatformServices::State::Uninitialized;
    std::string environmentName;
};

ServicesState& Services() { return ResettableState<ServicesState>("platform-services"); }

}  // namespace

void PlatformServices::Initialize(const std::string& environmentName,
                                  std::function<void(bool)> done) {
    Purchasing::Record("PlatformServices.Initialize(" + environmentName + ")");
    if (Services().state == State::Initialized) {
        Purchasing::Post(0.0f, [done = std::move(done)] {
            if (done) done(true);
        });
        return;
    }
    Services().state = State::Initializing;
    Services().environmentName = environmentName;
    Purchasing::Post(Purchasing::simulation().initializeSeconds, [done = std::move(done)] {
        const bool ok = !Purchasing::simulation().platformServicesFail;
        Services().state = ok ? State::Initialized : State::Uninitialized;
        if (!ok) Debug::LogError("[PlatformServices] start-up failed (simulated)");
        if (done) done(ok);
    });
}

PlatformServices::State PlatformServices::state() { return Services().state; }

const std::string& PlatformServices::environmentName() { return Services().environmentName; }
