#include "content/scenes/screens/map_builder.h"

#include <algorithm>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/gallery_from_map.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/level_btn_parent.h"
#include "game/ui/level_button.h"
#include "game/ui/level_selection_ui.h"
#include "game/ui/model_on_interface.h"
#include "game/ui/play_centred_level.h"
#include "game/ui/scroll_swipe_controller.h"
#include "game/ui/scroll_view_helper.h"
#include "game/ui/star_burst.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

// Where the map's camera looks from: far aside from the level and the wall,
// so neither camera sees the other's models.
const Vector3 kMapCameraPosition{-500.0f, 0.0f, 0.0f};
constexpr float kMapFieldOfView = 40.0f;
constexpr float kModelDepth = 12.0f;
constexpr float kBackdropDepth = 60.0f;
const Color kBackgroundTop{0.984f, 0.937f, 0.890f, 1.0f};     // #FBEFE3
const Color kBackgroundBottom{0.953f, 0.863f, 0.796f, 1.0f};  // #F3DCCB
// A locked level's model: a flat, nearly black silhouette.
const Color kLockedTone{0.16f, 0.15f, 0.19f, 1.0f};

// The row: one card a level, the one in the middle at full size, its
// neighbours peeking in at the sides.
constexpr Vector2 kItemSize{700.0f, 1150.0f};
constexpr float kItemStep = 640.0f;
constexpr float kRowCentreY = 1040.0f;
constexpr float kRowHeight = 1200.0f;
constexpr Vector2 kPreviewSize{660.0f, 660.0f};
constexpr float kPreviewY = 170.0f;
// The models lean back a little, so they read as things, not pictures.
const Vector3 kModelLean{-72.0f, 0.0f, 0.0f};

Vector3 Centred() { return Vector3::one(); }

std::shared_ptr<Mesh> Gradient(float halfWidth, float halfHeight) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-halfWidth, -halfHeight, 0.0f},
                      {-halfWidth, halfHeight, 0.0f},
                      {halfWidth, halfHeight, 0.0f},
                      {halfWidth, -halfHeight, 0.0f}};
    mesh->normals.assign(4, Vector3(0.0f, 0.0f, -1.0f));
    mesh->colors = {kBackgroundBottom, kBackgroundTop, kBackgroundTop, kBackgroundBottom};
    mesh->uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    mesh->Apply();
    return mesh;
}

void OnMapLayer(GameObject* object) {
    object->SetLayer(MapBuilder::kMapLayer);
    for (Transform* child : object->transform()->children()) OnMapLayer(child->gameObject());
}

GameObject* BuildCamera(SceneBuilder& scene) {
    GameObject* object = scene.Root("LevelSelectCam");
    object->transform()->SetPosition(kMapCameraPosition);
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = kMapFieldOfView;
    camera->backgroundColor = kBackgroundBottom;
    camera->cullingMask = 1u << MapBuilder::kMapLayer;
    // Over the level's camera: while the map shows, it is all there is.
    camera->depth = 10.0f;
    GameObject* backdrop = GameObject::Create("Backdrop", object->transform());
    backdrop->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, kBackdropDepth));
    const float half = kBackdropDepth * std::tan(0.5f * kMapFieldOfView * 3.14159265f / 180.0f);
    backdrop->AddComponent<MeshFilter>()->mesh = Gradient(half * 4.0f, half * 1.1f);
    backdrop->AddComponent<MeshRenderer>()->SetSharedMaterial(
        Material::Create(Color::white(), ShaderKind::Unlit));
    OnMapLayer(backdrop);
    return object;
}

Image* Badge(Transform* parent, const std::string& name, Vector2 position, float side, Color face,
             SpriteFactory::Icon icon, Color ink) {
    Image* disc = ScreenStyle::Picture(parent, name, ScreenStyle::kCentre, position,
                                       Vector2(side, side), face, SpriteFactory::Circle(128));
    ScreenStyle::Picture(disc->transform(), "Icon", ScreenStyle::kCentre, Vector2::zero(),
                         Vector2(side * 0.55f, side * 0.55f), ink,
                         SpriteFactory::GetIcon(icon, 128));
    return disc;
}

