#include "game/ui/colour_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/app/player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/balls/area_info.h"

using namespace engine;

namespace game {

namespace {

constexpr const char* kMarkName = "ColourMark";
// Colours read as the same mark within this distance per channel.
constexpr float kColourTolerance = 0.02f;
// A slot's mark covers this share of the slot.
constexpr float kSlotMarkShare = 0.55f;
// An area's mark: this share of its largest trigger box's shorter side, at
// most this wide, just above the floor so the landing balls cover it.
constexpr float kAreaMarkShare = 0.8f;
constexpr float kAreaMarkMax = 0.4f;
constexpr float kAreaMarkLift = 0.004f;
// Dark plum marks on light colours, white ones on dark colours.
const Color kDarkMark{0.263f, 0.196f, 0.373f, 1.0f};
const Color kLightMark{1.0f, 1.0f, 1.0f, 1.0f};

bool SameColour(Color a, Color b) {
    return std::abs(a.r - b.r) < kColourTolerance && std::abs(a.g - b.g) < kColourTolerance &&
           std::abs(a.b - b.b) < kColourTolerance;
}

// Above this a colour is too light to stand out on the mould's floor.
constexpr float kPaleLuma = 0.8f;

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color MarkColourOn(Color background) { return Luma(background) > 0.45f ? kDarkMark : kLightMark; }

Transform* FindChild(Transform* parent, const char* name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->GetChild(i)->gameObject()->name == name) return parent->GetChild(i);
    }
    return nullptr;
}

// The largest of the area's trigger boxes: the mark goes at its centre.
const BoxCollider* LargestBox(const AreaInfo& area) {
    const BoxCollider* largest = nullptr;
    float best = -1.0f;
    for (const BoxCollider* box : area.gameObject()->GetComponents<BoxCollider>()) {
        const float size = box->size().x * box->size().z;
        if (size > best) {
            best = size;
            largest = box;
        }
    }
    return largest;
}

}  // namespace

bool ColourMarks::Shown() { return PlayerPrefs::GetInt(kPreferenceKey, 0) == 1; }

void ColourMarks::SwitchMarks() {
    PlayerPrefs::SetInt(kPreferenceKey, Shown() ? 0 : 1);
    SetActiveIfAlive(_OffMark, !Shown());
}

void ColourMarks::Start() { SetActiveIfAlive(_OffMark, !Shown()); }

void ColourMarks::LateUpdate() {
    const bool shown = Shown();
    MarkSlots(shown);
    MarkAreas(shown);
}

const ColourMarks::Mark* ColourMarks::Find(Color colour) const {
    for (const Mark& mark : _Marks) {
        if (SameColour(mark.colour, colour)) return &mark;
    }
    return nullptr;
}

// Each slot gets a mark image of its own the first time; the slot's colour
// follows the level, so the mark is looked up every frame.
void ColourMarks::MarkSlots(bool shown) {
    if (!_WheelSlots) return;
    Transform* wheel = _WheelSlots.get();
    for (int i = 0; i < wheel->childCount(); ++i) {
        Transform* slot = wheel->GetChild(i);
        const Image* slotImage = slot->gameObject()->GetComponent<Image>();
        if (slotImage == nullptr) continue;
        const Mark* mark = Find(slotImage->color);
        Transform* markObject = FindChild(slot, kMarkName);
        if (markObject == nullptr) {
            if (!shown || mark == nullptr) continue;
            const auto* slotRect = slot->gameObject()->transformAs<RectTransform>();
            GameObject* created = GameObject::Create<RectTransform>(kMarkName, slot);
            auto* rect = created->transformAs<RectTransform>();
            rect->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
            rect->SetSizeDelta(slotRect->sizeDelta() * kSlotMarkShare);
            rect->SetAnchoredPosition(Vector2(0.0f, 0.0f));
            created->AddComponent<Image>()->raycastTarget = false;
            markObject = created->transform();
        }
        auto* image = markObject->gameObject()->GetComponent<Image>();
        if (mark != nullptr) {
            image->sprite = mark->sprite;
            image->color = MarkColourOn(slotImage->color);
        }
        markObject->gameObject()->SetActive(shown && mark != nullptr);
    }
}

std::shared_ptr<Material> ColourMarks::AreaMaterial(const Mark& mark) {
    for (const auto& [known, material] : areaMaterials) {
        if (known == &mark) return material;
    }
    // On the pale floor the mark shows in its own colour, a very light
    // colour's in ink.
    const Color colour = Luma(mark.colour) > kPaleLuma ? kDarkMark : mark.colour;
    auto material = Material::Create(colour, ShaderKind::Transparent);
    material->mainTexture = mark.sprite->texture;
    areaMaterials.emplace_back(&mark, material);
    return material;
}

// A flat quad on the floor of each area of the level being played.
void ColourMarks::MarkAreas(bool shown) {
    for (const Ref<AreaInfo>& entry : _Areas) {
        if (!entry) continue;
        AreaInfo& area = *entry;
        Transform* markObject = FindChild(area.transform(), kMarkName);
        const Mark* mark = Find(area._AreaColorCode);
        if (markObject == nullptr) {
            const BoxCollider* box = LargestBox(area);
            if (!shown || mark == nullptr || box == nullptr) continue;
            const float side =
                std::min(kAreaMarkMax, kAreaMarkShare * std::min(box->size().x, box->size().z));
            GameObject* created = GameObject::Create(kMarkName, area.transform());
            created->transform()->SetLocalPosition(
                box->center() + Vector3(0.0f, kAreaMarkLift - 0.5f * box->size().y, 0.0f));
            created->AddComponent<MeshFilter>()->mesh = Mesh::Plane(Vector2(side, side), 1);
            created->AddComponent<MeshRenderer>()->SetSharedMaterial(AreaMaterial(*mark));
            markObject = created->transform();
        }
        markObject->gameObject()->SetActive(shown);
    }
}

}  // namespace game
