// The two six-armed snowflakes: a hub, six arms and side branches that
// leave each arm at 60 degrees, united by taking the strongest piece.
#include <cmath>

#include "optics/ShapesCatalog.h"

namespace vitrel {
namespace {

constexpr float kSin60 = 0.866025388f;

struct Branch {
    float start;     // R0, along the arm
    float length;
    float halfWidth;
};

struct Snowflake {
    float hubSize;
    float2 hubFacet;
    float armReach;     // the arm tip sits at R = armReach
    float armWidth;     // half-width at the hub ...
    float armTaper;     // ... narrowing by this much per unit of R
    float2 armFacet;
    float4 branchFacet; // (f1, f2) = (x·s − y, −z·s − w), s the branch side
    int branchCount;
    Branch branches[4];
};

constexpr Snowflake kCrystal = {
    0.16f, {-0.346410155f, -0.2f}, 0.62f, 0.058f, 0.012f, {-0.08f, -0.62f},
    {0.536935747f, 0.04f, 0.31f, 0.0692820325f}, 2,
    {{0.24f, 0.11f, 0.032f}, {0.4f, 0.19f, 0.042f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};

constexpr Snowflake kFern = {
    0.078f, {-0.311769158f, -0.18f}, 0.64f, 0.032f, 0.0f, {-0.06f, -0.6f},
    {0.519615233f, 0.03f, 0.3f, 0.0519615225f}, 4,
    {{0.17f, 0.17f, 0.022f}, {0.27f, 0.14f, 0.022f}, {0.37f, 0.094f, 0.022f}, {0.47f, 0.032f, 0.022f}}};

constexpr float2 kArms[6] = {{0.0f, 1.0f},   {-kSin60, 0.5f}, {-kSin60, -0.5f},
                             {0.0f, -1.0f},  {kSin60, -0.5f}, {kSin60, 0.5f}};

float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// The arm the point projects furthest onto; the first wins a tie.
float2 nearestArm(float2 p) {
    float2 arm = kArms[0];
    float best = dot(p, arm);
    for (int i = 1; i < 6; ++i) {
        const float along = dot(p, kArms[i]);
        if (along > best) {
            best = along;
            arm = kArms[i];
        }
    }
    return arm;
}

struct Piece {
    float value; // distance-like, positive inside the piece
    float2 facet;
};

Piece hubPiece(const Snowflake& f, float r, float absT) {
    return {f.hubSize - (kSin60 * r + 0.5f * absT), f.hubFacet};
}

Piece armPiece(const Snowflake& f, float r, float absT) {
    const float base = r + 0.04f;
    const float tip = 0.5f * (f.armReach - r) - kSin60 * absT;
    const float side = f.armWidth - f.armTaper * r - absT;
    return {std::fmin(base, std::fmin(tip, side)), f.armFacet};
}

Piece branchPiece(const Snowflake& f, const Branch& b, float r, float absT) {
    const float along = 0.5f * (r - b.start) + kSin60 * absT;
    const float across = 0.5f * absT - kSin60 * (r - b.start);
    const float value = std::fmin(along + 0.04f, std::fmin(0.5f * (b.length - along) - kSin60 * std::fabs(across),
                                                          b.halfWidth - std::fabs(across)));
    const float s = signOf(across);
    const float4 k = f.branchFacet;
    return {value, {k.x * s - k.y, -k.z * s - k.w}};
}

Surface snowflake(float2 p, const Snowflake& f) {
    const float2 arm = nearestArm(p);
    const float2 side = {-arm.y, arm.x};
    const float r = dot(p, arm);
    const float t = arm.x * p.y - arm.y * p.x;
    const float absT = std::fabs(t);

    Piece best = hubPiece(f, r, absT);
    const Piece armValue = armPiece(f, r, absT);
    if (armValue.value > best.value) best = armValue;
    for (int i = 0; i < f.branchCount; ++i) {
        const Piece branch = branchPiece(f, f.branches[i], r, absT);
        if (branch.value > best.value) best = branch;
    }
    const float2 slope = best.facet.x * arm + (signOf(t) * best.facet.y) * side + 0.03f * p;
    return {slope, best.value, std::fabs(best.value)};
}

} // namespace

Surface crystalSnowflake(float2 p) { return snowflake(p, kCrystal); }

Surface fernStar(float2 p) { return snowflake(p, kFern); }

} // namespace vitrel
