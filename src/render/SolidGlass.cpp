#include "render/SolidGlass.h"

#include <cmath>

#include "optics/Pupil.h"
#include "optics/Pyramid.h"
#include "render/Pixel.h"
#include "render/Plates.h"
#include "render/SolidTrace.h"
#include "render/Vec3.h"

namespace vitrel {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kNoFace = -1;

// ---------------------------------------------------------------- geometry

float2 rotate(float2 v, float2 cs) { return {cs.x * v.x - cs.y * v.y, cs.y * v.x + cs.x * v.y}; }
float2 unrotate(float2 v, float2 cs) { return {cs.x * v.x + cs.y * v.y, cs.x * v.y - cs.y * v.x}; }

float blurLevelForRadius(float radius) { return 0.5f * std::log2(4.0f * radius * radius + 1.0f); }

bool outsideBounds(const Optics& optics, float2 w) {
    const float4 b = optics.solidBounds;
    return w.x < b.x || w.y < b.y || w.x > b.z || w.y > b.w;
}

bool outsideFootprint(const Optics& optics, float2 w) {
    const int count = optics.solidCullCount < kMaxCullEdges ? optics.solidCullCount : kMaxCullEdges;
    for (int i = 0; i < count; ++i) {
        const float4 e = optics.solidCullEdges[i];
        if (e.x * w.x + e.y * w.y > e.w) return true;
    }
    return false;
}

int rimPoints(const ProjectedRim& rim) {
    return rim.count < 0 ? 0 : (rim.count > kMaxRimPoints ? kMaxRimPoints : rim.count);
}

// Signed distance to a rim (positive inside), the nearest outline point and
// the inward direction there.
struct RimDistance {
    float t;
    float2 J;
    float2 b;
};

RimDistance rimDistance(const ProjectedRim& rim, float2 x) {
    const int count = rimPoints(rim);
    if (count == 0) return {1e20f, x, {1.0f, 0.0f}};
    float dmin = 0.0f;
    int nearest = 0;
    for (int i = 0; i < count; ++i) {
        const float4 P = rim.points[i];
        const float d = dot(x - float2{P.x, P.y}, float2{P.z, P.w});
        if (i == 0 || d < dmin) {
            dmin = d;
            nearest = i;
        }
    }
    const float2 ne = {rim.points[nearest].z, rim.points[nearest].w};
    if (dmin >= 0.0f) return {dmin, x - ne * dmin, ne};

    // Outside: the true distance is to the nearest segment among the edges
    // that see x on their outer side.
    float best = 1e20f;
    float2 J = x;
    for (int i = 0; i < count; ++i) {
        const float4 P = rim.points[i];
        const float2 a = {P.x, P.y};
        if (dot(x - a, float2{P.z, P.w}) >= 0.0f) continue;
        const float4 Q = rim.points[i + 1 < count ? i + 1 : 0];
        const float2 e = float2{Q.x, Q.y} - a;
        const float lambda = clamp01(dot(x - a, e) / maxNum(dot(e, e), 1e-18f));
        const float2 c = a + e * lambda;
        const float q = dot(c - x, c - x);
        if (q < best) {
            best = q;
            J = c;
        }
    }
    const float distance = std::sqrt(best);
    const float2 toRim = J - x;
    const float len = length(toRim);
    return {-distance, J, len > 1e-8f ? toRim / len : ne};
}

// Where two rim edges pass within half a pixel diagonal of w, the single-edge
// coverage misjudges the corner; blend toward the exact clipped area while
// the rim blur is below that size.
float cornerCoverage(const Optics& optics, const ProjectedRim& rim, float2 w, float offset, float cv,
                     float rb, float Oc) {
    const int count = rimPoints(rim);
    int close = 0;
    for (int i = 0; i < count; ++i) {
        const float4 P = rim.points[i];
        const float d = dot(w - float2{P.x, P.y}, float2{P.z, P.w});
        if (std::fabs(d + offset) <= Oc && ++close == 2) {
            const float a = cornerArea(rim, w, offset, optics);
            return a + smoothstep(rb / Oc) * (cv - a);
        }
    }
    return cv;
}

// ---------------------------------------------------------------- rays

struct Entry {
    bool hit;
    float distance;
    int face;
};

Entry clipEntry(const Optics& optics, float4 o, float4 direction) {
    float sIn = 0.0f;
    float sOut = 1e20f;
    int face = kNoFace;
    const int planes = optics.solidPlaneCount < kMaxSolidPlanes ? optics.solidPlaneCount : kMaxSolidPlanes;
    for (int j = 0; j < planes; ++j) {
        const float4 plane = optics.solidPlanes[j];
        const float P = dot3(plane, direction);
        const float M = plane.w - dot3(plane, o);
        if (std::fabs(P) < 1e-7f) {
            if (M < 0.0f) return {false, 0.0f, kNoFace};
            continue;
        }
        const float s = M / P;
        if (P < 0.0f && s > sIn) {
            sIn = s;
            face = j;
        } else if (P > 0.0f && s < sOut) {
            sOut = s;
        }
        if (sIn > sOut) return {false, 0.0f, kNoFace};
    }
    return {face != kNoFace, sIn, face};
}

// Pupil point of sample k in pass `pass` of `passes`: later passes turn the
// pattern and pull outer rings inward so they fill the gaps of pass 0.
float2 passPupilPoint(const Optics& optics, int k, int pass, int passes) {
    float2 pt = optics.pupil[k];
    if (pass == 0) return pt;
    const float a = pass * kPi / passes;
    const float ca = std::cos(a), sa = std::sin(a);
    pt = {pt.x * ca - pt.y * sa, pt.x * sa + pt.y * ca};
    if (k > 0) {
        const int ring = (k + 1) / 2;
        pt = pt * std::sqrt(maxNum(0.0f, 1.0f - float(pass) / float(passes * ring)));
    }
    return pt;
}

// Aberration displacement in short-side units.
float2 aberration(const Optics& optics, float2 pt, float N, float2 fd, float h2, float2 tn) {
    const float rho2 = dot(pt, pt);
    const float2 dir = optics.astigmatism < 0.0f ? tn : fd;
    return pt * N + (pt * (2.0f * dot(fd, pt)) + fd * rho2) * (0.025f * optics.coma) +
           pt * (0.026f * optics.spherical * rho2 + 0.035f * optics.curvature * h2) +
           dir * (0.04f * std::fabs(optics.astigmatism) * dot(dir, pt));
}

// Glass-local position where a ray from `from` along `dir` meets the
// background (going down) or the front plane (going up), with its slope
// toward that plane kept away from zero.
float2 projectToTarget(float4 from, float4 dir, float backZ) {
    const bool down = dir.z < 0.0f;
    const float slope = down ? minNum(dir.z, -0.035f) : maxNum(dir.z, 0.035f);
    const float k = ((down ? backZ : 1.2f) - from.z) / slope;
    return {from.x + k * dir.x, from.y + k * dir.y};
}

// ---------------------------------------------------------------- reads

struct Reader {
    const float4* source;
    const float4* pyramid;
    const Layout& layout;
    const Optics& optics;
};

// Linear blend of the two B-spline levels around a fractional level.
float4 levelled(const Reader& r, float2 position, float level) {
    const int top = r.optics.levelCount;
    const float L = clampf(level, 0.0f, float(top));
    const int l0 = int(std::floor(L));
    const float4 lower = scatterLevel(r.source, r.pyramid, r.layout, r.optics, l0, position);
    if (l0 >= top) return lower;
    const float4 upper = scatterLevel(r.source, r.pyramid, r.layout, r.optics, l0 + 1, position);
    return lower + (upper - lower) * (L - float(l0));
}

float4 hazeColour(const Reader& r, float2 position) {
    const float top = float(r.optics.levelCount);
    const float4 near = levelled(r, position, minNum(top, r.optics.hazeFineLevel));
    const float4 far = levelled(r, position, minNum(top, r.optics.hazeWideLevel));
    return near + (far - near) * 0.28f;
}

float4 plateRead(const Reader& r, float2 position, float level, int band, float2 axisA, float2 axisB,
                 float detail) {
    return plateSample(r.source, r.pyramid, r.layout, r.optics, position, level, r.optics.bands[band], axisA,
                       axisB, detail);
}

// ---------------------------------------------------------------- pixel state

struct Accumulator {
    float4 colour = {0.0f, 0.0f, 0.0f, 0.0f};
    float4 alpha = {0.0f, 0.0f, 0.0f, 0.0f};
    float coverage = 0.0f;
    int traced = 0;
    float lumaMin = 1e9f, lumaMax = -1e9f, lumaSum = 0.0f;
    int lumaCount = 0;

