#include "content/scenes/world/tools_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/prefabs/drop_cup.h"
#include "content/prefabs/paintable_piece.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/paint_helper.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/suction_controller.h"
#include "game/tools/target_controller.h"
#include "services/paint/paint_sphere.h"

using namespace engine;
using namespace game;

namespace {

// Both tools ride just above the balls (whose centres lie at about 0.11) and
// reach down through them with their trigger. Half a metre across, each
// stroke takes a band some five balls wide, so that melting and cleaning the
// largest piece takes well under a minute each; the sole and the housing
// are drawn as wide as the tool reaches.
constexpr float kToolHeight = 0.3f;
const Vector3 kToolStart(0.0f, kToolHeight, -0.4f);
const Vector3 kToolReach(0.5f, 0.5f, 0.5f);
constexpr float kToolRadius = 0.26f;
const Color kIron(0.55f, 0.57f, 0.6f, 1.0f);
const Color kHeatGlow(1.0f, 0.45f, 0.15f, 1.0f);
// Each ball lays its colour as part of one even coat, with a soft spot of
// twice its radius (0.05): neighbouring balls' spots overlap and mix, and a
// ball of the wrong colour among right ones stays a smudge about its own
// size. The coat closes what gaps are left between the spots.
constexpr float kPaintRadius = 0.1f;
constexpr float kPaintHardness = 0.3f;

// A kinematic body with a box trigger: the tools meet balls and splats
// through it.
void AddToolTrigger(GameObject* tool) {
    auto* body = tool->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* trigger = tool->AddComponent<BoxCollider>();
    trigger->SetSize(kToolReach);
    trigger->SetCenter(Vector3(0.0f, -kToolReach.y * 0.5f + 0.05f, 0.0f));
    trigger->SetIsTrigger(true);
}

ParticleSystem* Effect(const char* name, Transform* parent, Color colour, float rate, float speed,
                       float size) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetActive(false);
    auto* effect = object->AddComponent<ParticleSystem>();
    effect->startColor = colour;
    effect->endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    effect->emissionRate = rate;
    effect->startSpeed = speed;
    effect->startSize = size;
    effect->startLifetime = 0.7f;
    effect->shape = ParticleSystem::Shape::Sphere;
    effect->shapeRadius = 0.15f;
    return effect;
}

// A hot iron: a dark plate with a glowing rim under a handle; its glow takes
// the colour of the balls under it, and steam rises while balls melt.
DeformerController* BuildMeltTool(SceneBuilder& scene) {
    GameObject* melt = scene.Root("MeltTool", false);
    melt->tag = "Deformer";
    melt->transform()->SetPosition(kToolStart);
    auto* tool = melt->AddComponent<DeformerController>();
    tool->startPos = kToolStart;
    AddToolTrigger(melt);
    // The sole glows; a dark cap and a handle sit on it.
    SceneBuilder::MeshObject("Sole", melt->transform(), Mesh::Cylinder(kToolRadius, 0.05f),
                             kHeatGlow);
    GameObject* cap =
        SceneBuilder::MeshObject("Cap", melt->transform(), Mesh::Cylinder(0.2f, 0.04f), kIron);
    cap->transform()->SetLocalPosition(Vector3(0.0f, 0.045f, 0.0f));
    GameObject* handle =
        SceneBuilder::MeshObject("Handle", melt->transform(), Mesh::Cylinder(0.035f, 0.3f), kIron);
    handle->transform()->SetLocalPosition(Vector3(0.0f, 0.2f, 0.0f));
    tool->_Particles.emplace_back(
        Effect("HeatGlow", melt->transform(), kHeatGlow, 50.0f, 0.4f, 0.12f));
    ParticleSystem* steam =
        Effect("Steam", melt->transform(), Color(1.0f, 1.0f, 1.0f, 0.8f), 40.0f, 0.8f, 0.16f);
    // Puffs that rise from under the sole and swell as they fade.
    steam->shape = ParticleSystem::Shape::Cone;
    steam->endSizeScale = 2.5f;
    tool->_MeltParticles.emplace_back(steam);
    return tool;
}

