#include "content/scenes/screens/level_finish_builder.h"

#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/game_manager.h"

using namespace engine;

namespace {

constexpr int kGalleryColumns = 5;
const Color kGalleryBoard{0.95f, 0.95f, 0.97f, 1.0f};
const Color kGalleryPiece{0.75f, 0.78f, 0.85f, 1.0f};

Transform* BuildGallery(SceneBuilder& scene, int pieces) {
    GameObject* board = scene.Root("ArtWorkSection");
    board->transform()->SetPosition(LevelFinishBuilder::kGalleryPosition);
    const std::shared_ptr<Material> pieceMaterial = Material::Create(kGalleryPiece);
    for (int i = 0; i < pieces; ++i) {
        GameObject* piece = GameObject::Create("Art_" + std::to_string(i + 1), board->transform());
        const float column = static_cast<float>(i % kGalleryColumns);
        const float row = static_cast<float>(i / kGalleryColumns);
        piece->transform()->SetLocalPosition(Vector3(-2.0f + column, 1.5f - row, 0.0f));
        piece->transform()->SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
        piece->AddComponent<MeshFilter>()->mesh = Mesh::Plane(Vector2(0.8f, 0.8f), 1);
        piece->AddComponent<MeshRenderer>()->SetSharedMaterial(pieceMaterial);
    }
    SceneBuilder::MeshObject("Board", board->transform(), Mesh::Box(Vector3(5.5f, 4.5f, 0.1f)),
                             kGalleryBoard)
        ->transform()
        ->SetLocalPosition(Vector3(0.0f, 0.0f, 0.1f));
    return board->transform();
}

}  // namespace

LevelFinishBuilder::Parts LevelFinishBuilder::Build(SceneBuilder& scene, int pieces) {
    Parts finish;
    finish.gallery = BuildGallery(scene, pieces);
    finish.animationValues = scene.Root("AnimValues")->AddComponent<AnimationValuesScript>();
    return finish;
}

void LevelFinishBuilder::Wire(const Parts& finish, GameManager& controller) {
    controller._ArtWorkSectionParent = finish.gallery;
    controller._AnimValues = finish.animationValues;
}
