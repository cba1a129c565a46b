#include "render/OpticalGlass.h"

#include <cmath>

#include "optics/Pyramid.h"
#include "optics/Shapes.h"
#include "render/Coating.h"
#include "render/Pixel.h"
#include "render/Plates.h"

namespace vitrel {

namespace {

constexpr float kPi = 3.14159265358979f;

// Everything that stays the same for all pupil samples of one pixel.
struct Call {
    const float4* source;
    const float4* pyramid;
    const Layout& layout;
    const Optics& o;
    float2 p, w, pixelScale;
    float4 l;
    float c, D, C;
    int pupils = 0, bands = 0;
    bool coverageView = false;
    float2 fd{0, 0};     // field vector
    float h2 = 0.0f;     // squared field height
    float2 tn{0, 0};     // tangential direction
    float2 axisA{0, 0}, axisB{0, 0};
    float4 haze{0, 0, 0, 0};
    float pixelSize = 0.0f;
    float kappa = 0.0f;  // glass units to blur pixels, per pupil sample
    bool reflectionOn = false;
    bool refine = false; // spectral seam refinement
    int refineCap = 3;
    float normalCoating[kMaxBands] = {}; // coating reflectance at normal incidence per band
};

// Per pass: band levels are the same for both samples of a mirrored pair.
struct RingCache {
    int ring;
    float level[kMaxBands];
};

// One traced pupil sample: coverage weight and the covered colour per band.
struct SampleTrace {
    float e;
    float2 slope;
    float4 band[kMaxBands];
};

struct Sums {
    float4 colour{0, 0, 0, 0};
    float4 alpha{0, 0, 0, 0};
    float coverage = 0.0f;
    float lumaMin = 1e9f, lumaMax = -1e9f, lumaSum = 0.0f;
    int lumaCount = 0;
    float2 slopeMin{1e9f, 1e9f}, slopeMax{-1e9f, -1e9f};
};

// Plain comparisons: the library fmax/fmin are calls, not instructions.
float maxf(float a, float b) { return a > b ? a : b; }
float minf(float a, float b) { return a < b ? a : b; }

float2 rot(const Optics& o, float2 v) {
    return {o.rotation.x * v.x - o.rotation.y * v.y, o.rotation.y * v.x + o.rotation.x * v.y};
}

float blurLevel(float radiusPixels) { return 0.5f * std::log2(4.0f * radiusPixels * radiusPixels + 1.0f); }

float4 lerp4(float4 a, float4 b, float t) { return a + t * (b - a); }

// B-spline levels around a fractional level, blended linearly.
float4 levelledSample(const Call& k, float2 position, float level) {
    const int top = k.o.levelCount;
    const float L = level > 0.0f ? minf(static_cast<float>(top), level) : 0.0f;
    const int l0 = static_cast<int>(std::floor(L));
    const float4 a = scatterLevel(k.source, k.pyramid, k.layout, k.o, l0, position);
    if (l0 >= top) return a;
    const float4 b = scatterLevel(k.source, k.pyramid, k.layout, k.o, l0 + 1, position);
    return lerp4(a, b, L - l0);
}

// Light scattered by the polish: the refracted view at two wide blurs.
float4 hazeColour(const Call& k) {
    const Optics& o = k.o;
    const Surface sw = glassSurface(k.w, o);
    const float2 gw = polish(k.w, sw, o);
    const float nMid = o.bands[k.bands / 2].index;
    const float Jw = dot(gw, gw);
    const float Rw = std::sqrt(maxf(1.0f + (1.0f - nMid * nMid) * Jw, 0.0f));
    const float2 uw = (nMid - Rw) / maxf(Jw * nMid + Rw, 1e-5f) * gw;
    const float2 P = k.p + 0.95f * o.bend * rot(o, uw) / k.pixelScale;
    const float top = static_cast<float>(o.levelCount);
    const float4 near = levelledSample(k, P, minf(top, o.hazeFineLevel));
    const float4 far = levelledSample(k, P, minf(top, o.hazeWideLevel));
    return near + 0.28f * (far - near);
}

Call setUp(const float4* source, const float4* pyramid, const Layout& layout, const Optics& o, float2 p,
           float2 w, float2 pixelScale, float4 l, float c, float D, float C) {
    Call k{source, pyramid, layout, o, p, w, pixelScale, l, c, D, C};
    k.pupils = o.pupilCount < 0 ? 0 : (o.pupilCount > kMaxPupil ? kMaxPupil : o.pupilCount);
    k.bands = o.bandCount < 0 ? 0 : (o.bandCount > kMaxBands ? kMaxBands : o.bandCount);
    k.coverageView = o.view == 1;
    k.fd = w / std::sqrt(dot(w, w) + 0.3f);
    k.h2 = dot(k.fd, k.fd);
    k.tn = {-k.fd.y, k.fd.x};
    k.axisA = rot(o, o.plateAxis) / pixelScale;
    k.axisB = rot(o, o.crossAxis) / pixelScale;
    k.haze = (o.haze > 0.0f && !k.coverageView && k.bands > 0) ? hazeColour(k) : l;
    k.pixelSize = std::sqrt(pixelScale.x * pixelScale.y);
    k.kappa = 0.59f / (k.pixelSize * std::sqrt(static_cast<float>(k.pupils)));
    k.reflectionOn = o.reflection > 0.0f || o.stock != 0 || o.coatingKind != 0;
    k.refine = k.bands > 1 && o.quality != 0;
    const bool prism = (o.assembly == 1 || o.assembly == 2) && o.assemblyPower > 0.0f;
    k.refineCap = prism ? 2 : 3;
    if (o.coatingKind != 0)
        for (int j = 0; j < k.bands; ++j) {
            const SpectralBand& b = o.bands[j];
            k.normalCoating[j] = clamp01(coatingOwn(o, 0.555f - 0.095f * b.t, 1.0f, b.index));
        }
    return k;
}

// Pupil sample k in pass i of F: later passes turn the pattern and pull the
// outer rings in, so they fill the gaps of the first pass.
float2 pupilPoint(const Optics& o, int k, int i, int F) {
    float2 pt = o.pupil[k];
    if (i == 0) return pt;
    const float a = i * kPi / F;
    const float ca = std::cos(a), sa = std::sin(a);
    pt = {pt.x * ca - pt.y * sa, pt.x * sa + pt.y * ca};
    if (k > 0) {
        const int ring = (k + 1) / 2;
        pt = pt * std::sqrt(maxf(0.0f, 1.0f - static_cast<float>(i) / (F * ring)));
    }
    return pt;
}

// Lens aberrations as a displacement in short-side units.
float2 aberration(const Call& k, float2 pt, float N) {
    const Optics& o = k.o;
    const float rho2 = dot(pt, pt);
    const float2 dir = o.astigmatism < 0.0f ? k.tn : k.fd;
    return N * pt + 0.025f * o.coma * (2.0f * dot(k.fd, pt) * pt + rho2 * k.fd) +
           (0.026f * o.spherical * rho2 + 0.035f * o.curvature * k.h2) * pt +
           0.04f * std::fabs(o.astigmatism) * dot(dir, pt) * dir;
}

void fillRingLevels(const Call& k, float H, RingCache& cache) {
    const Optics& o = k.o;
    if (o.axial == 0.0f) {
        const float Lc = blurLevel(H * k.kappa);
        for (int j = 0; j < k.bands; ++j) cache.level[j] = Lc;
        return;
    }
    for (int j = 0; j < (k.bands + 1) / 2; ++j) {
        const float Lj = blurLevel((0.03f * std::fabs(o.axial * o.bands[j].t) + H) * k.kappa);
        cache.level[j] = Lj;
        cache.level[k.bands - 1 - j] = Lj;
    }
}

// What every band of one sample needs before it is finished.
struct BandRead {
    float4 U;
    float2 P;
    float luma, level, fresnel, cosT;
};

// Where the band image moves more than a pixel and its luma curves across
// the spectrum, sample the band's stretch of the spectrum instead of a point.
float4 refineBand(const Call& k, const BandRead* read, int j, float2 rimShift, float rimLevel) {
    const int n = k.bands;
    const BandRead& r = read[j];
    float curvature;
    float2 start, end;
    if (j == 0) {
        curvature = r.luma - read[1].luma;
        start = r.P - 0.5f * (read[1].P - r.P);
        end = 0.5f * (r.P + read[1].P);
    } else if (j == n - 1) {
        curvature = r.luma - read[j - 1].luma;
        start = 0.5f * (read[j - 1].P + r.P);
        end = r.P + 0.5f * (r.P - read[j - 1].P);
    } else {
        curvature = read[j - 1].luma - 2.0f * r.luma + read[j + 1].luma;
        start = 0.5f * (read[j - 1].P + r.P);
        end = 0.5f * (r.P + read[j + 1].P);
    }
    const float2 m = end - start;
    const float span = length(m);
    if (!(span > 1.0f) || !(std::fabs(curvature) > 0.04f * std::fabs(r.luma) + 0.02f)) return r.U;
    const int s = static_cast<int>(minf(std::trunc(0.4f * span) + 1.0f, static_cast<float>(k.refineCap)));
    const float level = maxf(maxf(blurLevel(0.29f * span / s), rimLevel), r.level);
    const SpectralBand& band = k.o.bands[j];
    float4 sum{0, 0, 0, 0};
    for (int i = 0; i < s; ++i) {
        const float2 at = start + ((i + 0.5f) / s) * m + band.t * rimShift;
        sum += plateSample(k.source, k.pyramid, k.layout, k.o, at, level, band, k.axisA, k.axisB, rimLevel);
    }
    return sum * (1.0f / s);
}

// Internal and Fresnel reflection, with the coating's share.
float4 reflect(const Call& k, float4 f, float4 G, const BandRead& r, int j, float seamHaze) {
    const Optics& o = k.o;
    const SpectralBand& band = o.bands[j];
    const float brightness = maxf(maxf(G.x, G.y), G.z) / maxf(G.w, 1e-8f);
    float strength = o.reflection * (0.1f + 0.52f * smoothstep((brightness - 0.12f) / 1.18f) + seamHaze);
    float Y = o.stock != 0 ? r.fresnel : 0.0f;
    if (o.coatingKind != 0) {
        const float n = band.index;
        const float lam = 0.555f - 0.095f * band.t;
        const float r0 = (n - 1.0f) / (n + 1.0f);
        const float Rc = clamp01(coatingOwn(o, lam, r.cosT, n));
        const float T = (1.0f - r.fresnel) * (1.0f - Rc);
        const float Rn = k.normalCoating[j];
        strength = minf(strength * minf(std::sqrt(Rn / maxf(r0 * r0, 1e-6f)), 2.5f), 1.0f);
        Y = clamp01(1.0f - T / maxf(1.0f - r0 * r0, 1e-6f));
    }
    return f + (Y + (1.0f - Y) * strength) * (G - f);
}

// What one pupil sample's ray carries into every band.
struct SampleRay {
    RimShift rim;
    float2 slope;     // polished facet slope
    float J;          // its squared length
    float2 Apx, Lpx;  // aberration offset and longitudinal colour step, pixels
    float reflectionLevel;
    float2 RP;        // reflection source position
    float4 G0;        // reflection source when it is the same for every band
    float seamHaze;
};

SampleRay traceRay(const Call& k, float2 q, const Surface& S, float2 pt, int ring, RingCache& cache) {
    const Optics& o = k.o;
    SampleRay r{};
    r.rim = surfaceRim(q, S, o);
    const float rimLevel = r.rim.blurLevel;
    r.slope = polish(q, S, o);
    r.J = dot(r.slope, r.slope);

    const float rho2 = dot(pt, pt);
    const float N = minf(3.0f * o.bend, 1.0f) * 0.024f * o.softness * o.softness;
    r.Apx = rot(o, aberration(k, pt, N)) / k.pixelScale;
    r.Lpx = 0.03f * o.axial * rot(o, pt) / k.pixelScale;

    const float spread = k.pixelSize * std::sqrt(static_cast<float>(k.pupils));
    const float O = 1.475f * N / spread;
    const float a1 = std::sqrt(maxf(O * O - 0.25f, 0.0f));
    const float a2 = std::sqrt(maxf(2.89f * O * O - 0.25f, 0.0f));
    r.reflectionLevel = a2 > 0.0f ? maxf(blurLevel(a2), rimLevel) : rimLevel;
    if (cache.ring != ring) {
        const float H = a1 * spread / 0.59f + 0.084f * std::fabs(o.coma) * std::sqrt(rho2 * k.h2) +
                        0.073f * o.spherical * rho2 + 0.035f * std::fabs(o.curvature) * k.h2;
        fillRingLevels(k, H, cache);
        cache.ring = ring;
    }

    if (k.reflectionOn) {
        r.RP = k.p + 0.88f * o.bend * rot(o, r.slope) / k.pixelScale +
               o.bend * rot(o, {-0.29f * k.w.x, 0.1f * k.w.y}) / k.pixelScale + 1.7f * r.Apx;
        if (o.axial == 0.0f)
            r.G0 = blurredSample(k.source, k.pyramid, k.layout, o, r.RP, r.reflectionLevel, rimLevel);
    }
    r.seamHaze = 0.21f * (1.0f - smoothstep(S.seam / (0.08f * o.softness + 0.12f)));
    return r;
}

// Refraction of every band: where it lands and what it reads there.
void readBands(const Call& k, const SampleRay& ray, const RingCache& cache, BandRead* read) {
    const Optics& o = k.o;
    const float J = ray.J;
    for (int j = 0; j < k.bands; ++j) {
        const SpectralBand& band = o.bands[j];
        const float n = band.index;
        const float R = std::sqrt(maxf(1.0f + (1.0f - n * n) * J, 0.0f));
        const float rs = (n - R) / (n + R), rp = (1.0f - n * R) / (1.0f + n * R);
        BandRead& r = read[j];
        r.fresnel = 0.5f * (rs * rs + rp * rp);
        r.cosT = R / std::sqrt(J + 1.0f);
        const float2 u = (n - R) / maxf(J * n + R, 1e-5f) * ray.slope;
        r.P = k.p + 0.95f * o.bend * rot(o, u) / k.pixelScale + ray.Apx + band.t * ray.Lpx;
        r.level = cache.level[j];
        r.U = plateSample(k.source, k.pyramid, k.layout, o, r.P + band.t * ray.rim.shift,
                          maxf(ray.rim.blurLevel, r.level), band, k.axisA, k.axisB, ray.rim.blurLevel);
        r.luma = luma(r.U);
    }
}

// Seam refinement, haze and reflections, then the coverage blend.
void finishBands(const Call& k, const SampleRay& ray, const BandRead* read, SampleTrace& out) {
    const Optics& o = k.o;
    const float rimLevel = ray.rim.blurLevel;
    for (int j = 0; j < k.bands; ++j) {
        float4 f = k.refine ? refineBand(k, read, j, ray.rim.shift, rimLevel) : read[j].U;
        if (o.haze > 0.0f) f += 0.48f * o.haze * (k.haze - f);
        if (k.reflectionOn) {
            const float4 G = o.axial != 0.0f ? blurredSample(k.source, k.pyramid, k.layout, o,
                                                             ray.RP + 1.7f * o.bands[j].t * ray.Lpx,
                                                             ray.reflectionLevel, rimLevel)
                                             : ray.G0;
            f = reflect(k, f, G, read[j], j, ray.seamHaze);
        }
        out.band[j] = k.l + out.e * (f - k.l);
    }
}

// Traces one pupil sample through every band.
void traceSample(const Call& k, float2 pt, int ring, RingCache& cache, SampleTrace& out) {
    const float2 q = k.w + k.C * pt;
    const Surface S = glassSurface(q, k.o);
    out.e = smoothstep((S.edge + k.D) / (2.0f * k.D)) * k.o.mix * (1.0f - k.c);
    out.slope = S.slope;
    if (k.coverageView || out.e <= 0.0f) return;
    const SampleRay ray = traceRay(k, q, S, pt, ring, cache);
    BandRead read[kMaxBands];
    readBands(k, ray, cache, read);
    finishBands(k, ray, read, out);
}

// Adds one sample to the sums; traced tells whether its statistics count.
void accumulate(const Call& k, const SampleTrace& s, bool traced, Sums& sums) {
    if (k.coverageView) {
        sums.coverage += s.e;
        return;
    }
    if (s.e <= 0.0f) {
        sums.colour += k.l;
        sums.alpha += float4{k.l.w, k.l.w, k.l.w, k.l.w};
        sums.coverage += s.e;
        return;
    }
    float4 sample{0, 0, 0, 0};
    for (int j = 0; j < k.bands; ++j) {
        const float* W = k.o.bands[j].weight;
        const float4 f = s.band[j];
        const float4 weighted{W[0] * f.x, W[1] * f.y, W[2] * f.z, 0.0f};
        sums.colour += weighted;
        sums.alpha += float4{W[0] * f.w, W[1] * f.w, W[2] * f.w, 0.0f};
        sample += weighted;
    }
    if (traced) {
        const float y = luma(sample);
        sums.lumaMin = minf(sums.lumaMin, y);
        sums.lumaMax = maxf(sums.lumaMax, y);
        sums.lumaSum += y;
        ++sums.lumaCount;
        sums.slopeMin = {minf(sums.slopeMin.x, s.slope.x), minf(sums.slopeMin.y, s.slope.y)};
        sums.slopeMax = {maxf(sums.slopeMax.x, s.slope.x), maxf(sums.slopeMax.y, s.slope.y)};
    }
    sums.coverage += s.e;
}

// A facet seam inside the footprint with a visible luma spread earns
// rotated passes.
int passCount(const Call& k, const Sums& sums) {
    if (k.coverageView || k.o.quality == 0) return 1;
    const float slopeRange = maxf(sums.slopeMax.x - sums.slopeMin.x, sums.slopeMax.y - sums.slopeMin.y);
    const float lumaRange = sums.lumaMax - sums.lumaMin;
    const float lumaFloor = std::fabs(sums.lumaSum) * 0.05f / static_cast<float>(sums.lumaCount > 1 ? sums.lumaCount : 1) + 0.03f;
    if (slopeRange > 0.15f && lumaRange > lumaFloor) return k.o.seamHigh ? 4 : 2;
    return 1;
}

float4 resolve(const Call& k, const Sums& sums, int F) {
    const float T = static_cast<float>(k.pupils * F);
    if (k.coverageView) {
        const float v = T > 0.0f ? sums.coverage / T : 0.0f;
        return {v, v, v, 1.0f};
    }
    if (!(sums.coverage > 0.0f) || !(T > 0.0f)) return k.l;
    const float Sa = sums.alpha.x + sums.alpha.y + sums.alpha.z;
    const float alpha = Sa / (3.0f * T);
    const float floor = maxf(Sa / 6.0f, 1e-8f);
    return {alpha * sums.colour.x / maxf(floor, sums.alpha.x),
            alpha * sums.colour.y / maxf(floor, sums.alpha.y),
            alpha * sums.colour.z / maxf(floor, sums.alpha.z), alpha};
}

} // namespace

template <bool FootprintFree>
float4 opticalGlass(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                    float2 p, float2 w, float2 pixelScale, float4 l, float c, float D, float C) {
    const Call k = setUp(source, pyramid, layout, optics, p, w, pixelScale, l, c, D, C);
    Sums sums;
    SampleTrace trace;
    RingCache cache;
    if (FootprintFree) {
        // Every sample follows the centre's ray: trace it once, count it for all.
        cache.ring = -1;
        traceSample(k, optics.pupil[0], 0, cache, trace);
        for (int s = 0; s < k.pupils; ++s) accumulate(k, trace, s == 0, sums);
        return resolve(k, sums, 1);
    }
    int F = 1;
    for (int i = 0; i < F; ++i) {
        cache.ring = -1;
        for (int s = 0; s < k.pupils; ++s) {
            traceSample(k, pupilPoint(optics, s, i, F), (s + 1) / 2, cache, trace);
            accumulate(k, trace, true, sums);
        }
        if (i == 0) F = passCount(k, sums);
    }
    return resolve(k, sums, F);
}

template float4 opticalGlass<true>(const float4*, const float4*, const Layout&, const Optics&, float2, float2, float2,
                                   float4, float, float, float);
template float4 opticalGlass<false>(const float4*, const float4*, const Layout&, const Optics&, float2, float2,
                                    float2, float4, float, float, float);

} // namespace vitrel