    void addMiss(float4 l) {
        colour += float4{l.x, l.y, l.z, 0.0f};
        alpha += float4{l.w, l.w, l.w, 0.0f};
    }
};

// Per-pixel constants of the solid path.
struct PixelFrame {
    float2 w, pixelScale;
    float m, rb, Ws, Oc, zb, kappa, pixelSize;
    float2 fd, tn;
    float h2;
    float2 axisA, axisB;
    bool near, coverageView;
    int seamCap;
};

// Outline data of one pupil sample.
struct SampleRim {
    float t;
    float2 b;
    float cv;
    float2 E;
    float le;
    float2 q;
};

bool sampleOutline(const Optics& optics, const PixelFrame& f, const RimDistance& rim0, int k, float2 q,
                   SampleRim& s) {
    s.q = q;
    if (!f.near) {
        s = {100000.0f, {1.0f, 0.0f}, 1.0f, {0.0f, 0.0f}, 0.0f, q};
        return true;
    }
    const ProjectedRim& rim = optics.projectedRims[k];
    const RimDistance d = k == 0 ? rim0 : rimDistance(rim, f.w);
    if (d.t < -f.Ws) return false;
    s.t = d.t;
    s.b = d.b;
    s.cv = pupilCoverage(d.t, f.rb, d.b, optics);
    if (f.rb < f.Oc && std::fabs(d.t) <= f.Oc) s.cv = cornerCoverage(optics, rim, f.w, 0.0f, s.cv, f.rb, f.Oc);

    s.E = {0.0f, 0.0f};
    s.le = 0.0f;
    if (optics.rimBand > 0.0f && std::fabs(d.t) < optics.rimBand) {
        const float fall = 1.0f - smoothstep(std::fabs(d.t) / optics.rimBand);
        s.E = rotate(d.b, optics.rotation) * (optics.rimChromaShift * optics.size * fall) / f.pixelScale;
        s.le = blurLevelForRadius(fall * optics.rimBlurPixels);
    }

    // Pull samples near the outline inside the rim, so their rays enter the
    // solid instead of grazing its silhouette.
    if (d.t < f.Ws) {
        const float2 Jp = d.t >= 0.0f ? f.w : d.J;
        const float2 S = rim.centroid - Jp;
        const float U = maxNum(dot(d.b, S), 1e-4f);
        const float V = clamp01(maxNum(d.t, 0.0f) / f.m);
        const float A = clamp01(std::fabs(d.t) / f.Ws);
        const float wi = minNum(((1.0f - smoothstep(A)) * 0.32f * (f.m + f.rb) + 1e-5f) / U, 0.5f);
        s.q = Jp + S * wi + (q - f.w) * smoothstep(V);
    }
    return true;
}

// Coverage of band position t, whose outline the rim's chromatic shift moves.
float bandCoverage(const Optics& optics, const PixelFrame& f, const SampleRim& s, int k, float t) {
    if (!f.near || optics.rimChromaShift == 0.0f || !(std::fabs(s.t) < f.Ws)) return s.cv;
    const float X2 = 0.55f * optics.rimChromaShift * t;
    float dc = pupilCoverage(s.t + X2, f.rb, s.b, optics);
    if (f.rb < f.Oc && std::fabs(s.t + X2) <= std::fabs(X2) + f.Oc)
        dc = cornerCoverage(optics, optics.projectedRims[k], f.w, X2, dc, f.rb, f.Oc);
    return dc;
}

// One band's read before seam refinement.
struct BandRead {
    float2 B;
    float4 U;
    float level;
    float lum;
    float reflectance;
};

// Spectral seam refinement: where neighbouring bands land more than a pixel
// apart and the band luma curves, the band is spread over its segment.
float4 refinedBand(const Reader& r, const PixelFrame& f, const BandRead* reads, int j, int count,
                   float2 shift, float le, float2 axisA, float2 axisB) {
    const BandRead& self = reads[j];
    if (count < 2) return self.U;
    const float2 prev = j > 0 ? reads[j - 1].B : self.B * 2.0f - reads[j + 1].B;
    const float2 next = j + 1 < count ? reads[j + 1].B : self.B * 2.0f - reads[j - 1].B;
    float Z;
    if (j == 0) Z = self.lum - reads[1].lum;
    else if (j + 1 == count) Z = self.lum - reads[j - 1].lum;
    else Z = reads[j - 1].lum - 2.0f * self.lum + reads[j + 1].lum;
    const float2 start = (prev + self.B) * 0.5f;
    const float2 m = (next + self.B) * 0.5f - start;
    const float span = length(m);
    if (!(span > 1.0f) || !(std::fabs(Z) > 0.04f * std::fabs(self.lum) + 0.02f)) return self.U;
    const int subs = int(minNum(std::trunc(0.4f * span) + 1.0f, float(f.seamCap)));
    const float level = maxNum(blurLevelForRadius(0.29f * span / subs), self.level);
    float4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < subs; ++i)
        sum += plateRead(r, start + m * ((i + 0.5f) / subs) + shift, level, j, axisA, axisB, le);
    return sum * (1.0f / subs);
}

