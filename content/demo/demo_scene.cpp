#include "content/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;
// Half the inside width of the tray.
constexpr float kTrayHalfSize = 2.6f;
constexpr float kTrayFloor = 0.25f;
constexpr float kStarHeight = 0.08f;
// A cone of balls this wide at the base, narrowing this much a layer.
constexpr float kHeapRadius = 2.1f;
constexpr float kHeapSlope = 0.08f;

const Color kPalette[] = {
    {0.96f, 0.30f, 0.34f, 1.0f},  // cherry
    {1.00f, 0.62f, 0.22f, 1.0f},  // tangerine
    {1.00f, 0.86f, 0.28f, 1.0f},  // lemon
    {0.38f, 0.80f, 0.45f, 1.0f},  // mint
    {0.28f, 0.58f, 0.96f, 1.0f},  // sky
    {0.68f, 0.44f, 0.92f, 1.0f},  // grape
};

// The scene looks the same on every run, whatever the game's seed.
class SceneRandom {
public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    unsigned state_ = 2463534242u;
};

GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vector3 position,
                    Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

std::vector<Vector2> RoundedSquare(float half, float corner, int cornerSteps) {
    std::vector<Vector2> outline;
    const Vector2 centres[] = {
        {half - corner, half - corner},
        {-half + corner, half - corner},
        {-half + corner, -half + corner},
        {half - corner, -half + corner},
    };
    for (int c = 0; c < 4; ++c) {
        for (int step = 0; step <= cornerSteps; ++step) {
            const float angle =
                (static_cast<float>(c) + static_cast<float>(step) / cornerSteps) * kPi * 0.5f;
            outline.push_back(centres[c] + Vector2(std::cos(angle), std::sin(angle)) * corner);
        }
    }
    return outline;
}

