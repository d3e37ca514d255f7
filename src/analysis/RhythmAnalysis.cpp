#include "analysis/RhythmAnalysis.h"

#include "analysis/Distributions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Alpha = 0.05;

// The harmonic whose period is 24 hours: bins / 48 rounded half to even.
int DailyHarmonic(int bins) {
    int quotient = bins / 48;
    const int remainder = bins % 48;
    if (remainder > 24 || (remainder == 24 && quotient % 2 == 1)) {
        ++quotient;
    }
    return quotient;
}

// Term j of Fisher's sum, C(H, j) (1 − j·g)^(H − 1), in log space so that neither the binomial nor the
// power overflows.
double FisherTerm(int harmonics, int j, double g) {
    const double logBinomial = LnGamma(harmonics + 1.0) - LnGamma(j + 1.0) - LnGamma(harmonics - j + 1.0);
    return std::exp(logBinomial + (harmonics - 1) * std::log1p(-j * g));
}

} // namespace

std::vector<double> SumIntoBins(std::span<const double> values, int interval) {
    if (interval <= 0) {
        return {};
    }
    const std::int64_t length = interval;
    const std::int64_t count = static_cast<std::int64_t>(values.size()) * length / RhythmBinSeconds;
    std::vector<double> bins(static_cast<std::size_t>(count), 0.0);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double value = values[k];
        std::int64_t start = static_cast<std::int64_t>(k) * length;
        const std::int64_t end = start + length;
        std::int64_t bin = start / RhythmBinSeconds;
        if (bin >= count) {
            break;
        }
        if (end <= (bin + 1) * RhythmBinSeconds) {
            bins[static_cast<std::size_t>(bin)] += value;
            continue;
        }
        for (; start < end && bin < count; ++bin) {
            const std::int64_t boundary = std::min(end, (bin + 1) * RhythmBinSeconds);
            bins[static_cast<std::size_t>(bin)] += value * static_cast<double>(boundary - start) / interval;
            start = boundary;
        }
    }
    return bins;
}

bool FisherSignificant(double g, int harmonics, double alpha) {
    if (!(g > 0 && g <= 1) || harmonics < 1) {
        return false;
    }
    // p = Σ_{j < 1/g, j <= H} (−1)^(j−1) C(H, j) (1 − j·g)^(H−1). Its first term S1 bounds p from above, and
    // S1 − S1²/2 bounds it from below (the second term is at most S1²/2; where S1 > 1, p is at least its
    // value at the larger g with S1 = 1, which is 1/2, since p falls with g). So p < alpha needs
    // S1 < 1 − √(1 − 2·alpha), and there each further term is below S1 / (j + 1) times the one before:
    // the alternating sum converges fast and without cancellation.
    if (!(1 / g > 1)) {
        return true; // g = 1: no term, p = 0
    }
    const double first = FisherTerm(harmonics, 1, g);
    if (first < alpha) {
        return true;
    }
    if (!(first < 1 - std::sqrt(1 - 2 * alpha))) {
        return false;
    }
    double p = first;
    for (int j = 2; j <= harmonics && j * g < 1; ++j) {
        const double term = FisherTerm(harmonics, j, g);
        p += j % 2 == 0 ? -term : term;
        if (term <= 1e-17 * p) {
            break;
        }
    }
    return p < alpha;
}

void TActivityAnalyzer::Clear() {
    DFCValue = HarmonicPartValue = NaN;
    Components.clear();
}

void TActivityAnalyzer::Analyze(std::span<const double> values, int interval) {
    IntervalSeconds = interval;
    AnalyzeBins(SumIntoBins(values, interval));
}

void TActivityAnalyzer::AnalyzeBins(std::span<const double> bins) {
    Clear();
    BinSums.assign(bins.begin(), bins.end());
    const int binCount = static_cast<int>(bins.size());
    if (binCount == 0 || std::any_of(bins.begin(), bins.end(), [](double bin) { return std::isnan(bin); })) {
        return;
    }
    if (std::accumulate(bins.begin(), bins.end(), 0.0) < 1e-7) {
        return;
    }
    const int daily = DailyHarmonic(binCount);
    // Equal bins have no autocorrelation, a window under 12 hours no daily harmonic.
    if (daily == 0 || std::all_of(bins.begin(), bins.end(), [&bins](double bin) { return bin == bins[0]; })) {
        return;
    }

    // The cosine sum of the autocorrelation (biased autocovariance over all lags) is exactly the
    // periodogram scaled by 50 / c0, so the powers in per cent are the periodogram's shares.
    Periodogram.Compute(bins, Powers);
    const int harmonics = binCount / 2;
    const double total = std::accumulate(Powers.begin(), Powers.end(), 0.0);
    Components.resize(static_cast<std::size_t>(harmonics));
    for (int h = 0; h < harmonics; ++h) {
        Components[h] = {h + 1, 100 * Powers[h] / total, 0, false};
    }

    // Strongest first, equal powers in harmonic order: (−power, index) pairs in their natural order, which
    // sort faster than indices compared through the components.
    Order.resize(Components.size());
    for (int h = 0; h < harmonics; ++h) {
        Order[h] = {-Components[h].Power, h};
    }
    std::sort(Order.begin(), Order.end());
    double cumulative = 0;
    for (auto entry = Order.rbegin(); entry != Order.rend(); ++entry) {
        SpectralComponent& component = Components[entry->second];
        cumulative += component.Power;
        component.Ratio = component.Power / cumulative;
    }

    double significantSum = 0;
    double dailySum = 0;
    for (const auto& [negativePower, index] : Order) {
        SpectralComponent& component = Components[index];
        if (!FisherSignificant(component.Ratio, harmonics, Alpha)) {
            break;
        }
        component.Significant = true;
        significantSum += component.Power;
        if (component.Harmonic % daily == 0) {
            dailySum += component.Power;
        }
    }
    HarmonicPartValue = cumulative > 1e-7 ? dailySum / cumulative : NaN;
    if (HarmonicPartValue < 1e-7) {
        DFCValue = 0;
    } else {
        DFCValue = significantSum <= 1e-7 ? NaN : dailySum / significantSum;
    }
}
