#include "optics/Rims.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "optics/Solid.h"

namespace vitrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

double cross(RimPoint a, RimPoint b, RimPoint q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); }

// Local point turned by the glass tilt about the y axis.
float4 tilted(float x, float y, float z, float2 tilt) {
    return {x * tilt.x + z * tilt.y, y, z * tilt.x - x * tilt.y, 0.0f};
}

void appendWedgeCorners(const Optics& optics, std::vector<float4>& corners) {
    const float T = optics.thickness, h = 0.58f * optics.bend;
    for (float x : {0.065f, 0.89f})
        for (float y : {-0.71f, 0.71f}) {
            corners.push_back(tilted(x, y, -T, optics.tilt));
            corners.push_back(tilted(x, y, h * (x - 0.065f), optics.tilt));
        }
}

void appendPrismCorners(const Optics& optics, std::vector<float4>& corners) {
    const bool jewel = optics.optic == 9;
    const int n = jewel ? (optics.cutSides < 3 ? 3 : std::min(optics.cutSides, 10)) : 3;
    const float r0 = jewel ? 0.48f : 0.34f;
    const float R = static_cast<float>(r0 / std::cos(kPi / n));
    const float T = optics.thickness, h = 0.58f * optics.bend;
    for (int k = 0; k < n; ++k) {
        const double phi = (k + 0.75) * 2.0 * kPi / n;
        const float vx = R * static_cast<float>(std::cos(phi)), vy = R * static_cast<float>(std::sin(phi));
        corners.push_back(tilted(vx, vy, 0.0f, optics.tilt));
        corners.push_back(tilted(vx, vy, -T, optics.tilt));
        if (jewel) corners.push_back(tilted(0.44f * vx, 0.44f * vy, 0.56f * h * r0, optics.tilt));
    }
}

// Stores a hull as a rim: vertices with the inward unit normal of the edge to
// the next vertex, and the centroid.
void storeRim(const std::vector<RimPoint>& hull, ProjectedRim& rim) {
    const int count = static_cast<int>(std::min<size_t>(hull.size(), kMaxRimPoints));
    rim.count = count;
    double cx = 0.0, cy = 0.0;
    for (int i = 0; i < count; ++i) {
        const RimPoint v = hull[i], next = hull[(i + 1) % count];
        const double ex = next.x - v.x, ey = next.y - v.y;
        const double len = std::sqrt(ex * ex + ey * ey);
        const double nx = len > 0.0 ? -ey / len : 0.0, ny = len > 0.0 ? ex / len : 0.0;
        rim.points[i] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(nx),
                         static_cast<float>(ny)};
        cx += v.x;
        cy += v.y;
    }
    if (count > 0) {
        rim.centroid = {static_cast<float>(cx / count), static_cast<float>(cy / count)};
    } else {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        rim.centroid = {nan, nan};
    }
}

} // namespace

std::vector<RimPoint> convexHull(std::vector<RimPoint>& points) {
    std::sort(points.begin(), points.end(),
              [](RimPoint a, RimPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](RimPoint a, RimPoint b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.empty()) return {};
    std::vector<RimPoint> hull;
    hull.reserve(2 * points.size());
    const auto push = [&hull](RimPoint q, size_t floor) {
        while (hull.size() >= floor + 2 && cross(hull[hull.size() - 2], hull.back(), q) <= 1e-10) hull.pop_back();
        hull.push_back(q);
    };
    for (const RimPoint& q : points) push(q, 0);
    const size_t lower = hull.size() - 1;
    for (size_t i = points.size() - 1; i-- > 0;) push(points[i], lower);
    hull.pop_back();
    return hull;
}

void reduceHull(std::vector<RimPoint>& hull, int maxCount) {
    while (static_cast<int>(hull.size()) > maxCount && hull.size() > 3) {
        const size_t n = hull.size();
        size_t weakest = 0;
        double smallest = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < n; ++i) {
            const double area = std::fabs(cross(hull[(i + n - 1) % n], hull[i], hull[(i + 1) % n]));
            if (area < smallest) {
                smallest = area;
                weakest = i;
            }
        }
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(weakest));
    }
}

std::vector<float4> rimCorners(const Optics& optics) {
    std::vector<float4> corners;
    if (optics.transformed == 1) {
        solidCorners(optics, corners);
    } else if (optics.optic == 7) {
        appendWedgeCorners(optics, corners);
    } else if (optics.optic == 8 || optics.optic == 9) {
        appendPrismCorners(optics, corners);
    }
    return corners;
}

float prepareProjectedRims(Optics& optics) {
    const std::vector<float4> corners = rimCorners(optics);
    const float D = optics.distance + optics.thickness + 0.45f;
    float spreadFactor = 0.0f;
    for (const float4& c : corners) spreadFactor = std::fmax(spreadFactor, std::fabs(-D - c.z) / D);
    const int pupils = std::min(optics.pupilCount, kMaxPupil);
    optics.pupilSpread = 0.12825f * optics.softness * spreadFactor / std::sqrt(static_cast<float>(std::max(pupils, 1)));
    optics.solidRimBand = 2.0f * std::fmax(optics.pixelScale.x, optics.pixelScale.y) / optics.size +
                          0.095f * optics.softness * spreadFactor + optics.rimBand + optics.pupilSpread;

    std::vector<RimPoint> projected;
    projected.reserve(corners.size());
    for (int k = 0; k < pupils; ++k) {
        const float4 r = optics.pupilRays[k];
        projected.clear();
        for (const float4& c : corners) {
            const float along = (-D - c.z) / r.z;
            projected.push_back({c.x + along * r.x, c.y + along * r.y});
        }
        std::vector<RimPoint> hull = convexHull(projected);
        reduceHull(hull, kMaxRimPoints);
        storeRim(hull, optics.projectedRims[k]);
    }

    if (corners.empty()) return 0.0f;
    float zMin = corners[0].z, zMax = corners[0].z, reach = 0.0f;
    for (const float4& c : corners) {
        zMin = std::fmin(zMin, c.z);
        zMax = std::fmax(zMax, c.z);
        reach = std::fmax(reach, std::fmax(std::fabs(c.x), std::fabs(c.y)));
    }
    return (zMax - zMin) + reach;
}

void prepareTransformedBounds(Optics& optics, float extent) {
    const int rims = std::min(std::max(optics.pupilCount, 1), kMaxPupil);
    float4 box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bool any = false;
    for (int k = 0; k < rims; ++k) {
        const ProjectedRim& rim = optics.projectedRims[k];
        for (int i = 0; i < std::min(rim.count, kMaxRimPoints); ++i) {
            box.x = std::fmin(box.x, rim.points[i].x);
            box.y = std::fmin(box.y, rim.points[i].y);
            box.z = std::fmax(box.z, rim.points[i].x);
            box.w = std::fmax(box.w, rim.points[i].y);
            any = true;
        }
    }
    // A solid without corners keeps the untransformed bounds; it shows nothing.
    if (!any) return;
    const float W = std::fmax(optics.pixelScale.x, optics.pixelScale.y) * 0.66f / optics.size +
                    2.35f * 0.095f * optics.softness *
                        (1.0f + extent / (optics.distance + 0.45f + optics.thickness)) +
                    optics.rimBand + optics.solidRimBand + 1e-4f;
    optics.solidBounds = {box.x - W, box.y - W, box.z + W, box.w + W};
}

} // namespace vitrel
