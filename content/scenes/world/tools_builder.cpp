#include "content/scenes/world/tools_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/prefabs/drop_cup.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/suction_controller.h"
#include "game/tools/target_controller.h"

using namespace engine;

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