// A blower: a housing with a four-bladed fan under it that turns while
// dragged, and a spray in the colour of the last ball swept.
CleanerController* BuildCleaner(SceneBuilder& scene) {
    GameObject* object = scene.Root("Cleaner", false);
    object->transform()->SetPosition(kToolStart);
    auto* cleaner = object->AddComponent<CleanerController>();
    cleaner->startPos = kToolStart;
    AddToolTrigger(object);
    SceneBuilder::MeshObject("Housing", object->transform(), Mesh::Cylinder(kToolRadius, 0.08f),
                             Color(0.2f, 0.65f, 0.85f, 1.0f));
    // On top, where the player sees it turn.
    GameObject* fan = GameObject::Create("Fan", object->transform());
    fan->transform()->SetLocalPosition(Vector3(0.0f, 0.06f, 0.0f));
    for (int blade = 0; blade < 2; ++blade) {
        GameObject* part = SceneBuilder::MeshObject(
            "Blade", fan->transform(), Mesh::Box(Vector3(1.8f * kToolRadius, 0.015f, 0.09f)),
            Color(0.95f, 0.95f, 0.95f, 1.0f));
        part->transform()->SetLocalEulerAngles(Vector3(0.0f, 90.0f * blade, 0.0f));
    }
    SceneBuilder::MeshObject("Hub", fan->transform(), Mesh::Cylinder(0.04f, 0.03f), kIron);
    cleaner->_Fan = fan->transform();
    cleaner->_RotatingSpeed = 900.0f;
    cleaner->_Accel = 1800.0f;
    cleaner->_Deaccel = 600.0f;
    cleaner->_Particles.emplace_back(
        Effect("Spray", object->transform(), Color::white(), 60.0f, 1.2f, 0.08f));
    return cleaner;
}

// Paints each ball's colour onto the area mesh under it, seen from the
// camera, as a soft spot of one coat per area.
PaintHelper* BuildPaintHelper(SceneBuilder& scene) {
    GameObject* object = scene.Root("PaintHelper");
    auto* sphere = object->AddComponent<PaintSphere>();
    sphere->radius = kPaintRadius;
    sphere->hardness = kPaintHardness;
    sphere->blend = PaintBlend::Coat;
    auto* helper = object->AddComponent<PaintHelper>();
    helper->SetLayers(1 << PaintablePiece::kPaintLayer);
    // Nothing follows the pointer in play.
    helper->SetShowPreview(false);
    return helper;
}

}  // namespace

ToolsBuilder::Parts ToolsBuilder::Build(SceneBuilder& scene) {
    Parts tools;
    const DropCup::Parts cup = DropCup::Build(scene.Root("DropCup", false));
    tools.cup = cup.controller->transform();
    tools.cupController = cup.controller;
    tools.throwPoint = cup.throwPoint;
    tools.throwScript = cup.throwScript;

    GameObject* suction = scene.Root("Suction", false);
    suction->AddComponent<SuctionController>();
    SceneBuilder::MeshObject("Nozzle", suction->transform(), Mesh::Cylinder(0.15f, 0.6f),
                             Color::gray());
    tools.suction = suction;
    GameObject* breaker = scene.Root("Breaker", false);
    tools.breaker = breaker->AddComponent<BreakerController>();
    tools.melt = BuildMeltTool(scene);
    tools.cleaner = BuildCleaner(scene);
    tools.paintHelper = BuildPaintHelper(scene);
    tools.liquid = scene.Root("LiquidDrop")->AddComponent<LiquidDropController>();
    return tools;
}

Transform* ToolsBuilder::BuildMagnet(SceneBuilder& scene) {
    Transform* magnet = scene.Root("Magnet", false)->transform();
    SceneBuilder::MeshObject("MagnetBody", magnet, Mesh::Box(Vector3(0.3f, 0.05f, 0.3f)),
                             Color::gray());
    return magnet;
}

void ToolsBuilder::Wire(const Parts& tools, GameManager& controller) {
    controller._Target = tools.cup;
    controller._TargetController = tools.cupController;
    controller._TopThrowPoint = tools.throwPoint;
    controller._ThrowScript = tools.throwScript;
    controller._Suction = tools.suction;
    controller._BreakerController = tools.breaker;
    controller._Deformer = tools.melt;
    controller._CleanerController = tools.cleaner;
    controller._LiquidDropController = tools.liquid;
}
