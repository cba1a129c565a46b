#include "optics/Materials.h"

#include <cmath>

namespace vitrel {
namespace {

struct Sellmeier {
    double b[3];
    double c[3];
};

// Catalogue coefficients, wavelengths in micrometres (C in um^2).
constexpr Sellmeier kSellmeier[] = {
    {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, // classic glass: fixed index, unused
    {{1.03961212, 0.231792344, 1.01046945}, {0.00600069867, 0.0200179144, 103.560653}},
    {{1.73759695, 0.313747346, 1.89878101}, {0.013188707, 0.0623068142, 155.23629}},
    {{0.6961663, 0.4079426, 0.8974794}, {0.004679148, 0.013512063, 97.934003}},
    {{0.99654, 0.18964, 0.00411}, {0.00787, 0.02191, 3.85727}},
    {{1.28035628, 0.163505973, 0.893930112}, {0.00929854416, 0.0449135769, 110.493685}},
    {{1.4313493, 0.65054713, 5.3414021}, {0.00527993, 0.0142383, 325.0178}},
    {{0.3306, 4.3356, 0.0}, {0.030625, 0.011236, 0.0}},
    {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, // ice: Cauchy form below
    {{2.0245976, 0.470187196, 2.59970433}, {0.0147053225, 0.0692998276, 161.817601}},
};

constexpr double kClassicIndex = 1.51;

double sellmeierIndex(const Sellmeier& glass, double lambda2) {
    double n2 = 1.0;
    for (int i = 0; i < 3; ++i) {
        // A zero B marks an unused term; skipping it also avoids 0/0 when C is 0 too.
        if (glass.b[i] != 0.0) n2 += glass.b[i] * lambda2 / (lambda2 - glass.c[i]);
    }
    return std::sqrt(n2);
}

double iceIndex(double lambda2) { return 1.3009 + 0.00287 / lambda2; }

} // namespace

double catalogIndex(int stock, double wavelength) {
    if (isClassicGlass(stock)) return kClassicIndex;
    if (stock > kStockHeavyFlint) stock = kStockHeavyFlint;
    const double lambda2 = wavelength * wavelength;
    if (stock == kStockIce) return iceIndex(lambda2);
    return sellmeierIndex(kSellmeier[stock], lambda2);
}

double referenceIndex(int stock) { return catalogIndex(stock, kWavelengthD); }

} // namespace vitrel