// The lock lies over the middle of the dark model.
void BuildLock(Transform* button) {
    Image* shadow = ScreenStyle::Picture(button, "Lock", ScreenStyle::kCentre,
                                         Vector2(0.0f, kPreviewY - 8.0f), Vector2(190.0f, 190.0f),
                                         ScreenStyle::kShadow, SpriteFactory::Circle(128));
    Badge(shadow->transform(), "Badge", Vector2(0.0f, 8.0f), 180.0f, Color::white(),
          SpriteFactory::Icon::Lock, ScreenStyle::kInk);
}

void BuildStars(Transform* button, LevelButton& script) {
    RectTransform* row = SceneBuilder::Element("Stars", button, ScreenStyle::kCentre,
                                               Vector2(0.0f, -410.0f), Vector2(420.0f, 130.0f));
    script._Stars = row->gameObject();
    for (int i = 0; i < 3; ++i) {
        const float lift = i == 1 ? 18.0f : 0.0f;
        Image* slot =
            ScreenStyle::Picture(row, "Slot" + std::to_string(i + 1), ScreenStyle::kCentre,
                                 Vector2((i - 1) * 130.0f, lift), Vector2(116.0f, 116.0f),
                                 ScreenStyle::kStarSlot, SpriteFactory::Star(128));
        Image* rim = ScreenStyle::Picture(slot->transform(), "Star", ScreenStyle::kCentre,
                                          Vector2::zero(), Vector2(116.0f, 116.0f),
                                          ScreenStyle::kStarRim, SpriteFactory::Star(128));
        ScreenStyle::Picture(rim->transform(), "Face", ScreenStyle::kCentre, Vector2::zero(),
                             Vector2(96.0f, 96.0f), ScreenStyle::kStarGold,
                             SpriteFactory::Star(128));
        script.starsList.emplace_back(rim->gameObject());
    }
}

Text* BuildNumber(Transform* button, int number, bool special, bool bonus) {
    RectTransform* pill = SceneBuilder::Element("Number", button, ScreenStyle::kCentre,
                                                Vector2(0.0f, -270.0f), Vector2(340.0f, 100.0f));
    Text* label = ScreenStyle::AddNote(pill, "Level " + std::to_string(number), 48);
    label->font = ScreenStyle::BoldFont();
    if (special || bonus) {
        ScreenStyle::AddLabel(button, "Kind", special ? "Special" : "Bonus", ScreenStyle::kCentre,
                              Vector2(0.0f, 540.0f), Vector2(400.0f, 60.0f), 44)
            ->color = special ? ScreenStyle::kSecondary : ScreenStyle::kStarRim;
    }
    return label;
}

void BuildVideoOffer(Transform* button, LevelButton& script) {
    Button* offer = ScreenStyle::AddPill(button, "AdBtn", "     Watch video", ScreenStyle::kCentre,
                                         Vector2(0.0f, -420.0f), Vector2(500.0f, 130.0f),
                                         ScreenStyle::kSecondary);
    ScreenStyle::Picture(offer->transform(), "Play", ScreenStyle::kCentre, Vector2(-180.0f, 0.0f),
                         Vector2(52.0f, 52.0f), Color::white(),
                         SpriteFactory::GetIcon(SpriteFactory::Icon::Play, 128));
    offer->onClick.AddPersistentCall(&script, &LevelButton::UnlockThisSpecialLevel);
    script._AdBtn = offer->gameObject();
}

void BuildBonusPicture(Transform* button, LevelButton& script,
                       const std::shared_ptr<Sprite>& picture) {
    RectTransform* frame =
        SceneBuilder::Element("BonusFrame", button, ScreenStyle::kCentre,
                              Vector2(250.0f, kPreviewY + 270.0f), Vector2(170.0f, 170.0f));
    ScreenStyle::Rounded(frame, Color::white(), 28)->raycastTarget = false;
    Image* image = ScreenStyle::Picture(frame, "BonusImg", ScreenStyle::kCentre, Vector2::zero(),
                                        Vector2(140.0f, 140.0f), Color::white(), picture);
    image->fillMethod = Image::FillMethod::Vertical;
    script._BonusImg = image;
}

