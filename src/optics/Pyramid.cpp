#include "optics/Pyramid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "optics/Shapes.h"

namespace vitrel {

namespace {

constexpr int kMirror = 0;
constexpr int kExtend = 1;
constexpr int kTransparent = 2;

// Pyramid level of a blur of radius sigma pixels.
float blurLevel(float sigma) { return 0.5f * std::log2(1.0f + 4.0f * sigma * sigma); }

float4 premultiplied(float4 c) { return {c.x * c.w, c.y * c.w, c.z * c.w, c.w}; }

// floor(v) limited to +-1e9, NaN giving -1e9, so that the conversion to int
// is always defined; such far positions read by the boundary rule anyway.
float indexFloor(float v) {
    const float limit = 1.0e9f;
    v = v > -limit ? (v < limit ? v : limit) : -limit;
    // Truncation corrected downwards: exact, and cheaper than a libm call.
    const int i = static_cast<int>(v);
    return static_cast<float>(i - (static_cast<float>(i) > v ? 1 : 0));
}

// Four-lane vector for the hot 16-tap loop; float4 is four packed floats.
using Lanes = float __attribute__((vector_size(16)));

Lanes lanes(const float4& t) {
    Lanes v;
    std::memcpy(&v, &t, sizeof v);
    return v;
}

float4 fromLanes(Lanes v) {
    float4 t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

// One texel straight into a vector register.
Lanes loadLanes(const float4* texel) {
    Lanes v;
    std::memcpy(&v, texel, sizeof v);
    return v;
}

// premultiplied() in lanes: colour times alpha, alpha times 1 (unchanged).
Lanes premultipliedLanes(Lanes v) {
    const Lanes k = {v[3], v[3], v[3], 1.0f};
    return v * k;
}

// A source pixel by absolute pixel index, premultiplied; zero outside the
// source bounds.
float4 sourcePixel(const float4* source, const Layout& layout, const Optics& optics, int x, int y) {
    const int sx = x - layout.sourceX;
    const int sy = y - layout.sourceY;
    if (sx < 0 || sy < 0 || sx >= layout.sourceWidth || sy >= layout.sourceHeight) return {0, 0, 0, 0};
    const float4 c = source[sx + static_cast<std::ptrdiff_t>(sy) * layout.sourceStride];
    return optics.sourceUnpremultiplied ? premultiplied(c) : c;
}

// Remaps a texel index of a level of size n by the boundary rule. Returns
// -1 when the read is transparent.
int boundaryIndex(int i, int n, int boundary) {
    if (i >= 0 && i < n) return i;
    if (boundary == kTransparent) return -1;
    if (n <= 1) return 0;
    if (boundary == kExtend) return i < 0 ? 0 : n - 1;
    // Mirror about the end texels without repeating them.
    if (i < 0 && i >= 1 - n) return -i;
    const int g = 2 * n - 2;
    if (i >= n && i <= g) return g - i;
    int h = i % g;
    if (h < 0) h += g;
    return h < n ? h : g - h;
}

struct LevelSize {
    int width, height;
};

LevelSize levelSize(const Layout& layout, const Optics& optics, int level) {
    if (level == 0) return {layout.frameWidth, layout.frameHeight};
    const PyramidLevel& e = optics.levels[level - 1];
    return {e.width, e.height};
}

float levelScale(const Optics& optics, int level) { return level == 0 ? 1.0f : optics.levels[level - 1].scale; }

// Level coordinates of a frame pixel position, held within indexFloor's
// limit so that the fraction beside the limited index stays in [0, 1).
float2 levelCoordinates(const Layout& layout, const Optics& optics, int level, float2 position) {
    const float s = levelScale(optics, level);
    const float limit = 1.0e9f;
    return {clampf(s * (position.x - static_cast<float>(layout.frameX) + 0.5f) - 0.5f, -limit, limit),
            clampf(s * (position.y - static_cast<float>(layout.frameY) + 0.5f) - 0.5f, -limit, limit)};
}

// Internal reads return Lanes: a float4 return travels in two registers
// that the caller glues back through memory, a store-forwarding stall.
inline Lanes bilinearLanes(Lanes la, Lanes lb, Lanes lc, Lanes ld, float fx, float fy) {
    const Lanes bottom = la + (lb - la) * fx;
    const Lanes top = lc + (ld - lc) * fx;
    return bottom + (top - bottom) * fy;
}

// A source pixel known to lie inside the source bounds, premultiplied.
Lanes sourceLanesInside(const float4* source, const Layout& layout, const Optics& optics, int x, int y) {
    const Lanes c = loadLanes(source + (x - layout.sourceX) +
                              static_cast<std::ptrdiff_t>(y - layout.sourceY) * layout.sourceStride);
    return optics.sourceUnpremultiplied ? premultipliedLanes(c) : c;
}

inline Lanes bilinearLanes(float4 a, float4 b, float4 c, float4 d, float fx, float fy) {
    return bilinearLanes(lanes(a), lanes(b), lanes(c), lanes(d), fx, fy);
}

// Bilinear read of the full-resolution frame; the four pixels are read
// directly when the position lies inside the frame's interior.
Lanes frameBilinear(const float4* source, const Layout& layout, const Optics& optics, float2 position) {
    const float x1 = static_cast<float>(layout.frameX + layout.frameWidth - 1);
    const float y1 = static_cast<float>(layout.frameY + layout.frameHeight - 1);
    if (position.x >= static_cast<float>(layout.frameX) && position.x < x1 &&
        position.y >= static_cast<float>(layout.frameY) && position.y < y1) {
        const float fx0 = indexFloor(position.x);
        const float fy0 = indexFloor(position.y);
        const int x0 = static_cast<int>(fx0);
        const int y0 = static_cast<int>(fy0);
        const float4* row = source + (x0 - layout.sourceX) +
                            static_cast<std::ptrdiff_t>(y0 - layout.sourceY) * layout.sourceStride;
        Lanes a = loadLanes(row), b = loadLanes(row + 1);
        Lanes c = loadLanes(row + layout.sourceStride), d = loadLanes(row + layout.sourceStride + 1);
        if (optics.sourceUnpremultiplied) {
            a = premultipliedLanes(a);
            b = premultipliedLanes(b);
            c = premultipliedLanes(c);
            d = premultipliedLanes(d);
        }
        return bilinearLanes(a, b, c, d, position.x - fx0, position.y - fy0);
    }
    return lanes(sample(source, layout, optics, position));
}

// Bilinear read of stored level k >= 1 at level coordinates u.
Lanes storedBilinear(const float4* pyramid, const Optics& optics, int level, float2 u) {
    const PyramidLevel& e = optics.levels[level - 1];
    const float fx0 = indexFloor(u.x);
    const float fy0 = indexFloor(u.y);
    const float fx = u.x - fx0;
    const float fy = u.y - fy0;
    const float4* texels = pyramid + e.offset;
    if (fx0 >= 0.0f && fy0 >= 0.0f && fx0 + 1.0f < static_cast<float>(e.width) &&
        fy0 + 1.0f < static_cast<float>(e.height)) {
        const float4* row = texels + static_cast<int>(fx0) + static_cast<std::ptrdiff_t>(fy0) * e.width;
        return bilinearLanes(loadLanes(row), loadLanes(row + 1), loadLanes(row + e.width),
                             loadLanes(row + e.width + 1), fx, fy);
    }
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    const int xa = boundaryIndex(x0, e.width, optics.boundary);
    const int xb = boundaryIndex(x0 + 1, e.width, optics.boundary);
    const int ya = boundaryIndex(y0, e.height, optics.boundary);
    const int yb = boundaryIndex(y0 + 1, e.height, optics.boundary);
    auto tap = [&](int x, int y) -> float4 {
        if (x < 0 || y < 0) return {0, 0, 0, 0};
        return texels[x + static_cast<std::ptrdiff_t>(y) * e.width];
    };
    return bilinearLanes(tap(xa, ya), tap(xb, ya), tap(xa, yb), tap(xb, yb), fx, fy);
}

Lanes levelBilinear(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                     int level, float2 position) {
    if (level == 0) return frameBilinear(source, layout, optics, position);
    return storedBilinear(pyramid, optics, level, levelCoordinates(layout, optics, level, position));
}

// Folds one axis of a position into the frame by the boundary rule.
float foldAxis(float position, int origin, int n, int boundary) {
    if (n <= 1) return boundary == kTransparent ? position : static_cast<float>(origin);
    float r = position - static_cast<float>(origin);
    const float last = static_cast<float>(n - 1);
    if (boundary == kExtend) {
        r = clampf(r, 0.0f, last);
    } else if (boundary == kMirror) {
        const float period = 2.0f * last;
        if (r < 0.0f && r >= -period) {
            r += period;
        } else if (r > period && r <= 2.0f * period) {
            r -= period;
        } else if (r < 0.0f || r > period) {
            r -= std::floor(r / period) * period;
        }
        r = last - std::fabs(r - last);
    }
    return r + static_cast<float>(origin);
}

// Cubic B-spline weights of the taps i - 1 .. i + 2, times 6; the caller
// divides the 4 x 4 sum by 36 once.
void cubicWeights(float f, float w[4]) {
    const float f2 = f * f;
    const float f3 = f2 * f;
    const float g = 1.0f - f;
    w[0] = g * g * g;
    w[1] = 3.0f * f3 - 6.0f * f2 + 4.0f;
    w[2] = -3.0f * f3 + 3.0f * f2 + 3.0f * f + 1.0f;
    w[3] = f3;
}

// Weighted sum of 4 x 4 taps read straight from memory.
template <bool Premultiply>
Lanes cubicTaps(const float4* base, std::ptrdiff_t stride, const float wx[4], const float wy[4]) {
    Lanes total = {0, 0, 0, 0};
    for (int b = 0; b < 4; ++b) {
        const float4* row = base + static_cast<std::ptrdiff_t>(b) * stride;
        Lanes t[4];
        for (int a = 0; a < 4; ++a) t[a] = Premultiply ? premultipliedLanes(loadLanes(row + a)) : loadLanes(row + a);
        total += wy[b] * (wx[0] * t[0] + wx[1] * t[1] + wx[2] * t[2] + wx[3] * t[3]);
    }
    return total;
}

// The largest blur level the settings can ask of the pyramid; 0 or below
// when no level is needed.
float topLevel(const Optics& optics) {
    const float p = 1.0f / std::sqrt(optics.pixelScale.x * optics.pixelScale.y);
    const bool solid = isSolidOptic(optics.optic);

    float a = 0.073f * optics.spherical + 0.084f * std::fabs(optics.coma) + 0.035f * std::fabs(optics.curvature) +
              0.03f * std::fabs(optics.axial);
    if (solid) a += 0.04f * std::fabs(optics.astigmatism);
    const float pupils = static_cast<float>(std::max(optics.pupilCount, 1));
    float level = blurLevel(a * 0.59f * p / std::sqrt(pupils));

    if (optics.optic != kOpticFullAperture) level = std::max(level, blurLevel(optics.rimBlurPixels));
    if (optics.haze > 0.0f && level < optics.hazeWideLevel) level = optics.hazeWideLevel;

    float d = 0.024f * optics.softness * optics.softness;
    if (!solid) d *= std::min(3.0f * optics.bend, 1.0f);
    float samples;
    if (optics.opticalWeight > 0.0f) {
        samples = pupils;
    } else {
        samples = optics.quality == 0 ? 1.0f : (optics.quality == 1 ? 5.0f : 9.0f);
    }
    const float defocus = blurLevel(p * 0.59f * 1.7f * 2.5f * d / std::sqrt(samples));
    return std::max(defocus, level);
}

bool needsBlur(const Optics& optics) {
    if (optics.view != 0) return false;
    if (optics.opticalWeight > 0.0f) return true;
    return (optics.rimBlurPixels > 0.0f && optics.optic != kOpticFullAperture) || optics.softness > 0.0f;
}

// The 4 x 4 texels of `level` from (x, y) upward, all known to lie inside
// the level (and, for level 0, inside the source).
void readInteriorTaps(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                      int level, int x, int y, float4 taps[16]) {
    if (level == 0) {
        for (int b = 0; b < 4; ++b) {
            const float4* row = source + (x + layout.frameX - layout.sourceX) +
                                static_cast<std::ptrdiff_t>(y + b + layout.frameY - layout.sourceY) *
                                    layout.sourceStride;
            for (int a = 0; a < 4; ++a) taps[4 * b + a] = optics.sourceUnpremultiplied ? premultiplied(row[a]) : row[a];
        }
        return;
    }
    const PyramidLevel& e = optics.levels[level - 1];
    for (int b = 0; b < 4; ++b) {
        const float4* row = pyramid + e.offset + x + static_cast<std::ptrdiff_t>(y + b) * e.width;
        for (int a = 0; a < 4; ++a) taps[4 * b + a] = row[a];
    }
}

// The separable (1, 3, 3, 1)/8 kernel over 4 x 4 taps, rows bottom-up.
float4 downsampled(const float4 taps[16]) {
    static const float weight[4] = {1.0f / 8.0f, 3.0f / 8.0f, 3.0f / 8.0f, 1.0f / 8.0f};
    float4 sum{0, 0, 0, 0};
    for (int b = 0; b < 4; ++b) {
        float4 row{0, 0, 0, 0};
        for (int a = 0; a < 4; ++a) row += weight[a] * taps[4 * b + a];
        sum += weight[b] * row;
    }
    return sum;
}

} // namespace

void configurePyramid(Optics& optics, const Layout& layout) {
    optics.levelCount = 0;
    optics.pyramidTexels = 0;
    if (!needsBlur(optics)) return;

    const float p = 1.0f / std::sqrt(optics.pixelScale.x * optics.pixelScale.y);
    optics.hazeFineLevel = blurLevel(0.012f * p);
    optics.hazeWideLevel = blurLevel(0.039f * p);

    float top = topLevel(optics);
    if (optics.opticalWeight > 0.0f && optics.quality > 0 && optics.bandCount >= 2 && top < 16.0f) {
        top = 16.0f;
    } else if (!(top > 0.0f)) {
        return;
    }

    int64_t w = layout.frameWidth;
    int64_t h = layout.frameHeight;
    int64_t texels = 0;
    for (int i = 0; i < kMaxLevels; ++i) {
        if (w <= 1 && h <= 1) break;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        if (w * h > INT64_C(2147483647) - texels) {
            optics.levelCount = 0;
            optics.pyramidTexels = 0;
            throw std::length_error("Source exceeds the optical filter buffer limit");
        }
        PyramidLevel& e = optics.levels[i];
        e.width = static_cast<int32_t>(w);
        e.height = static_cast<int32_t>(h);
        e.offset = static_cast<int32_t>(texels);
        e.scale = std::ldexp(1.0f, -(i + 1));
        texels += w * h;
        optics.pyramidTexels = static_cast<int32_t>(texels);
        optics.levelCount = i + 1;
        if (!(top > static_cast<float>(i + 1))) break;
    }
}

std::vector<float4> buildPyramid(const float4* source, const Layout& layout, const Optics& optics) {
    std::vector<float4> pyramid(static_cast<std::size_t>(std::max(optics.pyramidTexels, 0)), float4{0, 0, 0, 0});
    for (int i = 0; i < optics.levelCount; ++i) {
        const PyramidLevel& e = optics.levels[i];
        const LevelSize below = levelSize(layout, optics, i);
        float4* out = pyramid.data() + e.offset;
        for (int j = 0; j < e.height; ++j) {
            const bool rowsInside = j >= 1 && 2 * j + 2 < below.height;
            for (int k = 0; k < e.width; ++k) {
                float4 taps[16];
                if (rowsInside && k >= 1 && 2 * k + 2 < below.width) {
                    readInteriorTaps(source, pyramid.data(), layout, optics, i, 2 * k - 1, 2 * j - 1, taps);
                } else {
                    for (int b = 0; b < 4; ++b)
                        for (int a = 0; a < 4; ++a)
                            taps[4 * b + a] =
                                mipTexel(source, pyramid.data(), layout, optics, i, 2 * k - 1 + a, 2 * j - 1 + b);
                }
                out[k + static_cast<std::ptrdiff_t>(j) * e.width] = downsampled(taps);
            }
        }
    }
    return pyramid;
}

float4 mipTexel(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics, int level,
                int x, int y) {
    level = std::clamp(level, 0, optics.levelCount);
    const LevelSize size = levelSize(layout, optics, level);
    const int xi = boundaryIndex(x, size.width, optics.boundary);
    const int yi = boundaryIndex(y, size.height, optics.boundary);
    if (xi < 0 || yi < 0 || xi >= size.width || yi >= size.height) return {0, 0, 0, 0};
    if (level >= 1) {
        const PyramidLevel& e = optics.levels[level - 1];
        return pyramid[e.offset + xi + static_cast<std::ptrdiff_t>(yi) * e.width];
    }
    return sourcePixel(source, layout, optics, xi + layout.frameX, yi + layout.frameY);
}

float4 sample(const float4* source, const Layout& layout, const Optics& optics, float2 position) {
    const float x = foldAxis(position.x, layout.frameX, layout.frameWidth, optics.boundary);
    const float y = foldAxis(position.y, layout.frameY, layout.frameHeight, optics.boundary);
    // Positions far outside only happen under "Transparent", where every tap
    // reads zero.
    const float fx0 = indexFloor(x);
    const float fy0 = indexFloor(y);
    const float fx = x - fx0;
    const float fy = y - fy0;
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);

