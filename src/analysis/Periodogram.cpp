#include "analysis/Periodogram.h"

#include <cmath>
#include <numbers>

namespace {

std::size_t SmallestPrimeFactor(std::size_t n) {
    for (std::size_t p = 2; p * p <= n; p += p == 2 ? 1 : 2) {
        if (n % p == 0) {
            return p;
        }
    }
    return n;
}

// Plain products: the library's complex product also handles infinities, which costs time here.
std::complex<double> Multiply(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

} // namespace

void TPeriodogram::Compute(std::span<const double> series, std::vector<double>& powers) {
    const std::size_t n = series.size();
    powers.assign(n / 2, 0.0);
    if (n < 2) {
        return;
    }
    if (Twiddles.size() != n) {
        Twiddles.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const double angle = -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
            Twiddles[k] = {std::cos(angle), std::sin(angle)};
        }
        Input.resize(n);
        Output.resize(n);
        Scratch.resize(n);
    }
    for (std::size_t j = 0; j < n; ++j) {
        Input[j] = series[j];
    }
    Transform(Input.data(), 1, n, Output.data());
    for (std::size_t h = 1; h <= n / 2; ++h) {
        powers[h - 1] = std::norm(Output[h]);
    }
}

// Decimation in time: the length splits into p interleaved subsequences of length m = length / p, each
// transformed on its own, then combined with the twiddle factors.
void TPeriodogram::Transform(const std::complex<double>* input, std::size_t stride, std::size_t length,
                             std::complex<double>* output) {
    if (length == 1) {
        output[0] = input[0];
        return;
    }
    const std::size_t p = SmallestPrimeFactor(length);
    const std::size_t m = length / p;
    for (std::size_t r = 0; r < p; ++r) {
        Transform(input + r * stride, stride * p, m, output + r * m);
    }
    const std::size_t n = Twiddles.size();
    const std::size_t step = n / length; // the twiddle of this length's root of unity in the full table
    if (p == 2) {
        // The butterfly: W^(k + m) = −W^k.
        for (std::size_t k = 0; k < m; ++k) {
            const std::complex<double> even = output[k];
            const std::complex<double> odd = Multiply(output[m + k], Twiddles[k * step]);
            output[k] = even + odd;
            output[m + k] = even - odd;
        }
        return;
    }
    for (std::size_t k = 0; k < m; ++k) {
        for (std::size_t r = 0; r < p; ++r) {
            Scratch[r] = output[r * m + k];
        }
        for (std::size_t q = 0; q < p; ++q) {
            const std::size_t frequency = k + q * m;
            std::complex<double> sum = Scratch[0];
            // r · frequency modulo the length, advanced by additions: a division per product cost more
            // than the product itself.
            std::size_t turn = 0;
            for (std::size_t r = 1; r < p; ++r) {
                turn += frequency;
                if (turn >= length) {
                    turn -= length;
                }
                sum += Multiply(Scratch[r], Twiddles[turn * step]);
            }
            output[q * m + k] = sum;
        }
    }
}
