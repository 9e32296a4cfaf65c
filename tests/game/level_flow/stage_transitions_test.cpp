#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/rect_transform.h"
#include "game/balls/ball_helper.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/tools/paint_helper.h"
#include "game/tools/paint_save_helper.h"
#include "services/paint/paint_decal.h"
#include "services/paint/paint_sphere.h"
#include "services/paint/paintable_texture.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr int kPaintLayer = 12;
const Color kBallColours[] = {Color::red(), Color::blue(), Color::green()};

// A level laid out for painting, seen from straight above: one paintable
// plane per area side by side along x, each area with its balls over its
// plane, and the paint helper with both painters.
class StageTransitionsTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true, 1.0f / 60.0f);
        GameObject* view = GameObject::Create("Camera");
        view->tag = "MainCamera";
        view->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        view->transform()->SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        view->AddComponent<Camera>();
        GameObject* painter = GameObject::Create("PaintHelper");
        sphere_ = painter->AddComponent<PaintSphere>();
        decal_ = painter->AddComponent<PaintDecal>();
        decal_->SetEnabled(false);
        helper_ = painter->AddComponent<PaintHelper>();
        helper_->SetLayers(1 << kPaintLayer);
        helper_->SetShowPreview(false);
        controller_ = MakeController();
        level_ = GameObject::Create("Level");
        controller_->_CurrentLevelInfo = level_->AddComponent<LevelDetailScript>();
        filled_ = GameObject::Create("FilledPiece", level_->transform());
        controller_->_CurrentLevelInfo->_FilledPiece = filled_->transform();
    }

    static float AreaX(int index) { return -2.0f + 2.0f * static_cast<float>(index); }

    // `collider`: as the paint step leaves it while it paints the area.
    MeshRenderer* AddAreaMesh(const std::string& name, int index, bool collider = false) {
        GameObject* mesh = GameObject::Create(name, filled_->transform());
        mesh->SetLayer(kPaintLayer);
        mesh->transform()->SetPosition(Vector3(AreaX(index), 0.0f, 0.0f));
        mesh->AddComponent<MeshFilter>()->mesh = Mesh::Plane(Vector2(1.5f, 1.5f), 2);
        if (collider) mesh->AddComponent<MeshCollider>();
        auto* renderer = mesh->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Create(Color::white()));
        auto* paint = mesh->AddComponent<PaintableTexture>();
        paint->width = paint->height = 32;
        controller_->_AreaMeshes.emplace_back(renderer);
        return renderer;
    }

    // A ball as the painter sees it: an object with a coloured mesh.
    Transform* AddBall(AreaInfo* area, Vector3 position, Color colour) {
        GameObject* ball = GameObject::Create("Ball", level_->transform());
        ball->transform()->SetPosition(position);
        auto* renderer = ball->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Create(colour));
        area->_BallsInArea.emplace_back(ball->transform());
        return ball->transform();
    }

    AreaInfo* AddArea(const std::string& name, int index, int balls) {
        auto* area = GameObject::Create(name, level_->transform())->AddComponent<AreaInfo>();
        controller_->_Areas.emplace_back(area);
        // An area starts with an empty list; the balls come after.
        PlayerLoop::RunFrame();
        for (int i = 0; i < balls; ++i) {
            AddBall(area,
                    Vector3(AreaX(index) + 0.3f * static_cast<float>(i % 3) - 0.3f, 0.1f, 0.0f),
                    kBallColours[index % 3]);
        }
        return area;
    }

    static int PaintedTexels(PaintableTexture& paint, Color colour) {
        int count = 0;
        const Color32 wanted(colour);
        for (const Color32& texel : paint.keptPixels()) {
            if (texel.r == wanted.r && texel.g == wanted.g && texel.b == wanted.b) ++count;
        }
        return count;
    }

    int MeshCollidersOn() const {
        int count = 0;
        for (const Ref<MeshRenderer>& mesh : controller_->_AreaMeshes) {
            if (mesh->gameObject()->GetComponent<MeshCollider>() != nullptr) ++count;
        }
        return count;
    }

    // Runs frames until `routine` has ended; returns how many it took.
    int RunUntilDone(bool& done, int limit = 200) {
        int frames = 0;
        while (!done && frames < limit) {
            PlayerLoop::RunFrame();
            ++frames;
        }
        return frames;
    }

    Routine Track(Routine inner, bool& done) {
        co_await controller_->StartCoroutine(std::move(inner));
        done = true;
    }

    GameManager* controller_ = nullptr;
    GameObject* level_ = nullptr;
    GameObject* filled_ = nullptr;
    PaintSphere* sphere_ = nullptr;
    PaintDecal* decal_ = nullptr;
    PaintHelper* helper_ = nullptr;
};

