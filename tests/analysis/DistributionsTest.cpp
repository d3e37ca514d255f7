/*
 * Checks the special functions and distribution quantiles of analysis/Distributions.h in four
 * ways: against table values, against closed forms, by round trips, and by expecting NaN outside
 * each domain. In a round trip a quantile fed back into its tail or cumulative function must
 * return the probability it came from. Every check is an EXPECT that streams its case name or
 * inputs, so a failing case names itself and the rest still run. Tolerances are absolute near
 * ordinary values and relative where values span many orders of magnitude.
 */
#include "analysis/Distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Tolerance is the absolute distance allowed between Computed and Expected; zero demands exact
// equality, as for the z of 0.5.
struct TPublishedValue {
    std::string Name;
    double Computed;
    double Expected;
    double Tolerance;
};

// Quantiles from the usual statistical tables (many digits where the table gives them).
TEST(Distributions, PublishedQuantiles) {
    // Every function runs while the vector is built, before any comparison. Some rows check each
    // other: √2·InverseErrorFn(0.95) must equal the z of 0.975 because Φ(z) = ½(1 + erf(z/√2)),
    // and the F tail at 5.143252849784718, the quantile in the row above it, must return 0.05.
    const std::vector<TPublishedValue> cases = {
        {"z 0.975", NormalQuantile(0.975), 1.959963984540054, 1e-14},
        {"z 0.025", NormalQuantile(0.025), -1.959963984540054, 1e-14},
        {"z 0.999", NormalQuantile(0.999), 3.090232306167814, 1e-14},
        {"z 1e-10", NormalQuantile(1e-10), -6.361340902404056, 1e-12},
        {"z 0.5", NormalQuantile(0.5), 0, 0},
        {"inverse erf 0.5", InverseErrorFn(0.5), 0.4769362762044699, 1e-15},
        {"inverse erf 0.95", std::numbers::sqrt2 * InverseErrorFn(0.95), 1.959963984540054, 1e-14},
        {"t 0.975, 1", StudentQuantile(0.975, 1), 12.70620473617471, 1e-9},
        {"t 0.975, 2", StudentQuantile(0.975, 2), 4.302652729749464, 1e-12}, // √(2 (1/0.0975 − 1))
        {"t 0.975, 10", StudentQuantile(0.975, 10), 2.228138851986274, 1e-10},
        {"t 0.975, 29", StudentQuantile(0.975, 29), 2.045229642132703, 1e-10},
        {"t 0.025, 10", StudentQuantile(0.025, 10), -2.228138851986274, 1e-10},
        {"t 0.995, 5", StudentQuantile(0.995, 5), 4.032142983557536, 1e-10},
        {"t 0.95, 3", StudentQuantile(0.95, 3), 2.353363434801823, 1e-10},
        {"t 0.9995, 1", StudentQuantile(0.9995, 1), 636.6192487687, 1e-6},
        {"F 0.95, 1, 1", FQuantile(0.95, 1, 1), 161.4476, 1e-4},
        {"F 0.95, 2, 6", FQuantile(0.95, 2, 6), 5.143252849784718, 1e-12},
        {"F 0.95, 3, 10", FQuantile(0.95, 3, 10), 3.7083, 1e-4},
        {"F 0.99, 5, 20", FQuantile(0.99, 5, 20), 4.1027, 1e-4},
        {"F tail 2, 6", FUpperTail(5.143252849784718, 2, 6), 0.05, 1e-14},
        {"F tail 3, 10", FUpperTail(3.708264819, 3, 10), 0.05, 1e-9},
        {"I 0.5 (2, 3)", IncompleteBeta(2, 3, 0.5), 0.6875, 1e-15},
        {"I 0.5 (0.5, 0.5)", IncompleteBeta(0.5, 0.5, 0.5), 0.5, 1e-15},
        {"I 0.3 (1, 1)", IncompleteBeta(1, 1, 0.3), 0.3, 1e-15},
        {"B (2, 3)", BetaFn(2, 3), 1.0 / 12, 1e-15},
        {"ln Γ(10)", LnGamma(10), std::log(362880.0), 1e-12},
        {"Γ(5)", GammaFn(5), 24, 1e-12},
        {"beta density", BetaDensity(2, 3, 0.5), 1.5, 1e-14},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.Computed, c.Expected, c.Tolerance) << c.Name;
    }
}

