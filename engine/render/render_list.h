#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_stats.h"
#include "engine/render/sphere_occlusion.h"
#include "engine/render/sphere_outline.h"
#include "engine/render/sprite.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// One frame as the backends see it: per camera, what to draw in which order,
// gathered from the live components. Building it needs no GL, so the null
// backend runs exactly the same collection, culling and sorting.
struct RenderList {
    // How far past a ball's outline the smooth edges of multisampled
    // targets may reach, in pixels (the backend's shaders and the buried-ball
    // test both allow for it).
    static constexpr float kSmoothEdgePixels = 1.0f;

    struct MeshInstance {
        Matrix4x4 model;
        Color color;
        float smoothness = 0.0f;
    };
    // Opaque renderers with the same mesh, shading and texture go out in one
    // instanced draw.
    struct MeshBatch {
        const Mesh* mesh = nullptr;
        ShaderKind shader = ShaderKind::Lit;
        const Texture2D* texture = nullptr;
        int queue = 0;
        std::vector<MeshInstance> instances;
    };
    // Transparent renderers, one draw each, farthest first.
    struct TransparentDraw {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        Matrix4x4 model;
        float distance = 0.0f;
    };
    struct Sphere {
        Vector4 centerRadius;  // world centre, radius
        Color color;
        float smoothness = 0.0f;
        SphereOutline outline;  // in the view's viewport
    };
    struct Billboard {
        Vector4 centerSize;  // world centre, full size
        Color color;
    };
    struct SpriteDraw {
        const Sprite* sprite = nullptr;
        Color color;
        Matrix4x4 model;
        bool flipX = false;
        bool flipY = false;
    };
    struct View {
        const Camera* camera = nullptr;
        Matrix4x4 view;
        Matrix4x4 projection;
        bool orthographic = false;
        int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
        Camera::ClearFlags clearFlags = Camera::ClearFlags::SolidColor;
        Color background;
        std::vector<MeshBatch> opaque;  // by queue
        std::vector<TransparentDraw> transparent;
        std::vector<Sphere> spheres;       // nearest first, none hidden or off screen
        int hiddenSpheres = 0;             // left out: buried behind nearer ones
        std::vector<Billboard> particles;  // farthest first
        std::vector<SpriteDraw> sprites;   // by sorting order, then farthest first
    };
    struct Lighting {
        bool hasLight = false;
        Vector3 direction = Vector3(0.0f, -1.0f, 0.0f);  // the way the light travels
        Color color;                                     // colour times intensity
        float softness = 0.5f;
        Color ambientSky;
        Color ambientGround;
    };

    std::vector<View> views;  // by camera depth
    Lighting lighting;
    UIDrawList overlay;
    int screenWidth = 0;
    int screenHeight = 0;

    // Gathers the scene as it stands for a target of the given size.
    void Collect(int width, int height);
    // The draws a backend issues for this list (the null backend's stats).
    RenderStats Count() const;

private:
    void CollectView(View& view, const Camera& camera);
    void DropUnseenSpheres(View& view);

    // Kept between frames for its buffer.
    SphereOcclusion occlusion_;
};

}  // namespace engine
