#include "analysis/LombScargle.h"

#include "analysis/Distributions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The pairs of points are taken a tile at a time, small enough to stay in the first-level cache through the
// whole frequency grid.
constexpr int TilePairs = 256;
// The phasors of a tile advance from frequency to frequency by one complex multiplication; they are
// computed afresh this often, so that rounding cannot build up over a long grid.
constexpr int ReseedEvery = 512;

// A tile of pairs of points, one at −τ and one at +τ about the middle of the series, which share the
// phasors e^(iωτ): their values and weights, summed and differenced (A at −τ, B at +τ: YPlus = yA + yB,
// YMinus = yB − yA, and so for the weights, 1 for a point and 0 for a partner that is missing). e^(i·Δω·τ)
// moves the phasors to the next frequency. Slots past the last pair weigh nothing.
struct TTile {
    alignas(64) double YPlus[TilePairs];
    alignas(64) double YMinus[TilePairs];
    alignas(64) double WPlus[TilePairs];
    alignas(64) double WMinus[TilePairs];
    alignas(64) double Cos[TilePairs];
    alignas(64) double Sin[TilePairs];
    alignas(64) double StepCos[TilePairs];
    alignas(64) double StepSin[TilePairs];
};

// Sums over the points of cos ωt, sin ωt, cos² ωt, cos ωt·sin ωt, y·cos ωt and y·sin ωt.
struct TFrequencySums {
    double C = 0;
    double S = 0;
    double CC = 0;
    double CS = 0;
    double YC = 0;
    double YS = 0;
};

// The sums are taken in vectors of Width doubles (GCC vector extensions), as wide as the processor's
// registers: the one loop that carries the work, compiled once per instruction set. Where the instruction
// set fuses multiplication and addition the sums round differently, far below the precision promised.
template <int Width> struct TVector;
template <> struct TVector<2> { typedef double Type __attribute__((vector_size(2 * sizeof(double)))); };
template <> struct TVector<4> { typedef double Type __attribute__((vector_size(4 * sizeof(double)))); };
template <> struct TVector<8> { typedef double Type __attribute__((vector_size(8 * sizeof(double)))); };
template <int Width> using TLanes = typename TVector<Width>::Type;

// `pairs` is a whole number of vectors. Cosine is even and sine odd, so the pair at ±τ adds
// (wA + wB)·cos ωτ to Σ w·cos ωt and (wB − wA)·sin ωτ to Σ w·sin ωt, and so on. In a tile of whole pairs
// (both weights 1) the odd sums get nothing and the even ones twice the cosines: a third of the work is
// left out. Slots past the last pair have no phasors and add nothing either way.
template <int Width, bool WholePairs>
[[gnu::always_inline]] inline void SumTileIn(TTile& tile, int pairs, int frequencies, TFrequencySums* sums) {
    for (int k = 0; k < frequencies; ++k) {
        TLanes<Width> c{};
        TLanes<Width> s{};
        TLanes<Width> cc{};
        TLanes<Width> cs{};
        TLanes<Width> yc{};
        TLanes<Width> ys{};
        for (int i = 0; i < pairs; i += Width) {
            // Copied rather than cast, so that no vector is read through a double's pointer; the copies
            // compile to plain vector loads and stores.
            TLanes<Width> cosine;
            TLanes<Width> sine;
            TLanes<Width> yPlus;
            TLanes<Width> yMinus;
            TLanes<Width> stepCos;
            TLanes<Width> stepSin;
            std::memcpy(&cosine, tile.Cos + i, sizeof cosine);
            std::memcpy(&sine, tile.Sin + i, sizeof sine);
            std::memcpy(&yPlus, tile.YPlus + i, sizeof yPlus);
            std::memcpy(&yMinus, tile.YMinus + i, sizeof yMinus);
            std::memcpy(&stepCos, tile.StepCos + i, sizeof stepCos);
            std::memcpy(&stepSin, tile.StepSin + i, sizeof stepSin);
            if constexpr (WholePairs) {
                c += cosine;
                cc += cosine * cosine;
            } else {
                TLanes<Width> wPlus;
                TLanes<Width> wMinus;
                std::memcpy(&wPlus, tile.WPlus + i, sizeof wPlus);
                std::memcpy(&wMinus, tile.WMinus + i, sizeof wMinus);
                c += wPlus * cosine;
                s += wMinus * sine;
                cc += wPlus * (cosine * cosine);
                cs += wMinus * (cosine * sine);
            }
            yc += yPlus * cosine;
            ys += yMinus * sine;
            const TLanes<Width> nextCos = cosine * stepCos - sine * stepSin;
            const TLanes<Width> nextSin = cosine * stepSin + sine * stepCos;
            std::memcpy(tile.Cos + i, &nextCos, sizeof nextCos);
            std::memcpy(tile.Sin + i, &nextSin, sizeof nextSin);
        }
        const double pairWeight = WholePairs ? 2 : 1;
        TFrequencySums& out = sums[k];
        for (int lane = 0; lane < Width; ++lane) {
            out.C += pairWeight * c[lane];
            out.S += s[lane];
            out.CC += pairWeight * cc[lane];
            out.CS += cs[lane];
            out.YC += yc[lane];
            out.YS += ys[lane];
        }
    }
}

