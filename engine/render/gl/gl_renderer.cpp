#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <span>

#include "engine/core/debug.h"
#include "engine/core/object_registry.h"
#include "engine/render/gl/gl_shader_sources.h"

namespace engine {

namespace {

// Meshes and textures not drawn for this many frames give their GPU memory
// back; the check runs once a second at 60 frames a second.
constexpr std::uint64_t kEvictAfterFrames = 600;
constexpr std::uint64_t kEvictCheckEveryFrames = 60;

// The texture unit every program samples from.
constexpr GLint kTextureUnit = 0;

// A sprite whose pixels-per-unit is unusable is sized as a new sprite is.
constexpr float kFallbackPixelsPerUnit = 100.0f;

// Camera-facing quads are strips of the four corners of the unit quad.
constexpr GLsizei kQuadCorners = 4;
constexpr int kTrianglesPerQuad = 2;
// A sprite is drawn as two separate triangles.
constexpr std::size_t kSpriteVertices = 6;
constexpr int kVerticesPerTriangle = 3;

// Attribute locations (gl_shader_sources.cpp). Quads read their corner at 0
// and their instance from 1 on; meshes read four vertex attributes, then
// their instance.
constexpr GLuint kCornerLocation = 0;
constexpr GLuint kQuadInstanceLocation = 1;
constexpr GLuint kMeshInstanceLocation = 4;

// How many vec4 attributes a per-instance record makes.
template <class Instance>
constexpr int Vec4sIn() {
    static_assert(sizeof(Instance) % (4 * sizeof(float)) == 0, "records are whole vec4s");
    return static_cast<int>(sizeof(Instance) / (4 * sizeof(float)));
}

std::uint64_t KeyOf(const Object& object) {
    return (static_cast<std::uint64_t>(object.handle().slot) << 32) | object.handle().generation;
}

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

void CopyColor(const Color& color, float* out) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

// Float vec4 attributes read from the bound buffer, one step per vertex
// (divisor 0) or per instance (divisor 1).
void VertexAttributes(GLuint firstLocation, int count, GLsizei stride, std::size_t offset,
                      GLuint divisor) {
    for (int i = 0; i < count; ++i) {
        const GLuint location = firstLocation + static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + static_cast<std::size_t>(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(location, divisor);
    }
}

// The whole record, from the bound buffer's given byte on.
template <class Instance>
void InstanceAttributes(GLuint firstLocation, std::size_t offset = 0) {
    VertexAttributes(firstLocation, Vec4sIn<Instance>(), sizeof(Instance), offset, 1);
}

// The unit quad corners (-1..1) as a strip.
void CornerAttribute(GLuint corners) {
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glEnableVertexAttribArray(kCornerLocation);
    glVertexAttribPointer(kCornerLocation, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
}

void SetMatrix(const GLShader& shader, GLUniform uniform, const Matrix4x4& matrix) {
    glUniformMatrix4fv(shader.Uniform(uniform), 1, GL_FALSE, matrix.m);
}

void SetVector(const GLShader& shader, GLUniform uniform, Vector3 v) {
    glUniform3f(shader.Uniform(uniform), v.x, v.y, v.z);
}

void SetColor(const GLShader& shader, GLUniform uniform, const Color& c) {
    glUniform3f(shader.Uniform(uniform), c.r, c.g, c.b);
}

// Binds a stream buffer and gives it this frame's records.
template <class Record>
void StreamInto(GLuint buffer, std::span<const Record> records) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(records.size_bytes()), records.data(),
                 GL_STREAM_DRAW);
}

GLTexturedVertex MakeVertex(Vector3 position, Vector2 uv, Color32 color) {
    return {{position.x, position.y, position.z}, {uv.x, uv.y}, color};
}

// Two triangles of a sprite in world space.
void SpriteQuad(const RenderList::SpriteDraw& draw, std::vector<GLTexturedVertex>& out) {
    const Sprite& sprite = *draw.sprite;
    const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : kFallbackPixelsPerUnit;
    const float halfWidth = sprite.rect.z / ppu * 0.5f;
    const float halfHeight = sprite.rect.w / ppu * 0.5f;
    const float texWidth = static_cast<float>(sprite.texture->width());
    const float texHeight = static_cast<float>(sprite.texture->height());
    float u0 = sprite.rect.x / texWidth, u1 = (sprite.rect.x + sprite.rect.z) / texWidth;
    float v0 = sprite.rect.y / texHeight, v1 = (sprite.rect.y + sprite.rect.w) / texHeight;
    if (draw.flipX) std::swap(u0, u1);
    if (draw.flipY) std::swap(v0, v1);
    const Color32 color(draw.color);
    auto corner = [&](float x, float y, float u, float v) {
        return MakeVertex(draw.model.MultiplyPoint3x4({x, y, 0.0f}), {u, v}, color);
    };
    const GLTexturedVertex a = corner(-halfWidth, -halfHeight, u0, v0);
    const GLTexturedVertex b = corner(-halfWidth, halfHeight, u0, v1);
    const GLTexturedVertex c = corner(halfWidth, halfHeight, u1, v1);
    const GLTexturedVertex d = corner(halfWidth, -halfHeight, u1, v0);
    const GLTexturedVertex triangles[kSpriteVertices] = {a, b, c, a, c, d};
    out.insert(out.end(), std::begin(triangles), std::end(triangles));
}

}  // namespace

GLRenderer::~GLRenderer() { Release(); }

// Built on first use: most programs only ever need one or two of them.
const GLShader* GLRenderer::SphereShader(bool orthographic, bool smoothEdges, bool points) {
    SphereProgram& program = sphereShaders_[orthographic][smoothEdges][points];
    if (!program.tried) {
        program.tried = true;
        program.built = program.shader.Build(
            "sphere impostor", GLShaderSources::SphereVertex(orthographic, points).c_str(),
            GLShaderSources::SphereFragment(orthographic, smoothEdges).c_str());
    }
    return program.built ? &program.shader : nullptr;
}

bool GLRenderer::Initialize() {
    Release();
    const bool built = meshShader_.Build("mesh", GLShaderSources::MeshVertex().c_str(),
                                         GLShaderSources::MeshFragment().c_str()) &&
                       particleShader_.Build("particle", GLShaderSources::ParticleVertex().c_str(),
                                             GLShaderSources::ParticleFragment().c_str()) &&
                       texturedShader_.Build("textured", GLShaderSources::TexturedVertex().c_str(),
                                             GLShaderSources::TexturedFragment().c_str());
    if (!built) {
        Release();
        return false;
    }
    glGenBuffers(1, &meshInstances_);
    GLfloat pointSizes[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
    maxPointSize_ = pointSizes[1];

    const float corners[] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f};
    glGenBuffers(1, &quadCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

    glGenBuffers(1, &sphereInstances_);
    glGenVertexArrays(1, &spherePointVao_);
    glBindVertexArray(spherePointVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    // As points, each ball is one vertex.
    VertexAttributes(kQuadInstanceLocation, Vec4sIn<GLSphereInstance>(), sizeof(GLSphereInstance),
                     0, 0);
    glGenVertexArrays(1, &sphereQuadVao_);
    glBindVertexArray(sphereQuadVao_);
    CornerAttribute(quadCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, sphereInstances_);
    InstanceAttributes<GLSphereInstance>(kQuadInstanceLocation);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    CornerAttribute(quadCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    InstanceAttributes<GLBillboard>(kQuadInstanceLocation);

    glGenVertexArrays(1, &texturedVao_);
    glBindVertexArray(texturedVao_);
    glGenBuffers(1, &texturedVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, texturedVertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GLTexturedVertex),
                          Offset(offsetof(GLTexturedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GLTexturedVertex),
                          Offset(offsetof(GLTexturedVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GLTexturedVertex),
                          Offset(offsetof(GLTexturedVertex, color)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void GLRenderer::Release() {
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    meshes_.clear();
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    textures_.clear();
    const GLuint buffers[] = {meshInstances_, quadCorners_, sphereInstances_, particleInstances_,
                              texturedVertices_};
    for (GLuint buffer : buffers) {
        if (buffer != 0) glDeleteBuffers(1, &buffer);
    }
    const GLuint arrays[] = {spherePointVao_, sphereQuadVao_, particleVao_, texturedVao_};
    for (GLuint array : arrays) {
        if (array != 0) glDeleteVertexArrays(1, &array);
    }
    if (whiteTexture_ != 0) glDeleteTextures(1, &whiteTexture_);
    meshInstances_ = quadCorners_ = sphereInstances_ = particleInstances_ = texturedVertices_ = 0;
    spherePointVao_ = sphereQuadVao_ = particleVao_ = texturedVao_ = whiteTexture_ = 0;
    meshShader_.Release();
    for (auto& byProjection : sphereShaders_) {
        for (auto& byEdges : byProjection) {
            for (SphereProgram& program : byEdges) {
                program.shader.Release();
                program.tried = program.built = false;
            }
        }
    }
    particleShader_.Release();
    texturedShader_.Release();
    edgeFilterShader_.Release();
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    edgeFilterTried_ = edgeFilterBuilt_ = false;
}

RenderStats GLRenderer::Draw(const RenderList& list, const EdgeFilterPass* filter) {
    ++frame_;
    stats_ = RenderStats{};
    stats_.cameras = static_cast<int>(list.views.size());
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    multisampled_ = samples > 1;
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
    if (list.views.empty()) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, list.screenWidth, list.screenHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const RenderList::View& view : list.views) {
        BeginView(view);
        DrawOpaque(view, list.lighting);
        DrawSpheres(view, list.lighting);
        DrawTransparent(view, list.lighting);
        DrawParticles(view);
        DrawSprites(view);
    }
    if (filter) DrawEdgeFilter(*filter, list.screenWidth, list.screenHeight);
    DrawOverlay(list);
    glBindVertexArray(0);
    Evict();
    stats_.meshesHeld = static_cast<int>(meshes_.size());
    stats_.texturesHeld = static_cast<int>(textures_.size());
    return stats_;
}

// Built on first use: only offscreen targets that ask for it need it.
bool GLRenderer::EdgeFilterReady() {
    if (!edgeFilterTried_) {
        edgeFilterTried_ = true;
        edgeFilterBuilt_ =
            edgeFilterShader_.Build("edge filter", GLShaderSources::EdgeFilterVertex().c_str(),
                                    GLShaderSources::EdgeFilterFragment().c_str());
        // Core profile draws need a vertex array even when it holds nothing.
        if (edgeFilterBuilt_) glGenVertexArrays(1, &emptyVao_);
    }
    return edgeFilterBuilt_;
}

void GLRenderer::DrawEdgeFilter(const EdgeFilterPass& filter, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, filter.output);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (!EdgeFilterReady()) {
        // No filter: the scene goes across unsmoothed rather than not at all.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, filter.sceneFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, filter.output);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    edgeFilterShader_.Use();
    glUniform1i(edgeFilterShader_.Uniform(GLUniform::Texture), kTextureUnit);
    glUniform2f(edgeFilterShader_.Uniform(GLUniform::TexelSize), 1.0f / static_cast<float>(width),
                1.0f / static_cast<float>(height));
    glBindTexture(GL_TEXTURE_2D, filter.sceneTexture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kVerticesPerTriangle);
    // The scene texture is drawn into again next frame; left bound it would
    // be both source and target.
    glBindTexture(GL_TEXTURE_2D, 0);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GLRenderer::BeginView(const RenderList::View& view) {
    glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    glScissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (view.clearFlags == Camera::ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::SetLighting(const GLShader& shader, const RenderList::View& view,
                             const RenderList::Lighting& lighting) {
    SetMatrix(shader, GLUniform::View, view.view);
    SetMatrix(shader, GLUniform::Projection, view.projection);
    glUniform1i(shader.Uniform(GLUniform::Orthographic), view.orthographic ? 1 : 0);
    SetVector(shader, GLUniform::LightDirection,
              view.view.MultiplyVector(lighting.direction).normalized());
    SetColor(shader, GLUniform::LightColor, lighting.hasLight ? lighting.color : Color::black());
    glUniform1f(shader.Uniform(GLUniform::Softness), lighting.softness);
    SetColor(shader, GLUniform::AmbientSky, lighting.ambientSky);
    SetColor(shader, GLUniform::AmbientGround, lighting.ambientGround);
    SetVector(shader, GLUniform::Up, view.view.MultiplyVector(Vector3::up()).normalized());
}

void GLRenderer::DrawOpaque(const RenderList::View& view, const RenderList::Lighting& lighting) {
    if (view.opaque.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    meshShader_.Use();
    SetLighting(meshShader_, view, lighting);
    glUniform1i(meshShader_.Uniform(GLUniform::Texture), kTextureUnit);
    for (const RenderList::MeshBatch& batch : view.opaque) {
        const GpuMesh* mesh = MeshFor(*batch.mesh);
        if (!mesh) continue;
        glUniform1i(meshShader_.Uniform(GLUniform::Lit), batch.shader == ShaderKind::Unlit ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        DrawMeshInstances(*mesh, batch.instances);
    }
}

void GLRenderer::DrawTransparent(const RenderList::View& view,
                                 const RenderList::Lighting& lighting) {
    if (view.transparent.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    meshShader_.Use();
    SetLighting(meshShader_, view, lighting);
    glUniform1i(meshShader_.Uniform(GLUniform::Texture), kTextureUnit);
    for (const RenderList::TransparentDraw& draw : view.transparent) {
        const GpuMesh* mesh = MeshFor(*draw.mesh);
        if (!mesh) continue;
        glUniform1i(meshShader_.Uniform(GLUniform::Lit),
                    draw.material->shader == ShaderKind::Unlit ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(draw.material->mainTexture.get()));
        const RenderList::MeshInstance one{draw.model, draw.material->color,
                                           draw.material->smoothness};
        DrawMeshInstances(*mesh, {&one, 1});
    }
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawMeshInstances(const GpuMesh& mesh,
                                   std::span<const RenderList::MeshInstance> items) {
    std::vector<GLMeshInstance>& data = meshInstanceScratch_;
    data.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::copy(std::begin(items[i].model.m), std::end(items[i].model.m), data[i].model);
        CopyColor(items[i].color, data[i].color);
        data[i].params[0] = items[i].smoothness;
    }
    glBindVertexArray(mesh.vao);
    StreamInto<GLMeshInstance>(meshInstances_, data);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, Offset(0),
                            static_cast<GLsizei>(items.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(items.size());
    stats_.triangles += mesh.indexCount / kVerticesPerTriangle * static_cast<int>(items.size());
}

// Camera-facing quads, one per instance, in one draw call.
template <class Instance>
void GLRenderer::DrawInstancedQuads(GLuint vao, GLuint buffer, const std::vector<Instance>& data) {
    glBindVertexArray(vao);
    StreamInto<Instance>(buffer, data);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, kQuadCorners, static_cast<GLsizei>(data.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(data.size());
    stats_.triangles += kTrianglesPerQuad * static_cast<int>(data.size());
}

void GLRenderer::DrawSpheres(const RenderList::View& view, const RenderList::Lighting& lighting) {
    if (view.spheres.empty()) return;
    // Points first, then the few balls that need quads, in one buffer.
    const float width = static_cast<float>(view.viewportWidth);
    const float height = static_cast<float>(view.viewportHeight);
    std::vector<GLSphereInstance>& data = sphereScratch_;
    data.resize(view.spheres.size());
    std::size_t points = 0, quads = data.size();
    for (const RenderList::Sphere& sphere : view.spheres) {
        const SphereOutline& outline = sphere.outline;
        const bool fits = outline.Inside(width, height) &&
                          std::fmax(outline.maxX - outline.minX, outline.maxY - outline.minY) +
                                  2.0f * RenderList::kSmoothEdgePixels <=
                              maxPointSize_;
        GLSphereInstance& out = fits ? data[points++] : data[--quads];
        out.sphere[0] = sphere.centerRadius.x;
        out.sphere[1] = sphere.centerRadius.y;
        out.sphere[2] = sphere.centerRadius.z;
        out.sphere[3] = sphere.centerRadius.w;
        CopyColor(sphere.color, out.color);
        out.params[0] = sphere.smoothness;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (multisampled_) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    StreamInto<GLSphereInstance>(sphereInstances_, data);
    if (points > 0 && UseSphereShader(view, lighting, true)) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glBindVertexArray(spherePointVao_);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points));
        glDisable(GL_PROGRAM_POINT_SIZE);
        ++stats_.drawCalls;
    }
    if (quads < data.size() && UseSphereShader(view, lighting, false)) {
        // The quads' instances start where the points end.
        glBindVertexArray(sphereQuadVao_);
        InstanceAttributes<GLSphereInstance>(kQuadInstanceLocation,
                                             quads * sizeof(GLSphereInstance));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, kQuadCorners,
                              static_cast<GLsizei>(data.size() - quads));
        ++stats_.drawCalls;
        stats_.triangles += kTrianglesPerQuad * static_cast<int>(data.size() - quads);
    }
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    stats_.instances += static_cast<int>(data.size());
    stats_.impostors += static_cast<int>(data.size());
    stats_.hiddenImpostors += view.hiddenSpheres;
}

bool GLRenderer::UseSphereShader(const RenderList::View& view, const RenderList::Lighting& lighting,
                                 bool points) {
    const GLShader* shader = SphereShader(view.orthographic, multisampled_, points);
    if (!shader) return false;
    shader->Use();
    SetLighting(*shader, view, lighting);
    const Matrix4x4& p = view.projection;
    const Vector4 row0 = p.GetRow(0), row1 = p.GetRow(1), depthRow = p.GetRow(2),
                  wRow = p.GetRow(3);
    glUniform4f(shader->Uniform(GLUniform::DepthRows), depthRow.z, depthRow.w, wRow.z, wRow.w);
    const float width = static_cast<float>(view.viewportWidth);
    const float height = static_cast<float>(view.viewportHeight);
    glUniform2f(shader->Uniform(GLUniform::ViewportSize), width, height);
    glUniform1f(shader->Uniform(GLUniform::EdgeMargin),
                multisampled_ ? RenderList::kSmoothEdgePixels : 0.0f);
    // From window pixels back to normalised device coordinates, then to the
    // eye ray's slopes (perspective) or its start on the near plane
    // (orthographic).
    glUniform4f(shader->Uniform(GLUniform::ViewportToNdc), 2.0f / width, 2.0f / height,
                -1.0f - 2.0f * static_cast<float>(view.viewportX) / width,
                -1.0f - 2.0f * static_cast<float>(view.viewportY) / height);
    const float shiftX = view.orthographic ? -row0.w : row0.z;
    const float shiftY = view.orthographic ? -row1.w : row1.z;
    glUniform4f(shader->Uniform(GLUniform::NdcToRay), 1.0f / row0.x, 1.0f / row1.y, shiftX / row0.x,
                shiftY / row1.y);
    return true;
}

void GLRenderer::DrawParticles(const RenderList::View& view) {
    if (view.particles.empty()) return;
    std::vector<GLBillboard>& data = billboardScratch_;
    data.resize(view.particles.size());
    for (std::size_t i = 0; i < view.particles.size(); ++i) {
        const RenderList::Billboard& particle = view.particles[i];
        data[i].centerSize[0] = particle.centerSize.x;
        data[i].centerSize[1] = particle.centerSize.y;
        data[i].centerSize[2] = particle.centerSize.z;
        data[i].centerSize[3] = particle.centerSize.w;
        CopyColor(particle.color, data[i].color);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    particleShader_.Use();
    SetMatrix(particleShader_, GLUniform::View, view.view);
    SetMatrix(particleShader_, GLUniform::Projection, view.projection);
    DrawInstancedQuads(particleVao_, particleInstances_, data);
    glDepthMask(GL_TRUE);
    stats_.particles += static_cast<int>(data.size());
}

void GLRenderer::DrawSprites(const RenderList::View& view) {
    if (view.sprites.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    texturedShader_.Use();
    SetMatrix(texturedShader_, GLUniform::Transform, view.projection * view.view);
    glUniform1i(texturedShader_.Uniform(GLUniform::Texture), kTextureUnit);
    glBindVertexArray(texturedVao_);
    for (const RenderList::SpriteDraw& sprite : view.sprites) {
        texturedScratch_.clear();
        SpriteQuad(sprite, texturedScratch_);
        DrawTexturedVertices(sprite.sprite->texture.get());
    }
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawOverlay(const RenderList& list) {
    if (list.overlay.batches.empty()) return;
    glViewport(0, 0, list.screenWidth, list.screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    texturedShader_.Use();
    SetMatrix(texturedShader_, GLUniform::Transform,
              Matrix4x4::Ortho(0.0f, static_cast<float>(list.screenWidth), 0.0f,
                               static_cast<float>(list.screenHeight), -1.0f, 1.0f));
    glUniform1i(texturedShader_.Uniform(GLUniform::Texture), kTextureUnit);
    glBindVertexArray(texturedVao_);
    // Every batch's vertices go up in one upload; then each run of batches
    // that share a texture and a clip is one draw of its range. A software
    // rasteriser pays for every upload and every draw, and the interface
    // sends a few dozen batches a frame.
    texturedScratch_.clear();
    for (const UIDrawBatch& batch : list.overlay.batches) {
        for (const UIVertex& v : batch.vertices) {
            texturedScratch_.push_back(
                MakeVertex({v.position.x, v.position.y, 0.0f}, v.uv, v.color));
        }
    }
    StreamInto<GLTexturedVertex>(texturedVertices_, texturedScratch_);
    const auto& batches = list.overlay.batches;
    std::size_t first = 0;
    for (std::size_t i = 0; i < batches.size();) {
        std::size_t count = batches[i].vertices.size();
        int drawn = count > 0 ? 1 : 0;
        std::size_t next = i + 1;
        for (; next < batches.size() && DrawAlike(batches[i], batches[next]); ++next) {
            count += batches[next].vertices.size();
            drawn += batches[next].vertices.empty() ? 0 : 1;
        }
        if (count > 0) DrawOverlayRun(batches[i], first, count);
        stats_.uiBatches += drawn;
        first += count;
        i = next;
    }
    glEnable(GL_DEPTH_TEST);
}

void GLRenderer::DrawOverlayRun(const UIDrawBatch& batch, std::size_t first, std::size_t count) {
    const bool clipped = batch.clipWidth > 0 && batch.clipHeight > 0;
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(batch.clipX, batch.clipY, batch.clipWidth, batch.clipHeight);
    }
    glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    if (clipped) glDisable(GL_SCISSOR_TEST);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(count) / kVerticesPerTriangle;
}

// The textured scratch vertices, as triangles, with the textured program in use.
void GLRenderer::DrawTexturedVertices(const Texture2D* texture) {
    StreamInto<GLTexturedVertex>(texturedVertices_, texturedScratch_);
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    const auto vertexCount = static_cast<GLsizei>(texturedScratch_.size());
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    ++stats_.drawCalls;
    stats_.triangles += vertexCount / kVerticesPerTriangle;
}

const GLRenderer::GpuMesh* GLRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[KeyOf(mesh)];
    if (gpu.version != mesh.version()) {
        // A broken mesh is reported once per change, then skipped.
        if (mesh.IsValid()) {
            Upload(gpu, mesh);
        } else {
            gpu.indexCount = 0;
        }
        gpu.version = mesh.version();
    }
    gpu.lastUsed = frame_;
    return gpu.vao != 0 && gpu.indexCount > 0 ? &gpu : nullptr;
}

void GLRenderer::Upload(GpuMesh& gpu, const Mesh& mesh) {
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GLMeshVertex),
                              Offset(offsetof(GLMeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GLMeshVertex),
                              Offset(offsetof(GLMeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GLMeshVertex),
                              Offset(offsetof(GLMeshVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GLMeshVertex),
                              Offset(offsetof(GLMeshVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, meshInstances_);
        InstanceAttributes<GLMeshInstance>(kMeshInstanceLocation);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    }
    std::vector<GLMeshVertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        const Color32 c =
            i < mesh.colors.size() ? Color32(mesh.colors[i]) : Color32(255, 255, 255, 255);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
    std::vector<GLuint> indices(mesh.triangles.begin(), mesh.triangles.end());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLMeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
}

GLuint GLRenderer::TextureFor(const Texture2D* texture) {
    if (!texture) return whiteTexture_;
    GpuTexture& gpu = textures_[KeyOf(*texture)];
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.version != texture->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        const GLint filter =
            texture->filterMode == Texture2D::Filter::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = texture->version();
        ++stats_.textureUploads;
    }
    gpu.lastUsed = frame_;
    return gpu.id;
}

namespace {

// The key of an object's copy names its registry handle.
bool Departed(std::uint64_t key) {
    const ObjectRegistry::Handle handle{static_cast<std::uint32_t>(key >> 32),
                                        static_cast<std::uint32_t>(key & 0xffffffffu)};
    return ObjectRegistry::Resolve(handle) == nullptr;
}

}  // namespace

// A mesh or texture that is gone is never drawn again: its copy goes at the
// next frame drawn, however rarely frames are drawn (a run that only writes
// pictures draws a few a level, and would otherwise keep every level's).
// Looked for only when objects have come or gone since the last look.
void GLRenderer::ForgetTheDeparted() {
    const std::size_t live = ObjectRegistry::liveCount();
    if (live == liveObjectsSeen_) return;
    liveObjectsSeen_ = live;
    std::erase_if(meshes_, [](auto& entry) {
        if (!Departed(entry.first)) return false;
        const GpuMesh& mesh = entry.second;
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        return true;
    });
    std::erase_if(textures_, [](auto& entry) {
        if (!Departed(entry.first)) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

void GLRenderer::Evict() {
    ForgetTheDeparted();
    if (frame_ % kEvictCheckEveryFrames != 0) return;
    std::erase_if(meshes_, [this](auto& entry) {
        const GpuMesh& mesh = entry.second;
        if (frame_ - mesh.lastUsed < kEvictAfterFrames) return false;
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        return true;
    });
    std::erase_if(textures_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsed < kEvictAfterFrames) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace engine
