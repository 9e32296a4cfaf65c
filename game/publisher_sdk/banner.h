#pragma once

#include <string>

#include "game/publisher_sdk/ad_type_base.h"

namespace Kestrel {

// The banner strip: made at its position when the unit is created and shown
// at once when the game asked for it before.
class Banner : public AdTypeBase {
public:
    explicit Banner(const AdSettings& settings);

    bool IsReady() override { return true; }
    bool Show() override;
    void Hide();
    void Dispose() override;

    const std::string& adUnitID() const { return _adUnitID; }

private:
    std::string _adUnitID;
};

}  // namespace Kestrel
