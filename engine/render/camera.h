#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// A view into the scene. Its projection math needs no graphics backend, so
// headless runs turn touches into rays exactly as the window does. Screen
// points are in pixels from the bottom-left corner, z being the distance in
// front of the camera in world units.
class Camera : public Behaviour {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Cameras draw in increasing depth; the later ones over the earlier ones.
    float depth = 0.0f;
    // Normalised viewport rectangle: x, y, width, height.
    float rectX = 0.0f, rectY = 0.0f, rectWidth = 1.0f, rectHeight = 1.0f;
    // The narrowest width per height the view keeps: on a narrower viewport
    // the view grows taller instead of losing its sides, so a scene framed
    // for that shape stays whole (0 keeps the height, whatever the width).
    float minimumAspect = 0.0f;

    // The enabled camera tagged "MainCamera" (the first such one).
    static Camera* main();
    static int allCamerasCount();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // How much taller than fieldOfView or orthographicSize says the view is:
    // above 1 only on a viewport narrower than minimumAspect.
    float heightScale() const;

    Matrix4x4 projectionMatrix() const;
    // World to a right-handed view space looking down -Z.
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
};

}  // namespace engine
