#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/game_save_helper.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

// A player on the level screen of the real game scene: the scene is up and
// the saved level started (by the map for a new player, else by a tap on
// its card there); everything after that is done with a finger on what is
// shown. Each StartProgram is a start of the program on the same
// data folder.
class LevelScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("level-screen");
        Debug::SetLogHandler(errors_);
    }

    void TearDown() override {
        StopProgram();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
        std::filesystem::remove_all(folder_);
    }

    void StartProgram() {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0);
        PlayerLoop::RunFrames(30);
        PlayFromTheMap();
    }

    // At the map, the player taps the saved level's card once the row has
    // come to rest; elsewhere nothing.
    static void PlayFromTheMap() {
        if (Shown("MapPanel") == nullptr) return;
        PlayerLoop::RunFrames(60);
        TapOn("Level_" + std::to_string(game::GameSaveHelper::Instance->_SavedData._CurrentLevel));
    }

    void StopProgram() {
        Application::Shutdown();
        Runtime::Reset();
    }

    // The element of that name when it is on the screen, else null.
    static RectTransform* Shown(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        if (object == nullptr || !object->activeInHierarchy()) return nullptr;
        return object->transformAs<RectTransform>();
    }

    // The middle of that element on the screen, in pixels.
    static Vector2 CentreOf(const std::string& name) {
        Canvas::ForceUpdateCanvases();
        RectTransform* element = Shown(name);
        if (element == nullptr) {
            ADD_FAILURE() << name << " is not on the screen";
            return Vector2::zero();
        }
        const Rect area = element->worldRect();
        return Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    }

    // A finger's tap on the middle of what the player sees under that name.
    static void TapOn(const std::string& name) {
        InputInjector::Tap(CentreOf(name));
        PlayerLoop::RunFrames(3);
    }

    std::filesystem::path folder_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
};