// The level's product, as its gallery piece shows it, standing on the card.
void BuildModel(Transform* holder, RectTransform* area, Camera* camera,
                const LevelBlueprint& level) {
    GameObject* model = GameObject::Create("Preview", holder);
    auto* place = model->AddComponent<ModelOnInterface>();
    place->_Anchor = area;
    place->_Camera = camera;
    place->_Depth = kModelDepth;
    place->_ModelSize = std::max({level.size.x, level.size.y, 0.01f});
    GameObject* picture = GameObject::Create("Picture", model->transform());
    picture->transform()->SetLocalEulerAngles(kModelLean);
    picture->AddComponent<MeshFilter>()->mesh = level.completeProduct;
    auto material = Material::Create(Color::white(), ShaderKind::Lit);
    material->smoothness = 0.55f;
    picture->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    OnMapLayer(model);
}

void BuildHolder(Transform* row, int index, int count, Camera* camera, const LevelBlueprint* level,
                 const std::shared_ptr<Sprite>& bonusPicture) {
    const int number = index + 1;
    RectTransform* holder = SceneBuilder::Element(
        "Level_" + std::to_string(number), row, ScreenStyle::kCentre,
        Vector2((static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * kItemStep,
                0.0f),
        kItemSize);
    SceneBuilder::AddImage(holder, Color(1.0f, 1.0f, 1.0f, 0.0f));
    holder->gameObject()->AddComponent<Button>();
    auto* parent = holder->gameObject()->AddComponent<LevelBtnParent>();
    parent->isBonusLevel = level != nullptr && level->data.bonus;
    parent->_CustomDesignLevel = level != nullptr && level->data.customDesign;
    RectTransform* buttonRect = SceneBuilder::Stretched("Button", holder);
    auto* button = buttonRect->gameObject()->AddComponent<LevelButton>();
    button->_IsSpecialLevel = level != nullptr && level->data.special;
    // The lock overlay comes first, as the button expects.
    BuildLock(buttonRect);
    RectTransform* area = SceneBuilder::Element("PreviewArea", buttonRect, ScreenStyle::kCentre,
                                                Vector2(0.0f, kPreviewY), kPreviewSize);
    Text* label = BuildNumber(buttonRect, number, button->_IsSpecialLevel, parent->isBonusLevel);
    label->raycastTarget = false;
    BuildStars(buttonRect, *button);
    if (button->_IsSpecialLevel) BuildVideoOffer(buttonRect, *button);
    if (parent->isBonusLevel && bonusPicture) BuildBonusPicture(buttonRect, *button, bonusPicture);
    if (level != nullptr) BuildModel(holder, area, camera, *level);
}

Scrollbar* BuildScrollbar(Transform* panel) {
    RectTransform* track = SceneBuilder::Element("Scrollbar", panel, ScreenStyle::kBottom,
                                                 Vector2(0.0f, 470.0f), Vector2(760.0f, 28.0f));
    ScreenStyle::Rounded(track, Color(0.263f, 0.196f, 0.373f, 0.12f), 14);
    RectTransform* area = SceneBuilder::Stretched("SlidingArea", track);
    RectTransform* handle = SceneBuilder::Stretched("Handle", area);
    Image* face = ScreenStyle::Rounded(handle, ScreenStyle::kAccent, 14);
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->targetGraphic = face;
    return bar;
}

GameObject* BuildDots(Transform* panel, int count) {
    const float step = std::min(44.0f, 900.0f / std::max(count, 1));
    RectTransform* row =
        SceneBuilder::Element("ImageContent", panel, ScreenStyle::kBottom, Vector2(0.0f, 410.0f),
                              Vector2(step * static_cast<float>(count), 60.0f));
    for (int i = 0; i < count; ++i) {
        ScreenStyle::Picture(row, "Dot" + std::to_string(i + 1), Vector2(0.0f, 0.5f),
                             Vector2(step * (static_cast<float>(i) + 0.5f), 0.0f),
                             Vector2(step * 0.5f, step * 0.5f), ScreenStyle::kAccent,
                             SpriteFactory::Circle(64));
    }
    return row->gameObject();
}

GameObject* BuildUnlockBurst(Transform* panel) {
    RectTransform* burst =
        SceneBuilder::Element("UnlockBurst", panel, ScreenStyle::kBottom,
                              Vector2(0.0f, kRowCentreY + kPreviewY), Vector2(10.0f, 10.0f));
    for (int i = 0; i < 10; ++i) {
        ScreenStyle::Picture(burst, "Sparkle" + std::to_string(i + 1), ScreenStyle::kCentre,
                             Vector2::zero(), Vector2(70.0f, 70.0f),
                             i % 2 == 0 ? ScreenStyle::kStarGold : ScreenStyle::kAccent,
                             SpriteFactory::Star(64));
    }
    burst->gameObject()->AddComponent<StarBurst>()->_Radius = 330.0f;
    return ScreenStyle::Hidden(burst->gameObject());
}

// The map's main action, under the row: the level in the middle, played.
Button* BuildPlay(RectTransform* panel, ScrollSwipeController* row) {
    auto* play = panel->gameObject()->AddComponent<PlayCentredLevel>();
    play->_Row = row;
    Button* pill =
        ScreenStyle::AddPill(panel, "PlayBtn", "Play", ScreenStyle::kBottom, Vector2(0.0f, 272.0f),
                             Vector2(460.0f, 150.0f), ScreenStyle::kAccent);
    pill->gameObject()->GetComponentInChildren<Text>(true)->fontSize = 56;
    pill->onClick.AddPersistentCall(play, &PlayCentredLevel::Play);
    play->_Face = pill->gameObject();
    return pill;
}

// The way to the gallery wall and back: a pill under the row, and the
// wall's own screen with its title and the way back.
void BuildGalleryWay(Transform* canvas, RectTransform* panel, GameObject* camera) {
    auto* way = panel->gameObject()->AddComponent<GalleryFromMap>();
    way->_MapPanel = panel->gameObject();
    way->_MapCamera = camera;
    Button* open = ScreenStyle::AddPill(panel, "GalleryBtn", "Gallery", ScreenStyle::kBottom,
                                        Vector2(0.0f, 116.0f), Vector2(340.0f, 124.0f),
                                        ScreenStyle::kSecondary);
    open->onClick.AddPersistentCall(way, &GalleryFromMap::Open);
    way->_OpenBtn = open->gameObject();
    RectTransform* wall = SceneBuilder::Stretched("GalleryWall", canvas);
    Text* title = ScreenStyle::AddLabel(wall, "Title", "Your gallery", ScreenStyle::kTop,
                                        Vector2(0.0f, -150.0f), Vector2(900.0f, 110.0f), 80);
    title->font = ScreenStyle::BoldFont();
    title->color = ScreenStyle::kInk;
    Button* back =
        ScreenStyle::AddPill(wall, "BackBtn", "Back to levels", ScreenStyle::kBottom,
                             Vector2(0.0f, 150.0f), Vector2(520.0f, 140.0f), ScreenStyle::kAccent);
    back->onClick.AddPersistentCall(way, &GalleryFromMap::Close);
    way->_WallPanel = ScreenStyle::Hidden(wall->gameObject());
}

}  // namespace

