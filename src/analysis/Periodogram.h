#pragma once
// The periodogram of a real series: the squared magnitudes of its discrete Fourier transform, by a
// mixed-radix fast transform (any length; lengths with small prime factors, such as whole days of
// 30-minute bins, are fast).

#include <complex>
#include <span>
#include <vector>

class TPeriodogram {
public:
    // |X_h|² for h = 1 … floor(n / 2), X_h = Σ_j x_j e^(−2πi·h·j/n), into `powers` (index h − 1).
    void Compute(std::span<const double> series, std::vector<double>& powers);

private:
    void Transform(const std::complex<double>* input, std::size_t stride, std::size_t length,
                   std::complex<double>* output);

    // e^(−2πi·k/n) for the length n of the last series; kept while the length stays.
    std::vector<std::complex<double>> Twiddles;
    std::vector<std::complex<double>> Input;
    std::vector<std::complex<double>> Output;
    std::vector<std::complex<double>> Scratch;
};