float4 straightAlpha(float4 c) {
    if (c.w <= 1e-8f) return {0.0f, 0.0f, 0.0f, c.w};
    return {c.x / c.w, c.y / c.w, c.z / c.w, c.w};
}

float4 offGlass(const Optics& optics, float4 h) {
    return optics.view == 1 ? float4{0.0f, 0.0f, 0.0f, 1.0f} : h;
}

PixelFrame pixelFrame(const Optics& optics, float2 w, float2 pixelScale, float u) {
    PixelFrame f;
    f.w = w;
    f.pixelScale = pixelScale;
    f.m = maxNum(pixelScale.x, pixelScale.y) / optics.size;
    f.rb = std::sqrt(optics.rimSoftness * optics.rimSoftness + optics.pupilSpread * optics.pupilSpread);
    f.Ws = 1.5f * f.m + f.rb + std::fabs(optics.rimChromaShift);
    f.Oc = 0.5f * std::sqrt(pixelScale.x * pixelScale.x + pixelScale.y * pixelScale.y) / optics.size;
    f.zb = -(optics.distance + optics.thickness + 0.45f);
    f.pixelSize = std::sqrt(pixelScale.x * pixelScale.y);
    f.kappa = 0.59f / (f.pixelSize * std::sqrt(float(optics.pupilCount)));
    f.fd = w / std::sqrt(dot(w, w) + 0.3f);
    f.h2 = dot(f.fd, f.fd);
    f.tn = {-f.fd.y, f.fd.x};
    f.axisA = rotate(optics.plateAxis, optics.rotation) / pixelScale;
    f.axisB = rotate(optics.crossAxis, optics.rotation) / pixelScale;
    f.near = u < optics.solidRimBand;
    f.coverageView = optics.view == 1;
    const bool prism = (optics.assembly == 1 || optics.assembly == 2) && optics.assemblyPower > 0.0f;
    f.seamCap = prism ? 2 : 3;
    return f;
}

