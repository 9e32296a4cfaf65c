#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. The collider pointer is valid until the end of
// the frame at most; keep a Ref to hold on to it.
struct RaycastHit {
    Vector3 point;
    // The surface normal, facing the side the ray came from.
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    // Mesh colliders only: the triangle hit (index into the mesh's triangle
    // list divided by three), its barycentric coordinate and the mesh's uv
    // there; -1 and zero otherwise.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
