#include "engine/core/ref_base.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace {

std::vector<RefBase*>& Recorded() {
    thread_local std::vector<RefBase*> recorded;
    return recorded;
}

}  // namespace

RefBase::RefBase(const Object* object) {
    Retarget(object);
    Record();
}

void RefBase::Retarget(const Object* object) {
    handle_ = object != nullptr ? object->handle() : ObjectRegistry::Handle{};
}

void RefBase::BeginRecording() {
    Recorded().clear();
    recording_ = true;
}

void RefBase::EndRecording() {
    recording_ = false;
    Recorded().clear();
}

void RefBase::Remember() { Recorded().push_back(this); }

void RefBase::Forget() {
    auto& recorded = Recorded();
    auto it = std::find(recorded.rbegin(), recorded.rend(), this);
    if (it != recorded.rend()) recorded.erase(std::next(it).base());
}

RefBase** RefBase::recordedBegin() { return Recorded().data(); }
RefBase** RefBase::recordedEnd() { return Recorded().data() + Recorded().size(); }

}  // namespace engine