// Everything one pixel's samples share.
struct PixelRun {
    Reader reader;
    PixelFrame f;
    float2 p;
    float4 l;
    float N;  // defocus jitter radius, short-side units
    float a1; // pupil blur radius beyond the sample spacing, pixels
    int bandCount;
    bool refineSeams;
    float reflectWeight;
};

// Per-pixel state the samples build up.
struct PixelState {
    Accumulator acc;
    int firstFace = kNoFace;
    bool faceChange = false;
    bool hazeRead = false;
    float4 hz;
};

float bandBlurRadius(const Optics& optics, const PixelRun& run, float2 pt) {
    const float rho2 = dot(pt, pt);
    const PixelFrame& f = run.f;
    return run.a1 / f.kappa + 0.073f * optics.spherical * rho2 +
           0.084f * std::fabs(optics.coma) * std::sqrt(rho2 * f.h2) + 0.035f * std::fabs(optics.curvature) * f.h2 +
           0.04f * std::fabs(optics.astigmatism) * f.h2;
}

// What the front face reflects: the mirrored ray carried to its target plane.
float4 frontReflection(const Optics& optics, const PixelRun& run, const SampleRim& s, float4 X, float4 rr,
                       float2 Pab) {
    if (!(optics.reflection > 0.0f)) return run.l;
    const float2 hit = projectToTarget(X, rr, run.f.zb);
    const float2 at = Pab + rotate((hit - s.q) * optics.size, optics.rotation) / run.f.pixelScale;
    const float level = run.a1 > 0.0f ? maxNum(blurLevelForRadius(run.a1), s.le) : s.le;
    return blurredSample(run.reader.source, run.reader.pyramid, run.reader.layout, optics, at, level, s.le);
}

