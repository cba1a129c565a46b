// Small value types for the per-pixel code: two- and four-float vectors and
// the handful of scalar helpers every renderer file shares.
#pragma once

#include <cmath>
#include <cstdint>

namespace vitrel {

struct float2 {
    float x, y;
};

struct float4 {
    float x, y, z, w;
};

inline float2 operator+(float2 a, float2 b) { return {a.x + b.x, a.y + b.y}; }
inline float2 operator-(float2 a, float2 b) { return {a.x - b.x, a.y - b.y}; }
inline float2 operator-(float2 a) { return {-a.x, -a.y}; }
inline float2 operator*(float2 a, float s) { return {a.x * s, a.y * s}; }
inline float2 operator*(float s, float2 a) { return {a.x * s, a.y * s}; }
inline float2 operator*(float2 a, float2 b) { return {a.x * b.x, a.y * b.y}; }
inline float2 operator/(float2 a, float s) { return {a.x / s, a.y / s}; }
inline float2 operator/(float2 a, float2 b) { return {a.x / b.x, a.y / b.y}; }
inline float2& operator+=(float2& a, float2 b) { a = a + b; return a; }
inline float2& operator-=(float2& a, float2 b) { a = a - b; return a; }
inline float2& operator*=(float2& a, float s) { a = a * s; return a; }

inline float dot(float2 a, float2 b) { return a.x * b.x + a.y * b.y; }
inline float length(float2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

inline float4 operator+(float4 a, float4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline float4 operator-(float4 a, float4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline float4 operator*(float4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float4 operator*(float s, float4 a) { return a * s; }
inline float4 operator*(float4 a, float4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline float4& operator+=(float4& a, float4 b) { a = a + b; return a; }
inline float4& operator*=(float4& a, float s) { a = a * s; return a; }

inline float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
inline float clampf(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// x^2 (3 - 2x) after clamping x to [0, 1].
inline float smoothstep(float x) {
    x = clamp01(x);
    return x * x * (3.0f - 2.0f * x);
}

inline float luma(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
inline float luma(float4 c) { return luma(c.x, c.y, c.z); }

inline float mixf(float a, float b, float t) { return a + (b - a) * t; }

// std::fmax / std::fmin without the library call (a NaN argument yields the
// other one, as there); plain comparisons the compiler keeps inline.
inline float maxNum(float a, float b) { return (a > b || b != b) ? a : b; }
inline float minNum(float a, float b) { return (a < b || b != b) ? a : b; }

} // namespace vitrel
