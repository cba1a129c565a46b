#include "optics/Bands.h"

#include <cmath>

#include "optics/Coatings.h"
#include "optics/Materials.h"
#include "optics/Shapes.h"
#include "optics/Vec.h"

namespace vitrel {
namespace {

// Spectrum position t (-1 red, +1 blue) to wavelength in micrometres.
double bandWavelength(double t) { return 0.555 - 0.095 * t; }

// Dispersion is authored against a reference spread of 0.27 `spectrum` units.
double catalogBandIndex(int stock, double nd, double lambda, float spectrum) {
    return nd + (catalogIndex(stock, lambda) - nd) * static_cast<double>(spectrum) / 0.27;
}

float classicBandIndex(float t, float spectrum) { return 1.51f + 0.048f * spectrum * (t + 0.12f * t * t); }

float hat(float t, float centre, float halfWidth) { return smoothstep(1.0f - std::fabs(t - centre) / halfWidth); }

void rawWeights(float t, float weight[3]) {
    weight[0] = hat(t, -0.72f, 0.82f);
    weight[1] = hat(t, -0.04f, 0.69f);
    weight[2] = hat(t, 0.76f, 0.78f);
}

void normaliseWeights(SpectralBand* bands, int count) {
    for (int c = 0; c < 3; ++c) {
        float sum = 0.0f;
        for (int j = 0; j < count; ++j) sum += bands[j].weight[c];
        if (sum > 0.0f)
            for (int j = 0; j < count; ++j) bands[j].weight[c] /= sum;
    }
}

void setSingleBand(Optics& o, double nd) {
    o.bandCount = 1;
    SpectralBand& b = o.bands[0];
    b = SpectralBand{};
    b.index = static_cast<float>(nd);
    b.weight[0] = b.weight[1] = b.weight[2] = 1.0f;
}

} // namespace

bool usesSingleBand(const Optics& o) {
    return o.spectrum == 0.0f && o.axial == 0.0f && o.coatingKind == kCoatingKindNone &&
           (o.edgeCA == 0.0f || o.optic == kOpticFullAperture);
}

void prepareBands(Optics& o, double nd) {
    if (usesSingleBand(o) || o.bandCount < 2) {
        setSingleBand(o, nd);
        return;
    }
    const int count = o.bandCount < kMaxBands ? o.bandCount : kMaxBands;
    o.bandCount = count;
    for (int j = 0; j < count; ++j) {
        const double t = 2.0 * j / (count - 1) - 1.0;
        SpectralBand& b = o.bands[j];
        b = SpectralBand{};
        b.t = static_cast<float>(t);
        b.index = isClassicGlass(o.stock)
                      ? classicBandIndex(b.t, o.spectrum)
                      : static_cast<float>(catalogBandIndex(o.stock, nd, bandWavelength(t), o.spectrum));
        rawWeights(b.t, b.weight);
        if (j == 0 || j == count - 1)
            for (float& w : b.weight) w *= 0.5f;
    }
    normaliseWeights(o.bands, count);
}

} // namespace vitrel
