#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/ball_template.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/deformer_controller.h"
#include "game/ui/ui_manager.h"
#include "services/pool/spawn_pool.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace balls_test {

inline const Color kRed{0.9f, 0.2f, 0.2f, 1.0f};
inline const Color kGreen{0.2f, 0.8f, 0.3f, 1.0f};
inline const char* const kPoolName = "BallPool";

// A piece of floor, the level controller with its palette and its melt tool,
// the ball pool and the real ball template, all stepped one fixed step (0.02 s)
// per frame with real physics.
class BallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        folder_ = FreshTestFolder("balls");
        ApplicationOptions options;
        options.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(options));
        PlayerPrefs::DeleteAll();
        errors_ = LogCapture::Install(LogType::Warning);
        Time::SetDeterministic(true, 0.02f);
        BallTemplate::SetUpLayers();
        // Every haptic request is heard, so tests can count them.
        GameObject::Create("Sound")->AddComponent<game::SoundManager>()->_VibrateInterval = 0.0f;
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(20.0f, 1.0f, 20.0f));
        pool_ = GameObject::Create("Pool")->AddComponent<SpawnPool>();
        pool_->poolName = kPoolName;
        GameObject* templates = GameObject::Create("FillItems");
        template_ = BallTemplate::Build(BallTemplate::Shape::Sphere, templates->transform());
        controller_ = MakeController();
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
        Application::Shutdown();
        std::filesystem::remove_all(folder_);
    }

    game::GameManager* MakeController() {
        GameObject* object = GameObject::Create("GameManager");
        object->SetActive(false);
        auto* controller = object->AddComponent<game::GameManager>();
        controller->_3DPool = kPoolName;
        for (const Color& color : {kRed, kGreen}) {
            controller->_ColorMats.push_back(Material::Create(color, ShaderKind::Impostor));
            controller->_MeltColorMats.push_back(Material::Create(color, ShaderKind::Lit));
        }
        controller->_UIManager = GameObject::Create("HUD")->AddComponent<game::UIManager>();
        GameObject* tool = GameObject::Create("MeltTool");
        tool->tag = "Deformer";
        tool->transform()->SetPosition(kToolParking);
        tool->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* trigger = tool->AddComponent<SphereCollider>();
        trigger->SetRadius(0.08f);
        trigger->SetIsTrigger(true);
        controller->_Deformer = tool->AddComponent<game::DeformerController>();
        controller->_Deformer->_Dragging = true;
        object->SetActive(true);
        return controller;
    }

    // A ball of `color` from the pool, at rest in its stock state (kinematic,
    // height frozen) at `position`.
    game::BallHelper* SpawnBall(Color color, Vector3 position) {
        Transform* ball = pool_->Spawn(template_, position, Quaternion::identity());
        auto* helper = ball->gameObject()->GetComponent<game::BallHelper>();
        helper->_Pool = pool_;
        helper->_MainMesh->SetSharedMaterial(
            game::HelperScript::FirstEqualMaterial(controller_->_ColorMats, color));
        return helper;
    }

    game::AreaInfo* MakeArea(Color color, int capacity, Vector3 center = Vector3::zero()) {
        GameObject* object = GameObject::Create("Area");
        object->SetLayer(BallTemplate::kAreaLayer);
        object->transform()->SetPosition(center + Vector3(0.0f, 0.15f, 0.0f));
        auto* trigger = object->AddComponent<BoxCollider>();
        trigger->SetSize(Vector3(1.2f, 0.3f, 1.2f));
        trigger->SetIsTrigger(true);
        auto* area = object->AddComponent<game::AreaInfo>();
        area->_AreaColorCode = color;
        area->_BallCapacity = capacity;
        controller_->WatchArea(area);
        return area;
    }

    // The i-th place of a 7 x 7 grid inside an area, resting on the floor.
    static Vector3 GridPlace(int i, Vector3 center = Vector3::zero()) {
        const float spacing = 0.15f;
        return center + Vector3(static_cast<float>(i % 7 - 3) * spacing, BallTemplate::kRadius,
                                static_cast<float>(i / 7 - 3) * spacing);
    }

    // Drops a ball into an area and lets one step count it.
    game::BallHelper* DropBall(Color color, int place, Vector3 center = Vector3::zero()) {
        game::BallHelper* ball = SpawnBall(color, GridPlace(place, center));
        Frames(1);
        return ball;
    }

    void MoveTool(Vector3 position) { controller_->_Deformer->transform()->SetPosition(position); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) PlayerLoop::RunFrame();
    }

    static constexpr Vector3 kToolParking{5.0f, 0.05f, 5.0f};

    std::filesystem::path folder_;
    std::shared_ptr<LogCapture> errors_;
    SpawnPool* pool_ = nullptr;
    GameObject* template_ = nullptr;
    game::GameManager* controller_ = nullptr;
};

}  // namespace balls_test
