#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/level_builder.h"
#include "content/levels/level_folder.h"
#include "content/prefabs/ball_template.h"
#include "content/prefabs/level_themes.h"
#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/app/player_prefs.h"
#include "engine/core/object_registry.h"
#include "engine/core/player_loop.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/bonus_levels.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/event_manager.h"
#include "game/level_flow/gallery_paint.h"
#include "game/level_flow/gallery_piece.h"
#include "game/persistence/data_strings.h"
#include "game/tools/breaker_controller.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/color_picker.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/liquid_drop_controller.h"
#include "game/tools/paint_save_helper.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/target_controller.h"
#include "game/ui/colour_marks.h"
#include "game/ui/product_level_per_level.h"
#include "services/paint/paint_file.h"
#include "services/paint/paintable_texture.h"
#include "services/pool/pool_registry.h"
#include "services/tween/tweens.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

// The game scene as the program builds it, on a save file of its own.
class GameSceneTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Object::DestroyImmediate(save_->gameObject());
        save_ = nullptr;
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
    }
};

TEST_F(GameSceneTest, ComponentsAreWiredAsTheSceneConfiguresThem) {
    ASSERT_EQ(SceneManager::GetActiveScene().name(), kGameSceneName);
    const GameManager* controller = GameManager::Instance.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->_LoadingScene, kLoadingSceneName);
    EXPECT_TRUE(SceneManager::HasScene(controller->_LoadingScene));
    EXPECT_NE(PoolRegistry::Find(controller->_3DPool), nullptr);
    EXPECT_FALSE(controller->_FillPrefabsUnlocked.empty());
    EXPECT_FALSE(controller->_ColorMats.empty());
    EXPECT_FALSE(controller->_MeltColorMats.empty());
    // Every reference the builders hand the controller, by name, so a missing
    // one is named.
#define REFERENCE(member) \
    std::pair<const char*, bool>(#member, static_cast<bool>(controller->member))
    const std::vector<std::pair<const char*, bool>> references = {
        REFERENCE(_LevelCanvas),
        REFERENCE(_LevelNumberText),
        REFERENCE(_ProcessProgressTxt),
        REFERENCE(_CurrentTask),
        REFERENCE(_NextTask),
        REFERENCE(_UIManager),
        REFERENCE(_Target),
        REFERENCE(_TargetController),
        REFERENCE(_TopThrowPoint),
        REFERENCE(_ThrowScript),
        REFERENCE(_FireTimerImg),
        REFERENCE(_BallsParent),
        REFERENCE(_PoolParent),
        REFERENCE(_Suction),
        REFERENCE(_BreakerController),
        REFERENCE(_Deformer),
        REFERENCE(_CleanerController),
        REFERENCE(_LiquidDropController),
        REFERENCE(_DeformBtn),
        REFERENCE(_DeactivateUndoBtn),
        REFERENCE(_UndoBtnAnim),
        REFERENCE(_ShapeBtnAnim),
        REFERENCE(_UndoBtnWarnObj),
        REFERENCE(_InteractiveBtns),
        REFERENCE(_ShapeAndColorSelector),
        REFERENCE(_ColorPicker),
        REFERENCE(_DragTutorialPanel),
        REFERENCE(_CustomDesignItems),
        REFERENCE(_LevelSelectCam),
        REFERENCE(_BonusLevelImages),
        REFERENCE(_AnimValues),
        REFERENCE(_MagnetPrefab),
        REFERENCE(_FeedbackParticles),
        REFERENCE(_PSR),
        REFERENCE(_HappyEmojiMat),
        REFERENCE(_SadEmojiMat),
        REFERENCE(_LevelFinishParticles),
        REFERENCE(_MatchingParticles),
        REFERENCE(_ShopParticles),
        REFERENCE(_LevelUnlockParticle),
        REFERENCE(_CompletedImage),
    };
#undef REFERENCE
    for (const auto& [name, set] : references) EXPECT_TRUE(set) << name << " is not set";

    const LevelManager* catalogue = LevelManager::Instance.get();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_GE(catalogue->_MaxLevel, 20);
    ASSERT_TRUE(controller->_ArtWorkSectionParent);
    EXPECT_EQ(controller->_ArtWorkSectionParent->childCount(), catalogue->_MaxLevel);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->GetComponent<CameraController>(), CameraController::Instance.get());
    EXPECT_NE(EventManager::Instance.get(), nullptr);
    EXPECT_NE(GameSaveHelper::Instance.get(), nullptr);
}

