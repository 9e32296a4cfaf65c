#pragma once

#include <memory>

namespace engine {
class Material;
class Transform;
}  // namespace engine

using namespace engine;

// The result screen: so far the materials of its happy and sad faces and an
// empty panel that the match ratio and the stars will fill.
class ResultBuilder {
public:
    struct Parts {
        std::shared_ptr<Material> happyEmoji;
        std::shared_ptr<Material> sadEmoji;
    };

    static Parts Build(Transform* canvas);
};
