/*
 * Converts each supported value type to and from a four-component vector, so tween code can store
 * and blend its values in one form. Each specialisation pairs a runtime tag with a Pack and an
 * Unpack that reverse each other. Components a type does not use are packed as zero and ignored on
 * the way back.
 */
#pragma once

#include <concepts>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

// The value kinds a getter-and-setter tween can drive; each travels packed in a Vec4.
enum class TweenValueType { Float, Vec2, Vec3, Color, Rotation };

// Left undefined here, so a type without a specialisation fails the concept below.
template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueType kType = TweenValueType::Float;
    static Vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vec4& v) { return v.x; }
};

template <>
struct TweenValueTraits<Vec2> {
    static constexpr TweenValueType kType = TweenValueType::Vec2;
    static Vec4 Pack(const Vec2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValueTraits<Vec3> {
    static constexpr TweenValueType kType = TweenValueType::Vec3;
    static Vec4 Pack(const Vec3& v) { return {v, 0.0f}; }
    static Vec3 Unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValueTraits<Color> {
    static constexpr TweenValueType kType = TweenValueType::Color;
    static Vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// The exact return types matter: an Unpack whose result merely converts to T does not satisfy
// this.
template <class T>
concept TweenValue = requires(const T& value, const Vec4& packed) {
    { TweenValueTraits<T>::Pack(value) } -> std::same_as<Vec4>;
    { TweenValueTraits<T>::Unpack(packed) } -> std::same_as<T>;
};

}  // namespace kivo
