#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

bool InMask(const Camera& camera, const GameObject* object) {
    const int layer = object->layer();
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u) != 0;
}

float MaxComponent(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Distance along the camera's view direction; what back-to-front sorting
// needs for both projections.
float ViewDepth(const Matrix4x4& view, Vector3 world) { return -view.MultiplyPoint3x4(world).z; }

// One matrix per ball: the frame walks thousands of them.
RenderList::Sphere SphereFor(const Mesh* mesh, const Transform& transform,
                             const Material& material) {
    const Bounds local = mesh ? mesh->bounds() : Bounds(Vector3::zero(), Vector3::one());
    const Matrix4x4 model = transform.localToWorldMatrix();
    const Vector3 centre = model.MultiplyPoint3x4(local.center);
    const float scale = std::max({model.MultiplyVector(Vector3::right()).magnitude(),
                                  model.MultiplyVector(Vector3::up()).magnitude(),
                                  model.MultiplyVector(Vector3::forward()).magnitude()});
    return {Vector4(centre.x, centre.y, centre.z, MaxComponent(local.extents) * scale),
            material.color, material.smoothness, SphereOutline{}};
}

// Nearest first: on GPUs that test depth before shading, hidden balls then
// cost nothing.
void SortNearestFirst(std::vector<RenderList::Sphere>& spheres, const Matrix4x4& view) {
    std::vector<std::pair<float, std::size_t>> order(spheres.size());
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const Vector4& c = spheres[i].centerRadius;
        order[i] = {ViewDepth(view, Vector3(c.x, c.y, c.z)), i};
    }
    std::sort(order.begin(), order.end());
    std::vector<RenderList::Sphere> sorted;
    sorted.reserve(spheres.size());
    for (const auto& entry : order) sorted.push_back(spheres[entry.second]);
    spheres.swap(sorted);
}

void AddMeshes(RenderList::View& out, const Camera& camera) {
    std::map<std::tuple<int, const Mesh*, int, const Texture2D*>, std::size_t> batchIndex;
    for (MeshRenderer* renderer : MeshRenderer::all()) {
        // Read in place: copying the shared pointer costs two atomic
        // operations per renderer per frame.
        const Material* material =
            renderer->sharedMaterials.empty() ? nullptr : renderer->sharedMaterials.front().get();
        if (!material || !InMask(camera, renderer->gameObject())) continue;
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
        const Transform& transform = *renderer->transform();
        if (material->shader == ShaderKind::Impostor && renderer->sphereImpostor) {
            out.spheres.push_back(SphereFor(mesh, transform, *material));
            continue;
        }
        if (!mesh || mesh->triangles.empty()) continue;
        const Matrix4x4 model = transform.localToWorldMatrix();
        if (material->isTransparent()) {
            const Vector3 centre = model.MultiplyPoint3x4(mesh->bounds().center);
            out.transparent.push_back({mesh, material, model, ViewDepth(out.view, centre)});
            continue;
        }
        // A ball shape drawn as its mesh is lit like the sphere balls.
        const ShaderKind shader =
            material->shader == ShaderKind::Impostor ? ShaderKind::Lit : material->shader;
        const auto key = std::make_tuple(material->queue(), mesh, static_cast<int>(shader),
                                         material->mainTexture.get());
        auto [slot, added] = batchIndex.try_emplace(key, out.opaque.size());
        if (added) {
            out.opaque.push_back(
                {mesh, shader, material->mainTexture.get(), material->queue(), {}});
        }
        out.opaque[slot->second].instances.push_back(
            {model, material->color, material->smoothness});
    }
    SortNearestFirst(out.spheres, out.view);
    std::stable_sort(out.opaque.begin(), out.opaque.end(),
                     [](const auto& a, const auto& b) { return a.queue < b.queue; });
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const auto& a, const auto& b) {
                         if (a.material->queue() != b.material->queue())
                             return a.material->queue() < b.material->queue();
                         return a.distance > b.distance;
                     });
}

