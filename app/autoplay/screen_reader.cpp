#include "app/autoplay/screen_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/tools/target_controller.h"

using namespace engine;
using namespace game;

namespace {

// An upward face: the floor or the top of a wall.
constexpr float kUpward = 0.9f;
// Floor faces of one region lie at one height; wall tops stand higher.
constexpr float kFloorTolerance = 0.01f;
// A ball within this of a region's floor lies in it; higher up it falls.
constexpr float kLyingHeight = 0.2f;
// A star shown at this share of its size or more has popped in.
constexpr float kFullStar = 0.99f;

struct FloorFace {
    Vector3 centre;
    Color colour;
};

GameObject* Shown(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object != nullptr && object->activeInHierarchy() ? object : nullptr;
}

Rect ScreenRect(const Transform* element) {
    return static_cast<const RectTransform*>(element)->worldRect();
}

const LevelDetailScript* LevelShown() {
    const LevelManager* catalogue = LevelManager::Instance.get();
    if (catalogue == nullptr || !catalogue->_CurrentLevelInfo) return nullptr;
    const LevelDetailScript* level = catalogue->_CurrentLevelInfo.get();
    return level->gameObject()->activeInHierarchy() ? level : nullptr;
}

// The mould's upward faces with their painted colour, in the world.
std::vector<FloorFace> UpwardFaces(const GameObject* mould) {
    std::vector<FloorFace> faces;
    const auto* filter = mould != nullptr ? mould->GetComponent<MeshFilter>() : nullptr;
    if (filter == nullptr || !filter->mesh) return faces;
    const Mesh& mesh = *filter->mesh;
    if (mesh.colors.size() != mesh.vertices.size()) return faces;
    const Matrix4x4 toWorld = mould->transform()->localToWorldMatrix();
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        const Vector3 pa = toWorld.MultiplyPoint3x4(mesh.vertices[a]);
        const Vector3 pb = toWorld.MultiplyPoint3x4(mesh.vertices[b]);
        const Vector3 pc = toWorld.MultiplyPoint3x4(mesh.vertices[c]);
        // The faces' own normals tell up from down whatever their winding.
        const Vector3 normal =
            mesh.normals.size() == mesh.vertices.size()
                ? toWorld.MultiplyVector(mesh.normals[a] + mesh.normals[b] + mesh.normals[c])
                      .normalized()
                : Vector3::Cross(pb - pa, pc - pa).normalized();
        if (normal.y < kUpward) continue;
        const Color colour = (mesh.colors[a] + mesh.colors[b] + mesh.colors[c]) * (1.0f / 3.0f);
        faces.push_back({(pa + pb + pc) * (1.0f / 3.0f), colour});
    }
    return faces;
}

bool Inside(const SeenArea& area, Vector3 point) {
    return std::any_of(area.patches.begin(), area.patches.end(), [&](const SeenArea::Patch& p) {
        return point.x >= p.min.x && point.x <= p.max.x && point.z >= p.min.y && point.z <= p.max.y;
    });
}

// The tint of the floor inside the area: the lowest upward faces there.
std::optional<Color> FloorTint(const SeenArea& area, const std::vector<FloorFace>& faces) {
    float floor = 1e9f;
    for (const FloorFace& face : faces) {
        if (Inside(area, face.centre)) floor = std::min(floor, face.centre.y);
    }
    Color sum(0.0f, 0.0f, 0.0f, 0.0f);
    int count = 0;
    for (const FloorFace& face : faces) {
        if (!Inside(area, face.centre) || face.centre.y > floor + kFloorTolerance) continue;
        sum = sum + face.colour;
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum * (1.0f / static_cast<float>(count));
}

// A level whose mould carries no paint shows each region in a part of its
// own colour, named after the region.
std::optional<Color> PartColour(const LevelDetailScript& level, const AreaInfo& area) {
    for (const MeshRenderer* part :
         level.gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        if (part->gameObject() == area.gameObject() ||
            part->gameObject()->name != area.gameObject()->name) {
            continue;
        }
        if (const std::shared_ptr<Material> material = part->sharedMaterial())
            return material->color;
    }
    return std::nullopt;
}

}  // namespace

Vector2 ScreenReader::ToScreen(Vector3 world) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return Vector2::zero();
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2(screen.x, screen.y);
}

Vector2 ScreenReader::FloorToScreen(Vector2 xz, float floorY) {
    return ToScreen(Vector3(xz.x, floorY, xz.y));
}