    const int fxMin = layout.frameX, fxMax = layout.frameX + layout.frameWidth - 1;
    const int fyMin = layout.frameY, fyMax = layout.frameY + layout.frameHeight - 1;
    const int sxMin = layout.sourceX, sxMax = layout.sourceX + layout.sourceWidth - 1;
    const int syMin = layout.sourceY, syMax = layout.sourceY + layout.sourceHeight - 1;
    const int xLo = std::max(fxMin, sxMin), xHi = std::min(fxMax, sxMax);
    const int yLo = std::max(fyMin, syMin), yHi = std::min(fyMax, syMax);
    if (x0 >= xLo && x0 + 1 <= xHi && y0 >= yLo && y0 + 1 <= yHi) {
        return fromLanes(bilinearLanes(sourceLanesInside(source, layout, optics, x0, y0),
                                       sourceLanesInside(source, layout, optics, x0 + 1, y0),
                                       sourceLanesInside(source, layout, optics, x0, y0 + 1),
                                       sourceLanesInside(source, layout, optics, x0 + 1, y0 + 1), fx, fy));
    }
    auto tap = [&](int px, int py) -> Lanes {
        if (px < xLo || px > xHi || py < yLo || py > yHi) return Lanes{0, 0, 0, 0};
        return sourceLanesInside(source, layout, optics, px, py);
    };
    // x0 + 1 cannot overflow: x0 is at most 1e9.
    return fromLanes(bilinearLanes(tap(x0, y0), tap(x0 + 1, y0), tap(x0, y0 + 1), tap(x0 + 1, y0 + 1), fx, fy));
}

float4 filtered(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                float2 position, float level) {
    if (!(level > 0.025f) || optics.levelCount == 0) return fromLanes(frameBilinear(source, layout, optics, position));
    const float top = static_cast<float>(optics.levelCount);
    const float L = std::min(top, level);
    const int t = static_cast<int>(std::floor(L));
    const Lanes a = levelBilinear(source, pyramid, layout, optics, t, position);
    if (t == optics.levelCount) return fromLanes(a);
    const Lanes b = levelBilinear(source, pyramid, layout, optics, t + 1, position);
    return fromLanes(a + (b - a) * (L - static_cast<float>(t)));
}

float4 scatterLevel(const float4* source, const float4* pyramid, const Layout& layout, const Optics& optics,
                    int level, float2 position) {
    level = std::clamp(level, 0, optics.levelCount);
    const float2 u = levelCoordinates(layout, optics, level, position);
    const float fx0 = indexFloor(u.x);
    const float fy0 = indexFloor(u.y);
    float wx[4], wy[4];
    cubicWeights(u.x - fx0, wx);
    cubicWeights(u.y - fy0, wy);
    const int ix = static_cast<int>(fx0);
    const int iy = static_cast<int>(fy0);

    const LevelSize size = levelSize(layout, optics, level);
    if (ix > 0 && iy > 0 && ix + 2 < size.width && iy + 2 < size.height) {
        // Interior: the 4 x 4 taps straight from memory. The frame lies
        // inside the source, so level 0 needs no bounds test either.
        const float4* base;
        std::ptrdiff_t stride;
        if (level >= 1) {
            const PyramidLevel& e = optics.levels[level - 1];
            stride = e.width;
            base = pyramid + e.offset + (ix - 1) + static_cast<std::ptrdiff_t>(iy - 1) * stride;
        } else {
            stride = layout.sourceStride;
            base = source + (ix - 1 + layout.frameX - layout.sourceX) +
                   static_cast<std::ptrdiff_t>(iy - 1 + layout.frameY - layout.sourceY) * stride;
        }
        const Lanes total = level == 0 && optics.sourceUnpremultiplied ? cubicTaps<true>(base, stride, wx, wy)
                                                                       : cubicTaps<false>(base, stride, wx, wy);
        return fromLanes(total * (1.0f / 36.0f));
    }
    float4 sum{0, 0, 0, 0};
    for (int b = 0; b < 4; ++b) {
        float4 r{0, 0, 0, 0};
        for (int a = 0; a < 4; ++a) {
            r += wx[a] * mipTexel(source, pyramid, layout, optics, level, ix - 1 + a, iy - 1 + b);
        }
        sum += wy[b] * r;
    }
    return sum * (1.0f / 36.0f);
}

} // namespace vitrel
