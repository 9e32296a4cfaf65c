#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/ui_manager.h"
#include "tests/game/saved_file.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace level_flow_test {

namespace fs = std::filesystem;

// A level template as small as the level flow needs: its configuration, two
// areas, a filled piece with one mesh per area, a carved piece, coins and a
// product.
inline GameObject* MakeLevelTemplate(Transform* parent, int number) {
    GameObject* level = GameObject::Create("Template_" + std::to_string(number), parent);
    auto* details = level->AddComponent<game::LevelDetailScript>();
    details->_Name = "Name" + std::to_string(number);
    details->_CarvedPiece = GameObject::Create("CarvedPiece", level->transform());
    GameObject* filled = GameObject::Create("FilledPiece", level->transform());
    details->_FilledPiece = filled->transform();
    for (int area = 1; area <= 2; ++area) {
        GameObject::Create("Area_" + std::to_string(area), level->transform())
            ->AddComponent<game::AreaInfo>()
            ->_BallCapacity = 10 * area;
        GameObject::Create("Area_" + std::to_string(area), filled->transform())
            ->AddComponent<MeshRenderer>();
    }
    details->_CurrencyCoins = GameObject::Create("Coins", level->transform());
    details->_CompleteProduct = GameObject::Create("Product", level->transform());
    return level;
}

// A game scene cut down to the level flow: the save component on a file of
// its own, a catalogue of simple templates and the level controller.
class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        folder_ = FreshTestFolder("level-flow");
        ApplicationOptions options;
        options.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(options));
        PlayerPrefs::DeleteAll();
        errors_ = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors_);
        save_ = GameObject::Create("GameSaveHelper")->AddComponent<game::GameSaveHelper>();
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
        Application::Shutdown();
        fs::remove_all(folder_);
    }

    game::SavedData& record() { return save_->_SavedData; }

    std::optional<game::SavedData> SavedFile() const { return ReadSavedFile(folder_); }

    game::LevelManager* MakeCatalogue(int templates) {
        GameObject* object = GameObject::Create("LevelManager");
        object->SetActive(false);
        auto* catalogue = object->AddComponent<game::LevelManager>();
        for (int i = 1; i <= templates; ++i) {
            catalogue->_LevelParents.emplace_back(
                MakeLevelTemplate(object->transform(), i)->transform());
        }
        object->SetActive(true);
        return catalogue;
    }

    game::GameManager* MakeController() {
        GameObject* object = GameObject::Create("GameManager");
        object->SetActive(false);
        auto* controller = object->AddComponent<game::GameManager>();
        controller->_LoadingScene = "Loading";
        controller->_ColorMats.push_back(Material::Create(Color::red()));
        GameObject* hud = GameObject::Create("HUD");
        controller->_UIManager = hud->AddComponent<game::UIManager>();
        object->SetActive(true);
        return controller;
    }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_;
    game::GameSaveHelper* save_ = nullptr;
};

}  // namespace level_flow_test
