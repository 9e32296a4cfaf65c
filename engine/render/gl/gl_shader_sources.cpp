#include "engine/render/gl/gl_shader_sources.h"

namespace engine {

namespace {

const char* const kVersion = "#version 330 core\n";

// Soft directional light: diffuse wrapped by softness, a sky/ground ambient
// blend and a small highlight growing sharper with smoothness.
const char* const kLighting = R"(
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform float u_softness;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_up;

vec3 Shade(vec3 albedo, vec3 normal, vec3 toEye, float smoothness) {
    vec3 toLight = -u_lightDirection;
    float facing = dot(normal, toLight);
    float diffuse = max((facing + u_softness) / (1.0 + u_softness), 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, dot(normal, u_up) * 0.5 + 0.5);
    vec3 halfway = normalize(toLight + toEye);
    float power = mix(8.0, 128.0, smoothness);
    // Schlick's stand-in for pow(x, power): one division instead of a log
    // and an exponential per pixel, which a software rasteriser feels.
    float alignment = max(dot(normal, halfway), 0.0);
    float highlight = alignment / (power - power * alignment + alignment) * smoothness *
                      step(0.0, facing);
    return albedo * (ambient + u_lightColor * diffuse) + u_lightColor * highlight * 0.6;
}
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_params;

uniform mat4 u_view;
uniform mat4 u_projection;

out vec3 v_viewPosition;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
flat out float v_smoothness;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 viewPosition = u_view * (model * vec4(a_position, 1.0));
    mat3 normalMatrix = mat3(u_view) * transpose(inverse(mat3(model)));
    v_viewPosition = viewPosition.xyz;
    v_normal = normalMatrix * a_normal;
    v_color = a_color * i_color;
    v_uv = a_uv;
    v_smoothness = i_params.x;
    gl_Position = u_projection * viewPosition;
}
)";

const char* const kMeshFragment = R"(
in vec3 v_viewPosition;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
flat in float v_smoothness;

uniform sampler2D u_texture;
uniform bool u_lit;
uniform bool u_orthographic;

out vec4 o_color;

void main() {
    vec4 albedo = v_color * texture(u_texture, v_uv);
    if (!u_lit) {
        o_color = albedo;
        return;
    }
    vec3 normal = normalize(v_normal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 toEye = u_orthographic ? vec3(0.0, 0.0, 1.0) : normalize(-v_viewPosition);
    o_color = vec4(Shade(albedo.rgb, normal, toEye, v_smoothness), albedo.a);
}
)";

// Each ball covers its outline's bounding box on screen: as one point (the
// cheapest primitive for a software rasteriser) or, where a point cannot
// show it (partly off the viewport, or larger than the largest point), as a
// quad. The fragment shader then traces the sphere exactly and writes its
// depth.
const char* const kSphereVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_sphere;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_params;

uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec2 u_viewportSize;
// Smooth edges shade a little beyond the outline.
uniform float u_edgeMargin;

flat out vec3 v_center;
flat out float v_radius;
flat out vec4 v_color;
flat out float v_smoothness;

// The outline along one screen axis, as slopes (coordinate over distance
// ahead) of the two lines from the eye that touch the sphere in the plane of
// that axis and the view direction.
vec2 TangentSlopes(float across, float ahead, float radius) {
    float tangent = sqrt(max(across * across + ahead * ahead - radius * radius, 0.0));
    return vec2((across * tangent - ahead * radius) / (ahead * tangent + across * radius),
                (across * tangent + ahead * radius) / (ahead * tangent - across * radius));
}

