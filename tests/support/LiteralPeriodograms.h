#pragma once
// The periodograms computed the straightforward way, as references for the fast ones: Qp as the one-way
// layout of the bins written out with loops, and the Lomb–Scargle power as eq. 20 of Zechmeister & Kürster
// (2009) with every sum taken over direct cosines and sines, in long double so that the reference's own
// rounding stays well below the differences looked for.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

// Bin i goes to column i mod P of the first ⌊n / P⌋·P bins; NaN bins are left out.
// Qp = n·Σ_h n_h (M_h − M)² / Σ_i (X_i − M)², n the bins present.
inline double LiteralQp(std::span<const double> bins, int period) {
    const std::size_t used =
        bins.size() / static_cast<std::size_t>(period) * static_cast<std::size_t>(period);
    std::vector<double> columnSums(static_cast<std::size_t>(period), 0);
    std::vector<double> columnCounts(static_cast<std::size_t>(period), 0);
    double sum = 0;
    double count = 0;
    for (std::size_t i = 0; i < used; ++i) {
        if (!std::isnan(bins[i])) {
            columnSums[i % static_cast<std::size_t>(period)] += bins[i];
            columnCounts[i % static_cast<std::size_t>(period)] += 1;
            sum += bins[i];
            count += 1;
        }
    }
    const double mean = sum / count;
    double between = 0;
    for (std::size_t h = 0; h < columnSums.size(); ++h) {
        if (columnCounts[h] > 0) {
            const double columnMean = columnSums[h] / columnCounts[h];
            between += columnCounts[h] * (columnMean - mean) * (columnMean - mean);
        }
    }
    double total = 0;
    for (std::size_t i = 0; i < used; ++i) {
        if (!std::isnan(bins[i])) {
            total += (bins[i] - mean) * (bins[i] - mean);
        }
    }
    return count * between / total;
}

// p(ω) = (SS·YC² + CC·YS² − 2·CS·YC·YS) / (YY·D) with weights 1/N, YY = Σw y² − Y², YC = Σw y cos − Y·C,
// YS = Σw y sin − Y·S, CC = Σw cos² − C², SS = Σw sin² − S², CS = Σw cos sin − C·S, D = CC·SS − CS².
inline double LiteralLombScargle(std::span<const double> times, std::span<const double> values,
                                 double frequency) {
    using Real = long double;
    const Real w = 1.0L / static_cast<Real>(times.size());
    Real y = 0, c = 0, s = 0, yy = 0, yc = 0, ys = 0, cc = 0, ss = 0, cs = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const Real angle =
            2 * std::numbers::pi_v<Real> * static_cast<Real>(frequency) * static_cast<Real>(times[i]);
        const Real cosine = std::cos(angle);
        const Real sine = std::sin(angle);
        const Real value = values[i];
        y += w * value;
        c += w * cosine;
        s += w * sine;
        yy += w * value * value;
        yc += w * value * cosine;
        ys += w * value * sine;
        cc += w * cosine * cosine;
        ss += w * sine * sine;
        cs += w * cosine * sine;
    }
    const Real yyHat = yy - y * y;
    const Real ycHat = yc - y * c;
    const Real ysHat = ys - y * s;
    const Real ccHat = cc - c * c;
    const Real ssHat = ss - s * s;
    const Real csHat = cs - c * s;
    const Real d = ccHat * ssHat - csHat * csHat;
    return static_cast<double>((ssHat * ycHat * ycHat + ccHat * ysHat * ysHat - 2 * csHat * ycHat * ysHat) /
                               (yyHat * d));
}
