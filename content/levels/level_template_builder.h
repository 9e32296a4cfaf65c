#pragma once

#include <memory>
#include <vector>

#include "content/levels/level_blueprint.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

// Puts a level's blueprint into objects: the level template the catalogue
// instantiates, and the piece that stands for the level on the gallery wall.
class LevelTemplateBuilder {
public:
    // Where the target circle of the heads-up display stands on a portrait
    // screen: its centre's height and its radius as shares of the screen's
    // height. The level's product floats in front of the camera behind it.
    // The circle ends above the highest mould's top (682 units down the 1920
    // of the reference canvas), so it never covers the mould.
    static constexpr float kTargetViewportY = 1.0f - 540.0f / 1920.0f;
    static constexpr float kTargetRadiusShare = 132.0f / 1920.0f;

    // An inactive template under `catalogue`, named "Level_<number>".
    static engine::Transform* Build(const LevelBlueprint& blueprint, engine::Transform* catalogue);
    // The level's product as a tile facing -z (towards the gallery's
    // camera), `size` wide or tall at most, centred on its origin.
    static engine::GameObject* BuildGalleryPiece(const LevelBlueprint& blueprint,
                                                 engine::Transform* gallery, float size);
    // One lit material per palette colour, in the order of the colour wheel.
    static std::vector<std::shared_ptr<engine::Material>> PaletteMaterials(
        const LevelBlueprint& blueprint);
};