// Every template is its level file built: the areas on the layer the balls'
// detection sees, with the capacities of the file's regions, and the filled
// piece with one part per area, named like it.
TEST_F(GameSceneTest, LevelTemplatesAreBuiltFromTheLevelFiles) {
    const LevelManager* catalogue = LevelManager::Instance.get();
    const LevelFolder::Result files = LevelFolder::Load(LevelFolder::BuiltIn());
    ASSERT_EQ(catalogue->_LevelParents.size(), files.levels.size());
    for (std::size_t i = 0; i < files.levels.size(); ++i) {
        SCOPED_TRACE(files.levels[i].fileName);
        const LevelBlueprint blueprint = LevelBuilder::Build(files.levels[i]);
        const Ref<Transform>& entry = catalogue->_LevelParents[i];
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->gameObject()->activeSelf());
        const auto* level = entry->gameObject()->GetComponent<LevelDetailScript>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->_Name, blueprint.data.name);
        ASSERT_TRUE(level->_CarvedPiece && level->_FilledPiece && level->_CurrencyCoins &&
                    level->_CompleteProduct);
        EXPECT_NE(level->_CarvedPiece->GetComponent<MeshCollider>(), nullptr);
        EXPECT_EQ(level->_Mats.size(), blueprint.data.palette.size());
        EXPECT_EQ(level->_CurrencyCoins->transform()->childCount(),
                  static_cast<int>(blueprint.coins.size()));
        const auto areas = entry->gameObject()->GetComponentsInChildren<AreaInfo>(true);
        ASSERT_EQ(areas.size(), blueprint.areas.size());
        ASSERT_EQ(level->_FilledPiece->childCount(), static_cast<int>(areas.size()));
        for (std::size_t a = 0; a < areas.size(); ++a) {
            const AreaInfo* area = areas[a];
            EXPECT_EQ(area->gameObject()->layer(), BallTemplate::kAreaLayer);
            EXPECT_EQ(area->gameObject()->name, blueprint.areas[a].name);
            EXPECT_EQ(area->_BallCapacity, blueprint.areas[a].capacity);
            EXPECT_EQ(area->gameObject()->GetComponents<BoxCollider>().size(),
                      blueprint.areas[a].triggers.size());
            EXPECT_EQ(level->_FilledPiece->GetChild(static_cast<int>(a))->gameObject()->name,
                      area->gameObject()->name);
        }
    }
}

// The board stands behind the gallery, not among its pieces: it shows from
// the first level on, while only the pieces of finished levels do.
TEST_F(GameSceneTest, TheGalleryHasAPiecePerSlotInFrontOfItsBoard) {
    LevelManager* catalogue = LevelManager::Instance.get();
    catalogue->SetLevelAndStartGame(1, false, false);
    const GameManager* controller = GameManager::Instance.get();
    const Transform* gallery = controller->_ArtWorkSectionParent.get();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->childCount(), catalogue->_MaxLevel);
    const GameObject* board = GameObject::Find("GalleryBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->activeInHierarchy());
    EXPECT_NE(board->transform()->parent(), gallery);
    for (int i = 0; i < gallery->childCount(); ++i) {
        EXPECT_FALSE(gallery->GetChild(i)->gameObject()->activeSelf()) << i;
        EXPECT_GT(gallery->GetChild(i)->GetComponentsInChildren<MeshFilter>(true).size(), 0u);
    }
    // Three to a row, one step apart.
    const Vector3 first = gallery->GetChild(0)->position();
    EXPECT_NEAR((gallery->GetChild(1)->position() - first).x, 3.0f, 1e-4f);
    EXPECT_NEAR((gallery->GetChild(3)->position() - first).y, -3.0f, 1e-4f);
    EXPECT_NEAR((gallery->GetChild(3)->position() - first).x, 0.0f, 1e-4f);
}

