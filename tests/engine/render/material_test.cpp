#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "render_test_support.h"

using namespace engine;

namespace {

class MaterialTest : public RenderTest {
protected:
    MeshRenderer* MakeRenderer(const std::shared_ptr<Material>& material) {
        GameObject* object = GameObject::Create("Ball");
        object->AddComponent<MeshFilter>()->mesh = Mesh::Sphere();
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }
};

TEST_F(MaterialTest, SharedMaterialChangesReachEveryUser) {
    auto red = Material::Create(Color::red());
    MeshRenderer* a = MakeRenderer(red);
    MeshRenderer* b = MakeRenderer(red);
    a->sharedMaterial()->color = Color::blue();
    EXPECT_EQ(b->sharedMaterial()->color, Color::blue());
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
}

TEST_F(MaterialTest, MaterialGivesThisRendererItsOwnCopyOnce) {
    auto red = Material::Create(Color::red(), ShaderKind::Impostor);
    red->smoothness = 0.9f;
    MeshRenderer* a = MakeRenderer(red);
    MeshRenderer* b = MakeRenderer(red);
    Material* own = a->material();
    own->color = Color::green();
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(b->sharedMaterial()->color, Color::red());
    // The copy carries every property and becomes what a draws.
    EXPECT_EQ(own->shader, ShaderKind::Impostor);
    EXPECT_FLOAT_EQ(own->smoothness, 0.9f);
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(a->material(), own);
    EXPECT_NE(own->GetInstanceID(), red->GetInstanceID());
}

TEST_F(MaterialTest, SettingASharedMaterialDropsTheOwnCopy) {
    auto red = Material::Create(Color::red());
    auto blue = Material::Create(Color::blue());
    MeshRenderer* renderer = MakeRenderer(red);
    Material* first = renderer->material();
    renderer->SetSharedMaterial(blue);
    EXPECT_EQ(renderer->sharedMaterial(), blue);
    Material* second = renderer->material();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->color, Color::blue());
}

TEST_F(MaterialTest, WithoutAMaterialTheOwnCopyIsWhiteAndLit) {
    GameObject* object = GameObject::Create("Bare");
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
    Material* own = renderer->material();
    EXPECT_EQ(own->color, Color::white());
    EXPECT_EQ(own->shader, ShaderKind::Lit);
    EXPECT_EQ(renderer->sharedMaterials.size(), 1u);
}

TEST_F(MaterialTest, InstantiatedCopiesStartFromWhatTheOriginalShowed) {
    auto red = Material::Create(Color::red());
    MeshRenderer* original = MakeRenderer(red);
    original->material()->color = Color::green();
    GameObject* copyObject = Object::Instantiate(original->gameObject());
    MeshRenderer* copy = copyObject->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->sharedMaterial()->color, Color::green());
    // Its own copy is a further copy: changing it leaves the original alone.
    copy->material()->color = Color::yellow();
    EXPECT_EQ(original->material()->color, Color::green());
    EXPECT_EQ(copyObject->GetComponent<MeshFilter>()->mesh,
              original->GetComponent<MeshFilter>()->mesh);
}

TEST_F(MaterialTest, QueueFollowsTheShaderUnlessSet) {
    struct Case {
        ShaderKind shader;
        int renderQueue;
        int queue;
        bool transparent;
    };
    const Case cases[] = {
        {ShaderKind::Lit, -1, 2000, false},      {ShaderKind::Unlit, -1, 2000, false},
        {ShaderKind::Impostor, -1, 2000, false}, {ShaderKind::Transparent, -1, 3000, true},
        {ShaderKind::Unlit, 3100, 3100, true},   {ShaderKind::Transparent, 2450, 2450, false},
    };
    for (const Case& c : cases) {
        Material material(Color::white(), c.shader);
        material.renderQueue = c.renderQueue;
        EXPECT_EQ(material.queue(), c.queue);
        EXPECT_EQ(material.isTransparent(), c.transparent);
    }
}

TEST_F(MaterialTest, RendererBoundsFollowTheTransform) {
    MeshRenderer* renderer = MakeRenderer(Material::Create(Color::white()));
    renderer->transform()->SetPosition({3, 0, 0});
    renderer->transform()->SetLocalScale({2, 4, 2});
    const Bounds bounds = renderer->bounds();
    EXPECT_LT(Vector3::Distance(bounds.center, {3, 0, 0}), 1e-4f);
    EXPECT_LT(Vector3::Distance(bounds.size(), {2, 4, 2}), 1e-4f);
}

TEST_F(MaterialTest, OnlyLiveRenderersAreListed) {
    MeshRenderer* a = MakeRenderer(Material::Create(Color::white()));
    MeshRenderer* b = MakeRenderer(Material::Create(Color::white()));
    MeshRenderer* c = MakeRenderer(Material::Create(Color::white()));
    EXPECT_EQ(MeshRenderer::all().size(), 3u);
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(MeshRenderer::all(), std::vector<MeshRenderer*>{c});
    Object::DestroyImmediate(c->gameObject());
    EXPECT_TRUE(MeshRenderer::all().empty());
    a->SetEnabled(true);
    EXPECT_EQ(MeshRenderer::all(), std::vector<MeshRenderer*>{a});
}

// Meshes and materials are shared by their holders; Destroy leaves them
// alone but says so, once per call, and the renderer keeps drawing with them.
TEST_F(MaterialTest, DestroyOfAMeshOrMaterialIsIgnoredWithOneWarning) {
    auto red = Material::Create(Color::red());
    red->name = "red";
    MeshRenderer* renderer = MakeRenderer(red);
    Mesh* mesh = renderer->GetComponent<MeshFilter>()->mesh.get();
    mesh->name = "sphere";
    struct Case {
        const char* name;
        Object* asset;
    };
    for (const Case& c : {Case{"material", red.get()}, Case{"mesh", mesh}}) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        Object::Destroy(c.asset);
        PlayerLoop::RunFrame();
        Object::DestroyImmediate(c.asset);
        ASSERT_EQ(log_->lines().size(), 2u);
        EXPECT_EQ(log_->Count(LogType::Warning), 2);
        EXPECT_NE(log_->lines()[0].message.find(std::string("'") + c.asset->name + "'"),
                  std::string::npos);
        EXPECT_TRUE(Ref<Object>(c.asset));
    }
    EXPECT_EQ(renderer->sharedMaterial(), red);
    EXPECT_EQ(renderer->GetComponent<MeshFilter>()->mesh.get(), mesh);
}

}  // namespace
