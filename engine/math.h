/*
 * Small value types for positions, rotation and colour, plus scalar helpers. They hold plain
 * floats and own nothing, so they are passed and returned by value. A Vector2 turns into a Vector3
 * by itself, with z 0, and xy() goes back by dropping z. The Lerp of the vectors and of Color
 * takes t as it comes, while Mathf::Lerp clamps it.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }

  // (3, 4) gives 5. The squares are floats, so components beyond about 1.8e19 overflow to
  // infinity.
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // With t outside 0 to 1 the result runs past the ends: from x 0 to x 10, t 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  // There is no check for s == 0; IEEE floats then give infinity or NaN.
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  constexpr Vector2& operator+=(Vector2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  // Exact comparison with no tolerance, so computed values that differ in the last bit are
  // unequal; Mathf::Approximately compares single floats loosely.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Assigning a Vector2 to a Vector3 goes through here and so resets z to 0.
  constexpr Vector3(Vector2 v)
      : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the 2D engines do

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }

  constexpr Vector2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Depth counts: points with equal x and y but z 0 and 3 are 3 apart. Take xy() of both for the
  // distance in the plane.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Multiplies component by component: (2, 3, 4) by (1, 0, 2) gives (2, 0, 8).
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  constexpr Vector3& operator+=(Vector3 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  friend constexpr bool operator==(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
};

// 2D rotation: an angle about z in degrees (x and y angles are kept only so Euler() reads the
// same).
struct Quaternion {
  float angle = 0.0f;

  static constexpr Quaternion identity() { return {}; }
  static constexpr Quaternion Euler(float /*x*/, float /*y*/, float z) { return Quaternion{z}; }
  constexpr float eulerZ() const { return angle; }
  // Turns about one axis simply add up, in either order. The sum is not wrapped: 350 and 20 give
  // 370, which does not compare equal to 10.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) { return {a.angle + b.angle}; }
  friend constexpr bool operator==(Quaternion a, Quaternion b) { return a.angle == b.angle; }
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Black with no alpha, so a Lerp from here to white passes through half-transparent grey; to
  // fade white alone, start from white with a = 0.
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  friend constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
// NaN fails both comparisons and comes back as NaN.
constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Expects lo <= hi. With the bounds swapped the lower test wins: Clamp(5, 8, 2) gives 8.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Stops at the ends: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance grows with the operands: about 0.00001 near zero, but about 0.02 around 1000, so
// 1000 and 1000.01 count as equal.
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a) + std::fabs(b));
}
}  // namespace Mathf

}  // namespace engine
