#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_vertex_layouts.h"
#include "engine/render/render_list.h"
#include "engine/render/render_stats.h"

namespace engine {

// Draws a RenderList with OpenGL 3.3 core. Meshes and textures are uploaded
// on first use and again when their version moves on; ones not drawn for a
// while are freed.
class GLRenderer {
public:
    GLRenderer() = default;
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Builds programs and buffers; logs and returns false on failure.
    bool Initialize();
    void Release();
    // Where a single-sample scene is smoothed before the overlay goes on
    // top: the scene's framebuffer and its colour texture, and the
    // framebuffer the smoothed picture and the overlay are drawn into.
    struct EdgeFilterPass {
        GLuint sceneFramebuffer = 0;
        GLuint sceneTexture = 0;
        GLuint output = 0;
    };

    // Into the bound framebuffer, which is list.screenWidth x screenHeight;
    // with a filter, the scene into its scene framebuffer (bound) and the
    // overlay into its output.
    RenderStats Draw(const RenderList& list, const EdgeFilterPass* filter = nullptr);

private:
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
    };

    const GpuMesh* MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture2D* texture);
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    void Evict();
    // The copies of meshes and textures that no longer exist.
    void ForgetTheDeparted();

    void BeginView(const RenderList::View& view);
    void SetLighting(const GLShader& shader, const RenderList::View& view,
                     const RenderList::Lighting& lighting);
    void DrawOpaque(const RenderList::View& view, const RenderList::Lighting& lighting);
    void DrawTransparent(const RenderList::View& view, const RenderList::Lighting& lighting);
    void DrawSpheres(const RenderList::View& view, const RenderList::Lighting& lighting);
    void DrawParticles(const RenderList::View& view);
    template <class Instance>
    void DrawInstancedQuads(GLuint vao, GLuint buffer, const std::vector<Instance>& data);
    void DrawTexturedVertices(const Texture2D* texture);
    void DrawSprites(const RenderList::View& view);
    void DrawOverlay(const RenderList& list);
    void DrawOverlayRun(const UIDrawBatch& batch, std::size_t first, std::size_t count);
    bool EdgeFilterReady();
    void DrawEdgeFilter(const EdgeFilterPass& filter, int width, int height);
    void DrawMeshInstances(const GpuMesh& mesh, std::span<const RenderList::MeshInstance> items);

    const GLShader* SphereShader(bool orthographic, bool smoothEdges, bool points);
    bool UseSphereShader(const RenderList::View& view, const RenderList::Lighting& lighting,
                         bool points);

    struct SphereProgram {
        GLShader shader;
        bool tried = false, built = false;
    };

    GLShader meshShader_, particleShader_, texturedShader_, edgeFilterShader_;
    bool edgeFilterTried_ = false, edgeFilterBuilt_ = false;
    GLuint emptyVao_ = 0;
    // By projection (orthographic second), smooth edges, then points.
    SphereProgram sphereShaders_[2][2][2];
    GLuint meshInstances_ = 0;
    GLuint quadCorners_ = 0;
    GLuint spherePointVao_ = 0, sphereQuadVao_ = 0, sphereInstances_ = 0;
    GLuint particleVao_ = 0, particleInstances_ = 0;
    GLuint texturedVao_ = 0, texturedVertices_ = 0;
    GLuint whiteTexture_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    // Scratch space for what each draw sends, kept between draws and frames
    // so that drawing allocates nothing once the largest frame has been seen.
    std::vector<GLMeshInstance> meshInstanceScratch_;
    std::vector<GLSphereInstance> sphereScratch_;
    std::vector<GLBillboard> billboardScratch_;
    std::vector<GLTexturedVertex> texturedScratch_;
    std::uint64_t frame_ = 0;
    // The count of live objects when the departed were last looked for.
    std::size_t liveObjectsSeen_ = 0;
    RenderStats stats_;
    bool multisampled_ = false;
    float maxPointSize_ = 1.0f;
};

}  // namespace engine
