#include "engine/render/sphere_outline.h"

#include <cmath>

namespace engine {

namespace {

struct Span {
    float low, high;
};

// The outline along one screen axis, as slopes (coordinate over distance
// ahead) of the two lines from the eye that touch the sphere in the plane of
// that axis and the view direction.
Span TangentSlopes(float across, float ahead, float radius) {
    const float tangent =
        std::sqrt(std::fmax(across * across + ahead * ahead - radius * radius, 0.0f));
    return {(across * tangent - ahead * radius) / (ahead * tangent + across * radius),
            (across * tangent + ahead * radius) / (ahead * tangent - across * radius)};
}

}  // namespace

SphereOutline SphereOutline::Of(const Vector3& viewCentre, float radius,
                                const Matrix4x4& projection, bool orthographic, float width,
                                float height) {
    SphereOutline outline;
    const float scaleX = projection.m[0], scaleY = projection.m[5];
    float lowX, highX, lowY, highY;  // normalised device coordinates
    float inner;                     // in the same units
    if (orthographic) {
        const float offsetX = projection.m[12], offsetY = projection.m[13];
        lowX = scaleX * (viewCentre.x - radius) + offsetX;
        highX = scaleX * (viewCentre.x + radius) + offsetX;
        lowY = scaleY * (viewCentre.y - radius) + offsetY;
        highY = scaleY * (viewCentre.y + radius) + offsetY;
        inner = 1.0f;  // the outline is the circle itself
    } else {
        const float ahead = -viewCentre.z;
        // The shaders refuse the same spheres (see kSphereVertex).
        if (ahead - radius <= 1e-4f) return outline;
        const Span x = TangentSlopes(viewCentre.x, ahead, radius);
        const Span y = TangentSlopes(viewCentre.y, ahead, radius);
        const float offsetX = -projection.m[8], offsetY = -projection.m[9];
        lowX = x.low * scaleX + offsetX;
        highX = x.high * scaleX + offsetX;
        lowY = y.low * scaleY + offsetY;
        highY = y.high * scaleY + offsetY;
        // The outline is an ellipse whose short half-axis is never shorter
        // than it is for the same sphere straight ahead: the tangent of the
        // angle the sphere fills, in image-plane units.
        const float distanceSquared = viewCentre.sqrMagnitude();
        inner = radius / std::sqrt(distanceSquared - radius * radius);
    }
    outline.valid = true;
    outline.minX = (lowX + 1.0f) * 0.5f * width;
    outline.maxX = (highX + 1.0f) * 0.5f * width;
    outline.minY = (lowY + 1.0f) * 0.5f * height;
    outline.maxY = (highY + 1.0f) * 0.5f * height;
    // Pixels per image-plane unit are the same on both axes for an
    // undistorted projection; the smaller one keeps the circle inside anyway.
    const float perUnit = orthographic ? std::fmin((outline.maxX - outline.minX) * 0.5f,
                                                   (outline.maxY - outline.minY) * 0.5f)
                                       : std::fmin(scaleX * 0.5f * width, scaleY * 0.5f * height);
    outline.innerRadius = inner * perUnit;
    return outline;
}

}  // namespace engine