// A finished level's place shows the piece as its paint was saved, a small
// copy of it with the saved colours; a level with no saved paint (skipped,
// or the file lost) shows its picture.
TEST_F(GameSceneTest, TheWallShowsEachFinishedPieceAsItsPaintWasSaved) {
    const Transform* gallery = GameManager::Instance->_ArtWorkSectionParent.get();
    const Transform* painted = gallery->GetChild(0)->Find("Painted");
    ASSERT_NE(painted, nullptr);
    GameObject* areaObject = painted->GetChild(0)->gameObject();
    auto* area = areaObject->GetComponent<PaintableTexture>();
    ASSERT_NE(area, nullptr);
    const Color32 red(200, 30, 40, 255);
    ASSERT_TRUE(PaintFile::Write(
        PaintFile::PathFor("Level_1" + areaObject->name), area->width, area->height,
        std::vector<Color32>(static_cast<std::size_t>(area->width) * area->height, red)));
    GameSaveHelper::Instance->_SavedData._LevelsCompleted = 3;
    LevelManager::Instance->SetLevelAndStartGame(3, false, false);
    PlayerLoop::RunFrames(4);

    auto* first = gallery->GetChild(0)->gameObject()->GetComponent<GalleryPiece>();
    const auto* second = gallery->GetChild(1)->gameObject()->GetComponent<GalleryPiece>();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // While the level is played the wall, out of view, holds no paint.
    EXPECT_FALSE(first->showsPaint());
    EXPECT_EQ(areaObject->GetComponent<MeshRenderer>()->material()->mainTexture, nullptr);
    GameManager::Instance->WakeGallery();
    PlayerLoop::RunFrames(4);
    EXPECT_TRUE(first->showsPaint());
    EXPECT_FALSE(first->_Picture->activeSelf());
    const std::shared_ptr<Texture2D> shown =
        areaObject->GetComponent<MeshRenderer>()->material()->mainTexture;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(),
              (area->width + GalleryPaint::kReduction - 1) / GalleryPaint::kReduction);
    EXPECT_EQ(shown->height(),
              (area->height + GalleryPaint::kReduction - 1) / GalleryPaint::kReduction);
    EXPECT_EQ(shown->pixels(), std::vector<Color32>(shown->pixels().size(), red));
    // The area's own paint never wakes: it would hold the full paint.
    EXPECT_FALSE(area->enabled());
    const std::vector<PaintableTexture*>& live = PaintableTexture::all();
    EXPECT_EQ(std::find(live.begin(), live.end(), area), live.end());
    EXPECT_FALSE(second->showsPaint());
    EXPECT_TRUE(second->_Picture->activeInHierarchy());
    EXPECT_TRUE(errors_->errors().empty());
}

// The counts of what a level's scene holds, taken once its wall has woken.
struct SceneHoldings {
    std::size_t objects = 0;
    std::size_t wallTextures = 0;
    std::size_t paintTextures = 0;
    int tweens = 0;
    std::size_t routines = 0;
    int paintedPlaces = 0;

    bool operator==(const SceneHoldings&) const = default;
};