std::vector<SeenArea> ScreenReader::Areas() {
    std::vector<SeenArea> seen;
    const LevelDetailScript* level = LevelShown();
    if (level == nullptr) return seen;
    const std::vector<FloorFace> faces =
        UpwardFaces(level->_CarvedPiece ? level->_CarvedPiece.get() : nullptr);
    for (const AreaInfo* info : level->gameObject()->GetComponentsInChildren<AreaInfo>()) {
        SeenArea area;
        Vector2 weighted = Vector2::zero();
        float lowest = 1e9f;
        for (const Collider* trigger : info->gameObject()->GetComponents<Collider>()) {
            const Bounds box = trigger->bounds();
            area.patches.push_back(
                {Vector2(box.min().x, box.min().z), Vector2(box.max().x, box.max().z)});
            const float size = (box.max().x - box.min().x) * (box.max().z - box.min().z);
            area.size += size;
            weighted = weighted + Vector2(box.center.x, box.center.z) * size;
            lowest = std::min(lowest, box.min().y);
        }
        if (area.patches.empty() || area.size <= 0.0f) continue;
        area.floorY = lowest;
        area.screenCentre = FloorToScreen(weighted * (1.0f / area.size), lowest);
        std::optional<Color> tint = FloorTint(area, faces);
        if (!tint) tint = PartColour(*level, *info);
        if (!tint) continue;
        area.tint = *tint;
        seen.push_back(std::move(area));
    }
    return seen;
}

std::optional<SeenWheel> ScreenReader::Wheel() {
    GameObject* picker = Shown("ColorPicker");
    GameObject* wheel = Shown("Wheel");
    GameObject* pin = Shown("Pin");
    if (picker == nullptr || wheel == nullptr || pin == nullptr) return std::nullopt;
    SeenWheel seen;
    seen.rect = ScreenRect(picker->transform());
    seen.centre = ScreenRect(wheel->transform()).center();
    seen.pin = ScreenRect(pin->transform()).center();
    if (const auto* pinImage = pin->GetComponent<Image>()) seen.pinColour = pinImage->color;
    const Image* own = wheel->GetComponent<Image>();
    for (const Image* slot : wheel->GetComponentsInChildren<Image>()) {
        if (slot == own) continue;
        seen.slots.push_back({slot->color, ScreenRect(slot->transform()).center()});
    }
    return seen;
}

std::optional<SeenCup> ScreenReader::Cup() {
    GameObject* cupObject = Shown("DropCup");
    if (cupObject == nullptr) return std::nullopt;
    SeenCup cup;
    cup.world = cupObject->transform()->position();
    cup.screen = ToScreen(cup.world);
    cup.balls = Color::white();
    for (const MeshRenderer* ball : cupObject->GetComponentsInChildren<MeshRenderer>()) {
        if (ball->gameObject()->name.rfind("CupBall", 0) != 0) continue;
        if (const std::shared_ptr<Material> material = ball->sharedMaterial()) {
            cup.balls = material->color;
        }
        break;
    }
    return cup;
}

std::optional<SeenTool> ScreenReader::Tool(const char* name) {
    GameObject* tool = Shown(name);
    if (tool == nullptr) return std::nullopt;
    SeenTool seen;
    seen.world = tool->transform()->position();
    seen.screen = ToScreen(seen.world);
    return seen;
}

std::optional<Vector2> ScreenReader::Button(const std::string& label) {
    GameObject* canvas = Shown("Canvas");
    if (canvas == nullptr) return std::nullopt;
    for (const engine::Button* button : canvas->GetComponentsInChildren<engine::Button>()) {
        const Text* text = button->gameObject()->GetComponentInChildren<Text>();
        if (text != nullptr && text->text == label) return ScreenRect(button->transform()).center();
    }
    return std::nullopt;
}

bool ScreenReader::OnInterface(Vector2 point) {
    GameObject* canvas = Shown("Canvas");
    if (canvas == nullptr) return false;
    for (const Graphic* graphic : canvas->GetComponentsInChildren<Graphic>()) {
        if (graphic->raycastTarget && ScreenRect(graphic->transform()).Contains(point)) return true;
    }
    return false;
}

std::optional<int> ScreenReader::FillShown() {
    GameObject* label = Shown("CupPercentText");
    const Text* text = label != nullptr ? label->GetComponent<Text>() : nullptr;
    if (text == nullptr) return std::nullopt;
    int value = 0;
    const std::string& shown = text->text;
    const auto [end, failure] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (failure != std::errc() || end == shown.data()) return std::nullopt;
    return value;
}