TEST_F(StageTransitionsTest, PaintingAddsOneColliderAFrameThenPaintsOnlyTheCurrentAreaMesh) {
    for (int i = 0; i < 3; ++i) {
        AddAreaMesh("Area_" + std::to_string(i + 1), i);
        AddArea("Area_" + std::to_string(i + 1), i, 2);
    }
    // At each spot: which meshes are on the paint layer, and how many
    // colliders were there.
    std::vector<std::vector<std::string>> paintable;
    helper_->pointSubmitted.Add([&](const PaintPoint&) {
        std::vector<std::string> names;
        for (const Ref<MeshRenderer>& mesh : controller_->_AreaMeshes) {
            if (mesh->gameObject()->layer() == kPaintLayer)
                names.push_back(mesh->gameObject()->name);
        }
        paintable.push_back(names);
    });
    bool done = false;
    controller_->StartCoroutine(Track(controller_->PaintOnMesh(), done));
    std::vector<int> colliders;
    for (int frame = 0; frame < 3; ++frame) {
        colliders.push_back(MeshCollidersOn());
        EXPECT_TRUE(paintable.empty()) << "painted before every collider was added";
        PlayerLoop::RunFrame();
    }
    EXPECT_EQ(colliders, (std::vector<int>{1, 2, 3}));
    RunUntilDone(done);
    ASSERT_TRUE(done);
    ASSERT_EQ(paintable.size(), 6u);
    EXPECT_EQ(paintable[2], std::vector<std::string>{"Area_2"});
    EXPECT_EQ(paintable[3], std::vector<std::string>{"Area_2"});
    EXPECT_EQ(MeshCollidersOn(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* mesh = controller_->_AreaMeshes[static_cast<std::size_t>(i)]->gameObject();
        EXPECT_EQ(mesh->layer(), kPaintLayer);
        auto& paint = *mesh->GetComponent<PaintableTexture>();
        EXPECT_GT(PaintedTexels(paint, kBallColours[i]), 0);
        for (int other = 0; other < 3; ++other) {
            if (other == i) continue;
            EXPECT_EQ(PaintedTexels(paint, kBallColours[other]), 0);
        }
    }
}

// With a coat brush, as the scene paints, each area's mesh comes out covered
// whole, each part in the colour of the ball nearest it, and the areas
// nobody poured into take the mould's bare floor, not white.
TEST_F(StageTransitionsTest, EachAreasMeshIsCoatedWholeInItsBallsColours) {
    sphere_->blend = PaintBlend::Coat;
    sphere_->radius = 0.1f;
    sphere_->hardness = 0.3f;
    const Color pastel(0.67f, 0.81f, 0.83f, 1.0f);
    GameObject* mould = GameObject::Create("CarvedPiece", level_->transform());
    mould->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(pastel));
    controller_->_CurrentLevelInfo->_CarvedPiece = mould;
    for (int i = 0; i < 3; ++i) {
        AddAreaMesh("Area_" + std::to_string(i + 1), i);
        AddArea("Area_" + std::to_string(i + 1), i, 0);
    }
    AreaInfo* middle = controller_->_Areas[1].get();
    AddBall(middle, Vector3(AreaX(1) - 0.4f, 0.1f, 0.2f), Color::red());
    AddBall(middle, Vector3(AreaX(1) + 0.4f, 0.1f, -0.2f), Color::blue());
    bool done = false;
    controller_->StartCoroutine(Track(controller_->PaintOnMesh(), done));
    RunUntilDone(done);
    ASSERT_TRUE(done);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& paint = *controller_->_AreaMeshes[static_cast<std::size_t>(i)]
                           ->gameObject()
                           ->GetComponent<PaintableTexture>();
        const int texels = static_cast<int>(paint.keptPixels().size());
        if (i != 1) {
            EXPECT_EQ(PaintedTexels(paint, pastel), texels);
            continue;
        }
        const int red = PaintedTexels(paint, Color::red());
        const int blue = PaintedTexels(paint, Color::blue());
        EXPECT_EQ(red + blue, texels) << "no gap and no other colour";
        // The two balls lie apart, symmetric about the mesh's middle.
        EXPECT_NEAR(red, texels / 2, texels / 10);
    }
}