// EXPECT_EQ makes 10000 degrees of freedom and above return the normal quantile itself, bit for
// bit; 9999 only has to lie within 3e-4 of it.
TEST(Distributions, StudentQuantileOfManyDegreesIsNormal) {
    for (const double nu : {10000.0, 1e5, 1e9}) {
        EXPECT_EQ(StudentQuantile(0.975, nu), NormalQuantile(0.975)) << nu;
    }
    EXPECT_NEAR(StudentQuantile(0.975, 9999), NormalQuantile(0.975), 3e-4);
}

// The closed form for two numerator degrees of freedom agrees with the general inversion.
TEST(Distributions, FQuantileClosedFormMatchesInversion) {
    for (const double d2 : {1.0, 3.0, 6.0, 236.0}) {
        for (const double p : {0.5, 0.95, 0.999}) {
            // With d1 = 2 the F quantile is d2·(1/x − 1)/2 for x = I⁻¹(d2/2, 1; 1 − p), and
            // I_x(d2/2, 1) = x^(d2/2) gives the closed form. For d2 = 6 and p = 0.95: x =
            // 0.05^(1/3), 1/x − 1 = 1.714417…, times 3 gives 5.14325, the table value.
            const double general = d2 * (1 / InverseIncompleteBeta(d2 / 2, 1, 1 - p) - 1) / 2;
            EXPECT_NEAR(FQuantile(p, 2, d2), general, 1e-9 * general) << d2 << " " << p;
            EXPECT_NEAR(FUpperTail(FQuantile(p, 2, d2), 2, d2), 1 - p, 1e-12) << d2 << " " << p;
        }
    }
}

// Quantiles far out in the tails, which hung or lost all precision in a series-based inversion, come back
// quickly and invert the distribution.
TEST(Distributions, FarTailsInvertAndTerminate) {
    for (const double p : {1e-300, 1e-100, 1e-20, 1e-10}) {
        const double z = NormalQuantile(p);
        // Φ(z) = ½·erfc(−z/√2) recovers p from z; its ratio to p is checked, since an absolute
        // tolerance would accept anything at p = 1e-300.
        EXPECT_NEAR(0.5 * std::erfc(-z / std::numbers::sqrt2) / p, 1, 1e-9) << p;
    }
    for (const double x : {0.1, 1.0, 2.0, 3.0}) {
        EXPECT_NEAR(InverseErrorFn(ErrorFn(x)), x, 1e-11 * x) << x;
    }
    struct TCase {
        double A, B, P;
    };
    // The rows pair a tiny a with a huge b, use p within 1e-12 of 1 and large equal parameters,
    // and include the uniform case a = b = 1, where x must equal p = 0.25.
    for (const TCase& c : std::vector<TCase>{{0.5, 5000, 1e-12},
                                             {0.5, 0.5, 1e-15},
                                             {0.5, 3, 1 - 1e-12},
                                             {2500, 2500, 0.3},
                                             {0.05, 20, 0.999},
                                             {1, 1, 0.25}}) {
        const double x = InverseIncompleteBeta(c.A, c.B, c.P);
        // ASSERT leaves the test at once, since the relative check below means nothing for x
        // outside the open interval.
        ASSERT_TRUE(x > 0 && x < 1) << c.A << " " << c.B << " " << c.P;
        EXPECT_NEAR(IncompleteBeta(c.A, c.B, x) / c.P, 1, 1e-9) << c.A << " " << c.B << " " << c.P;
    }
    // alpha = 1e-10 with few degrees of freedom: a finite, large quantile (1 − 5e-11 itself carries a
    // relative error of about 1e-7 in its distance from 1).
    const double t = StudentQuantile(1 - 5e-11, 5);
    EXPECT_TRUE(std::isfinite(t) && t > 100) << t;
    EXPECT_NEAR(IncompleteBeta(2.5, 0.5, 5 / (5 + t * t)), 1e-10, 1e-16);
}

TEST(Distributions, IncompleteBetaIsSymmetric) {
    for (const double x : {0.01, 0.2, 0.5, 0.77, 0.999}) {
        // The reflection I_x(a, b) = 1 − I_(1−x)(b, a) is checked from 0.01 to 0.999.
        EXPECT_NEAR(IncompleteBeta(3.5, 7, x), 1 - IncompleteBeta(7, 3.5, 1 - x), 1e-14) << x;
    }
}

