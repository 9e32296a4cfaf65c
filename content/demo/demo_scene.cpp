#include "content/demo/demo_scene.h"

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
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Half the inside width of the tray.
constexpr float kTrayHalfSize = 2.6f;
constexpr float kTrayFloor = 0.25f;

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
    cameraObject->transform()->SetPosition({0.0f, 9.5f, -8.2f});
    cameraObject->transform()->LookAt({0.0f, 0.2f, -0.4f});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 52.0f;
    camera->backgroundColor = Color(0.97f, 0.90f, 0.84f, 1.0f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({52.0f, -35.0f, 0.0f});
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.92f, 1.0f);
    light->intensity = 0.85f;
    light->softness = 0.45f;
    RenderSettings::ambientSkyColor = Color(0.50f, 0.52f, 0.60f, 1.0f);
    RenderSettings::ambientGroundColor = Color(0.36f, 0.30f, 0.28f, 1.0f);
}

void AddMould() {
    auto trayMaterial = Material::Create(Color(0.80f, 0.88f, 0.95f, 1.0f));
    trayMaterial->smoothness = 0.5f;
    const float outer = kTrayHalfSize + 0.3f;
    AddMesh("Mould", Mesh::Tray(RoundedSquare(outer, 0.8f, 8), kTrayFloor, 0.45f, 0.3f),
            trayMaterial, Vector3::zero());
    // The carved shape the balls are poured into.
    auto starMaterial = Material::Create(Color(0.98f, 0.72f, 0.80f, 1.0f));
    starMaterial->smoothness = 0.6f;
    AddMesh("Star", Mesh::ExtrudedOutline(StarOutline(2.2f, 1.0f, 5), 0.08f), starMaterial,
            {0.0f, kTrayFloor, 0.0f});
}

// A heap in close packing: each layer a hexagonal grid, smaller than the one
// below, over the tray's floor. Colours come in wedges around the centre,
// as if poured from six spouts.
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
    const float limit = kTrayHalfSize - DemoScene::kBallRadius;
    SceneRandom random;
    int placed = 0;
    for (int layer = 0; placed < DemoScene::kBallCount; ++layer) {
        const float heapRadius = 3.6f - static_cast<float>(layer) * 0.38f;
        const Vector2 shift =
            layer % 2 == 0 ? Vector2(0, 0) : Vector2(spacing * 0.5f, rowStep / 3.0f);
        const float y =
            kTrayFloor + 0.08f + DemoScene::kBallRadius + layerStep * static_cast<float>(layer);
        const int rows = static_cast<int>(limit * 2.0f / rowStep) + 1;
        for (int row = 0; row < rows && placed < DemoScene::kBallCount; ++row) {
            const float z = -limit + row * rowStep + shift.y;
            const float offset = (row % 2) * spacing * 0.5f + shift.x;
            for (float x = -limit + offset; x <= limit && placed < DemoScene::kBallCount;
                 x += spacing) {
                if (z > limit || std::hypot(x, z) > heapRadius) continue;
                const float angle = std::atan2(z, x) + random.Next() * 0.5f;
                const int wedge =
                    static_cast<int>(std::floor((angle + kPi) / (2.0f * kPi) * 6.0f)) % 6;
                AddMesh("Ball", mesh, materials[wedge], {x, y, z}, parent);
                ++placed;
            }
        }
    }
}

void AddSparkles() {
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
}

// The spout the balls are poured from, bobbing on a looping clip.
void AddSpout() {
    auto material = Material::Create(Color(0.55f, 0.60f, 0.70f, 1.0f));
    material->smoothness = 0.8f;
    GameObject* spout =
        AddMesh("Spout", Mesh::Cylinder(0.35f, 1.2f, 24), material, {1.9f, 3.0f, 1.2f});
    spout->transform()->SetEulerAngles({0.0f, 0.0f, 25.0f});
    auto bob = std::make_shared<AnimationClip>("bob", true);
    bob->AddKey(AnimationClip::Property::LocalPosition, 0.0f, {1.9f, 3.0f, 1.2f});
    bob->AddKey(AnimationClip::Property::LocalPosition, 1.0f, {1.9f, 3.25f, 1.2f});
    bob->AddKey(AnimationClip::Property::LocalPosition, 2.0f, {1.9f, 3.0f, 1.2f});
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

void AddPanel() {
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
}

void BuildScene(bool withDecor) {
    AddCameraAndLight();
    GameObject* balls = GameObject::Create("Balls");
    if (withDecor) {
        AddMould();
        AddSpout();
        AddSparkles();
    }
    AddBalls(balls->transform());
    if (withDecor) AddPanel();
}

}  // namespace

void DemoScene::Register() {
    SceneManager::RegisterScene(kName, [](Scene&) { Build(); });
}

void DemoScene::Build() { BuildScene(true); }

void DemoScene::BuildBallsOnly() { BuildScene(false); }
