#pragma once

#include "engine/math/types.h"

namespace kivo {

// Rotations whose quaternions differ by less than this (|dot| above it) count as equal.
inline constexpr float kRotationEqualDot = 0.999999f;

// Euler angles in degrees: a turn of z about z, then x about x, then y about y (q = qy * qx * qz).
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);

// The Euler angles of a rotation, each in [0, 360). The x angle is taken from [-90, 90]
// before wrapping, so a half turn about x reads back as (0, 180, 180). At x = ±90 the
// z angle reads as 0 and y carries the whole turn about the vertical.
Vec3 EulerAngles(const Quat& rotation);

// An angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

Quat AngleAxis(float degrees, const Vec3& axis);

// The rotation whose +z points along forward and whose +y lies in the plane of forward and
// up, with x = cross(up, forward) (left-handed). A zero forward gives the identity; a
// forward parallel to up gives the shortest turn from +z onto forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f));

// The angle in degrees between two rotations; 0 when they count as equal.
float Angle(const Quat& a, const Quat& b);

// Turns from towards to by at most maxDegrees, landing exactly on to when it is that close.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

}  // namespace kivo
