#include "content/scenes/game_scene.h"

#include <utility>
#include <vector>

#include "content/authoring/scene_builder.h"
#include "content/levels/level_builder.h"
#include "content/prefabs/ball_template.h"
#include "content/prefabs/colour_mark_sprites.h"
#include "content/prefabs/drop_cup.h"
#include "content/scenes/scene_names.h"
#include "content/scenes/screens/bonus_reveal_builder.h"
#include "content/scenes/screens/color_wheel_builder.h"
#include "content/scenes/screens/hud_builder.h"
#include "content/scenes/screens/level_finish_builder.h"
#include "content/scenes/screens/map_builder.h"
#include "content/scenes/screens/result_builder.h"
#include "content/scenes/screens/settings_builder.h"
#include "content/scenes/screens/shop_builder.h"
#include "content/scenes/screens/tutorial_builder.h"
#include "content/scenes/world/camera_rig_builder.h"
#include "content/scenes/world/catalogue_builder.h"
#include "content/scenes/world/effects_builder.h"
#include "content/scenes/world/fill_items_builder.h"
#include "content/scenes/world/praise_builder.h"
#include "content/scenes/world/sound_builder.h"
#include "content/scenes/world/tools_builder.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/event_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/monetisation/app_rating_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/publisher_sdk/audio_ad_anchor.h"
#include "game/tools/color_picker.h"
#include "game/tools/keyboard_play.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/colour_marks.h"
#include "game/ui/screen_manager.h"
#include "game/ui/ui_manager.h"
#include "services/pool/spawn_pool.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kBallPool = "BallPool";
// Where a fired ball appears round the throw point: from a cup this low a
// ball lands within about half of it, so it stays clear of the walls of a
// one-cell region (25 cm, walls 4 cm) poured in its middle.
constexpr float kThrowRandomRange = 0.06f;

// What the screens built before the level controller hand over to it.
struct Screens {
    HudBuilder::Parts hud;
    GameObject* colorWheel = nullptr;
    TutorialBuilder::Parts tutorials;
    ResultBuilder::Parts result;
    BonusRevealBuilder::Parts bonus;
    SettingsBuilder::Parts settings;
};

Transform* BuildCanvas(SceneBuilder& scene) {
    scene.Root("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = scene.Root<RectTransform>("Canvas");
    // A window wider than a phone adds room beside the level screen instead
    // of squeezing its top bar onto the wheel.
    canvas->AddComponent<Canvas>()->expand = true;
    return canvas->transform();
}

// The audio ad's logo, while one plays, sits in the top right corner above
// the side buttons, where it covers neither the title nor a control.
void BuildAudioAdLogoPlace(Transform* canvas) {
    auto* place =
        GameObject::Create<RectTransform>("AudioAdLogoPlace", canvas)->transformAs<RectTransform>();
    place->SetAnchors({1, 1}, {1, 1});
    place->SetPivot({1, 1});
    place->SetSizeDelta({128, 128});
    place->SetAnchoredPosition({-36, -36});
    place->gameObject()->AddComponent<Kestrel::AudioAdAnchor>()->_anchor =
        AudioLogoAnchor::TopRight;
}

Screens BuildScreens(SceneBuilder& scene, Transform* canvas) {
    Screens screens;
    screens.hud = HudBuilder::Build(canvas);
    Transform* levelControls = screens.hud.levelCanvas->transform();
    screens.colorWheel = ColorWheelBuilder::Build(levelControls);
    // The deform button comes when the filling is done, over the wheel.
    screens.hud.deformBtn->transform()->SetAsLastSibling();
    screens.tutorials = TutorialBuilder::Build(scene, canvas, levelControls, screens.colorWheel,
                                               screens.hud.manager->transform());
    screens.result = ResultBuilder::Build(canvas);
    screens.bonus = BonusRevealBuilder::Build(screens.hud.manager->transform(),
                                              *screens.hud.manager->_CoinsImg->parent());
    screens.settings = SettingsBuilder::Build(canvas);
    // The gear belongs to the level screen's display: the result's veil
    // covers it and it leaves with the display, while the settings card
    // itself stays above everything.
    screens.settings.openBtn->transform()->SetParent(screens.hud.manager->transform(), false);
    BuildAudioAdLogoPlace(canvas);
    return screens;
}

void WireScreens(GameManager& controller, const Screens& screens) {
    HudBuilder::Wire(screens.hud, controller);
    controller._ShapeAndColorSelector = screens.colorWheel;
    controller._ColorPicker = screens.colorWheel->GetComponentInChildren<ColorPicker>(true);
    controller._DragTutorialPanel = screens.tutorials.dragHint;
    controller._HappyEmojiMat = screens.result.happyEmoji;
    controller._SadEmojiMat = screens.result.sadEmoji;
    ResultBuilder::Wire(screens.result, *screens.hud.manager, controller);
    BonusRevealBuilder::Wire(screens.bonus, *screens.hud.manager, controller);
}

// The controls bound in the scene to the operations nothing in code calls.
void BindControls(const HudBuilder::Parts& hud, GameManager* controller, EventManager* events) {
    hud.retryBtn->onClick.AddPersistentCall(controller, &GameManager::RetryLevel);
    hud.restartBtn->onClick.AddPersistentCall(controller, &GameManager::ResetVariables);
    hud.customDesignBtn->onClick.AddPersistentCall(controller,
                                                   &GameManager::OpenLevelForCustomDesign);
    // Reset and Skip ask first: their calls wait behind the yes of their card.
    hud.confirmResetBtn->onClick.AddPersistentCall(controller, &GameManager::ResetGame);
    hud.confirmSkipBtn->onClick.AddPersistentCall(hud.manager, &UIManager::SkipLevel);
    hud.deformBtn->GetComponent<Button>()->onClick.AddPersistentCall(
        events, &EventManager::MoveToSecondStep);
    hud.deformBtn->GetComponent<Button>()->onClick.AddPersistentCall(
        controller, &GameManager::MoveToDeformingStage);
    hud.cleanBtn->onClick.AddPersistentCall(controller, &GameManager::StartCleaning);
    hud.finishBtn->onClick.AddPersistentCall(controller, &GameManager::StartFinish);
}

ColourMarks* BuildColourMarks(SceneBuilder& scene, const Screens& screens) {
    auto* marks = scene.Root("ColourMarks")->AddComponent<ColourMarks>();
    marks->_Marks = ColourMarkSprites::Palette();
    marks->_WheelSlots = ColorWheelBuilder::WheelOf(screens.colorWheel);
    SettingsBuilder::WireColourMarks(screens.settings, *marks);
    return marks;
}

}  // namespace

