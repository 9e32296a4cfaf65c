#include "engine/core/behaviour.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

}  // namespace engine
