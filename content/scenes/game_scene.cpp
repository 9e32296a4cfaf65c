#include "content/scenes/game_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/levels/placeholder_levels.h"
#include "content/scenes/scene_builder.h"
#include "content/scenes/scene_names.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/event_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/monetisation/app_rating_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/suction_controller.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/saving_off_notice.h"
#include "game/ui/shop_manager.h"
#include "game/ui/tutorial_manager.h"
#include "game/ui/ui_color_with_level.h"
#include "game/ui/ui_manager.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace {

constexpr const char* kBallPool = "BallPool";
constexpr float kBallRadius = 0.05f;
constexpr float kThrowRandomRange = 0.15f;
constexpr int kGalleryColumns = 5;

// The colours the colour wheel offers; balls take the material of the chosen one.
const std::vector<Color> kBallColors = {{0.93f, 0.26f, 0.21f, 1.0f}, {0.13f, 0.59f, 0.95f, 1.0f},
                                        {1.00f, 0.76f, 0.03f, 1.0f}, {0.30f, 0.69f, 0.31f, 1.0f},
                                        {0.61f, 0.15f, 0.69f, 1.0f}, {1.00f, 0.60f, 0.00f, 1.0f}};
const Color kPanel{0.10f, 0.12f, 0.18f, 0.6f};
const Color kButton{0.20f, 0.55f, 0.95f, 1.0f};
const Color kGalleryBoard{0.95f, 0.95f, 0.97f, 1.0f};
const Color kGalleryPiece{0.75f, 0.78f, 0.85f, 1.0f};

// Camera poses of a level, seen from the front and above the plate.
const Vector3 kCameraPos{0.0f, 6.5f, -5.0f};
const Vector3 kCameraRot{52.0f, 0.0f, 0.0f};
const Vector3 kGalleryPos{20.0f, 0.0f, 0.0f};

struct Interface {
    UIManager* hud = nullptr;
    GameObject* levelCanvas = nullptr;
    Text* levelNumber = nullptr;
    Text* progress = nullptr;
    Text* currentTask = nullptr;
    Text* nextTask = nullptr;
    Image* fireTimer = nullptr;
    GameObject* deformBtn = nullptr;
    Button* deactivateUndoBtn = nullptr;
    Animator* undoAnim = nullptr;
    Animator* shapeAnim = nullptr;
    GameObject* undoWarn = nullptr;
    GameObject* interactiveBtns = nullptr;
    GameObject* shapeAndColor = nullptr;
    GameObject* dragTutorial = nullptr;
    GameObject* customDesignItems = nullptr;
    GameObject* completedImage = nullptr;
    Button* retryBtn = nullptr;
    Button* resetBtn = nullptr;
    Button* customDesignBtn = nullptr;
    Button* restartBtn = nullptr;
    UIColorWithLevel* themedColors = nullptr;
    ProductLevelPerLevel* productText = nullptr;
};

struct Tools {
    Transform* cup = nullptr;
    Transform* throwPoint = nullptr;
    ParabolaThrow* throwScript = nullptr;
    GameObject* suction = nullptr;
    BreakerController* breaker = nullptr;
    DeformerController* melt = nullptr;
    CleanerController* cleaner = nullptr;
    LiquidDropController* liquid = nullptr;
};

struct Effects {
    GameObject* feedback = nullptr;
    GameObject* levelFinish = nullptr;
    GameObject* matching = nullptr;
    GameObject* shop = nullptr;
    GameObject* levelUnlock = nullptr;
};

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

