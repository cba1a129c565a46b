#include "optics/Solid.h"

#include <algorithm>
#include <cmath>

namespace vitrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Direction {
    float x, y, z;
};

// Local direction turned by the tilt about y, then (transformed only) by the
// pitch about x.
Direction oriented(const Optics& optics, Direction v) {
    const float ct = optics.tilt.x, st = optics.tilt.y;
    Direction t{v.x * ct + v.z * st, v.y, v.z * ct - v.x * st};
    if (optics.transformed != 1) return t;
    const float cp = optics.pitch.x, sp = optics.pitch.y;
    return {t.x, t.y * cp + t.z * sp, t.z * cp - t.y * sp};
}

// Appends the plane n.q <= w, with n and w divided by the length of n.
void addPlane(Optics& optics, Direction localNormal, float w) {
    const Direction n = oriented(optics, localNormal);
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (optics.solidPlaneCount >= kMaxSolidPlanes) return;
    optics.solidPlanes[optics.solidPlaneCount++] = {n.x / len, n.y / len, n.z / len, w / len};
}

int prismSides(const Optics& optics) {
    if (optics.optic != 9) return 3;
    return optics.cutSides < 3 ? 3 : std::min(optics.cutSides, 10);
}

bool stretched(const Optics& optics) {
    return optics.transformed == 1 && (optics.stretch.x != 1.0f || optics.stretch.y != 1.0f);
}

void addWedgePlanes(Optics& optics, float h, float T) {
    const float sx = optics.transformed == 1 ? optics.stretch.x : 1.0f;
    const float sy = optics.transformed == 1 ? optics.stretch.y : 1.0f;
    const float norm = std::sqrt(1.0f + h * h);
    addPlane(optics, {-h / norm, 0.0f, 1.0f / norm}, -0.065f * sx * h / norm);
    addPlane(optics, {0.0f, 0.0f, -1.0f}, T);
    addPlane(optics, {-1.0f, 0.0f, 0.0f}, -0.065f * sx);
    addPlane(optics, {1.0f, 0.0f, 0.0f}, 0.89f * sx);
    addPlane(optics, {0.0f, 1.0f, 0.0f}, 0.71f * sy);
    addPlane(optics, {0.0f, -1.0f, 0.0f}, 0.71f * sy);
}

// Crown, pavilion and girdle for every side, footprint half-planes, and the
// jewel's table.
void addPrismPlanes(Optics& optics, float h, float T, float o, float b, float t) {
    const bool jewel = optics.optic == 9;
    const int n = prismSides(optics);
    const float r0 = jewel ? 0.48f : 0.34f;
    const float R = static_cast<float>(r0 / std::cos(kPi / n));
    const float C = 0.23f * h;
    const float ct = optics.tilt.x, st = optics.tilt.y;
    const bool stretch = stretched(optics);
    const float sx = optics.stretch.x, sy = optics.stretch.y;
    for (int k = 0; k < n; ++k) {
        const double phi = (k + 0.25) * 2.0 * kPi / n;
        float jx = static_cast<float>(std::cos(phi)), jy = static_cast<float>(std::sin(phi));
        float d = r0;
        if (stretch) {
            const float ux = jx / sx, uy = jy / sy, len = std::sqrt(ux * ux + uy * uy);
            jx = ux / len;
            jy = uy / len;
            d = -HUGE_VALF;
            for (int v = 0; v < n; ++v) {
                const double psi = (v + 0.75) * 2.0 * kPi / n;
                const float px = R * sx * static_cast<float>(std::cos(psi));
                const float py = R * sy * static_cast<float>(std::sin(psi));
                d = std::fmax(d, px * jx + py * jy);
            }
        }
        addPlane(optics, {h * jx, h * jy, 1.0f}, h * d);
        addPlane(optics, {C * jx, C * jy, -1.0f}, C * d + T);
        addPlane(optics, {jx, jy, 0.0f}, d);
        if (optics.transformed != 1 && optics.solidCullCount < kMaxCullEdges) {
            const float ex = jx / ct;
            const float lean = std::fmax(o * jx * st / ct, b * jx * st / ct);
            optics.solidCullEdges[optics.solidCullCount++] = {ex, jy, 0.0f,
                                                              std::sqrt(ex * ex + jy * jy) * t + lean + r0};
        }
    }
    if (jewel) {
        const float table = 0.56f * h * r0 * (stretch ? std::sqrt(sx * sy) : 1.0f);
        addPlane(optics, {0.0f, 0.0f, 1.0f}, table);
    }
}

} // namespace

