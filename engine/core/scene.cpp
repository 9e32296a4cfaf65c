#include "engine/core/scene.h"

#include <algorithm>
#include <iterator>

namespace engine {

void Scene::AddRoot(GameObject* object) { roots_.push_back(object); }

void Scene::RemoveRoot(const GameObject* object) {
    // From the back: recently made objects are the ones most often removed.
    auto it = std::find(roots_.rbegin(), roots_.rend(), object);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

int Scene::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return static_cast<int>(it - roots_.begin());
}

void Scene::SetRootIndex(GameObject* object, int index) {
    RemoveRoot(object);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, object);
}

}  // namespace engine
