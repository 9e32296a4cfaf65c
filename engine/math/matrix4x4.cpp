#include "engine/math/matrix4x4.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_check.h"

namespace engine {

namespace {

// A row or column outside 0..3 is a programming error: checked builds stop
// on it, a release build uses the nearest one instead of failing the game.
int CheckedIndex(int index) {
    ENGINE_CHECK(index >= 0 && index <= 3, "Matrix4x4 row or column outside 0..3");
    return std::clamp(index, 0, 3);
}

// 2x2 determinants of the top two rows (s) and the bottom two rows (c); the
// determinant and the inverse are both built from them.
struct Minors {
    float s[6];
    float c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
    auto e = [&a](int row, int column) { return a.m[column * 4 + row]; };
    return {{e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1), e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2),
             e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3), e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2),
             e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3), e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3)},
            {e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1), e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2),
             e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3), e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2),
             e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3), e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3)}};
}

float DeterminantFrom(const Minors& n) {
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
           n.s[5] * n.c[0];
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    return {Vector4(rotation * Vector3::right() * scale.x, 0.0f),
            Vector4(rotation * Vector3::up() * scale.y, 0.0f),
            Vector4(rotation * Vector3::forward() * scale.z, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zFar * zNear / depth;
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 result = identity();
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    const Quaternion facing = Quaternion::LookRotation(target - eye, up);
    const Vector3 right = facing * Vector3::right();
    const Vector3 cameraUp = facing * Vector3::up();
    // Camera space looks down -Z, so the world forward axis flips.
    const Vector3 backward = -(facing * Vector3::forward());
    const Matrix4x4 rows{
        Vector4(right, -Vector3::Dot(right, eye)), Vector4(cameraUp, -Vector3::Dot(cameraUp, eye)),
        Vector4(backward, -Vector3::Dot(backward, eye)), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
    return rows.transpose();
}

float& Matrix4x4::operator()(int row, int column) {
    return m[CheckedIndex(column) * 4 + CheckedIndex(row)];
}

float Matrix4x4::operator()(int row, int column) const {
    return const_cast<Matrix4x4&>(*this)(row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const {
    const float* c = &m[CheckedIndex(index) * 4];
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    const int row = CheckedIndex(index);
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 clip = *this * Vector4(point, 1.0f);
    return Vector3(clip.x, clip.y, clip.z) / clip.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    return MultiplyVector(point) + Vector3(m[12], m[13], m[14]);
}

Vector3 Matrix4x4::MultiplyVector(Vector3 direction) const {
    return {m[0] * direction.x + m[4] * direction.y + m[8] * direction.z,
            m[1] * direction.x + m[5] * direction.y + m[9] * direction.z,
            m[2] * direction.x + m[6] * direction.y + m[10] * direction.z};
}

float Matrix4x4::determinant() const { return DeterminantFrom(ComputeMinors(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors n = ComputeMinors(*this);
    const float det = DeterminantFrom(n);
    if (det == 0.0f) return zero();
    const float k = 1.0f / det;
    const float* s = n.s;
    const float* c = n.c;
    auto e = [this](int row, int column) { return m[column * 4 + row]; };
    Matrix4x4 r;
    r(0, 0) = (e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]) * k;
    r(0, 1) = (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]) * k;
    r(0, 2) = (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]) * k;
    r(0, 3) = (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]) * k;
    r(1, 0) = (-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]) * k;
    r(1, 1) = (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]) * k;
    r(1, 2) = (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]) * k;
    r(1, 3) = (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]) * k;
    r(2, 0) = (e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]) * k;
    r(2, 1) = (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]) * k;
    r(2, 2) = (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]) * k;
    r(2, 3) = (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]) * k;
    r(3, 0) = (-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]) * k;
    r(3, 1) = (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]) * k;
    r(3, 2) = (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]) * k;
    r(3, 3) = (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]) * k;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return {a * b.GetColumn(0), a * b.GetColumn(1), a * b.GetColumn(2), a * b.GetColumn(3)};
}

Vector4 operator*(const Matrix4x4& matrix, Vector4 v) {
    return matrix.GetColumn(0) * v.x + matrix.GetColumn(1) * v.y + matrix.GetColumn(2) * v.z +
           matrix.GetColumn(3) * v.w;
}

}  // namespace engine
