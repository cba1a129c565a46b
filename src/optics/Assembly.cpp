#include "optics/Assembly.h"

#include <cmath>

namespace vitrel {

namespace {

constexpr double kDegree = 0.017453292519943295;

double sellmeier(double m, const double (&B)[3], const double (&C)[3]) {
    return std::sqrt(1.0 + B[0] * m / (m - C[0]) + B[1] * m / (m - C[1]) + B[2] * m / (m - C[2]));
}

double crownIndex(double m) {
    return sellmeier(m, {1.03961212, 0.231792344, 1.01046945}, {0.00600069867, 0.0200179144, 103.560653});
}

double flintIndex(double m) {
    return sellmeier(m, {1.73759695, 0.313747346, 1.89878101}, {0.013188707, 0.0623068142, 155.23629});
}

double bisectCorrectedFace() {
    double lo = 0.6108652381980153, hi = 0.6981317007977318;
    for (int step = 0; step < 44; ++step) {
        const double mid = 0.5 * (lo + hi);
        const double A = std::asin(std::sin(0.052598477808677685 - mid) * 1.5223762897312285) + mid;
        const double B = std::asin(std::sin(0.048678334420786284 - mid) * 1.5143223472613747) + mid;
        if (A > B)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

bool isPrismAssembly(int assembly) { return assembly == 1 || assembly == 2; }

} // namespace

double correctedFace() {
    static const double face = bisectCorrectedFace();
    return face;
}

double compoundSlope(int assembly, double wavelength) {
    const double m = wavelength * wavelength;
    const double nc = crownIndex(m), nf = flintIndex(m);
    const bool triplet = assembly == 1;
    const double s0 = triplet ? -0.469471562786 : -0.13917310096;
    const double w = triplet ? 0.488692190558 : 0.13962634016;
    const double a = triplet ? -0.488692190558 : -0.13962634016;
    const double face = triplet ? directFace : correctedFace();
    const double t1 = std::asin(nc / nf * s0);
    const double t2 = std::asin(std::sin(t1 + 2.0 * w) * nf / nc);
    const double t3 = std::asin(std::sin(t2 + a - face) * nc);
    return std::tan(t3 + face);
}

void prepareAssembly(Optics& optics) {
    const double plate = optics.plateAngle * kDegree;
    const double crossed = (static_cast<double>(optics.plateAngle) + optics.crossAngle) * kDegree;
    optics.plateAxis = {static_cast<float>(std::cos(plate)), static_cast<float>(std::sin(plate))};
    optics.crossAxis = {static_cast<float>(std::cos(crossed)), static_cast<float>(std::sin(crossed))};
    const double analyzer = std::sin(optics.analyzer * kDegree);
    const double cross = std::cos(optics.crossAngle * kDegree);
    optics.analyzerMix = static_cast<float>(analyzer * analyzer);
    optics.crossMix = static_cast<float>(cross * cross);
    optics.calciteShift = 0.10510424f * optics.assemblyPower;

    const int bands = optics.bandCount < kMaxBands ? optics.bandCount : kMaxBands;
    for (int j = 0; j < bands; ++j) {
        optics.bands[j].deviation = 0.0f;
        optics.bands[j].deviationBelow = 0.0f;
        optics.bands[j].deviationAbove = 0.0f;
    }
    if (!isPrismAssembly(optics.assembly) || !(optics.assemblyPower > 0.0f)) return;

    const int assembly = optics.assembly;
    const double base = compoundSlope(assembly, 0.555);
    const double power = optics.assemblyPower, spectrum = optics.spectrum;
    const double step = bands < 2 ? 0.0 : 1.0 / (bands - 1);
    const auto deviation = [&](double t) {
        return power * (spectrum * (compoundSlope(assembly, 0.555 - 0.095 * t) - base) / 0.27 + base);
    };
    for (int j = 0; j < bands; ++j) {
        SpectralBand& band = optics.bands[j];
        const double t = band.t;
        band.deviation = static_cast<float>(deviation(t));
        band.deviationBelow = static_cast<float>(deviation(std::fmax(t - step, -1.0)));
        band.deviationAbove = static_cast<float>(deviation(std::fmin(t + step, 1.0)));
    }
}

} // namespace vitrel
