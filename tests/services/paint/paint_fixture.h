#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/default_log_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "services/paint/paintable_texture.h"
#include "tests/support/test_folder.h"

using namespace engine;

// Keeps every warning and error line, so a test can tell a fault was
// reported exactly once.
class PaintLog : public LogHandler {
public:
    void LogFormat(LogType type, const Object*, std::string_view message) override {
        if (type != LogType::Log) lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

// The texel size the tests paint on: small enough to compare every texel.
constexpr int kTexels = 32;

// Where a texel of a test mesh lies in the world.
using TexelToWorld = std::function<Vector3(int x, int y)>;

// A fresh runtime in deterministic time, the log captured and the player's
// data folder of its own, with helpers to build the meshes painted on.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetDeterministic(true);
        Runtime::Reset();
        log = std::make_shared<PaintLog>();
        ApplicationOptions options;
        options.dataDir = FreshTestFolder("paint").string();
        ASSERT_TRUE(Application::Initialize(options));
        Debug::SetLogHandler(log);
    }
    void TearDown() override {
        Runtime::Reset();
        PlayerPrefs::Close();
        Debug::defaultHandler().CloseLogFile();
        Debug::ResetLogHandler();
    }

    // A unit square facing up over x, z in 0..1, its uv the same x and z.
    static std::shared_ptr<Mesh> Square() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        mesh->triangles = {0, 2, 1, 2, 3, 1};
        return mesh;
    }
    static Vector3 SquareTexel(int x, int y) {
        return {(static_cast<float>(x) + 0.5f) / kTexels, 0.0f,
                (static_cast<float>(y) + 0.5f) / kTexels};
    }

    // The same square cut at x = 0.5 into two uv islands that swap sides:
    // the left half of the world is the right half of the texture and the
    // other way round, so the world's middle line is a seam between u = 1
    // and u = 0.
    static std::shared_ptr<Mesh> SeamedSquare() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0},    {0.5f, 0, 0}, {0, 0, 1},    {0.5f, 0, 1},
                          {0.5f, 0, 0}, {1, 0, 0},    {0.5f, 0, 1}, {1, 0, 1}};
        mesh->uv = {{0.5f, 0}, {1, 0}, {0.5f, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {0, 1}, {0.5f, 1}};
        mesh->triangles = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5};
        return mesh;
    }
    static Vector3 SeamedTexel(int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / kTexels;
        const float worldX = u >= 0.5f ? u - 0.5f : u + 0.5f;
        return {worldX, 0.0f, (static_cast<float>(y) + 0.5f) / kTexels};
    }

    static PaintableTexture* Paintable(const std::string& name, std::shared_ptr<Mesh> mesh) {
        GameObject* piece = GameObject::Create(name);
        piece->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        piece->AddComponent<MeshRenderer>();
        auto* paintable = piece->AddComponent<PaintableTexture>();
        paintable->width = kTexels;
        paintable->height = kTexels;
        return paintable;
    }

    static std::vector<Color32> Unpainted() {
        return std::vector<Color32>(static_cast<std::size_t>(kTexels) * kTexels,
                                    Color32{255, 255, 255, 255});
    }

    std::shared_ptr<PaintLog> log;
};