// Every band traced through the solid and read where it lands.
void readBands(const Optics& optics, const PixelRun& run, const SampleRim& s, GlassRay ray, const Entry& entry,
               float4 nE, float2 pt, float2 Pab, BandRead* reads) {
    const float H = bandBlurRadius(optics, run, pt);
    SolidExit exits[kMaxBands];
    traceBands(optics, ray, entry.face, nE, run.f.zb, s.q, run.bandCount, exits);
    // Without longitudinal colour every band blurs alike: one log2 per sample.
    const bool axial = optics.axial != 0.0f;
    const float commonLevel = axial ? 0.0f : maxNum(s.le, blurLevelForRadius((0.0f + H) * run.f.kappa));
    for (int j = 0; j < run.bandCount; ++j) {
        const SpectralBand& band = optics.bands[j];
        const float t = band.t;
        const SolidExit& x = exits[j];
        const float axialT = 0.03f * optics.axial * t;
        BandRead& r = reads[j];
        r.level = axial ? maxNum(s.le, blurLevelForRadius((std::fabs(axialT) + H) * run.f.kappa)) : commonLevel;
        r.B = Pab + rotate(pt * axialT + (x.position - s.q) * optics.size, optics.rotation) / run.f.pixelScale;
        r.U = plateRead(run.reader, r.B + s.E * t, r.level, j, run.f.axisA, run.f.axisB, s.le);
        r.lum = luma(r.U);
        r.reflectance = x.reflectance;
    }
}

// Haze, the front reflection and the band's coverage on top of each band
// read; returns the sample's colour and adds it to the pixel.
float4 mixBands(const Optics& optics, const PixelRun& run, const SampleRim& s, int k, const BandRead* reads,
                float4 P, PixelState& state) {
    float4 sc = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < run.bandCount; ++j) {
        const SpectralBand& band = optics.bands[j];
        const float2 shift = s.E * band.t;
        float4 col = run.refineSeams ? refinedBand(run.reader, run.f, reads, j, run.bandCount, shift, s.le,
                                                   run.f.axisA, run.f.axisB)
                                     : reads[j].U;
        if (optics.haze > 0.0f) {
            if (!state.hazeRead) {
                state.hz = hazeColour(run.reader, reads[j].B + shift);
                state.hazeRead = true;
            }
            col = col + (state.hz - col) * (0.48f * optics.haze);
        }
        const float dc = bandCoverage(optics, run.f, s, k, band.t);
        col = col + (P - col) * (run.reflectWeight * reads[j].reflectance);
        if (dc < 1.0f) col = run.l + (col - run.l) * dc;
        const float4 W = {band.weight[0], band.weight[1], band.weight[2], 0.0f};
        state.acc.colour += W * col;
        state.acc.alpha += W * col.w;
        sc += W * col;
    }
    return sc;
}

// One pupil sample from the camera side: a ray that converges on the
// background at the sample position, clipped against the solid and traced
// per band. Returns the sample's colour, or false when it misses the solid.
bool traceSample(const Optics& optics, const PixelRun& run, const SampleRim& s, int k, int pass, float2 pt,
                 PixelState& state, float4& sc) {
    const float zb = run.f.zb;
    const float2 a = pt * (0.095f * optics.softness);
    const float4 direction = pass == 0 ? optics.pupilRays[k] : normalized3(vec3(a.x / zb, a.y / zb, -1.0f));
    const float2 oxy = s.q + a * ((2.0f - zb) / -zb);
    const float4 o = vec3(oxy.x, oxy.y, 2.0f);
    const Entry entry = clipEntry(optics, o, direction);
    if (!entry.hit) return false;
    if (pass == 0) {
        if (state.firstFace == kNoFace) state.firstFace = entry.face;
        else if (entry.face != state.firstFace) state.faceChange = true;
    }

    const float4 X = add3(o, scale3(direction, entry.distance));
    float4 nE = finishedNormal(optics, X, entry.face);
    if (dot3(nE, direction) >= 0.0f) {
        const float4 plane = optics.solidPlanes[entry.face];
        nE = vec3(plane.x, plane.y, plane.z);
    }
    const float2 A = aberration(optics, pt, run.N, run.f.fd, run.f.h2, run.f.tn);
    const float2 Pab = run.p + rotate(A, optics.rotation) / run.f.pixelScale;
    const float4 P = frontReflection(optics, run, s, X, reflect3(direction, nE), Pab);

    BandRead reads[kMaxBands];
    readBands(optics, run, s, {X, direction}, entry, nE, pt, Pab, reads);
    sc = mixBands(optics, run, s, k, reads, P, state);
    return true;
}

