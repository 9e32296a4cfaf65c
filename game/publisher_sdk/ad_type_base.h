#pragma once

#include "game/publisher_sdk/ad_settings.h"

namespace Kestrel {

// One ad format the orchestration owns; each keeps the settings it was made
// with.
class AdTypeBase {
public:
    explicit AdTypeBase(const AdSettings& settings) : _settings(settings) {}
    virtual ~AdTypeBase() = default;
    AdTypeBase(const AdTypeBase&) = delete;
    AdTypeBase& operator=(const AdTypeBase&) = delete;

    virtual bool IsReady() = 0;
    virtual bool Show() = 0;
    virtual void Dispose() = 0;

protected:
    AdSettings _settings;
};

}  // namespace Kestrel