void BuildCamera(SceneBuilder& scene) {
    GameObject* camera = scene.Root("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition(kCameraPos);
    camera->transform()->SetEulerAngles(kCameraRot);
    camera->AddComponent<Camera>()->fieldOfView = 50.0f;
    auto* moves = camera->AddComponent<CameraController>();
    moves->_StartAnimPos = kCameraPos + Vector3(0.0f, 1.0f, -1.0f);
    moves->_StartAnimRot = kCameraRot;
    moves->_PosForLevelComplete = Vector3(0.0f, 5.5f, -3.5f);
    moves->_RotForLevelComplete = Vector3(58.0f, 0.0f, 0.0f);
    moves->_PosForFinalPieceTransform = Vector3(0.0f, 4.0f, -4.0f);
    moves->_RotForFinalPieceTransform = Vector3(40.0f, 0.0f, 0.0f);
    moves->_FinalMoldPos = Vector3(0.0f, 4.5f, -4.5f);
    moves->_FinalMoldRot = Vector3(45.0f, 0.0f, 0.0f);
    moves->_FinalPos = kGalleryPos + Vector3(0.0f, 0.0f, -10.0f);
    moves->_FinalRot = Vector3(0.0f, 0.0f, 0.0f);
}

void BuildLight(SceneBuilder& scene) {
    GameObject* light = scene.Root("Directional Light");
    light->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    light->AddComponent<Light>();
}

Button* AddButton(Transform* parent, const std::string& name, const std::string& label,
                  Vector2 anchor, Vector2 position, Vector2 size = Vector2(260.0f, 120.0f)) {
    return SceneBuilder::AddButton(SceneBuilder::Element(name, parent, anchor, position, size),
                                   label, kButton);
}

Text* AddLabel(Transform* parent, const std::string& name, const std::string& text, Vector2 anchor,
               Vector2 position, int fontSize) {
    return SceneBuilder::AddText(
        SceneBuilder::Element(name, parent, anchor, position, Vector2(600.0f, 100.0f)), text,
        fontSize);
}

// The heads-up display's own items, which the level controller shows and hides.
void BuildHud(Transform* canvas, Interface& ui) {
    GameObject* hudObject = SceneBuilder::Stretched("HUD", canvas)->gameObject();
    ui.hud = hudObject->AddComponent<UIManager>();
    Transform* hud = hudObject->transform();
    const Vector2 top(0.5f, 1.0f);
    Button* undo = AddButton(hud, "UndoBtn", "Undo", Vector2(0.0f, 0.0f), Vector2(160.0f, 160.0f));
    ui.undoAnim = undo->gameObject()->AddComponent<Animator>();
    ui.undoAnim->SetEnabled(false);
    ui.undoWarn = Hidden(SceneBuilder::Element("WarnMark", undo->transform(), Vector2(1.0f, 1.0f),
                                               Vector2(0.0f, 0.0f), Vector2(40.0f, 40.0f))
                             ->gameObject());
    SceneBuilder::AddImage(ui.undoWarn->transformAs<RectTransform>(), Color::red());
    ui.hud->_UndoBtn = Hidden(undo->gameObject());
    Button* shapes =
        AddButton(hud, "ShapesBtn", "Shapes", Vector2(1.0f, 0.0f), Vector2(-160.0f, 160.0f));
    ui.shapeAnim = shapes->gameObject()->AddComponent<Animator>();
    ui.shapeAnim->SetEnabled(false);
    ui.hud->_ShapesBtn = Hidden(shapes->gameObject());
    ui.hud->_RemoveAdsBtn =
        AddButton(hud, "RemoveAdsBtn", "No Ads", Vector2(0.0f, 1.0f), Vector2(160.0f, -260.0f))
            ->gameObject();
    ui.hud->_FinishBtn =
        Hidden(AddButton(hud, "FinishBtn", "Finish", Vector2(0.5f, 0.0f), Vector2(0.0f, 160.0f))
                   ->gameObject());
    RectTransform* target = SceneBuilder::Element("TargetImg", hud, top, Vector2(0.0f, -420.0f),
                                                  Vector2(300.0f, 300.0f));
    SceneBuilder::AddImage(target, Color(1.0f, 1.0f, 1.0f, 0.8f))->sprite = SpriteFactory::Circle();
    target->gameObject()->SetActive(false);
    ui.hud->_TargetImg = target;
    RectTransform* coinsPanel = SceneBuilder::Element(
        "CoinsPanel", hud, Vector2(1.0f, 1.0f), Vector2(-170.0f, -120.0f), Vector2(300.0f, 100.0f));
    SceneBuilder::AddImage(coinsPanel, kPanel);
    RectTransform* coin = SceneBuilder::Element("CoinsImg", coinsPanel, Vector2(0.0f, 0.5f),
                                                Vector2(50.0f, 0.0f), Vector2(80.0f, 80.0f));
    SceneBuilder::AddImage(coin, Color(1.0f, 0.84f, 0.0f, 1.0f))->sprite =
        SpriteFactory::GetIcon(SpriteFactory::Icon::Coin);
    coinsPanel->gameObject()->SetActive(false);
    ui.hud->_CoinsImg = coin;
    ui.themedColors = hudObject->AddComponent<UIColorWithLevel>();
}

// The in-level controls, hidden while a level is set up.
void BuildLevelControls(Transform* canvas, Interface& ui) {
    RectTransform* controls = SceneBuilder::Stretched("LevelCanvas", canvas);
    ui.levelCanvas = controls->gameObject();
    ui.interactiveBtns = SceneBuilder::Stretched("InteractiveBtns", controls)->gameObject();
    ui.shapeAndColor = SceneBuilder::Element("ShapeAndColorSelector", controls, Vector2(0.5f, 0.0f),
                                             Vector2(0.0f, 380.0f), Vector2(900.0f, 200.0f))
                           ->gameObject();
    SceneBuilder::AddImage(ui.shapeAndColor->transformAs<RectTransform>(), kPanel);
    ui.deformBtn =
        Hidden(AddButton(controls, "DeformBtn", "Melt", Vector2(0.5f, 0.0f), Vector2(0.0f, 160.0f))
                   ->gameObject());
    ui.deactivateUndoBtn =
        AddButton(controls, "StopUndoBtn", "Done", Vector2(0.5f, 0.0f), Vector2(300.0f, 160.0f));
    Hidden(ui.deactivateUndoBtn->gameObject());
    RectTransform* timer = SceneBuilder::Element("FireTimer", controls, Vector2(0.5f, 0.5f),
                                                 Vector2(0.0f, 0.0f), Vector2(160.0f, 160.0f));
    ui.fireTimer = SceneBuilder::AddImage(timer, Color(1.0f, 1.0f, 1.0f, 0.9f));
    ui.fireTimer->sprite = SpriteFactory::Ring();
    ui.fireTimer->type = Image::Type::Filled;
    ui.fireTimer->fillMethod = Image::FillMethod::Radial360;
    ui.fireTimer->fillAmount = 0.0f;
    Hidden(timer->gameObject());
    ui.dragTutorial =
        Hidden(SceneBuilder::Element("DragTutorialPanel", controls, Vector2(0.5f, 0.5f),
                                     Vector2(0.0f, -300.0f), Vector2(700.0f, 160.0f))
                   ->gameObject());
    SceneBuilder::AddText(ui.dragTutorial->transformAs<RectTransform>(), "Hold and drag", 56);
    ui.customDesignItems =
        Hidden(SceneBuilder::Stretched("CustomDesignItems", controls)->gameObject());
}

void BuildLevelTexts(Transform* canvas, Interface& ui) {
    const Vector2 top(0.5f, 1.0f);
    ui.levelNumber =
        AddLabel(canvas, "LevelNumberText", "Level 1", top, Vector2(0.0f, -120.0f), 72);
    ui.progress = AddLabel(canvas, "ProcessProgressTxt", "1/3", top, Vector2(0.0f, -210.0f), 48);
    ui.currentTask =
        AddLabel(canvas, "CurrentTask", "Melt", Vector2(0.25f, 1.0f), Vector2(0.0f, -210.0f), 44);
    ui.nextTask =
        AddLabel(canvas, "NextTask", "Clean", Vector2(0.75f, 1.0f), Vector2(0.0f, -210.0f), 44);
    ui.productText = ui.levelNumber->gameObject()->AddComponent<ProductLevelPerLevel>();
    AddLabel(canvas, "SavingOffText", "", Vector2(0.5f, 0.0f), Vector2(0.0f, 60.0f), 32)
        ->gameObject()
        ->AddComponent<SavingOffNotice>();
    RectTransform* completed = SceneBuilder::Element("CompletedImage", canvas, top,
                                                     Vector2(0.0f, -300.0f), Vector2(80.0f, 80.0f));
    SceneBuilder::AddImage(completed, Color::green())->sprite =
        SpriteFactory::GetIcon(SpriteFactory::Icon::Check);
    ui.completedImage = completed->gameObject();
}

// Controls bound in the scene to the operations nothing in code calls.
void BuildSceneControls(Transform* canvas, Interface& ui) {
    const Vector2 corner(1.0f, 1.0f);
    ui.retryBtn = AddButton(canvas, "RetryBtn", "Retry", corner, Vector2(-160.0f, -260.0f),
                            Vector2(240.0f, 100.0f));
    ui.restartBtn = AddButton(canvas, "RestartBtn", "Restart", corner, Vector2(-160.0f, -380.0f),
                              Vector2(240.0f, 100.0f));
    ui.customDesignBtn = AddButton(canvas, "CustomDesignBtn", "Free Play", corner,
                                   Vector2(-160.0f, -500.0f), Vector2(240.0f, 100.0f));
    ui.resetBtn = AddButton(canvas, "ResetBtn", "Reset", corner, Vector2(-160.0f, -620.0f),
                            Vector2(240.0f, 100.0f));
}

Interface BuildInterface(SceneBuilder& scene) {
    scene.Root("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = scene.Root<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    Interface ui;
    BuildLevelTexts(canvas, ui);
    BuildLevelControls(canvas, ui);
    BuildHud(canvas, ui);
    BuildSceneControls(canvas, ui);
    return ui;
}

Tools BuildTools(SceneBuilder& scene) {
    Tools tools;
    GameObject* cup = scene.Root("DropCup", false);
    cup->transform()->SetPosition(Vector3(0.0f, 1.5f, 0.0f));
    cup->AddComponent<TargetController>();
    SceneBuilder::MeshObject("Cup", cup->transform(), Mesh::Cylinder(0.25f, 0.35f),
                             Color(0.9f, 0.9f, 0.9f, 1.0f));
    tools.throwPoint = GameObject::Create("TopThrowPoint", cup->transform())->transform();
    tools.throwPoint->SetLocalPosition(Vector3(0.0f, -0.2f, 0.0f));
    tools.throwScript = cup->AddComponent<ParabolaThrow>();
    tools.cup = cup->transform();

    GameObject* suction = scene.Root("Suction", false);
    suction->AddComponent<SuctionController>();
    SceneBuilder::MeshObject("Nozzle", suction->transform(), Mesh::Cylinder(0.15f, 0.6f),
                             Color::gray());
    tools.suction = suction;
    GameObject* breaker = scene.Root("Breaker", false);
    tools.breaker = breaker->AddComponent<BreakerController>();
    GameObject* melt = scene.Root("MeltTool", false);
    melt->tag = "Deformer";
    tools.melt = melt->AddComponent<DeformerController>();
    SceneBuilder::MeshObject("Head", melt->transform(), Mesh::Sphere(0.3f),
                             Color(1.0f, 0.5f, 0.2f, 1.0f));
    GameObject* cleaner = scene.Root("Cleaner", false);
    tools.cleaner = cleaner->AddComponent<CleanerController>();
    SceneBuilder::MeshObject("Fan", cleaner->transform(), Mesh::Cylinder(0.35f, 0.05f),
                             Color::cyan());
    tools.liquid = scene.Root("LiquidDrop")->AddComponent<LiquidDropController>();
    return tools;
}

GameObject* ParticleObject(SceneBuilder& scene, const std::string& name, Color color,
                           bool active = false) {
    GameObject* object = scene.Root(name, active);
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->startColor = color;
    particles->loop = false;
    return object;
}

Effects BuildEffects(SceneBuilder& scene) {
    Effects effects;
    effects.feedback = ParticleObject(scene, "FeedbackParticles", Color::white(), true);
    effects.feedback->GetComponent<ParticleSystem>()->playOnAwake = false;
    effects.levelFinish = ParticleObject(scene, "LevelFinishParticles", Color::yellow());
    effects.matching = ParticleObject(scene, "MatchingParticles", Color::green());
    effects.shop = ParticleObject(scene, "ShopParticles", Color::magenta());
    effects.levelUnlock = ParticleObject(scene, "LevelUnlockParticle", Color::cyan());
    return effects;
}

// The gallery on the fridge: one piece per catalogue slot.
Transform* BuildGallery(SceneBuilder& scene, int pieces) {
    GameObject* board = scene.Root("ArtWorkSection");
    board->transform()->SetPosition(kGalleryPos);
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

// The fill items: a ball template per shape, kept asleep.
std::vector<Ref<GameObject>> BuildFillItems(SceneBuilder& scene) {
    GameObject* holder = scene.Root("FillItems", false);
    std::vector<Ref<GameObject>> items;
    const std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> shapes = {
        {"Sphere", Mesh::Sphere(kBallRadius, 12, 8)},
        {"Cube", Mesh::Box(Vector3(1.6f, 1.6f, 1.6f) * kBallRadius)},
        {"Pill", Mesh::Cylinder(kBallRadius, 2.0f * kBallRadius, 10)}};
    for (const auto& [shape, mesh] : shapes) {
        GameObject* ball = GameObject::Create("Ball_" + shape, holder->transform());
        ball->tag = "Ball";
        ball->AddComponent<SphereCollider>();
        SceneBuilder::MeshObject("MainMesh", ball->transform(), mesh, Color::white());
        items.emplace_back(ball);
    }
    return items;
}

std::vector<std::shared_ptr<Material>> ColorMaterials(float shade, ShaderKind shader) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const Color& color : kBallColors) {
        materials.push_back(Material::Create(
            Color(color.r * shade, color.g * shade, color.b * shade, 1.0f), shader));
    }
    return materials;
}

LevelManager* BuildCatalogue(SceneBuilder& scene, const Interface& ui) {
    GameObject* object = scene.Root("LevelManager");
    auto* catalogue = object->AddComponent<LevelManager>();
    for (Transform* level : PlaceholderLevels::Build(object->transform())) {
        catalogue->_LevelParents.emplace_back(level);
        level->gameObject()->AddComponent<MaterialPerLevel>();
    }
    catalogue->_UIColorScripts.emplace_back(ui.themedColors);
    catalogue->_ProductTexts.emplace_back(ui.productText);
    return catalogue;
}

void WireInterface(GameManager& controller, const Interface& ui) {
    controller._LevelCanvas = ui.levelCanvas;
    controller._LevelNumberText = ui.levelNumber;
    controller._ProcessProgressTxt = ui.progress;
    controller._CurrentTask = ui.currentTask;
    controller._NextTask = ui.nextTask;
    controller._UIManager = ui.hud;
    controller._FireTimerImg = ui.fireTimer;
    controller._DeformBtn = ui.deformBtn;
    controller._DeactivateUndoBtn = ui.deactivateUndoBtn;
    controller._UndoBtnAnim = ui.undoAnim;
    controller._ShapeBtnAnim = ui.shapeAnim;
    controller._UndoBtnWarnObj = ui.undoWarn;
    controller._InteractiveBtns = ui.interactiveBtns;
    controller._ShapeAndColorSelector = ui.shapeAndColor;
    controller._DragTutorialPanel = ui.dragTutorial;
    controller._CustomDesignItems = ui.customDesignItems;
    controller._CompletedImage = ui.completedImage;
}

void WireTools(GameManager& controller, const Tools& tools) {
    controller._Target = tools.cup;
    controller._TopThrowPoint = tools.throwPoint;
    controller._ThrowScript = tools.throwScript;
    controller._Suction = tools.suction;
    controller._BreakerController = tools.breaker;
    controller._Deformer = tools.melt;
    controller._CleanerController = tools.cleaner;
    controller._LiquidDropController = tools.liquid;
}

void WireEffects(GameManager& controller, const Effects& effects) {
    controller._FeedbackParticles = effects.feedback;
    controller._LevelFinishParticles = effects.levelFinish;
    controller._MatchingParticles = effects.matching;
    controller._ShopParticles = effects.shop;
    controller._LevelUnlockParticle = effects.levelUnlock;
    controller._HappyEmojiMat = Material::Create(Color::yellow(), ShaderKind::Unlit);
    controller._SadEmojiMat = Material::Create(Color(0.4f, 0.5f, 0.9f, 1.0f), ShaderKind::Unlit);
}

void BindControls(const Interface& ui, GameManager* controller, EventManager* events) {
    ui.retryBtn->onClick.AddPersistentCall(controller, &GameManager::RetryLevel);
    ui.restartBtn->onClick.AddPersistentCall(controller, &GameManager::ResetVariables);
    ui.customDesignBtn->onClick.AddPersistentCall(controller,
                                                  &GameManager::OpenLevelForCustomDesign);
    ui.resetBtn->onClick.AddPersistentCall(controller, &GameManager::ResetGame);
    ui.deformBtn->GetComponent<Button>()->onClick.AddPersistentCall(
        events, &EventManager::MoveToSecondStep);
}

}  // namespace

