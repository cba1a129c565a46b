// Glass materials of the `stock` choice and their refractive index per
// wavelength. Evaluated in double: band indices differ from n_d by a few
// thousandths, which float would round away.
#pragma once

namespace vitrel {

constexpr int kStockClassicGlass = 0;
constexpr int kStockCrown = 1;
constexpr int kStockDenseFlint = 2;
constexpr int kStockFusedQuartz = 3;
constexpr int kStockAcrylic = 4;
constexpr int kStockLeadCrystal = 5;
constexpr int kStockSapphire = 6;
constexpr int kStockDiamond = 7;
constexpr int kStockIce = 8;
constexpr int kStockHeavyFlint = 9;

// "Classic glass" has no dispersion model of its own; negative indices act as it.
inline bool isClassicGlass(int stock) { return stock <= kStockClassicGlass; }

// Helium d line, micrometres.
constexpr double kWavelengthD = 0.5875618;

// Refractive index of material `stock` at `wavelength` micrometres. Indices
// above 9 act as 9, below 0 as "Classic glass", which has the fixed 1.51.
double catalogIndex(int stock, double wavelength);

// n_d of the material: catalogIndex at the helium d line.
double referenceIndex(int stock);

} // namespace vitrel
