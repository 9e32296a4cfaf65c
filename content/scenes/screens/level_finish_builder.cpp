#include "content/scenes/screens/level_finish_builder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_template_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/fridge_art_set.h"
#include "game/level_flow/game_manager.h"

using namespace engine;
using namespace game;

namespace {

// A warm white board on a slightly darker rim, as the cards of the screens.
const Color kBoardColor{1.0f, 0.97f, 0.93f, 1.0f};
const Color kRimColor{0.91f, 0.80f, 0.72f, 1.0f};
constexpr float kBoardMargin = 0.6f;
constexpr float kRim = 0.15f;
constexpr float kBoardDepth = 0.1f;
// The board stands just behind the pieces.
constexpr float kBoardBehind = 0.15f;
// Each slot has its frame on the board, a shade darker than the board, so
// an empty place reads as one to fill.
const Color kFrameColor{0.96f, 0.90f, 0.84f, 1.0f};
constexpr float kFrameDepth = 0.02f;

// The view reaches this much further than the board above and below it, so
// the title of the moment on the wall and its tap line stand clear of the
// board: about an eighth of the screen's height each.
constexpr float kTitleRoom = 1.25f;

int Rows(int pieces) {
    return std::max(1, (pieces + LevelFinishBuilder::kGalleryColumns - 1) /
                           LevelFinishBuilder::kGalleryColumns);
}

Vector2 BoardSize(int pieces) {
    const float width = LevelFinishBuilder::kGalleryColumns * LevelFinishBuilder::kGalleryStep.x;
    const float height = static_cast<float>(Rows(pieces)) * -LevelFinishBuilder::kGalleryStep.y;
    return {width + kBoardMargin, height + kBoardMargin};
}

// The first piece's place: the top left cell of a grid centred on the gallery.
Vector3 StartPosition(int pieces) {
    const float columns = static_cast<float>(LevelFinishBuilder::kGalleryColumns - 1);
    const float rows = static_cast<float>(Rows(pieces) - 1);
    return LevelFinishBuilder::kGalleryPosition +
           Vector3(-0.5f * columns * LevelFinishBuilder::kGalleryStep.x,
                   -0.5f * rows * LevelFinishBuilder::kGalleryStep.y, 0.0f);
}

// The board is unlit: its warm white stays the cards' white whatever the
// light, and the frames on it stay one even shade.
GameObject* BoardPart(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      Color color) {
    GameObject* part = SceneBuilder::MeshObject(name, parent, std::move(mesh), color);
    part->GetComponent<MeshRenderer>()->SetSharedMaterial(
        Material::Create(color, ShaderKind::Unlit));
    return part;
}

// Laid out as the gallery lays out its pieces, a frame standing on the
// board's face behind each.
void BuildFrames(Transform* board, int pieces) {
    const Vector3 start = StartPosition(pieces);
    const float side = LevelFinishBuilder::kFrameSide;
    const std::shared_ptr<Mesh> frame = Mesh::Box(Vector3(side, side, kFrameDepth));
    const float face = -0.5f * (kBoardDepth + kFrameDepth);
    for (int i = 0; i < pieces; ++i) {
        const int column = i % LevelFinishBuilder::kGalleryColumns;
        const int row = i / LevelFinishBuilder::kGalleryColumns;
        const Vector3 slot = start + Vector3(column * LevelFinishBuilder::kGalleryStep.x,
                                             row * LevelFinishBuilder::kGalleryStep.y, 0.0f);
        GameObject* object = BoardPart("Frame_" + std::to_string(i + 1), board, frame, kFrameColor);
        object->transform()->SetPosition(Vector3(slot.x, slot.y, board->position().z + face));
    }
}

GameObject* BuildBoard(SceneBuilder& scene, int pieces) {
    GameObject* board = scene.Root("GalleryBoard");
    board->transform()->SetPosition(LevelFinishBuilder::kGalleryPosition +
                                    Vector3(0.0f, 0.0f, kBoardBehind));
    const Vector2 size = BoardSize(pieces);
    BoardPart("Rim", board->transform(),
              Mesh::Box(Vector3(size.x + 2.0f * kRim, size.y + 2.0f * kRim, kBoardDepth)),
              kRimColor)
        ->transform()
        ->SetLocalPosition(Vector3(0.0f, 0.0f, 0.02f));
    BoardPart("Board", board->transform(), Mesh::Box(Vector3(size.x, size.y, kBoardDepth)),
              kBoardColor);
    BuildFrames(board->transform(), pieces);
    GameObject* start = GameObject::Create("ArtStart", board->transform());
    start->transform()->SetPosition(StartPosition(pieces));
    return board;
}

Transform* BuildGallery(SceneBuilder& scene, const std::vector<LevelBlueprint>& levels,
                        Transform* start) {
    GameObject* section = scene.Root("ArtWorkSection");
    section->transform()->SetPosition(LevelFinishBuilder::kGalleryPosition);
    // Child i stands for the level numbered i + 1: a gap in the catalogue
    // keeps its frame empty, so the pieces after it stay on their own frames.
    auto level = levels.begin();
    for (int number = 1; number <= LevelBuilder::CatalogueSlots(levels); ++number) {
        if (level != levels.end() && level->data.number == number) {
            LevelTemplateBuilder::BuildGalleryPiece(*level, section->transform(),
                                                    LevelFinishBuilder::kPieceSize);
            ++level;
        } else {
            GameObject::Create("Art_" + std::to_string(number), section->transform());
        }
    }
    auto* layout = section->AddComponent<FridgeArtSet>();
    layout->_StartPiece = start;
    layout->_ColoumCount = LevelFinishBuilder::kGalleryColumns;
    layout->offset = LevelFinishBuilder::kGalleryStep;
    layout->SetPositions();
    return section->transform();
}

}  // namespace

float LevelFinishBuilder::HalfHeight(int pieces) {
    return (0.5f * BoardSize(pieces).y + kRim) * kTitleRoom;
}

float LevelFinishBuilder::HalfWidth(int pieces) { return 0.5f * BoardSize(pieces).x + kRim; }

LevelFinishBuilder::Parts LevelFinishBuilder::Build(SceneBuilder& scene,
                                                    const std::vector<LevelBlueprint>& levels) {
    Parts finish;
    const int pieces = LevelBuilder::CatalogueSlots(levels);
    finish.board = BuildBoard(scene, pieces);
    finish.gallery = BuildGallery(scene, levels, finish.board->transform()->Find("ArtStart"));
    finish.animationValues = scene.Root("AnimValues")->AddComponent<AnimationValuesScript>();
    // The product holds still where it was presented while the magnet
    // slides under it; both moves are short, so the flight follows at once.
    finish.animationValues->_StartAttachTime = 0.3f;
    finish.animationValues->_MagnetAttachTime = 0.4f;
    finish.animationValues->_MagnetAttachPos = Vector3(0.0f, 1.0f, 0.0f);
    return finish;
}

void LevelFinishBuilder::Wire(const Parts& finish, GameManager& controller) {
    controller._ArtWorkSectionParent = finish.gallery;
    controller._AnimValues = finish.animationValues;
}