void GameScene::Build() {
    SceneBuilder scene;
    BuildCamera(scene);
    BuildLight(scene);
    const Interface ui = BuildInterface(scene);
    const Tools tools = BuildTools(scene);
    const Effects effects = BuildEffects(scene);
    Transform* gallery = BuildGallery(scene, PlaceholderLevels::kLevelCount);
    std::vector<Ref<GameObject>> fillItems = BuildFillItems(scene);

    scene.Root("TouchManager")->AddComponent<TouchManager>();
    scene.Root("TutorialManager")->AddComponent<TutorialManager>();
    scene.Root("AppRating")->AddComponent<AppRatingScript>();
    scene.Root("ADManager")->AddComponent<ADManagerKestrel>();
    scene.Root("ShopManager")->AddComponent<ShopManager>();
    auto* events = scene.Root("EventManager")->AddComponent<EventManager>();
    BuildCatalogue(scene, ui);

    GameObject* pool = scene.Root("PoolParent");
    pool->AddComponent<SpawnPool>()->poolName = kBallPool;
    GameObject* balls = scene.Root("BallsParent");

    GameObject* controllerObject = scene.Root("GameManager");
    auto* controller = controllerObject->AddComponent<GameManager>();
    controller->_LoadingScene = kLoadingSceneName;
    controller->_3DPool = kBallPool;
    controller->_ThrowRandomRange = kThrowRandomRange;
    controller->_NormalGravity = Vector3(0.0f, -9.81f, 0.0f);
    controller->_FillPrefabsUnlocked = std::move(fillItems);
    controller->_ColorMats = ColorMaterials(1.0f, ShaderKind::Impostor);
    controller->_MeltColorMats = ColorMaterials(0.8f, ShaderKind::Lit);
    controller->_ArtWorkSectionParent = gallery;
    controller->_BallsParent = balls;
    controller->_PoolParent = pool;
    controller->_LevelSelectCam = scene.Root("LevelSelectCam", false);
    controller->_LevelSelectCam->AddComponent<Camera>();
    controller->_BonusLevelImages = scene.Root("BonusLevels")->AddComponent<BonusLevels>();
    controller->_AnimValues = scene.Root("AnimValues")->AddComponent<AnimationValuesScript>();
    controller->_MagnetPrefab = scene.Root("Magnet", false)->transform();
    SceneBuilder::MeshObject("MagnetBody", controller->_MagnetPrefab.get(),
                             Mesh::Box(Vector3(0.3f, 0.05f, 0.3f)), Color::gray());
    WireInterface(*controller, ui);
    WireTools(*controller, tools);
    WireEffects(*controller, effects);
    BindControls(ui, controller, events);

    // Last, so that whatever listens for the loaded progress is awake first.
    scene.Root("GameSaveHelper")->AddComponent<GameSaveHelper>();
    scene.WakeUp();
}