template <int Width>
[[gnu::always_inline]] inline void SumTileOf(TTile& tile, int pairs, bool wholePairs, int frequencies,
                                             TFrequencySums* sums) {
    if (wholePairs) {
        SumTileIn<Width, true>(tile, pairs, frequencies, sums);
    } else {
        SumTileIn<Width, false>(tile, pairs, frequencies, sums);
    }
}

constexpr int WidestLanes = 8;

void SumTilePortable(TTile& tile, int pairs, bool wholePairs, int frequencies, TFrequencySums* sums) {
    SumTileOf<2>(tile, pairs, wholePairs, frequencies, sums);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2,fma")]] void SumTileAvx2(TTile& tile, int pairs, bool wholePairs, int frequencies,
                                             TFrequencySums* sums) {
    SumTileOf<4>(tile, pairs, wholePairs, frequencies, sums);
}

[[gnu::target("avx512f")]] void SumTileAvx512(TTile& tile, int pairs, bool wholePairs, int frequencies,
                                              TFrequencySums* sums) {
    SumTileOf<8>(tile, pairs, wholePairs, frequencies, sums);
}
#endif

using TSumTile = void (*)(TTile&, int, bool, int, TFrequencySums*);

TSumTile WidestSumTile() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx512f")) {
        return SumTileAvx512;
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return SumTileAvx2;
    }
#endif
    return SumTilePortable;
}

// cos and sin of 2π·frequency·t, the whole cycles taken off before the angle is formed.
void Phasor(double frequency, double t, double& cosine, double& sine) {
    const double cycles = frequency * t;
    const double angle = 2 * std::numbers::pi * (cycles - std::nearbyint(cycles));
    cosine = std::cos(angle);
    sine = std::sin(angle);
}

// The points with a value, times taken from the middle of their span so that phases stay small.
struct TPoints {
    std::vector<double> Times;
    std::vector<double> Values;
};

TPoints UsablePoints(std::span<const double> times, std::span<const double> values) {
    TPoints points;
    const std::size_t count = std::min(times.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (std::isfinite(times[i]) && std::isfinite(values[i])) {
            points.Times.push_back(times[i]);
            points.Values.push_back(values[i]);
        }
    }
    if (!points.Times.empty()) {
        const auto [first, last] = std::minmax_element(points.Times.begin(), points.Times.end());
        const double middle = (*first + *last) / 2;
        for (double& t : points.Times) {
            t -= middle;
        }
    }
    return points;
}

