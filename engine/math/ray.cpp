#include "engine/math/ray.h"

Ray::Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}