TEST(Distributions, OutsideTheDomainIsNaN) {
    // Each call sits in a lambda so it runs inside the loop and its result is checked under its
    // own name.
    const std::vector<std::pair<std::string, std::function<double()>>> cases = {
        {"I x < 0", [] { return IncompleteBeta(1, 1, -0.1); }},
        {"I x > 1", [] { return IncompleteBeta(1, 1, 1.1); }},
        {"I a = 0", [] { return IncompleteBeta(0, 1, 0.5); }},
        {"inverse I p > 1", [] { return InverseIncompleteBeta(1, 1, 1.5); }},
        {"inverse I b < 0", [] { return InverseIncompleteBeta(1, -1, 0.5); }},
        {"inverse erf 1", [] { return InverseErrorFn(1); }},
        {"inverse erf NaN", [] { return InverseErrorFn(NAN); }},
        {"z NaN", [] { return NormalQuantile(NAN); }},
        {"z > 1", [] { return NormalQuantile(1.01); }},
        {"t zero degrees", [] { return StudentQuantile(0.975, 0); }},
        {"t p < 0", [] { return StudentQuantile(-0.1, 5); }},
        {"F d2 = 0", [] { return FQuantile(0.95, 2, 0); }},
        {"F d1 < 0", [] { return FQuantile(0.95, -1, 5); }},
        {"F tail NaN", [] { return FUpperTail(NAN, 2, 5); }},
        {"F tail d2 = 0", [] { return FUpperTail(1, 2, 0); }},
    };
    for (const auto& [name, compute] : cases) {
        EXPECT_TRUE(std::isnan(compute())) << name;
    }
    // The edges of the domains give values, not NaN: the F tail at 0 is 1 and the median of t is
    // 0.
    EXPECT_EQ(FUpperTail(0, 2, 5), 1);
    EXPECT_EQ(StudentQuantile(0.5, 3), 0);
}

TEST(Distributions, ChiSquareQuantilesAndTails) {
    // The two-degree row comes from solving the tail e^(−x/2) = 0.05, so x = 2·ln 20 ≈ 5.99.
    const std::vector<TPublishedValue> cases = {
        {"χ² 0.95, 1", ChiSquareQuantile(0.95, 1), 3.841458820694124, 1e-12},
        {"χ² 0.95, 2", ChiSquareQuantile(0.95, 2), 2 * std::log(20.0), 1e-12},
        {"χ² 0.95, 10", ChiSquareQuantile(0.95, 10), 18.30703805327515, 1e-11},
        {"χ² 0.99, 5", ChiSquareQuantile(0.99, 5), 15.08627246938899, 1e-11},
        {"χ² 0.95, 100", ChiSquareQuantile(0.95, 100), 124.3421134, 1e-6},
        {"χ² 0.05, 10", ChiSquareQuantile(0.05, 10), 3.940299136119, 1e-9},
        {"χ² 0", ChiSquareQuantile(0, 7), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.Computed, c.Expected, c.Tolerance) << c.Name;
    }
    // Closed forms: one degree of freedom erfc(√(x/2)), two e^(−x/2), four e^(−x/2)·(1 + x/2). Far out the
    // exponent of the tail is large, and its rounding costs a few digits.
    for (const double x : {1e-6, 0.3, 1.0, 4.5, 20.0, 80.0, 700.0}) {
        const double one = std::erfc(std::sqrt(x / 2));
        const double two = std::exp(-x / 2);
        const double four = std::exp(-x / 2) * (1 + x / 2);
        EXPECT_NEAR(ChiSquareUpperTail(x, 1), one, 1e-12 * one) << x;
        EXPECT_NEAR(ChiSquareUpperTail(x, 2), two, 1e-12 * two) << x;
        EXPECT_NEAR(ChiSquareUpperTail(x, 4), four, 1e-12 * four) << x;
    }
    // The thresholds of periodograms over many bins: the quantile inverts the tail.
    for (const double nu : {1.0, 3.5, 23.0, 191.0, 383.0, 5000.0}) {
        for (const double p : {1e-6, 0.05, 0.5, 0.95, 0.999, 1 - 1e-9}) {
            // Fractional and large degrees of freedom are included; the tolerance shrinks with the
            // smaller of p and 1 − p.
            EXPECT_NEAR(ChiSquareUpperTail(ChiSquareQuantile(p, nu), nu), 1 - p, 1e-11 * std::min(p, 1 - p))
                << nu << " " << p;
        }
    }
    // Below zero the tail is 1; NaN input, zero or negative degrees of freedom and p above 1 give
    // NaN.
    EXPECT_EQ(ChiSquareUpperTail(-1, 3), 1);
    EXPECT_TRUE(std::isnan(ChiSquareUpperTail(NAN, 3)));
    EXPECT_TRUE(std::isnan(ChiSquareUpperTail(2, 0)));
    EXPECT_TRUE(std::isnan(ChiSquareQuantile(1.5, 3)));
    EXPECT_TRUE(std::isnan(ChiSquareQuantile(0.5, -1)));
}

} // namespace