double Variance(const std::vector<double>& values) {
    double mean = 0;
    for (const double value : values) {
        mean += value;
    }
    mean /= static_cast<double>(values.size());
    double squares = 0;
    for (const double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return squares / static_cast<double>(values.size());
}

// The points as pairs about the middle (see TTile). A regular series pairs almost every point with its
// mirror image, and a pair costs little more than a single point. Times that mirror each other to within
// rounding count as mirrored: a few units in the last place of the times, far below a second.
struct TPairs {
    std::vector<double> Tau;
    std::vector<double> YPlus;
    std::vector<double> YMinus;
    std::vector<double> WPlus;
    std::vector<double> WMinus;

    void Add(double tau, double yA, double wA, double yB, double wB) {
        Tau.push_back(tau);
        YPlus.push_back(yA + yB);
        YMinus.push_back(yB - yA);
        WPlus.push_back(wA + wB);
        WMinus.push_back(wB - wA);
    }
};

// Walks in from both ends: the earliest and the latest point form a pair when they mirror each other,
// else the one further from the middle goes alone. Any order of the points gives the right sums; points in
// the order of their times pair best.
TPairs PairAboutTheMiddle(const TPoints& points) {
    const std::vector<double>& t = points.Times;
    const std::vector<double>& y = points.Values;
    double largest = 0;
    for (const double time : t) {
        largest = std::max(largest, std::abs(time));
    }
    const double tolerance = 64 * std::numeric_limits<double>::epsilon() * largest;
    TPairs pairs;
    std::size_t low = 0;
    std::size_t high = t.size();
    while (low < high) {
        const std::size_t a = low;
        const std::size_t b = high - 1;
        if (a < b && std::abs(t[a] + t[b]) <= tolerance) {
            pairs.Add((t[b] - t[a]) / 2, y[a], 1, y[b], 1);
            ++low;
            --high;
        } else if (-t[a] > t[b]) {
            pairs.Add(-t[a], y[a], 1, 0, 0);
            ++low;
        } else {
            pairs.Add(t[b], 0, 0, y[b], 1);
            --high;
        }
    }
    return pairs;
}

// LombScarglePowers of the usable points, whose values it centres.
void PowersOfPoints(TPoints points, double firstFrequency, double step, int count,
                    std::vector<double>& powers) {
    powers.assign(static_cast<std::size_t>(std::max(count, 0)), NaN);
    const std::size_t n = points.Times.size();
    if (n < 4 || count <= 0) {
        return;
    }
    double mean = 0;
    for (const double y : points.Values) {
        mean += y;
    }
    mean /= static_cast<double>(n);
    double yy = 0;
    for (double& y : points.Values) {
        y -= mean;
        yy += y * y;
    }
    yy /= static_cast<double>(n);
    if (!(yy > 0)) {
        return;
    }
    const TPairs pairs = PairAboutTheMiddle(points);
    const std::size_t slots = pairs.Tau.size();
    std::vector<TFrequencySums> sums(static_cast<std::size_t>(count));
    static const TSumTile sumTile = WidestSumTile();
    const auto tile = std::make_unique<TTile>();
    for (std::size_t first = 0; first < slots; first += TilePairs) {
        const int used = static_cast<int>(std::min<std::size_t>(TilePairs, slots - first));
        const int padded = (used + WidestLanes - 1) / WidestLanes * WidestLanes;
        bool wholePairs = true;
        for (int i = 0; i < padded; ++i) {
            const bool here = i < used;
            tile->YPlus[i] = here ? pairs.YPlus[first + i] : 0;
            tile->YMinus[i] = here ? pairs.YMinus[first + i] : 0;
            tile->WPlus[i] = here ? pairs.WPlus[first + i] : 0;
            tile->WMinus[i] = here ? pairs.WMinus[first + i] : 0;
            tile->StepCos[i] = 0;
            tile->StepSin[i] = 0;
            if (here) {
                Phasor(step, pairs.Tau[first + i], tile->StepCos[i], tile->StepSin[i]);
                wholePairs = wholePairs && tile->WPlus[i] == 2;
            }
        }
        for (int seed = 0; seed < count; seed += ReseedEvery) {
            const double frequency = firstFrequency + seed * step;
            for (int i = 0; i < padded; ++i) {
                tile->Cos[i] = 0;
                tile->Sin[i] = 0;
                if (i < used) {
                    Phasor(frequency, pairs.Tau[first + i], tile->Cos[i], tile->Sin[i]);
                }
            }
            sumTile(*tile, padded, wholePairs, std::min(ReseedEvery, count - seed), sums.data() + seed);
        }
    }
    const double weight = 1 / static_cast<double>(n);
    for (std::size_t k = 0; k < sums.size(); ++k) {
        // Eq. 20 with normalised weights 1/n; the values are centred, so Y = 0 and YC, YS need no correction.
        const double c = sums[k].C * weight;
        const double s = sums[k].S * weight;
        const double cc = sums[k].CC * weight - c * c;
        const double ss = (1 - sums[k].CC * weight) - s * s;
        const double cs = sums[k].CS * weight - c * s;
        const double yc = sums[k].YC * weight;
        const double ys = sums[k].YS * weight;
        const double d = cc * ss - cs * cs;
        if (d > 0) {
            const double power = (ss * yc * yc + cc * ys * ys - 2 * cs * yc * ys) / (yy * d);
            powers[k] = std::clamp(power, 0.0, 1.0);
        }
    }
}

} // namespace

