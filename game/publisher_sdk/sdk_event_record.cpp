/*
 * Adds the SDK's own name to each event passed to the shared events file.
 */
#include "game/publisher_sdk/sdk_event_record.h"

namespace Kestrel {

void SdkEventRecord::Append(const std::string& event, const std::vector<EventField>& fields) {
    EventsFile::Append(kSdkName, event, fields);
}

}  // namespace Kestrel
