#include "content/scenes/loading_scene.h"

#include "content/authoring/scene_builder.h"
#include "content/scenes/scene_names.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/level_flow/scene_loader.h"

using namespace engine;
using namespace game;

namespace {

const Color kBackground{0.16f, 0.18f, 0.26f, 1.0f};
const Color kTrack{1.0f, 1.0f, 1.0f, 0.2f};
const Color kBar{1.0f, 0.76f, 0.03f, 1.0f};

}  // namespace

SceneLoader* LoadingScene::Build() {
    SceneBuilder scene;
    GameObject* camera = scene.Root("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->backgroundColor = kBackground;

    GameObject* canvasObject = scene.Root<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    SceneBuilder::AddImage(SceneBuilder::Stretched("Background", canvas), kBackground);
    SceneBuilder::AddText(SceneBuilder::Element("Title", canvas, Vector2(0.5f, 0.6f),
                                                Vector2(0.0f, 0.0f), Vector2(900.0f, 200.0f)),
                          "Marblecast", 110);
    RectTransform* track = SceneBuilder::Element("ProgressTrack", canvas, Vector2(0.5f, 0.4f),
                                                 Vector2(0.0f, 0.0f), Vector2(800.0f, 60.0f));
    SceneBuilder::AddImage(track, kTrack);
    Image* bar = SceneBuilder::AddImage(SceneBuilder::Stretched("ProgressBar", track), kBar);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
    bar->fillAmount = 0.0f;
    Text* percent =
        SceneBuilder::AddText(SceneBuilder::Element("ProgressText", canvas, Vector2(0.5f, 0.4f),
                                                    Vector2(0.0f, -90.0f), Vector2(400.0f, 80.0f)),
                              "0%", 56);

    GameObject* loaderObject = scene.Root("SceneLoader");
    auto* loader = loaderObject->AddComponent<SceneLoader>();
    loader->_SceneName = kGameSceneName;
    loader->_Fill = bar;
    loader->_ProgressTxt = percent;
    scene.WakeUp();
    return loader;
}
