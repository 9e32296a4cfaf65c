#include "engine/math/ray.h"

namespace engine {

Ray::Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

}  // namespace engine
