#include "engine/render/gl_shader_sources.h"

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

// A quad facing the eye, just large enough to hold the sphere's outline;
// the fragment shader then traces the sphere exactly and writes its depth.
const char* const kSphereVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_sphere;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_params;

uniform mat4 u_view;
uniform mat4 u_projection;
uniform bool u_orthographic;

out vec3 v_viewPosition;
flat out vec3 v_center;
flat out float v_radius;
flat out vec4 v_color;
flat out float v_smoothness;

void main() {
    vec3 center = (u_view * vec4(i_sphere.xyz, 1.0)).xyz;
    float radius = i_sphere.w;
    float distance = length(center);
    vec3 toCenter = u_orthographic ? vec3(0.0, 0.0, -1.0) : center / max(distance, 1e-6);
    vec3 up = abs(toCenter.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 right = normalize(cross(up, toCenter));
    up = cross(toCenter, right);
    // The quad touches the front of the sphere, so every point of the
    // sphere lies behind it: the depth test can then drop hidden balls
    // before their fragments are shaded (see the conservative depth below).
    float front = u_orthographic ? 0.0 : distance - radius;
    float halfSize = u_orthographic
        ? radius
        : radius * front / sqrt(max(distance * distance - radius * radius, 1e-6));
    vec3 facing = center - toCenter * radius;
    // A little margin leaves room for the edge smoothing.
    vec3 corner = facing + (right * a_corner.x + up * a_corner.y) * halfSize * 1.04;
    v_viewPosition = corner;
    v_center = center;
    v_radius = radius;
    v_color = i_color;
    v_smoothness = i_params.x;
    gl_Position = u_projection * vec4(corner, 1.0);
}
)";

const char* const kSphereFragment = R"(
in vec3 v_viewPosition;
flat in vec3 v_center;
flat in float v_radius;
flat in vec4 v_color;
flat in float v_smoothness;

uniform vec4 u_depthRows;
uniform bool u_orthographic;
uniform bool u_alphaToCoverage;

out vec4 o_color;

void main() {
    vec3 origin = u_orthographic ? vec3(v_viewPosition.xy, 0.0) : vec3(0.0);
    vec3 ray = u_orthographic ? vec3(0.0, 0.0, -1.0) : normalize(v_viewPosition);
    vec3 fromCenter = origin - v_center;
    float along = dot(fromCenter, ray);
    float missSquared = dot(fromCenter, fromCenter) - along * along;
    float radiusSquared = v_radius * v_radius;
    // Multisampled targets get partial coverage over the outline's last
    // pixel (a half at the exact edge) for smooth edges; otherwise a pixel
    // is in when its centre is.
    float coverage = 1.0;
    if (u_alphaToCoverage) {
        float miss = sqrt(max(missSquared, 0.0));
        coverage = clamp(0.5 + (v_radius - miss) / max(fwidth(miss), 1e-6), 0.0, 1.0);
        if (coverage < 0.01) discard;
    } else if (missSquared > radiusSquared) {
        discard;
    }
    float inside = sqrt(max(radiusSquared - missSquared, 0.0));
    vec3 hit = origin + ray * (-along - inside);
    vec3 normal = (hit - v_center) / v_radius;
    // The projection's z and w rows, all that depth needs.
    float ndcDepth = (u_depthRows.x * hit.z + u_depthRows.y) / (u_depthRows.z * hit.z + u_depthRows.w);
    gl_FragDepth = clamp(ndcDepth * 0.5 + 0.5, 0.0, 1.0);
    vec3 toEye = -ray;
    o_color = vec4(Shade(v_color.rgb, normal, toEye, v_smoothness), coverage);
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

}  // namespace

std::string GLShaderSources::MeshVertex() { return std::string(kVersion) + kMeshVertex; }
std::string GLShaderSources::MeshFragment() {
    return std::string(kVersion) + kLighting + kMeshFragment;
}
std::string GLShaderSources::SphereVertex() { return std::string(kVersion) + kSphereVertex; }
std::string GLShaderSources::SphereFragment(bool conservativeDepth) {
    // Promising depths only ever further than the quad's keeps early depth
    // rejection working although the shader writes depth.
    const char* const depthPromise =
        "#extension GL_ARB_conservative_depth : require\n"
        "layout(depth_greater) out float gl_FragDepth;\n";
    return std::string(kVersion) + (conservativeDepth ? depthPromise : "") + kLighting +
           kSphereFragment;
}
std::string GLShaderSources::ParticleVertex() { return std::string(kVersion) + kParticleVertex; }
std::string GLShaderSources::ParticleFragment() {
    return std::string(kVersion) + kParticleFragment;
}
std::string GLShaderSources::TexturedVertex() { return std::string(kVersion) + kTexturedVertex; }
std::string GLShaderSources::TexturedFragment() {
    return std::string(kVersion) + kTexturedFragment;
}
