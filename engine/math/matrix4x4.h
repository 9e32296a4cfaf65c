#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// A 4x4 transform stored column by column, the layout the GPU takes:
// m[column * 4 + row]. Vectors are columns multiplied on the right.
struct Matrix4x4 {
    float m[16] = {};

    // Defaults to all zeros.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3);

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity();

    // Scale first, then rotation, then translation, as a transform applies them.
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(Vector3 scale);

    // Camera space to clip space, for a camera looking down -Z: the near plane
    // lands on NDC z = -1 and the far plane on z = +1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // World to camera space for a camera at eye facing target. Camera space is
    // right-handed: x right, y up and the camera looking down -Z.
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    // Row and column in 0..3; anything else is a programming error (asserted;
    // clamped in release builds).
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;

    // Full projective transform, dividing by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform: cheaper, for matrices without projection.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Rotation and scale only; directions ignore translation.
    Vector3 MultiplyVector(Vector3 direction) const;

    float determinant() const;
    // A singular matrix has no inverse: zero.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

constexpr Matrix4x4::Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
    : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
        column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

constexpr Matrix4x4 Matrix4x4::identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f},
            {0.0f, 1.0f, 0.0f, 0.0f},
            {0.0f, 0.0f, 1.0f, 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}};
}

// Applies b first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, Vector4 v);

}  // namespace engine