std::optional<SeenResult> ScreenReader::Result() {
    GameObject* label = Shown("MatchFillPercentage");
    const Text* text = label != nullptr ? label->GetComponent<Text>() : nullptr;
    if (Shown("ResultPanel") == nullptr || text == nullptr) return std::nullopt;
    SeenResult result;
    result.percentage = text->text;
    GameObject* row = Shown("StarSystem");
    if (row == nullptr) return result;
    for (const Transform* part : row->GetComponentsInChildren<Transform>()) {
        // A star still popping in is not counted until it stands full size.
        if (part->gameObject()->name == "Star" && part->localScale().x >= kFullStar) {
            ++result.stars;
        }
    }
    return result;
}

std::optional<SeenGallery> ScreenReader::Gallery() {
    GameObject* panel = Shown("GalleryMoment");
    GameObject* title = Shown("GalleryTitle");
    GameObject* tapLine = Shown("GalleryTapLine");
    if (panel == nullptr || title == nullptr || tapLine == nullptr) return std::nullopt;
    SeenGallery seen;
    seen.tapLine = ScreenRect(tapLine->transform()).center();
    for (const Transform* part : panel->GetComponentsInChildren<Transform>()) {
        if (part->gameObject()->name == "WallStar" && part->localScale().x >= kFullStar) {
            ++seen.stars;
        }
    }
    return seen;
}

std::optional<std::vector<SeenMapLevel>> ScreenReader::Map() {
    GameObject* panel = Shown("MapPanel");
    const Transform* row =
        panel != nullptr ? panel->transform()->Find("ScrollView/Content") : nullptr;
    if (row == nullptr) return std::nullopt;
    std::vector<SeenMapLevel> levels;
    for (const Transform* card : row->children()) {
        const Transform* label = card->Find("Button/Number/Text");
        const Text* text = label != nullptr ? label->gameObject()->GetComponent<Text>() : nullptr;
        if (text == nullptr) continue;
        SeenMapLevel seen;
        // "Level 12"
        const std::string& shown = text->text;
        const std::size_t digits = shown.find_last_of(' ');
        if (digits == std::string::npos) continue;
        std::from_chars(shown.data() + digits + 1, shown.data() + shown.size(), seen.number);
        const Rect rect = ScreenRect(card);
        seen.screen = rect.center();
        seen.onScreen = seen.screen.x > 0.0f && seen.screen.x < static_cast<float>(Screen::width());
        const Transform* lock = card->Find("Button/Lock");
        seen.locked = lock != nullptr && lock->gameObject()->activeInHierarchy();
        const Transform* offer = card->Find("Button/AdBtn");
        seen.videoOffer = offer != nullptr && offer->gameObject()->activeInHierarchy();
        if (const Transform* stars = card->Find("Button/Stars")) {
            for (const Transform* part :
                 stars->gameObject()->GetComponentsInChildren<Transform>()) {
                if (part->gameObject()->name == "Star") ++seen.stars;
            }
        }
        levels.push_back(seen);
    }
    return levels;
}

int ScreenReader::BallsIn(const SeenArea& area) {
    int count = 0;
    for (const GameObject* ball : GameObject::FindGameObjectsWithTag("Ball")) {
        // The ball itself, not its detection collider.
        if (ball->GetComponent<BallHelper>() == nullptr) continue;
        const Vector3 at = ball->transform()->position();
        if (at.y > area.floorY + kLyingHeight || at.y < area.floorY - kLyingHeight) continue;
        if (Inside(area, at)) ++count;
    }
    return count;
}

bool ScreenReader::FireRingShown() { return Shown("FireTimer") != nullptr; }

std::vector<SeenShopEntry> ScreenReader::ShopEntries() {
    std::vector<SeenShopEntry> entries;
    GameObject* shop = Shown("ShopPanel");
    if (shop == nullptr) return entries;
    // The tiles are the shop's buttons with a name on them; the close
    // button has only its cross.
    for (const engine::Button* button : shop->GetComponentsInChildren<engine::Button>()) {
        const Text* text = button->gameObject()->GetComponentInChildren<Text>();
        if (text == nullptr || text->text.empty()) continue;
        entries.push_back({text->text, ScreenRect(button->transform()).center()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SeenShopEntry& a, const SeenShopEntry& b) {
                         if (std::abs(a.screen.y - b.screen.y) > 1.0f) {
                             return a.screen.y > b.screen.y;
                         }
                         return a.screen.x < b.screen.x;
                     });
    return entries;
}