MapBuilder::Parts MapBuilder::Build(SceneBuilder& scene, Transform* canvas,
                                    const std::vector<LevelBlueprint>& levels,
                                    const std::vector<std::shared_ptr<Sprite>>& bonusPictures) {
    Parts map;
    map.camera = BuildCamera(scene);
    auto* camera = map.camera->GetComponent<Camera>();
    map.bonusLevels = scene.Root("BonusLevels")->AddComponent<BonusLevels>();
    RectTransform* panel = SceneBuilder::Stretched("MapPanel", canvas);
    panel->gameObject()->AddComponent<LevelSelectionUI>();
    map.panel = panel->gameObject();
    Text* title = ScreenStyle::AddLabel(panel, "Title", "Levels", ScreenStyle::kTop,
                                        Vector2(0.0f, -150.0f), Vector2(900.0f, 110.0f), 84);
    title->font = ScreenStyle::BoldFont();
    title->color = ScreenStyle::kInk;

    RectTransform* view =
        SceneBuilder::Element("ScrollView", panel, Vector2(0.5f, 0.0f), Vector2(0.0f, kRowCentreY),
                              Vector2(0.0f, kRowHeight));
    view->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
    view->SetSizeDelta(Vector2(0.0f, kRowHeight));
    SceneBuilder::AddImage(view, Color(1.0f, 1.0f, 1.0f, 0.0f));
    int count = 0;
    for (const LevelBlueprint& level : levels) count = std::max(count, level.data.number);
    RectTransform* content = SceneBuilder::Stretched("Content", view);
    content->SetSizeDelta(Vector2(kItemStep * static_cast<float>(std::max(count - 1, 0)), 0.0f));
    std::size_t nextBonus = 0;
    for (int i = 0; i < count; ++i) {
        const auto found = std::find_if(levels.begin(), levels.end(), [i](const LevelBlueprint& l) {
            return l.data.number == i + 1;
        });
        const LevelBlueprint* level = found != levels.end() ? &*found : nullptr;
        std::shared_ptr<Sprite> picture;
        if (level != nullptr && level->data.bonus && nextBonus < bonusPictures.size()) {
            picture = bonusPictures[nextBonus++];
        }
        BuildHolder(content, i, count, camera, level, picture);
    }
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Scrollbar* bar = BuildScrollbar(panel);
    scroll->horizontalScrollbar = bar;
    auto* row = content->gameObject()->AddComponent<ScrollSwipeController>();
    row->normalScale = Centred();
    row->magnifiedScale = Vector3(1.6f, 1.6f, 1.0f);
    row->scrollbar = bar->gameObject();
    row->imageContent = BuildDots(panel, count);
    for (int i = 0; i < content->childCount(); ++i) {
        auto* tap = content->GetChild(i)->gameObject()->GetComponent<Button>();
        tap->onClick.AddPersistentCall(row, &ScrollSwipeController::WhichBtnClicked,
                                       Ref<Button>(tap));
    }
    auto* start = panel->gameObject()->AddComponent<ScrollViewHelper>();
    start->_ScrollRect = scroll;
    map.row = row;
    map.unlockBurst = BuildUnlockBurst(panel);
    map.playBtn = BuildPlay(panel, row);
    BuildGalleryWay(canvas, panel, map.camera);
    return map;
}

