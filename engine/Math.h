#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace twinpath {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
using Quat = glm::quat;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // Spelled out: Color(r, g, b, a) is aggregate initialisation only from
    // clang 16 on, and the browser build's compiler is older.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color&) const = default;
};

// Euler angles in degrees, applied z first, then x, then y (R = Ry * Rx * Rz).
Quat EulerToQuat(const Vec3& degrees);
// The inverse of EulerToQuat, angles in [0, 360).
Vec3 QuatToEuler(const Quat& q);

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace twinpath