void prepareSolid(Optics& optics) {
    optics.solidPlaneCount = 0;
    optics.solidCullCount = 0;
    const bool wedge = optics.optic == 7;
    const float h = 0.58f * optics.bend;
    const float C = 0.23f * h;
    const float T = optics.thickness;
    const int n = prismSides(optics);
    const float r0 = optics.optic == 9 ? 0.48f : 0.34f;
    const float R = static_cast<float>(r0 / std::cos(kPi / n));

    const float top = wedge ? 0.825f * h : 0.48f * h;
    const float bottom = wedge ? -T : -T - 0.48f * C;
    const float left = wedge ? -0.065f : R;
    const float halfHeight = wedge ? 0.71f : R;
    const float right = wedge ? 0.89f : R;
    const float margin = std::fmax(optics.pixelScale.x, optics.pixelScale.y) * 0.66f / optics.size +
                         2.35f * 0.095f * optics.softness *
                             (1.0f + (T + top + right) / (optics.distance + 0.45f + T)) +
                         optics.rimBand + 1e-4f;
    const float ct = optics.tilt.x, st = optics.tilt.y;
    optics.solidBounds = {std::fmin(top * st, bottom * st) - left * ct - margin, -halfHeight - margin,
                          std::fmax(top * st, bottom * st) + right * ct + margin, halfHeight + margin};

    if (wedge)
        addWedgePlanes(optics, h, T);
    else
        addPrismPlanes(optics, h, T, top, bottom, margin);
    if (optics.transformed == 1) optics.solidCullCount = 0;
}

void solidCorners(const Optics& optics, std::vector<float4>& corners) {
    const int count = std::min(optics.solidPlaneCount, kMaxSolidPlanes);
    const float4* P = optics.solidPlanes;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k) {
                const double a[3] = {P[i].x, P[i].y, P[i].z}, b[3] = {P[j].x, P[j].y, P[j].z},
                             c[3] = {P[k].x, P[k].y, P[k].z};
                const double w[3] = {P[i].w, P[j].w, P[k].w};
                const auto det3 = [](const double* r0, const double* r1, const double* r2) {
                    return r0[0] * (r1[1] * r2[2] - r1[2] * r2[1]) - r0[1] * (r1[0] * r2[2] - r1[2] * r2[0]) +
                           r0[2] * (r1[0] * r2[1] - r1[1] * r2[0]);
                };
                const double det = det3(a, b, c);
                if (std::fabs(det) < 1e-9) continue;
                // Cramer's rule: replace one column at a time by w.
                const double ax[3] = {w[0], a[1], a[2]}, bx[3] = {w[1], b[1], b[2]}, cx[3] = {w[2], c[1], c[2]};
                const double ay[3] = {a[0], w[0], a[2]}, by[3] = {b[0], w[1], b[2]}, cy[3] = {c[0], w[2], c[2]};
                const double az[3] = {a[0], a[1], w[0]}, bz[3] = {b[0], b[1], w[1]}, cz[3] = {c[0], c[1], w[2]};
                const double x = det3(ax, bx, cx) / det, y = det3(ay, by, cy) / det, z = det3(az, bz, cz) / det;
                bool inside = true;
                for (int m = 0; m < count && inside; ++m)
                    inside = P[m].w + 1e-5 >= x * P[m].x + y * P[m].y + z * P[m].z;
                if (!inside) continue;
                bool known = false;
                for (const float4& q : corners)
                    if (std::fabs(q.x - x) + std::fabs(q.y - y) + std::fabs(q.z - z) < 1e-5) {
                        known = true;
                        break;
                    }
                if (!known)
                    corners.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f});
            }
}

} // namespace vitrel
