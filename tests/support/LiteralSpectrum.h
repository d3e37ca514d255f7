#pragma once
// The rhythm spectrum computed the straightforward way, as a reference for the fast one: the autocorrelation
// of the bins in per cent of the lag-0 autocovariance, then for every harmonic h the cosine sum
// P_h = r_0 / 2 + Σ_k r_k cos(2π h k / B), and each P_h in per cent of their total.

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

inline std::vector<double> LiteralSpectrumPowers(std::span<const double> bins) {
    const std::size_t count = bins.size();
    double mean = 0;
    for (const double bin : bins) {
        mean += bin;
    }
    mean /= static_cast<double>(count);
    std::vector<double> autocorrelation(count);
    for (std::size_t lag = 0; lag < count; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < count; ++i) {
            sum += (bins[i] - mean) * (bins[i + lag] - mean);
        }
        autocorrelation[lag] = sum / static_cast<double>(count);
    }
    const double variance = autocorrelation[0];
    for (double& value : autocorrelation) {
        value = 100 * value / variance;
    }
    std::vector<double> powers(count / 2);
    double total = 0;
    for (std::size_t h = 1; h <= powers.size(); ++h) {
        double power = autocorrelation[0] / 2;
        for (std::size_t k = 1; k < count; ++k) {
            power += autocorrelation[k] *
                     std::cos(2 * std::numbers::pi * static_cast<double>(h * k) / static_cast<double>(count));
        }
        powers[h - 1] = power;
        total += power;
    }
    for (double& power : powers) {
        power = 100 * power / total;
    }
    return powers;
}