void recordSampleLuma(Accumulator& acc, float4 sc) {
    const float y = luma(sc);
    acc.lumaMin = minNum(acc.lumaMin, y);
    acc.lumaMax = maxNum(acc.lumaMax, y);
    acc.lumaSum += y;
    ++acc.lumaCount;
}

// Away from the outline, pupil rays that entered through different faces
// with a visible luma spread mark a facet seam inside the pixel.
int seamPasses(const Optics& optics, const PixelFrame& f, const PixelState& state) {
    if (f.near || f.coverageView || optics.quality == 0 || !state.faceChange) return 1;
    const Accumulator& acc = state.acc;
    const float spread = acc.lumaMax - acc.lumaMin;
    const float floor = std::fabs(acc.lumaSum) * 0.05f / float(acc.lumaCount > 1 ? acc.lumaCount : 1) + 0.03f;
    if (!(spread > floor)) return 1;
    return optics.seamHigh ? 4 : 2;
}

// The samples' mean, with the colour normalised by the band alpha so that
// partly transparent bands do not darken it.
float4 resolvedColour(const Accumulator& acc, float T) {
    const float Sa = acc.alpha.x + acc.alpha.y + acc.alpha.z;
    const float alpha = Sa / (3.0f * T);
    const float fl = maxNum(Sa / 6.0f, 1e-8f);
    return {alpha * acc.colour.x / maxNum(fl, acc.alpha.x), alpha * acc.colour.y / maxNum(fl, acc.alpha.y),
            alpha * acc.colour.z / maxNum(fl, acc.alpha.z), alpha};
}

} // namespace

float4 solidPixel(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                  float2 p, float2 w, float2 pixelScale, float4 l, float4 h, float c) {
    const float e0 = optics.mix * (1.0f - c);
    if (!(e0 > 0.0f) || optics.pupilCount <= 0 || outsideBounds(optics, w) || outsideFootprint(optics, w))
        return offGlass(optics, h);
    const RimDistance rim0 = rimDistance(optics.projectedRims[0], w);
    if (rim0.t < -optics.solidRimBand) return offGlass(optics, h);

    const int pupilCount = optics.pupilCount < kMaxPupil ? optics.pupilCount : kMaxPupil;
    PixelRun run{{source, pyramid, layout, optics}, pixelFrame(optics, w, pixelScale, rim0.t), p, l, 0.0f, 0.0f, 0,
                 false, 0.0f};
    run.bandCount = optics.bandCount < kMaxBands ? optics.bandCount : kMaxBands;
    run.refineSeams = run.bandCount > 1 && optics.quality != 0;
    run.N = 0.024f * optics.softness * optics.softness;
    const float O = 1.475f * run.N / (run.f.pixelSize * std::sqrt(float(pupilCount)));
    run.a1 = std::sqrt(maxNum(O * O - 0.25f, 0.0f));
    run.reflectWeight = optics.reflection / (0.9f * optics.reflection + 0.1f);

    PixelState state;
    state.hz = l;
    int passes = 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int k = 0; k < pupilCount; ++k) {
            const float2 pt = passPupilPoint(optics, k, pass, passes);
            const float2 q = w + unrotate(pixelScale * pt, optics.rotation) * (0.64f / optics.size);
            SampleRim s;
            if (!sampleOutline(optics, run.f, rim0, k, q, s)) {
                state.acc.addMiss(l);
                continue;
            }
            state.acc.coverage += s.cv;
            if (run.f.coverageView) continue;
            float4 sc;
            if (!traceSample(optics, run, s, k, pass, pt, state, sc)) {
                state.acc.addMiss(l);
                continue;
            }
            ++state.acc.traced;
            if (pass == 0) recordSampleLuma(state.acc, sc);
        }
        if (pass == 0) passes = seamPasses(optics, run.f, state);
    }

    const float T = float(pupilCount * passes);
    if (run.f.coverageView) {
        const float v = e0 * state.acc.coverage / T;
        return {v, v, v, 1.0f};
    }
    if (state.acc.traced == 0) return h;
    const float4 r = l + (resolvedColour(state.acc, T) - l) * e0;
    return optics.outputUnpremultiplied ? straightAlpha(r) : r;
}

} // namespace vitrel
