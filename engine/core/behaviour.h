#pragma once

#include "engine/core/component.h"

namespace engine {

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return isLive(); }

protected:
    bool wantsLive() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
