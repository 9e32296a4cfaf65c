#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

using namespace engine;

// The settings menu: so far an empty panel that its switches and links will
// fill.
class SettingsBuilder {
public:
    static RectTransform* Build(Transform* canvas);
};
