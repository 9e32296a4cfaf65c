#include "game/level_flow/fridge_art_set.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace game {

void FridgeArtSet::Start() {
    if (_StartPiece) startPos = _StartPiece->position();
}

void FridgeArtSet::Update() {
    if (_Set) {
        _Set = false;
        SetPositions();
    }
    if (_SetMat) {
        _SetMat = false;
        SetMaterials();
    }
}

void FridgeArtSet::SetPositions() {
    if (_StartPiece) startPos = _StartPiece->position();
    Vector3 place = startPos;
    Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        own->GetChild(i)->SetPosition(place);
        const int count = i + 1;
        if (_ColoumCount > 0 && count % _ColoumCount == 0) {
            place.x = startPos.x;
            place.y += offset.y;
        } else {
            place.x += offset.x;
        }
    }
}

void FridgeArtSet::SetMaterials() {
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>()) {
        renderer->SetSharedMaterial(_Mat);
    }
}

}  // namespace game