void main() {
    vec3 center = (u_view * vec4(i_sphere.xyz, 1.0)).xyz;
    float radius = i_sphere.w;
    v_center = center;
    v_radius = radius;
    v_color = i_color;
    v_smoothness = i_params.x;
    vec2 scale = vec2(u_projection[0][0], u_projection[1][1]);
#ifdef ORTHOGRAPHIC
    vec2 low = scale * (center.xy - radius) + u_projection[3].xy;
    vec2 high = scale * (center.xy + radius) + u_projection[3].xy;
#else
    float ahead = -center.z;
    if (ahead - radius <= 1e-4) {
        // Touching or behind the eye: no outline to draw.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec2 offset = -vec2(u_projection[2][0], u_projection[2][1]);
    vec2 spanX = TangentSlopes(center.x, ahead, radius);
    vec2 spanY = TangentSlopes(center.y, ahead, radius);
    vec2 low = vec2(spanX.x, spanY.x) * scale + offset;
    vec2 high = vec2(spanX.y, spanY.y) * scale + offset;
#endif
    // Only clipping sees this depth (the fragments write their own), so it
    // stays inside the clip volume for a ball crossing the near plane.
    vec4 front = u_projection * vec4(center.xy, center.z + radius, 1.0);
    float depth = clamp(front.z / front.w, -1.0, 1.0);
    vec2 margin = u_edgeMargin * 2.0 / u_viewportSize;
#ifdef POINTS
    vec2 size = (high - low) * 0.5 * u_viewportSize;
    gl_PointSize = max(size.x, size.y) + 2.0 * u_edgeMargin;
    gl_Position = vec4((low + high) * 0.5, depth, 1.0);
#else
    vec2 corner = mix(low - margin, high + margin, a_corner * 0.5 + 0.5);
    gl_Position = vec4(corner, depth, 1.0);
#endif
}
)";

const char* const kSphereFragment = R"(
flat in vec3 v_center;
flat in float v_radius;
flat in vec4 v_color;
flat in float v_smoothness;

uniform vec4 u_depthRows;
uniform vec4 u_viewportToNdc;
uniform vec4 u_ndcToRay;

out vec4 o_color;

void main() {
    vec2 ndc = gl_FragCoord.xy * u_viewportToNdc.xy + u_viewportToNdc.zw;
    vec2 rayXY = ndc * u_ndcToRay.xy + u_ndcToRay.zw;
#ifdef ORTHOGRAPHIC
    vec3 origin = vec3(rayXY, 0.0);
    vec3 ray = vec3(0.0, 0.0, -1.0);
#else
    vec3 origin = vec3(0.0);
    vec3 ray = normalize(vec3(rayXY, -1.0));
#endif
    vec3 fromCenter = origin - v_center;
    float along = dot(fromCenter, ray);
    float missSquared = dot(fromCenter, fromCenter) - along * along;
    float radiusSquared = v_radius * v_radius;
    float coverage = 1.0;
#ifdef SMOOTH_EDGES
    // Multisampled targets get partial coverage over the outline's last
    // pixel (a half at the exact edge) for smooth edges.
    float miss = sqrt(max(missSquared, 0.0));
    coverage = clamp(0.5 + (v_radius - miss) / max(fwidth(miss), 1e-6), 0.0, 1.0);
    if (coverage < 0.01) discard;
#else
    if (missSquared > radiusSquared) discard;
#endif
    float inside = sqrt(max(radiusSquared - missSquared, 0.0));
    vec3 hit = origin + ray * (-along - inside);
    vec3 normal = (hit - v_center) / v_radius;
    // The projection's z and w rows, all that depth needs.
    float ndcDepth = (u_depthRows.x * hit.z + u_depthRows.y) / (u_depthRows.z * hit.z + u_depthRows.w);
    gl_FragDepth = clamp(ndcDepth * 0.5 + 0.5, 0.0, 1.0);
    // A darker rim where the surface turns away from the eye, as on a glossy
    // marble: a white ball on a pale floor keeps its outline, and balls in a
    // heap read one by one.
    float facing = max(dot(normal, -ray), 0.0);
    float rim = mix(0.5, 1.0, smoothstep(0.1, 0.8, facing));
    o_color = vec4(Shade(v_color.rgb, normal, -ray, v_smoothness) * rim, coverage);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centerSize;
layout(location = 2) in vec4 i_color;

uniform mat4 u_view;
uniform mat4 u_projection;

out vec2 v_corner;
out vec4 v_color;

void main() {
    vec3 center = (u_view * vec4(i_centerSize.xyz, 1.0)).xyz;
    vec3 corner = center + vec3(a_corner * i_centerSize.w * 0.5, 0.0);
    v_corner = a_corner;
    v_color = i_color;
    gl_Position = u_projection * vec4(corner, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;

out vec4 o_color;

void main() {
    float fade = 1.0 - smoothstep(0.35, 1.0, length(v_corner));
    if (fade <= 0.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * fade);
}
)";

const char* const kTexturedVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_transform;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

const char* const kTexturedFragment = R"(
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;

out vec4 o_color;

void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// Covers the target with one triangle made from the vertex number alone, so
// the pass needs no vertex buffer.
const char* const kEdgeFilterVertex = R"(
out vec2 v_uv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Finds where brightness steps sharply between neighbours (a silhouette, a
// wall's edge), estimates the edge's direction from the four diagonal
// neighbours and blends a few samples taken along it, so a stair-stepped
// edge reads as a smooth one. Flat areas and soft gradients are left as
// they are. Alpha is the centre pixel's: the filter smooths colour only.
const char* const kEdgeFilterFragment = R"(
in vec2 v_uv;

uniform sampler2D u_texture;
uniform vec2 u_texelSize;

out vec4 o_color;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
// Below this contrast (relative to the brightest neighbour, or absolute in
// dark areas) a pixel is not on an edge.
const float kRelativeThreshold = 0.25;
const float kAbsoluteThreshold = 0.0625;
// How far along an edge samples reach, in pixels, and how much a weak
// direction estimate is damped.
const float kSpanMax = 4.0;
const float kReduceMultiplier = 1.0 / 8.0;
const float kReduceMin = 1.0 / 128.0;

void main() {
    // The neighbours are whole texels: fetched, not filtered, which is much
    // cheaper on a software rasteriser. The target's edges are clamped.
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_texture, 0) - 1;
    vec4 centre = texelFetch(u_texture, pixel, 0);
    float lumaNW = dot(texelFetch(u_texture, clamp(pixel + ivec2(-1, -1), ivec2(0), last), 0).rgb, kLuma);
    float lumaNE = dot(texelFetch(u_texture, clamp(pixel + ivec2(1, -1), ivec2(0), last), 0).rgb, kLuma);
    float lumaSW = dot(texelFetch(u_texture, clamp(pixel + ivec2(-1, 1), ivec2(0), last), 0).rgb, kLuma);
    float lumaSE = dot(texelFetch(u_texture, clamp(pixel + ivec2(1, 1), ivec2(0), last), 0).rgb, kLuma);
    float lumaM = dot(centre.rgb, kLuma);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(kAbsoluteThreshold, lumaMax * kRelativeThreshold)) {
        o_color = centre;
        return;
    }
    vec2 direction = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)),
                          (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceMultiplier, kReduceMin);
    float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
    direction = clamp(direction * scale, vec2(-kSpanMax), vec2(kSpanMax)) * u_texelSize;
    vec3 near = 0.5 * (texture(u_texture, v_uv + direction * (1.0 / 3.0 - 0.5)).rgb +
                       texture(u_texture, v_uv + direction * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = near * 0.5 + 0.25 * (texture(u_texture, v_uv - direction * 0.5).rgb +
                                     texture(u_texture, v_uv + direction * 0.5).rgb);
    float lumaWide = dot(wide, kLuma);
    // The wide blend crossed into another edge's colours: keep the near one.
    vec3 colour = lumaWide < lumaMin || lumaWide > lumaMax ? near : wide;
    o_color = vec4(colour, centre.a);
}
)";

}  // namespace