TEST_F(StageTransitionsTest, APaintingCutShortByARestartIsWholeTheNextTime) {
    for (int i = 0; i < 3; ++i) {
        AddAreaMesh("Area_" + std::to_string(i + 1), i);
        AddArea("Area_" + std::to_string(i + 1), i, 31);
    }
    controller_->StartCoroutine(controller_->PaintOnMesh());
    // Three frames of colliders, then into the second area's balls.
    PlayerLoop::RunFrames(6);
    ASSERT_NE(controller_->_AreaMeshes[0]->gameObject()->layer(), kPaintLayer);
    // What a restart does to the controller's routines.
    controller_->StopAllCoroutines();
    bool done = false;
    controller_->StartCoroutine(Track(controller_->PaintOnMesh(), done));
    RunUntilDone(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(MeshCollidersOn(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* mesh = controller_->_AreaMeshes[static_cast<std::size_t>(i)]->gameObject();
        EXPECT_EQ(mesh->layer(), kPaintLayer);
        EXPECT_GT(PaintedTexels(*mesh->GetComponent<PaintableTexture>(), kBallColours[i]), 0);
    }
}

TEST_F(StageTransitionsTest, AnAreaWithoutItsMeshIsLoggedAndItsBallsAreStillPainted) {
    auto info = std::make_shared<LogCapture>(LogType::Log);
    Debug::SetLogHandler(info);
    AddAreaMesh("Area_1", 0);
    // First, so the mesh it paints on is still paintable and has its
    // collider: its balls lie over the first area's mesh.
    AreaInfo* stray = AddArea("Area_9", 0, 0);
    AddBall(stray, Vector3(0.3f + AreaX(0), 0.1f, 0.4f), Color::yellow());
    AddArea("Area_1", 0, 1);
    // A hidden ball is left out.
    Transform* hidden = AddBall(stray, Vector3(AreaX(0), 0.1f, -0.4f), Color::magenta());
    hidden->gameObject()->SetActive(false);
    bool done = false;
    controller_->StartCoroutine(Track(controller_->PaintOnMesh(), done));
    RunUntilDone(done);
    ASSERT_TRUE(done);
    EXPECT_TRUE(info->Contains("Not found : Area_9"));
    auto& paint = *controller_->_AreaMeshes[0]->gameObject()->GetComponent<PaintableTexture>();
    EXPECT_GT(PaintedTexels(paint, Color::yellow()), 0);
    EXPECT_EQ(PaintedTexels(paint, Color::magenta()), 0);
    EXPECT_EQ(stray->_BallsInArea.size(), 1u);
}

TEST_F(StageTransitionsTest, SixtyOneBallsPaintOverThreeFramesAndMissesPaintNothing) {
    AddAreaMesh("Area_1", 1, true);
    AreaInfo* area = AddArea("Area_1", 1, 0);
    for (int i = 0; i < 61; ++i) AddBall(area, Vector3(0.0f, 0.1f, 0.0f), Color::red());
    // Far off every mesh: no hit, no paint, and the routine goes on.
    AddBall(area, Vector3(40.0f, 0.1f, 0.0f), Color::blue());
    std::vector<int> perFrame{0};
    helper_->pointSubmitted.Add([&](const PaintPoint&) { ++perFrame.back(); });
    bool done = false;
    helper_->StartCoroutine(Track(helper_->PaintAllBalls(area->_BallsInArea), done));
    while (!done && perFrame.size() < 10) {
        perFrame.push_back(0);
        PlayerLoop::RunFrame();
    }
    ASSERT_TRUE(done);
    // Spots are counted at the frame they happen in: 30 when started, then
    // 30 and the last one with the miss.
    std::erase(perFrame, 0);
    EXPECT_EQ(perFrame, (std::vector<int>{30, 30, 1}));
    auto& paint = *controller_->_AreaMeshes[0]->gameObject()->GetComponent<PaintableTexture>();
    EXPECT_EQ(PaintedTexels(paint, Color::blue()), 0);
}

TEST_F(StageTransitionsTest, OnlyTheChosenPainterTakesTheBallColour) {
    AddAreaMesh("Area_1", 1, true);
    AreaInfo* area = AddArea("Area_1", 1, 1);
    struct Case {
        bool useDecal;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.useDecal ? "decal" : "sphere");
        sphere_->color = Color::white();
        decal_->color = Color::white();
        helper_->_UseDecal = c.useDecal;
        bool done = false;
        helper_->StartCoroutine(Track(helper_->PaintAllBalls(area->_BallsInArea), done));
        RunUntilDone(done);
        EXPECT_EQ(sphere_->color == Color::white(), c.useDecal);
        EXPECT_EQ(decal_->color == Color::white(), !c.useDecal);
    }
}

TEST_F(StageTransitionsTest, ADisplayCopyShowsThePaintSavedUnderItsName) {
    MeshRenderer* painted = AddAreaMesh("Area_1", 1, true);
    GameObject* piece = painted->gameObject();
    // Named as the scene names it: before the piece wakes up.
    piece->SetActive(false);
    auto* saver = piece->AddComponent<PaintSaveHelper>();
    saver->_ParentName = "Level_1";
    piece->SetActive(true);
    AreaInfo* area = AddArea("Area_1", 1, 3);
    PlayerLoop::RunFrame();
    EXPECT_EQ(saver->_SaveName, "Level_1Area_1");
    bool done = false;
    helper_->StartCoroutine(Track(helper_->PaintAllBalls(area->_BallsInArea), done));
    RunUntilDone(done);
    saver->SaveTexture();
    const std::vector<Color32> saved = piece->GetComponent<PaintableTexture>()->keptPixels();

    GameObject* copy = GameObject::Create("Area_1");
    copy->SetActive(false);
    copy->AddComponent<MeshFilter>()->mesh = Mesh::Plane(Vector2(1.5f, 1.5f), 2);
    copy->AddComponent<MeshRenderer>();
    auto* shown = copy->AddComponent<PaintableTexture>();
    shown->width = shown->height = 32;
    auto* display = copy->AddComponent<PaintSaveHelper>();
    display->_ParentName = "Level_1";
    display->_SaveFrom = false;
    copy->SetActive(true);
    PlayerLoop::RunFrame();
    EXPECT_EQ(shown->keptPixels(), saved);
    EXPECT_GT(PaintedTexels(*shown, kBallColours[1]), 0);
}

TEST_F(StageTransitionsTest, TheFillStageEndsWithThePanelAtItsTargetAndTheBallsFrozen) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    auto* panel = GameObject::Create<RectTransform>("Panel", canvas->transform())
                      ->transformAs<RectTransform>();
    panel->SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    panel->SetOffsetMin(Vector2(10.0f, 20.0f));
    panel->SetOffsetMax(Vector2(-30.0f, -40.0f));
    UIManager& hud = *controller_->_UIManager;
    hud._PrefabSelectionPanel = panel;
    hud._PrefabSelectionNewPos = Vector2(300.0f, -500.0f);
    hud._PrefabSelectionAnimTime = 0.25f;
    AddAreaMesh("Area_1", 0);
    AreaInfo* area = AddArea("Area_1", 0, 0);
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<BallHelper>();
    area->_BallsInArea.emplace_back(ball->transform());
    area->_BallsInArea.emplace_back(nullptr);
    controller_->TurnOffElementsInScreen();
    EXPECT_FALSE(area->gameObject()->activeSelf());
    ASSERT_EQ(controller_->_BallHelperList.size(), 1u);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->isKinematic());
    PlayerLoop::RunFrames(30);
    EXPECT_EQ(panel->offsetMin(), Vector2(0.0f, -500.0f));
    EXPECT_EQ(panel->offsetMax(), Vector2(0.0f, -300.0f));
}

