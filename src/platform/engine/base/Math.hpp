#pragma once
// Small 2D maths for the ground plane: positions in metres, rotations in degrees.

#include <cmath>

namespace rr {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

/// `v` turned by `degrees` counter-clockwise.
inline Vec2 Rotated(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;  // most parents are unrotated; skip the sin and cos
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace rr