std::vector<Vector2> StarOutline(float outer, float inner, int points) {
    std::vector<Vector2> outline;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float radius = i % 2 == 0 ? outer : inner;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

void AddCameraAndLight() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0.0f, 9.6f, -9.4f});
    cameraObject->transform()->LookAt({0.0f, 0.6f, 0.5f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 52.0f;
    camera->backgroundColor = Color(0.97f, 0.90f, 0.84f, 1.0f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({52.0f, -35.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.92f, 1.0f);
    light->intensity = 0.75f;
    light->softness = 0.45f;
    RenderSettings::ambientSkyColor = Color(0.46f, 0.48f, 0.56f, 1.0f);
    RenderSettings::ambientGroundColor = Color(0.32f, 0.27f, 0.26f, 1.0f);
}

void AddMould() {
    auto trayMaterial = Material::Create(Color(0.56f, 0.76f, 0.86f, 1.0f));
    trayMaterial->smoothness = 0.5f;
    const float outer = kTrayHalfSize + 0.3f;
    AddMesh("Mould", Mesh::Tray(RoundedSquare(outer, 0.8f, 8), kTrayFloor, 0.45f, 0.3f),
            trayMaterial, Vector3::zero());
    // The carved shape the balls are poured into.
    auto starMaterial = Material::Create(Color(0.98f, 0.72f, 0.80f, 1.0f));
    starMaterial->smoothness = 0.6f;
    AddMesh("Star", Mesh::ExtrudedOutline(StarOutline(2.55f, 1.2f, 5), kStarHeight), starMaterial,
            {0.0f, kTrayFloor, 0.0f});
}

// A heap in close packing: each layer a hexagonal grid in a circle a little
// smaller than the one below, so the balls stand in a cone on the star, as if poured.
// Colours come in wedges around the centre, as if poured from six spouts.
void AddBalls(Transform* parent) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const Color& colour : kPalette) {
        auto material = Material::Create(colour, ShaderKind::Impostor);
        material->smoothness = 0.7f;
        materials.push_back(material);
    }
    const auto mesh = Mesh::Sphere(DemoScene::kBallRadius, 12, 8);
    const float spacing = DemoScene::kBallRadius * 2.0f;
    const float rowStep = spacing * std::sqrt(3.0f) * 0.5f;
    const float layerStep = spacing * std::sqrt(2.0f / 3.0f);
    SceneRandom random;
    int placed = 0;
    for (int layer = 0; placed < DemoScene::kBallCount; ++layer) {
        const float heapRadius =
            std::max(kHeapRadius - kHeapSlope * static_cast<float>(layer), spacing);
        const Vector2 shift =
            layer % 2 == 0 ? Vector2(0, 0) : Vector2(spacing * 0.5f, rowStep / 3.0f);
        const float y = kTrayFloor + kStarHeight + DemoScene::kBallRadius +
                        layerStep * static_cast<float>(layer);
        const int rows = static_cast<int>(heapRadius * 2.0f / rowStep) + 2;
        for (int row = 0; row < rows && placed < DemoScene::kBallCount; ++row) {
            const float z = -heapRadius + static_cast<float>(row) * rowStep + shift.y;
            const float offset = static_cast<float>(row % 2) * spacing * 0.5f + shift.x;
            for (float x = -heapRadius + offset; x <= heapRadius && placed < DemoScene::kBallCount;
                 x += spacing) {
                if (std::hypot(x, z) > heapRadius) continue;
                const float angle = std::atan2(z, x) + random.Next() * 0.35f;
                const int wedge =
                    static_cast<int>(std::floor((angle + kPi) / (2.0f * kPi) * 6.0f)) % 6;
                AddMesh("Ball", mesh, materials[wedge], {x, y, z}, parent);
                ++placed;
            }
        }
    }
}

ParticleSystem* AddSparkles() {
    GameObject* object = GameObject::Create("Sparkles");
    object->transform()->SetPosition({0.0f, 1.4f, 0.0f});
    ParticleSystem* sparkles = object->AddComponent<ParticleSystem>();
    sparkles->shape = ParticleSystem::Shape::Cone;
    sparkles->shapeAngle = 35.0f;
    sparkles->shapeRadius = 1.2f;
    sparkles->startSpeed = 1.8f;
    sparkles->startSize = 0.22f;
    sparkles->startLifetime = 1.6f;
    sparkles->startColor = Color(1.0f, 0.95f, 0.70f, 0.85f);
    sparkles->endColor = Color(1.0f, 0.8f, 1.0f, 0.0f);
    sparkles->endSizeScale = 0.4f;
    sparkles->gravityModifier = -0.05f;
    sparkles->emissionRate = 45.0f;
    sparkles->bursts = {{0.0f, 30}};
    return sparkles;
}

// The spout the balls are poured from, bobbing on a looping clip.
void AddSpout() {
    auto material = Material::Create(Color(0.55f, 0.60f, 0.70f, 1.0f));
    material->smoothness = 0.8f;
    GameObject* spout =
        AddMesh("Spout", Mesh::Cylinder(0.35f, 1.2f, 24), material, {2.2f, 2.7f, 1.9f});
    spout->transform()->SetEulerAngles({0.0f, 0.0f, 25.0f});
    auto bob = std::make_shared<AnimationClip>("bob", true);
    bob->AddKey(AnimationClip::Property::LocalPosition, 0.0f, {2.2f, 2.7f, 1.9f});
    bob->AddKey(AnimationClip::Property::LocalPosition, 1.0f, {2.2f, 2.95f, 1.9f});
    bob->AddKey(AnimationClip::Property::LocalPosition, 2.0f, {2.2f, 2.7f, 1.9f});
    Animator* animator = spout->AddComponent<Animator>();
    animator->AddClip(bob);
    animator->Play("bob");
}

RectTransform* AddRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    RectTransform* rect = object->transformAs<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* AddText(const char* name, Transform* parent, const char* text, int size, Color color,
              Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 rectSize) {
    RectTransform* rect = AddRect(name, parent, anchorMin, anchorMax, position, rectSize);
    Text* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// The button switches the sparkles off and on.
void AddButton(Transform* root, ParticleSystem* sparkles) {
    RectTransform* rect =
        AddRect("Sparkle Button", root, {0.5f, 0}, {0.5f, 0}, {0, 240}, {560, 150});
    Image* face = rect->gameObject()->AddComponent<Image>();
    face->sprite = SpriteFactory::RoundedRect(48);
    face->type = Image::Type::Sliced;
    face->color = kPalette[5];
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    Text* label =
        AddText("Label", rect, "Sparkles: on", 56, Color::white(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->outline = true;
    const Ref<ParticleSystem> effect = sparkles;
    const Ref<Text> caption = label;
    button->onClick.AddListener([effect, caption] {
        if (!effect || !caption) return;
        const bool on = !effect->isPlaying();
        if (on) {
            effect->Play();
        } else {
            effect->Stop();
        }
        caption->text = on ? "Sparkles: on" : "Sparkles: off";
    });
}

void AddPanel(ParticleSystem* sparkles) {
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();

    RectTransform* panel = AddRect("Panel", root, {0.05f, 1.0f}, {0.95f, 1.0f}, {0, -40}, {0, 300});
    panel->SetPivot({0.5f, 1.0f});
    Image* background = panel->gameObject()->AddComponent<Image>();
    background->sprite = SpriteFactory::RoundedRect(40);
    background->type = Image::Type::Sliced;
    background->color = Color(1.0f, 1.0f, 1.0f, 0.82f);

    Text* title = AddText("Title", panel, "Marblecast", 84, Color(0.30f, 0.22f, 0.40f, 1.0f),
                          {0, 1}, {0, 1}, {330, -95}, {560, 110});
    title->outline = true;
    title->outlineColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    title->outlineDistance = {2.0f, -2.0f};
    AddText("Subtitle", panel, "2,000 balls, one draw", 44, Color(0.45f, 0.38f, 0.52f, 1.0f),
            {0, 1}, {0, 1}, {330, -200}, {600, 70});

    // A timer ring: a pale full circle under a radially filled one.
    RectTransform* ringBack = AddRect("Timer", panel, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {200, 200});
    Image* track = ringBack->gameObject()->AddComponent<Image>();
    track->sprite = SpriteFactory::Circle(256);
    track->color = Color(0.30f, 0.22f, 0.40f, 0.15f);
    RectTransform* ringFill = AddRect("Fill", ringBack, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* fill = ringFill->gameObject()->AddComponent<Image>();
    fill->sprite = SpriteFactory::Circle(256);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = static_cast<int>(Image::Origin360::Top);
    fill->fillAmount = 0.68f;
    fill->color = kPalette[3];
    AddText("Seconds", ringBack, "41", 64, Color::white(), {0, 0}, {1, 1}, {0, 0}, {0, 0});

    AddButton(root, sparkles);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void BuildScene(bool withDecor) {
    AddCameraAndLight();
    GameObject* balls = GameObject::Create("Balls");
    AddBalls(balls->transform());
    if (!withDecor) return;
    AddMould();
    AddSpout();
    AddPanel(AddSparkles());
}

}  // namespace

void DemoScene::Register() {
    SceneManager::RegisterScene(kName, [](Scene&) { Build(); });
}

void DemoScene::Build() { BuildScene(true); }

void DemoScene::BuildBallsOnly() { BuildScene(false); }