// Level after level the scene is built anew with the wall of every finished
// piece: once the wall is whole, nothing it or the scene holds grows, and
// the saved paint is not read again (the files are gone after the first
// level, and the wall still shows every piece).
TEST_F(GameSceneTest, LevelAfterLevelTheSceneHoldsNoMoreAndReadsThePaintOnce) {
    constexpr int kFinished = 6;
    const Transform* gallery = GameManager::Instance->_ArtWorkSectionParent.get();
    std::size_t areas = 0;
    for (int i = 0; i < kFinished; ++i) {
        for (const PaintSaveHelper* helper :
             gallery->GetChild(i)->Find("Painted")->GetComponentsInChildren<PaintSaveHelper>(
                 true)) {
            const auto* paint = helper->GetComponent<PaintableTexture>();
            ASSERT_TRUE(PaintFile::Write(
                PaintFile::PathFor(helper->PaintName()), paint->width, paint->height,
                std::vector<Color32>(static_cast<std::size_t>(paint->width) * paint->height,
                                     Color32(20, 40, 220, 255))));
            ++areas;
        }
    }
    GameSaveHelper::Instance->_SavedData._LevelsCompleted = kFinished + 2;
    GameSaveHelper::Instance->_SavedData._CurrentLevel = kFinished + 1;
    // The publisher SDK makes its ad units one by one after the first
    // scene; that start is over before the loads are compared.
    PlayerLoop::RunFrames(600);
    std::vector<SceneHoldings> levels;
    for (int load = 0; load < 8; ++load) {
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
        GameManager::Instance->WakeGallery();
        PlayerLoop::RunFrames(LevelManager::Instance->_MaxLevel + 4);
        if (load == 0) fs::remove_all(PaintFile::Folder());
        SceneHoldings held;
        held.objects = ObjectRegistry::liveCount();
        held.wallTextures = GalleryPaint::texturesKept();
        held.paintTextures = PaintableTexture::all().size();
        held.tweens = Tweens::activeCount();
        held.routines = RoutineScheduler::runningCount();
        for (const GalleryPiece* piece : GameManager::Instance->_ArtWorkSectionParent
                                             ->GetComponentsInChildren<GalleryPiece>()) {
            if (piece->showsPaint()) ++held.paintedPlaces;
        }
        levels.push_back(held);
    }
    EXPECT_EQ(levels.back().paintedPlaces, kFinished);
    EXPECT_EQ(levels.back().wallTextures, areas);
    for (std::size_t i = 5; i < levels.size(); ++i) {
        SCOPED_TRACE("load " + std::to_string(i + 1));
        EXPECT_EQ(levels[i].objects, levels[4].objects);
        EXPECT_EQ(levels[i].wallTextures, levels[4].wallTextures);
        EXPECT_EQ(levels[i].paintTextures, levels[4].paintTextures);
        EXPECT_EQ(levels[i].tweens, levels[4].tweens);
        EXPECT_EQ(levels[i].routines, levels[4].routines);
        EXPECT_EQ(levels[i].paintedPlaces, levels[4].paintedPlaces);
    }
    EXPECT_TRUE(errors_->errors().empty());
}

// Every level's finished piece is seen whole while it rises out of the
// mould (the mould with it) and when it is presented, shrunk, at the centre.
TEST_F(GameSceneTest, TheFinishFramesTheRisingAndThePresentedPieceOfEveryLevel) {
    LevelManager* catalogue = LevelManager::Instance.get();
    Camera* lens = Camera::main();
    ASSERT_NE(lens, nullptr);
    for (int level = 1; level <= catalogue->_MaxLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        catalogue->SetLevelAndStartGame(level, false, false);
        PlayerLoop::RunFrame();
        const GameManager* controller = GameManager::Instance.get();
        const Transform* piece = controller->_CurrentLevelInfo->_FilledPiece.get();
        Bounds local;
        bool first = true;
        for (const MeshFilter* part : piece->GetComponentsInChildren<MeshFilter>(true)) {
            if (first) local = part->mesh->bounds();
            local.Encapsulate(part->mesh->bounds());
            first = false;
        }
        const Vector3 mould = piece->position();
        const Vector3 lifted(mould.x, GameManager::kPieceLiftedHeight, mould.z);
        const auto inView = [&](Vector3 at, float scale) {
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 offset((corner & 1) ? local.max().x : local.min().x,
                                     (corner & 2) ? local.max().y : local.min().y,
                                     (corner & 4) ? local.max().z : local.min().z);
                const Vector3 seen = lens->WorldToViewportPoint(at + offset * scale);
                if (seen.z < lens->nearClipPlane || seen.x < 0.05f || seen.x > 0.95f ||
                    seen.y < 0.05f || seen.y > 0.95f) {
                    return false;
                }
            }
            return true;
        };
        CameraController* camera = CameraController::Instance.get();
        camera->transform()->SetPosition(camera->_FinalMoldPos);
        camera->transform()->SetEulerAngles(camera->_FinalMoldRot);
        EXPECT_TRUE(inView(mould, 1.0f)) << "the piece in its mould";
        EXPECT_TRUE(inView(lifted, 1.0f)) << "the piece lifted";
        camera->transform()->SetPosition(camera->_PosForFinalPieceTransform);
        camera->transform()->SetEulerAngles(camera->_RotForFinalPieceTransform);
        EXPECT_TRUE(inView(lifted, 0.6f)) << "the piece presented";
        const Vector3 centre = lens->WorldToViewportPoint(lifted);
        EXPECT_NEAR(centre.x, 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
    }
}