TEST_F(StageTransitionsTest, BothLaterStagesAskForAnInterstitialOnceEnoughLevelsAreDone) {
    auto* ads = GameObject::Create("ADManager")->AddComponent<ADManagerKestrel>();
    struct Case {
        int levelsCompleted;
        int requests;
    };
    for (const Case c : {Case{3, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.levelsCompleted);
        ads->interstitialRequests = 0;
        record()._LevelsCompleted = c.levelsCompleted;
        controller_->_ShowAdAfterLevel = 2;
        controller_->MoveToDeformingStage();
        controller_->StartCleaning();
        EXPECT_EQ(ads->interstitialRequests, c.requests);
        EXPECT_TRUE(controller_->_IsAtCleaningStage);
        EXPECT_FALSE(controller_->_IsAtDeformStage);
    }
}

TEST_F(StageTransitionsTest, EnteringTheMeltStageEndsUndoFirst) {
    GameObject* cup = GameObject::Create("Cup");
    GameObject* suction = GameObject::Create("Suction");
    controller_->_Target = cup->transform();
    controller_->_Suction = suction;
    controller_->_Undoing = true;
    controller_->MoveToDeformingStage();
    EXPECT_FALSE(controller_->_Undoing);
    EXPECT_FALSE(suction->activeSelf());
    // Shown again by the end of undo, then hidden with the fill stage.
    EXPECT_FALSE(cup->activeSelf());
    EXPECT_TRUE(controller_->_IsAtDeformStage);
}

TEST_F(StageTransitionsTest, ABonusLevelIsRecordedOnceAndSavedEitherWay) {
    controller_->isBonusLevel = true;
    GameObject* coins = GameObject::Create("Coins");
    controller_->_CurrentLevelInfo->_CurrencyCoins = coins;
    struct Case {
        const char* name;
        std::vector<int> before;
        std::vector<int> after;
        int count;
    };
    const Case cases[] = {
        {"new", {2}, {2, 5}, 1},
        {"already recorded", {5}, {5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins->SetActive(true);
        record()._CurrentLevel = 5;
        record()._BonusLevelCompleted = c.before;
        record()._NumberOfBonusCompleted = 0;
        fs::remove_all(folder_ / "PlayerData.save");
        controller_->MoveToDeformingStage();
        EXPECT_FALSE(coins->activeSelf());
        EXPECT_EQ(record()._BonusLevelCompleted, c.after);
        EXPECT_EQ(record()._NumberOfBonusCompleted, c.count);
        const std::optional<SavedData> saved = SavedFile();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_BonusLevelCompleted, c.after);
    }
}

}  // namespace
}  // namespace level_flow_test
