#pragma once

#include <string>
#include <vector>

#include "services/analytics/events_file.h"

namespace Kestrel {

// The SDK's own lines in the local events file (the ad units it created,
// the interstitials asked for, the stages reported), beside those of the
// SDKs it drives, so a run can be checked afterwards.
class SdkEventRecord {
public:
    static constexpr const char* kSdkName = "kestrel";

    static void Append(const std::string& event, const std::vector<EventField>& fields = {});
};

}  // namespace Kestrel