// The setting lives in the preference store: on, the wheel's slots and the
// areas of the mould carry marks; off, none shows.
TEST_F(GameSceneTest, ColourMarksFollowTheirPreference) {
    LevelManager::Instance->SetLevelAndStartGame(3, false, false);
    GameManager::Instance->ShowUI(0.0f);
    const auto shownMarks = [] {
        int shown = 0;
        for (const Transform* t :
             GameObject::Find("Canvas")->GetComponentsInChildren<Transform>()) {
            if (t->gameObject()->name == "ColourMark") ++shown;
        }
        for (const Ref<AreaInfo>& area : GameManager::Instance->_Areas) {
            for (const Transform* t : area->GetComponentsInChildren<Transform>()) {
                if (t->gameObject()->name == "ColourMark") ++shown;
            }
        }
        return shown;
    };
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        PlayerPrefs::SetInt(ColourMarks::kPreferenceKey, on ? 1 : 0);
        PlayerLoop::RunFrames(2);
        const int palette =
            static_cast<int>(GameManager::Instance->_CurrentLevelInfo->_Mats.size());
        const int areas = static_cast<int>(GameManager::Instance->_Areas.size());
        EXPECT_EQ(shownMarks(), on ? palette + areas : 0);
    }
    // The settings switch turns the same preference.
    const Transform* row = GameObject::Find("Canvas")->transform()->Find(
        "SettingsMenu/SettingsPanel/Card/ColourMarksSwitch");
    ASSERT_NE(row, nullptr);
    row->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt(ColourMarks::kPreferenceKey), 0);
}

// Each level start dresses the played copy and the top bar in its level's
// theme: the mould's pastel, the interface shade and the product's name. The
// first level's file and the next one of another theme must differ in both,
// and past the last level the catalogue wraps to the first one's theme.
TEST_F(GameSceneTest, EachLevelShowsItsThemeOnTheMouldTheTopBarAndTheProductName) {
    PlayerPrefs::SetInt(DataStrings::_Tutorial, 1);
    LevelManager* catalogue = LevelManager::Instance.get();
    const LevelFolder::Result files = LevelFolder::Load(LevelFolder::BuiltIn());
    ASSERT_EQ(static_cast<int>(files.levels.size()), catalogue->_MaxLevel);
    const auto themeOf = [&](int level) {
        const LevelData& file = files.levels[static_cast<std::size_t>(level - 1)];
        return LevelThemes::Find(file.theme).value();
    };
    int other = 2;
    while (other <= catalogue->_MaxLevel && themeOf(other).name == themeOf(1).name) ++other;
    ASSERT_LE(other, catalogue->_MaxLevel) << "every level has the first one's theme";

    // The product line waits, hidden with the top bar, for the level to start.
    ASSERT_FALSE(LevelManager::Instance->_ProductTexts.empty());
    const Ref<ProductLevelPerLevel>& productScript = LevelManager::Instance->_ProductTexts.front();
    ASSERT_TRUE(productScript && productScript->_ProductText);
    const GameObject* productLine = productScript->_ProductText->gameObject();
    const Text* product = productLine->GetComponent<Text>();
    struct Shown {
        Color title, mould, template_;
        std::string product;
    };
    const auto start = [&](int level) {
        catalogue->SetLevelAndStartGame(level, false, false);
        PlayerLoop::RunFrame();
        const GameManager* controller = GameManager::Instance.get();
        const int slot = LevelManager::CatalogueSlot(level, catalogue->_MaxLevel);
        const auto mouldOf = [](const LevelDetailScript& details) {
            return details._CarvedPiece->GetComponent<MeshRenderer>()->sharedMaterial()->color;
        };
        const auto* original = catalogue->_LevelParents[static_cast<std::size_t>(slot - 1)]
                                   ->gameObject()
                                   ->GetComponent<LevelDetailScript>();
        return Shown{controller->_LevelNumberText->color, mouldOf(*controller->_CurrentLevelInfo),
                     mouldOf(*original), product->text};
    };
    const int wrapped = catalogue->_MaxLevel + 1;
    std::vector<Shown> shown;
    for (const int level : {1, other, wrapped}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int slot = LevelManager::CatalogueSlot(level, catalogue->_MaxLevel);
        const LevelThemes::Entry theme = themeOf(slot);
        shown.push_back(start(level));
        EXPECT_EQ(shown.back().title, theme.interface);
        EXPECT_EQ(shown.back().mould, theme.mould);
        EXPECT_EQ(shown.back().product, files.levels[static_cast<std::size_t>(slot - 1)].product);
        // The played copy takes its own material: the template keeps its own.
        EXPECT_EQ(shown.back().template_, Color::white());
    }
    EXPECT_NE(shown[0].title, shown[1].title);
    EXPECT_NE(shown[0].mould, shown[1].mould);
    EXPECT_EQ(shown[2].title, shown[0].title);
    EXPECT_TRUE(errors_->errors().empty());
}