void AddParticles(RenderList::View& out, const Camera& camera) {
    std::vector<std::pair<float, RenderList::Billboard>> sorted;
    for (ParticleSystem* system : ParticleSystem::all()) {
        if (!InMask(camera, system->gameObject())) continue;
        for (const ParticleSystem::Particle& p : system->particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            sorted.push_back(
                {ViewDepth(out.view, p.position),
                 {Vector4(p.position.x, p.position.y, p.position.z, p.size), p.color}});
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : sorted) out.particles.push_back(entry.second);
}

void AddSprites(RenderList::View& out, const Camera& camera) {
    struct Entry {
        int order;
        float depth;
        RenderList::SpriteDraw draw;
    };
    std::vector<Entry> entries;
    for (SpriteRenderer* renderer : SpriteRenderer::all()) {
        if (!renderer->sprite || !renderer->sprite->texture) continue;
        if (!InMask(camera, renderer->gameObject())) continue;
        const Transform& transform = *renderer->transform();
        entries.push_back({renderer->sortingOrder,
                           ViewDepth(out.view, transform.position()),
                           {renderer->sprite.get(), renderer->color, transform.localToWorldMatrix(),
                            renderer->flipX, renderer->flipY}});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
    for (const Entry& entry : entries) out.sprites.push_back(entry.draw);
}

RenderList::Lighting CollectLighting() {
    RenderList::Lighting lighting;
    lighting.ambientSky = RenderSettings::ambientSkyColor;
    lighting.ambientGround = RenderSettings::ambientGroundColor;
    if (const Light* light = Light::main()) {
        lighting.hasLight = true;
        lighting.direction = light->direction().normalized();
        lighting.color = light->color * light->intensity;
        lighting.softness = Mathf::Clamp01(light->softness);
    }
    return lighting;
}

}  // namespace

void RenderList::Collect(int width, int height) {
    views.clear();
    overlay.Clear();
    screenWidth = width;
    screenHeight = height;
    lighting = CollectLighting();
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* camera : cameras) {
        View& view = views.emplace_back();
        CollectView(view, *camera);
    }
}

void RenderList::CollectView(View& view, const Camera& camera) {
    view.camera = &camera;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.orthographic = camera.orthographic;
    view.viewportX = static_cast<int>(std::lround(camera.rectX * screenWidth));
    view.viewportY = static_cast<int>(std::lround(camera.rectY * screenHeight));
    view.viewportWidth = camera.pixelWidth();
    view.viewportHeight = camera.pixelHeight();
    view.clearFlags = camera.clearFlags;
    view.background = camera.backgroundColor;
    AddMeshes(view, camera);
    DropUnseenSpheres(view);
    AddParticles(view, camera);
    AddSprites(view, camera);
}

// Balls off the viewport, and balls that nearer ones bury, are never sent.
void RenderList::DropUnseenSpheres(View& view) {
    if (view.spheres.empty()) return;
    const float width = static_cast<float>(view.viewportWidth);
    const float height = static_cast<float>(view.viewportHeight);
    occlusion_.Begin(view.viewportWidth, view.viewportHeight, kSmoothEdgePixels);
    std::size_t kept = 0;
    for (Sphere& sphere : view.spheres) {
        const Vector4& c = sphere.centerRadius;
        const Vector3 centre = view.view.MultiplyPoint3x4(Vector3(c.x, c.y, c.z));
        sphere.outline =
            SphereOutline::Of(centre, c.w, view.projection, view.orthographic, width, height);
        if (!sphere.outline.Overlaps(width, height)) continue;
        const float distance = view.orthographic ? -centre.z : centre.magnitude();
        if (RenderSettings::skipBuriedBalls && occlusion_.Hidden(sphere.outline, distance, c.w)) {
            ++view.hiddenSpheres;
            continue;
        }
        view.spheres[kept++] = sphere;
    }
    view.spheres.resize(kept);
}

RenderStats RenderList::Count() const {
    RenderStats stats;
    stats.cameras = static_cast<int>(views.size());
    for (const View& view : views) {
        for (const MeshBatch& batch : view.opaque) {
            ++stats.drawCalls;
            stats.instances += static_cast<int>(batch.instances.size());
            stats.triangles +=
                batch.mesh->triangleCount() * static_cast<int>(batch.instances.size());
        }
        for (const TransparentDraw& draw : view.transparent) {
            ++stats.drawCalls;
            stats.triangles += draw.mesh->triangleCount();
        }
        if (!view.spheres.empty()) {
            ++stats.drawCalls;
            stats.impostors += static_cast<int>(view.spheres.size());
            stats.instances += static_cast<int>(view.spheres.size());
        }
        stats.hiddenImpostors += view.hiddenSpheres;
        if (!view.particles.empty()) {
            ++stats.drawCalls;
            stats.particles += static_cast<int>(view.particles.size());
            stats.instances += static_cast<int>(view.particles.size());
            stats.triangles += 2 * static_cast<int>(view.particles.size());
        }
        stats.drawCalls += static_cast<int>(view.sprites.size());
        stats.triangles += 2 * static_cast<int>(view.sprites.size());
    }
    // Runs of batches that draw alike are one draw each, as on the GPU.
    const UIDrawBatch* run = nullptr;
    bool runDrawn = false;
    for (const UIDrawBatch& batch : overlay.batches) {
        if (run == nullptr || !DrawAlike(*run, batch)) {
            run = &batch;
            runDrawn = false;
        }
        if (batch.vertices.empty()) continue;
        if (!runDrawn) ++stats.drawCalls;
        runDrawn = true;
        ++stats.uiBatches;
        stats.triangles += static_cast<int>(batch.vertices.size() / 3);
    }
    return stats;
}

}  // namespace engine
