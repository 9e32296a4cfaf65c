#include "content/scenes/loading_scene.h"

#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/scene_names.h"
#include "content/scenes/screens/screen_style.h"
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

// The game's own backdrop: warm cream at the top to peach at the bottom,
// with the title and the percentage in plum ink and the bar in the accent.
const Color kBackgroundTop{0.984f, 0.937f, 0.890f, 1.0f};     // #FBEFE3
const Color kBackgroundBottom{0.953f, 0.863f, 0.796f, 1.0f};  // #F3DCCB
const Color kTrack{0.263f, 0.196f, 0.373f, 0.15f};
// Bands enough that one band's step (under two levels a channel) never shows.
constexpr int kGradientBands = 24;

// The gradient as horizontal bands over the whole canvas, top to bottom.
void AddBackdrop(Transform* canvas) {
    RectTransform* backdrop = SceneBuilder::Stretched("Background", canvas);
    for (int band = 0; band < kGradientBands; ++band) {
        const float bottom = 1.0f - static_cast<float>(band + 1) / kGradientBands;
        const float top = 1.0f - static_cast<float>(band) / kGradientBands;
        RectTransform* strip = SceneBuilder::Stretched("Band" + std::to_string(band), backdrop);
        strip->SetAnchors(Vector2(0.0f, bottom), Vector2(1.0f, top));
        const float depth = (static_cast<float>(band) + 0.5f) / kGradientBands;
        SceneBuilder::AddImage(strip, Color::Lerp(kBackgroundTop, kBackgroundBottom, depth))
            ->raycastTarget = false;
    }
}

}  // namespace

SceneLoader* LoadingScene::Build() {
    SceneBuilder scene;
    GameObject* camera = scene.Root("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->backgroundColor = kBackgroundTop;

    GameObject* canvasObject = scene.Root<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    AddBackdrop(canvas);
    Text* title =
        SceneBuilder::AddText(SceneBuilder::Element("Title", canvas, Vector2(0.5f, 0.6f),
                                                    Vector2(0.0f, 0.0f), Vector2(900.0f, 200.0f)),
                              "Marblecast", 110);
    title->color = ScreenStyle::kInk;
    title->font = ScreenStyle::BoldFont();
    RectTransform* track = SceneBuilder::Element("ProgressTrack", canvas, Vector2(0.5f, 0.4f),
                                                 Vector2(0.0f, 0.0f), Vector2(800.0f, 48.0f));
    ScreenStyle::Rounded(track, kTrack, 24);
    // The fill grows inside the capsule, clear of its round ends.
    RectTransform* fill = SceneBuilder::Stretched("ProgressBar", track);
    fill->SetSizeDelta(Vector2(-48.0f, -20.0f));
    Image* bar = SceneBuilder::AddImage(fill, ScreenStyle::kAccent);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
    bar->fillAmount = 0.0f;
    Text* percent =
        SceneBuilder::AddText(SceneBuilder::Element("ProgressText", canvas, Vector2(0.5f, 0.4f),
                                                    Vector2(0.0f, -90.0f), Vector2(400.0f, 80.0f)),
                              "0%", 56);
    percent->color = ScreenStyle::kInk;

    GameObject* loaderObject = scene.Root("SceneLoader");
    auto* loader = loaderObject->AddComponent<SceneLoader>();
    loader->_SceneName = kGameSceneName;
    loader->_Fill = bar;
    loader->_ProgressTxt = percent;
    scene.WakeUp();
    return loader;
}
