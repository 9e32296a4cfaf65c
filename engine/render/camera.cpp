#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The vertical field of view that a view `heightScale` times taller needs.
float ScaledFieldOfView(float fieldOfView, float heightScale) {
    if (heightScale == 1.0f) return fieldOfView;
    const float halfTangent = std::tan(fieldOfView * 0.5f * kDegreesToRadians) * heightScale;
    return 2.0f * std::atan(halfTangent) / kDegreesToRadians;
}

// Never freed: cameras still alive at program exit leave it during static
// destruction.
std::vector<Ref<Camera>>& Enabled() {
    static auto* cameras = new std::vector<Ref<Camera>>();
    return *cameras;
}

}  // namespace

Camera* Camera::main() {
    for (const Ref<Camera>& camera : Enabled()) {
        if (camera && camera->CompareTag("MainCamera")) return camera.get();
    }
    return nullptr;
}

int Camera::allCamerasCount() {
    return static_cast<int>(std::count_if(Enabled().begin(), Enabled().end(),
                                          [](const Ref<Camera>& camera) { return bool(camera); }));
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (const Ref<Camera>& camera : Enabled()) {
        if (camera) cameras.push_back(camera.get());
    }
    return cameras;
}

void Camera::OnEngineEnable() { Enabled().emplace_back(this); }

void Camera::OnEngineDisable() {
    auto& cameras = Enabled();
    std::erase_if(cameras, [this](const Ref<Camera>& camera) { return !camera || camera == this; });
}

int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(Screen::width() * rectWidth));
}

int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(Screen::height() * rectHeight));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

float Camera::heightScale() const {
    return minimumAspect > aspect() ? minimumAspect / aspect() : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize * heightScale();
        const float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(ScaledFieldOfView(fieldOfView, heightScale()), aspect(),
                                  nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera looks along its +Z; view space looks down -Z, so flip z.
    const Transform* t = transform();
    Matrix4x4 worldToLocal = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * worldToLocal;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 viewPoint = [&] {
        const float ndcX = viewport.x * 2.0f - 1.0f;
        const float ndcY = viewport.y * 2.0f - 1.0f;
        if (orthographic) {
            const float halfHeightOrtho = orthographicSize * heightScale();
            return Vector3(ndcX * halfHeightOrtho * aspect(), ndcY * halfHeightOrtho, -viewport.z);
        }
        const float halfHeight = std::tan(fieldOfView * 0.5f * kDegreesToRadians) * heightScale();
        return Vector3(ndcX * halfHeight * aspect() * viewport.z, ndcY * halfHeight * viewport.z,
                       -viewport.z);
    }();
    return worldToCameraMatrix().inverse().MultiplyPoint3x4(viewPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    return {rectX * Screen::width() + viewport.x * pixelWidth(),
            rectY * Screen::height() + viewport.y * pixelHeight(), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector3 viewport{(screen.x - rectX * Screen::width()) / pixelWidth(),
                           (screen.y - rectY * Screen::height()) / pixelHeight(), screen.z};
    return ViewportToWorldPoint(viewport);
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    return Ray(transform()->position(), nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Vector3 viewport{(screen.x - rectX * Screen::width()) / pixelWidth(),
                           (screen.y - rectY * Screen::height()) / pixelHeight(), 0.0f};
    return ViewportPointToRay(viewport);
}

}  // namespace engine