std::string GLShaderSources::MeshVertex() { return std::string(kVersion) + kMeshVertex; }
std::string GLShaderSources::MeshFragment() {
    return std::string(kVersion) + kLighting + kMeshFragment;
}
std::string GLShaderSources::SphereVertex(bool orthographic, bool points) {
    return std::string(kVersion) + (orthographic ? "#define ORTHOGRAPHIC\n" : "") +
           (points ? "#define POINTS\n" : "") + kSphereVertex;
}
std::string GLShaderSources::SphereFragment(bool orthographic, bool smoothEdges) {
    return std::string(kVersion) + (orthographic ? "#define ORTHOGRAPHIC\n" : "") +
           (smoothEdges ? "#define SMOOTH_EDGES\n" : "") + kLighting + kSphereFragment;
}
std::string GLShaderSources::ParticleVertex() { return std::string(kVersion) + kParticleVertex; }
std::string GLShaderSources::ParticleFragment() {
    return std::string(kVersion) + kParticleFragment;
}
std::string GLShaderSources::TexturedVertex() { return std::string(kVersion) + kTexturedVertex; }
std::string GLShaderSources::TexturedFragment() {
    return std::string(kVersion) + kTexturedFragment;
}
std::string GLShaderSources::EdgeFilterVertex() {
    return std::string(kVersion) + kEdgeFilterVertex;
}
std::string GLShaderSources::EdgeFilterFragment() {
    return std::string(kVersion) + kEdgeFilterFragment;
}

}  // namespace engine