void LombScarglePowers(std::span<const double> times, std::span<const double> values, double firstFrequency,
                       double step, int count, std::vector<double>& powers) {
    PowersOfPoints(UsablePoints(times, values), firstFrequency, step, count, powers);
}

double BaluevFalseAlarmProbability(double power, int n, double bandwidth, double timeVariance) {
    if (n < 4 || !(power >= 0 && power <= 1) || !(bandwidth >= 0) || !(timeVariance >= 0)) {
        return NaN;
    }
    const double nh = n - 1;
    const double nk = n - 3;
    const double logRest = std::log1p(-power);
    const auto restPower = [&](double exponent) { return exponent == 0 ? 1 : std::exp(exponent * logRest); };
    const double single = restPower(nk / 2);
    // W = bandwidth · T_eff, T_eff = √(4π·D_t); γ_H = √(2 / N_H) · Γ(N_H / 2) / Γ((N_H − 1) / 2).
    const double w = bandwidth * std::sqrt(4 * std::numbers::pi * timeVariance);
    const double gamma = std::sqrt(2 / nh) * std::exp(LnGamma(nh / 2) - LnGamma((nh - 1) / 2));
    const double upcrossings = gamma * w * restPower((nk - 1) / 2) * std::sqrt(nh * power / 2);
    return std::min(1.0, single + upcrossings);
}

double BaluevFalseAlarmLevel(double alpha, int n, double bandwidth, double timeVariance) {
    if (!(alpha > 0 && alpha < 1) || n < 4 || !(bandwidth >= 0) || !(timeVariance >= 0)) {
        return NaN;
    }
    // Above a power of 1 / N_K both terms of the probability fall as the power rises; below it the
    // upcrossings rise, so the level is looked for there only when the fall starts below alpha already.
    const double turn = 1.0 / (n - 3);
    double low = turn;
    double high = 1;
    if (BaluevFalseAlarmProbability(turn, n, bandwidth, timeVariance) < alpha) {
        low = 0;
        high = turn;
    }
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double middle = (low + high) / 2;
        if (middle <= low || middle >= high) {
            break;
        }
        (BaluevFalseAlarmProbability(middle, n, bandwidth, timeVariance) > alpha ? low : high) = middle;
    }
    return high;
}

TPeriodogramResult LombScarglePeriodogram(std::span<const double> times, std::span<const double> values,
                                          double minPeriod, double maxPeriod, double span, double alpha) {
    TPeriodogramResult result;
    if (!(minPeriod > 0 && maxPeriod > minPeriod)) {
        return result;
    }
    if (!(span >= 2 * maxPeriod)) {
        result.TooShort = true;
        return result;
    }
    const double firstFrequency = 1 / maxPeriod;
    const double lastFrequency = 1 / minPeriod;
    const double step = 1 / (5 * span);
    // A frequency that falls on the end of the band by the arithmetic of the grid is kept.
    const int count = static_cast<int>(std::floor((lastFrequency - firstFrequency) / step + 1e-9)) + 1;
    TPoints points = UsablePoints(times, values);
    const int n = static_cast<int>(points.Times.size());
    const double bandwidth = lastFrequency - firstFrequency;
    const double timeVariance = n > 0 ? Variance(points.Times) : NaN;
    std::vector<double> powers;
    PowersOfPoints(std::move(points), firstFrequency, step, count, powers);
    const double level = BaluevFalseAlarmLevel(alpha, n, bandwidth, timeVariance);
    for (int k = count - 1; k >= 0; --k) {
        const double power = powers[static_cast<std::size_t>(k)];
        result.Periods.push_back(1 / (firstFrequency + k * step));
        result.Powers.push_back(power);
        result.Thresholds.push_back(level);
        if (power > result.Peak.Power || (std::isnan(result.Peak.Power) && !std::isnan(power))) {
            result.Peak.Period = result.Periods.back();
            result.Peak.Power = power;
        }
    }
    if (!std::isnan(result.Peak.Power)) {
        result.Peak.Threshold = level;
        result.Peak.P = BaluevFalseAlarmProbability(result.Peak.Power, n, bandwidth, timeVariance);
        result.Peak.Significant = result.Peak.Power > level;
    }
    return result;
}