// Until a first level is finished the product line keeps its empty scene
// text, while the colours already follow the level.
TEST_F(GameSceneTest, BeforeTheFirstFinishTheProductLineStaysEmpty) {
    LevelManager::Instance->SetLevelAndStartGame(1, false, false);
    PlayerLoop::RunFrame();
    // The product line waits, hidden with the top bar, for the level to start.
    ASSERT_FALSE(LevelManager::Instance->_ProductTexts.empty());
    const Ref<ProductLevelPerLevel>& productScript = LevelManager::Instance->_ProductTexts.front();
    ASSERT_TRUE(productScript && productScript->_ProductText);
    const GameObject* productLine = productScript->_ProductText->gameObject();
    EXPECT_EQ(productLine->GetComponent<Text>()->text, "");
    EXPECT_NE(GameManager::Instance->_LevelNumberText->color, ScreenStyle::kInk);
}

TEST_F(GameSceneTest, ALevelButtonStartsTheLevelOnAnInstantiatedCopy) {
    LevelManager* catalogue = LevelManager::Instance.get();
    GameSaveHelper::Instance->_SavedData._CurrentLevel = 24;
    catalogue->SetLevelAndStartGame(24, false, false);
    GameManager* controller = GameManager::Instance.get();
    ASSERT_TRUE(controller->_CurrentLevelInfo);
    EXPECT_TRUE(controller->_CurrentLevelInfo->gameObject()->activeInHierarchy());
    EXPECT_EQ(controller->_LevelNumberText->text, "Level 24");
    EXPECT_EQ(
        controller->_Areas.size(),
        catalogue->_LevelParents[3]->gameObject()->GetComponentsInChildren<AreaInfo>(true).size());
    EXPECT_EQ(controller->_CurrentArtRef.get(), controller->_ArtWorkSectionParent->GetChild(3));
    EXPECT_FALSE(controller->_CurrentLevelInfo->_CurrencyCoins->activeSelf());
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(GameSceneTest, RetryControlGoesThroughTheLoadingScene) {
    const Button* retry = GameObject::Find("RetryBtn")->GetComponent<Button>();
    ASSERT_EQ(retry->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(retry->onClick.GetPersistentTarget(0), GameManager::Instance.get());
    retry->onClick.Invoke();
    PlayerLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), kLoadingSceneName);
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), kGameSceneName);
    EXPECT_NE(GameManager::Instance.get(), nullptr);
}

}  // namespace
}  // namespace level_flow_test