void MapBuilder::Wire(const Parts& map, GameManager& controller, UIManager& display) {
    controller._LevelSelectCam = map.camera;
    controller._BonusLevelImages = map.bonusLevels;
    const std::shared_ptr<Material> locked = Material::Create(kLockedTone, ShaderKind::Unlit);
    for (LevelButton* button : map.row->GetComponentsInChildren<LevelButton>(true)) {
        button->_BlackMat = locked;
        // The map's own burst, over the card: the level's effects stand in
        // the level's world, which the map's camera does not see.
        button->_LevelUnlockParticle = map.unlockBurst;
        button->_LevelSelectCam = map.camera;
        button->_UIManager = &display;
    }
    // Pressed by the map, never seen: its work is the hand-over.
    GameObject* start = ScreenStyle::Hidden(GameObject::Create("StartBtn", display.transform()));
    Button& startBtn = *start->AddComponent<Button>();
    display._StartBtn = &startBtn;
    // The map is the home screen: the level's display waits for a level.
    display.gameObject()->SetActive(false);
    // The notice that no video could be shown must read over the map too.
    for (const Ref<GameObject>& notice : display._AdFailToShowPanel) {
        if (notice) notice->transform()->SetAsLastSibling();
    }
    const Ref<GameObject> panel(map.panel);
    const Ref<GameManager> level(&controller);
    startBtn.onClick.AddListener([panel, level] {
        if (panel) panel->SetActive(false);
        if (level) level->ShowUI(0.0f);
    });
}
