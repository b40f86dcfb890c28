#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace kivo {
namespace {

// Below this cosine of the x angle the y and z turns count as sharing one axis, so z reads
// as 0 instead of noise; it catches float rounding of a quaternion at x = ±90 while
// treating x as exactly ±90 there costs at most about 1e-4 degrees.
constexpr double kGimbalCosine = 1e-6;

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

struct SinCos {
    double sin;
    double cos;
};

// Exact for multiples of 90 degrees, so a half turn is exactly (0, 1, 0, 0) and not 6e-17 off.
SinCos SinCosDegrees(double degrees) {
    double rest = std::remainder(degrees, 90.0);
    long quadrant = std::lround((degrees - rest) / 90.0) & 3;
    double s = std::sin(rest * kRadiansPerDegree);
    double c = std::cos(rest * kRadiansPerDegree);
    switch (quadrant) {
        case 1: return {c, -s};
        case 2: return {-s, -c};
        case 3: return {-c, s};
        default: return {s, c};
    }
}

glm::dquat HalfTurnAbout(double degrees, const glm::dvec3& unitAxis) {
    SinCos half = SinCosDegrees(degrees * 0.5);
    return {half.cos, unitAxis * half.sin};
}

double Degrees(double radians) { return radians / kRadiansPerDegree; }

float WrapDegreesPrecise(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// The shortest turn from +z onto a unit direction.
Quat TurnFromForward(const Vec3& direction) {
    if (direction.z < -1.0f + 1e-6f) return Quat(0.0f, 0.0f, 1.0f, 0.0f);
    Vec3 axis = glm::cross(Vec3(0.0f, 0.0f, 1.0f), direction);
    return glm::normalize(Quat(1.0f + direction.z, axis.x, axis.y, axis.z));
}

}  // namespace

Quat Euler(float x, float y, float z) {
    glm::dquat qx = HalfTurnAbout(x, {1.0, 0.0, 0.0});
    glm::dquat qy = HalfTurnAbout(y, {0.0, 1.0, 0.0});
    glm::dquat qz = HalfTurnAbout(z, {0.0, 0.0, 1.0});
    return Quat(qy * qx * qz);
}

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 EulerAngles(const Quat& rotation) {
    glm::dquat q = glm::normalize(glm::dquat(rotation));
    // Entries of the rotation matrix Ry * Rx * Rz (row, column) that the angles come from.
    double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    double m01 = 2.0 * (q.x * q.y - q.w * q.z);
    double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    double sinX = -m12;
    double cosX = std::hypot(m10, m11);
    double x = Degrees(std::atan2(sinX, cosX));
    double y = 0.0;
    double z = 0.0;
    if (cosX >= kGimbalCosine) {
        y = Degrees(std::atan2(m02, m22));
        z = Degrees(std::atan2(m10, m11));
    } else if (sinX > 0.0) {
        y = Degrees(std::atan2(m01, m00));
    } else {
        y = Degrees(std::atan2(-m01, m00));
    }
    return {WrapDegreesPrecise(x), WrapDegreesPrecise(y), WrapDegreesPrecise(z)};
}

float WrapDegrees(float degrees) { return WrapDegreesPrecise(degrees); }

Quat AngleAxis(float degrees, const Vec3& axis) {
    float length = glm::length(axis);
    if (length == 0.0f) return kIdentityRotation;
    return Quat(HalfTurnAbout(degrees, glm::dvec3(axis / length)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float length = glm::length(forward);
    if (length == 0.0f) return kIdentityRotation;
    Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    float rightLength = glm::length(right);
    if (rightLength <= 1e-6f * glm::length(up)) return TurnFromForward(f);
    right /= rightLength;
    Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float Angle(const Quat& a, const Quat& b) {
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    if (dot > kRotationEqualDot) return 0.0f;
    return static_cast<float>(Degrees(2.0 * std::acos(static_cast<double>(dot))));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace kivo