void GameScene::Build() {
    BallTemplate::SetUpLayers();
    SceneBuilder scene;
    const std::vector<LevelBlueprint> levels = CatalogueBuilder::LoadLevels();
    const int pieces = LevelBuilder::CatalogueSlots(levels);
    CameraRigBuilder::Build(
        scene, LevelFinishBuilder::kGalleryPosition,
        Vector2(LevelFinishBuilder::HalfWidth(pieces), LevelFinishBuilder::HalfHeight(pieces)));
    Transform* canvas = BuildCanvas(scene);
    const Screens screens = BuildScreens(scene, canvas);
    const ToolsBuilder::Parts tools = ToolsBuilder::Build(scene);
    Transform* magnet = ToolsBuilder::BuildMagnet(scene);
    const EffectsBuilder::Parts effects = EffectsBuilder::Build(scene);
    const LevelFinishBuilder::Parts finish = LevelFinishBuilder::Build(scene, levels);
    std::vector<Ref<GameObject>> fillItems = FillItemsBuilder::Build(scene);
    DropCup::AddFillItems(*tools.cupController, fillItems);
    tools.cupController->_BallPercent = screens.hud.cupPercent;

    scene.Root("TouchManager")->AddComponent<TouchManager>();
    auto* keys = scene.Root("KeyboardPlay")->AddComponent<KeyboardPlay>();
    keys->_Cup = tools.cupController;
    keys->_ColorPicker = screens.colorWheel->GetComponentInChildren<ColorPicker>(true);
    scene.Root("ScreenManager")->AddComponent<ScreenManager>();
    SettingsBuilder::Wire(screens.settings, *SoundBuilder::Build(scene));
    ColourMarks* colourMarks = BuildColourMarks(scene, screens);
    scene.Root("AppRating")->AddComponent<AppRatingScript>();
    scene.Root("ADManager")->AddComponent<ADManagerKestrel>();
    const ShopBuilder::Parts shop = ShopBuilder::Build(scene, canvas, fillItems);
    auto* events = scene.Root("EventManager")->AddComponent<EventManager>();
    CatalogueBuilder::Build(scene, levels, screens.hud.themedColors, screens.hud.productText);

    PraiseBuilder::Build(scene, kBallPool);
    GameObject* pool = scene.Root("PoolParent");
    pool->AddComponent<SpawnPool>()->poolName = kBallPool;
    GameObject* balls = scene.Root("BallsParent");

    auto* controller = scene.Root("GameManager")->AddComponent<GameManager>();
    controller->_LoadingScene = kLoadingSceneName;
    controller->_3DPool = kBallPool;
    controller->_ThrowRandomRange = kThrowRandomRange;
    controller->_FireRate = kFireRate;
    controller->_NormalGravity = Vector3(0.0f, -9.81f, 0.0f);
    controller->_FillPrefabsUnlocked = std::move(fillItems);
    controller->_ColorMats = ColorWheelBuilder::BallMaterials(1.0f, ShaderKind::Impostor);
    controller->_MeltColorMats = ColorWheelBuilder::BallMaterials(1.0f, ShaderKind::Lit);
    LevelFinishBuilder::Wire(finish, *controller);
    controller->_BallsParent = balls;
    controller->_PoolParent = pool;
    controller->_MagnetPrefab = magnet;
    controller->_ColourMarks = colourMarks;
    const std::vector<std::shared_ptr<Sprite>> bonusPictures = BonusRevealBuilder::Pictures(levels);
    const MapBuilder::Parts map = MapBuilder::Build(scene, canvas, levels, bonusPictures);
    map.bonusLevels->_BonusLevelImages = bonusPictures;
    WireScreens(*controller, screens);
    ToolsBuilder::Wire(tools, *controller);
    EffectsBuilder::Wire(effects, *controller);
    MapBuilder::Wire(map, *controller, *screens.hud.manager);
    TutorialBuilder::BuildMapHint(*screens.tutorials.manager,
                                  static_cast<RectTransform*>(map.playBtn->transform()));
    BindControls(screens.hud, controller, events);
    ShopBuilder::Wire(shop, *screens.hud.shapesBtn, *screens.hud.manager);
    TutorialBuilder::WireShop(screens.tutorials, *screens.hud.shapesBtn, shop.entries);

    // Last, so that whatever listens for the loaded progress is awake first.
    scene.Root("GameSaveHelper")->AddComponent<GameSaveHelper>();
    scene.WakeUp();
}
