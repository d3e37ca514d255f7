/*
 * Tests the cosinor fit, which estimates the mesor, amplitude and acrophase of a cosine of one
 * period, their confidence limits, the axes of the joint confidence ellipse and the p value.
 * Results come as a TCosinorResult indexed by the Cosinor constants, with NaN where a quantity is
 * undefined. The fit is checked against a worked example, a design whose region is a circle and
 * degenerate inputs. On random designs it is checked against an independent QR least-squares fit
 * and a dense walk round the ellipse, and grouped samples must fit like the samples themselves.
 * Parsing of period text and the phase of a stamp relative to an origin are checked last.
 */
#include "analysis/Cosinor.h"
#include "analysis/Distributions.h"
#include "data/ActivityData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
// Dividing a result in radians by Degree gives degrees.
constexpr double Degree = Pi / 180;

// Times are given in periods, with a significance level of 0.05; every fit here passes 2π as the
// last argument.
TCosinorResult Fit(const std::vector<double>& times, const std::vector<double>& values) {
    return CosinorFit(times, values, 0.05, 2 * Pi);
}

// The published worked example (Nelson et al. 1979): nine values at phases given in degrees.
TEST(Cosinor, PublishedWorkedExample) {
    const std::vector<double> degrees = {97, 130, 167.5, 187.5, 218, 247.5, 285, 315, 337.5};
    const std::vector<double> values = {102, 96.8, 97, 92.5, 95, 93, 99.4, 99.8, 105.5};
    std::vector<double> times;
    for (const double d : degrees) {
        // A phase in degrees becomes a fraction of the period.
        times.push_back(d / 360);
    }
    const TCosinorResult r = Fit(times, values);
    EXPECT_NEAR(r[CosinorMesor], 99.72697, 1e-5);
    EXPECT_NEAR(r[CosinorAmplitude], 6.38383, 1e-5);
    EXPECT_NEAR(r[CosinorAcrophase] / Degree, -27.2395, 1e-4);
    EXPECT_NEAR(r[CosinorP], 0.0034006, 1e-7);
    // The acrophase is negative, so the early limit is the larger value and the late limit the
    // smaller.
    EXPECT_GE(r[CosinorAcrophaseEarly], r[CosinorAcrophase]);
    EXPECT_LE(r[CosinorAcrophaseLate], r[CosinorAcrophase]);
}

// 240 samples over five periods, a sine of amplitude 5 with alternating noise: the ellipse is a circle.
TEST(Cosinor, CircularConfidenceRegion) {
    std::vector<double> times;
    std::vector<double> strong;
    std::vector<double> weak;
    // Forty-eight samples per period over five periods. The alternating noise sums to zero against
    // the constant, cosine and sine columns, so the mesor and amplitude come out exactly 10 and 5.
    for (int i = 0; i < 240; ++i) {
        times.push_back(i / 48.0);
        const double noise = i % 2 == 0 ? 3 : -3;
        strong.push_back(10 + 5 * std::sin(2 * Pi * times.back()) + noise);
        weak.push_back(10 + 0.3 * std::sin(2 * Pi * times.back()) + noise);
    }
    const TCosinorResult r = Fit(times, strong);
    EXPECT_NEAR(r[CosinorMesor], 10, 1e-9);
    EXPECT_NEAR(r[CosinorMesorLow], 9.6161, 1e-4);
    EXPECT_NEAR(r[CosinorMesorHigh], 10.3839, 1e-4);
    EXPECT_NEAR(r[CosinorAmplitude], 5, 1e-9);
    // The region is a circle of radius 0.67886 round the estimate, so the amplitude limits are 5 ∓
    // 0.67886 and the acrophase limits are −90° ± asin(0.67886 / 5) = ±7.803°.
    EXPECT_NEAR(r[CosinorAmplitudeLow], 4.3211, 1e-4);
    EXPECT_NEAR(r[CosinorAmplitudeHigh], 5.6789, 1e-4);
    // A sine peaks a quarter period in, and the acrophase is minus that angle: −π/2.
    EXPECT_NEAR(r[CosinorAcrophase], -Pi / 2, 1e-9);
    EXPECT_NEAR(r[CosinorAcrophaseEarly] / Degree, -82.197, 1e-3);
    EXPECT_NEAR(r[CosinorAcrophaseLate] / Degree, -97.803, 1e-3);
    EXPECT_NEAR(std::log10(r[CosinorP]), std::log10(1.5e-45), 0.05);
    // Both semi-axes equal the circle's radius; for a circle the axis angle is reported as π/2.
    EXPECT_NEAR(r[CosinorMajorAxis], 0.67886, 1e-5);
    EXPECT_NEAR(r[CosinorMinorAxis], 0.67886, 1e-5);
    EXPECT_NEAR(r[CosinorAxisAngle], Pi / 2, 1e-12);

    // With amplitude 0.3 the origin lies inside the 0.67886 radius, so there are no acrophase
    // limits, and the amplitude limits are 0.67886 − 0.3 and 0.3 + 0.67886.
    const TCosinorResult w = Fit(times, weak);
    EXPECT_TRUE(std::isnan(w[CosinorAcrophaseEarly])) << "the origin lies inside the ellipse";
    EXPECT_TRUE(std::isnan(w[CosinorAcrophaseLate]));
    EXPECT_NEAR(w[CosinorP], 0.554, 1e-3);
    EXPECT_NEAR(w[CosinorAmplitudeLow], 0.3789, 1e-4);
    EXPECT_NEAR(w[CosinorAmplitudeHigh], 0.9789, 1e-4);
}

TEST(Cosinor, PeakAtPhaseZeroIsMinusTwoPi) {
    std::vector<double> times;
    std::vector<double> values;
    // The pattern (i % 3) × 0.1 repeats every three of the 48 samples, so it leaves the fitted
    // cosine, which peaks at phase zero, untouched.
    for (int i = 0; i < 48; ++i) {
        times.push_back(i / 48.0);
        values.push_back(3 + std::cos(2 * Pi * times.back()) + (i % 3) * 0.1);
    }
    // A peak at phase zero is reported as −2π rather than 0.
    EXPECT_NEAR(Fit(times, values)[CosinorAcrophase], -2 * Pi, 1e-9);
}

TEST(Cosinor, DegenerateInputs) {
    // Three samples leave no degree of freedom for the residual, and samples at one phase make the
    // cosine and sine columns constant. Phases 0 and 0.5 make the sine column zero, and times and
    // values of unequal length cannot be paired. Every result must then be NaN.
    const std::vector<double> three = {0, 0.25, 0.5};
    const std::vector<double> threeValues = {1, 2, 3};
    const std::vector<double> onePhase = {0.25, 1.25, 2.25, 3.25, 4.25};
    const std::vector<double> twoPhases = {0, 0.5, 1, 1.5, 2, 2.5};
    const std::vector<double> values = {1, 2, 3, 4, 5, 6};
    struct TCase {
        const char* Name;
        std::vector<double> Times;
        std::vector<double> Values;
    };
    for (const TCase& c : std::vector<TCase>{{"three samples", three, threeValues},
                                             {"one phase", onePhase, {1, 2, 3, 4, 5}},
                                             {"two opposite phases", twoPhases, values},
                                             {"lengths differ", twoPhases, threeValues}}) {
        for (const double value : Fit(c.Times, c.Values)) {
            EXPECT_TRUE(std::isnan(value)) << c.Name;
        }
    }
}

TEST(Cosinor, EllipseOfNoSpreadIsUndefined) {
    for (const double value : ConfidenceEllipse(0.5, 0, 0.5, 1, 1, 100, 0, 0.05)) {
        EXPECT_TRUE(std::isnan(value));
    }
    for (const double value : ConfidenceEllipse(0.5, 0.5, 0.5, 1, 1, 100, 1, 0.05)) {
        EXPECT_TRUE(std::isnan(value));
    }
}

// Ordinary least squares by Gram–Schmidt on the design [1, cos, sin], and the confidence region and limits
// found by walking densely round the ellipse: the fit must agree on designs of every shape, including
// those where the covariance term and X − Z have opposite signs.
TEST(Cosinor, AgreesWithLeastSquaresOnRandomDesigns) {
    std::mt19937 random(11);
    // mt19937 yields 32-bit values, so dividing by 2³² gives a number in [0, 1).
    auto uniform = [&random] { return static_cast<double>(random()) / 4294967296.0; };
    int oppositeSigns = 0;
    for (int design = 0; design < 60; ++design) {
        // Each design has 6 to 65 samples covering 30 % to all of a period, shifted by zero to two
        // whole periods. The values are a cosine of mesor 50, amplitude 8 and peak at 0.3, with
        // uniform noise of ±3.
        const int n = 6 + static_cast<int>(random() % 60);
        const double spread = 0.3 + 0.7 * uniform(); // part of the period the samples cover
        std::vector<double> times(n);
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i) {
            times[i] = spread * uniform() + static_cast<double>(random() % 3);
            values[i] = 50 + 8 * std::cos(2 * Pi * (times[i] - 0.3)) + 6 * (uniform() - 0.5);
        }
        const TCosinorResult r = Fit(times, values);

        // Design columns, orthonormalised.
        std::vector<std::vector<double>> q(3, std::vector<double>(n));
        // The design columns 1, cos and sin are orthonormalised in place below, while rr collects
        // R, so that X = QR.
        for (int i = 0; i < n; ++i) {
            q[0][i] = 1;
            q[1][i] = std::cos(2 * Pi * times[i]);
            q[2][i] = std::sin(2 * Pi * times[i]);
        }
        double rr[3][3] = {};
        for (int c = 0; c < 3; ++c) {
            // Each earlier column's component is removed from the partly reduced column, as in
            // modified Gram–Schmidt.
            for (int p = 0; p < c; ++p) {
                double dot = 0;
                for (int i = 0; i < n; ++i) {
                    dot += q[p][i] * q[c][i];
                }
                rr[p][c] = dot;
                for (int i = 0; i < n; ++i) {
                    q[c][i] -= dot * q[p][i];
                }
            }
            double norm = 0;
            for (int i = 0; i < n; ++i) {
                norm += q[c][i] * q[c][i];
            }
            rr[c][c] = std::sqrt(norm);
            for (int i = 0; i < n; ++i) {
                q[c][i] /= rr[c][c];
            }
        }
        // Q'y; back substitution then solves R β = Q'y for the mesor, cosine and sine
        // coefficients.
        double qy[3] = {};
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < n; ++i) {
                qy[c] += q[c][i] * values[i];
            }
        }
        double coefficient[3];
        for (int c = 2; c >= 0; --c) {
            coefficient[c] = qy[c];
            for (int p = c + 1; p < 3; ++p) {
                coefficient[c] -= rr[c][p] * coefficient[p];
            }
            coefficient[c] /= rr[c][c];
        }
        double rss = 0;
        for (int i = 0; i < n; ++i) {
            const double e = values[i] - coefficient[0] - coefficient[1] * std::cos(2 * Pi * times[i]) -
                             coefficient[2] * std::sin(2 * Pi * times[i]);
            rss += e * e;
        }
        // Residual variance with n − 3 degrees of freedom, since three coefficients are fitted.
        const double sigma2 = rss / (n - 3);
        // (X'X)⁻¹ = R⁻¹ R⁻ᵀ.
        double inverse[3][3] = {};
        // Inverts the upper-triangular R column by column, from the diagonal upward.
        for (int c = 0; c < 3; ++c) {
            inverse[c][c] = 1 / rr[c][c];
            for (int row = c - 1; row >= 0; --row) {
                double sum = 0;
                for (int p = row + 1; p <= c; ++p) {
                    sum += rr[row][p] * inverse[p][c];
                }
                inverse[row][c] = -sum / rr[row][row];
            }
        }
        // Entry (a, b) of R⁻¹R⁻ᵀ, the coefficients' covariance before scaling by σ².
        auto covariance = [&inverse](int a, int b) {
            double sum = 0;
            for (int p = 0; p < 3; ++p) {
                sum += inverse[a][p] * inverse[b][p];
            }
            return sum;
        };
        const std::string label = "design " + std::to_string(design);
        // An absolute 5 × 10⁻⁸, about 10⁻⁹ of the mesor of 50.
        const double tolerance = 1e-9 * 50;
        EXPECT_NEAR(r[CosinorMesor], coefficient[0], tolerance) << label;
        EXPECT_NEAR(r[CosinorAmplitude], std::hypot(coefficient[1], coefficient[2]), tolerance) << label;
        // The mesor limit is the estimate plus the two-sided 95 % t quantile times the estimate's
        // standard error.
        const double halfWidth = StudentQuantile(0.975, n - 3) * std::sqrt(sigma2 * covariance(0, 0));
        EXPECT_NEAR(r[CosinorMesorHigh] - r[CosinorMesor], halfWidth, 1e-9 * halfWidth) << label;

        // Covariance block C of (β, γ); the region is d' C⁻¹ d <= 2 σ² F.
        const double cbb = covariance(1, 1), cbg = covariance(1, 2), cgg = covariance(2, 2);
        // The semi-axes are sqrt(k λ) for the eigenvalues λ of C, which are (trace ± root) / 2
        // with root = sqrt((cbb − cgg)² + 4cbg²).
        const double k = 2 * sigma2 * FQuantile(0.95, 2, n - 3);
        const double trace = cbb + cgg;
        const double root = std::sqrt((cbb - cgg) * (cbb - cgg) + 4 * cbg * cbg);
        const double largest = (trace + root) / 2;
        EXPECT_NEAR(r[CosinorMajorAxis], std::sqrt(k * largest), 1e-7 * r[CosinorMajorAxis]) << label;
        EXPECT_NEAR(r[CosinorMinorAxis], std::sqrt(k * (trace - root) / 2), 1e-7 * r[CosinorMajorAxis])
            << label;
        // The major axis: the eigenvector of C's larger eigenvalue, as an axis (modulo π).
        const double axis = std::atan2(largest - cbb, cbg);
        const double axisDifference = std::remainder(r[CosinorAxisAngle] - axis, Pi);
        EXPECT_NEAR(axisDifference, 0, 1e-6) << label;
        // C⁻¹ is [[cgg, −cbg], [−cbg, cbb]] / det, so X and Z take cgg and cbb. Designs where T
        // and X − Z differ in sign are counted, and the test's end requires more than five of
        // them.
        const double tx = cgg, tz = cbb; // X ∝ C⁻¹: the sign of T is that of −cbg
        oppositeSigns += -cbg * (tx - tz) < 0;

        // Test statistic.
        const double det = cbb * cgg - cbg * cbg;
        const double b = coefficient[1], g = coefficient[2];
        const double f = (cgg * b * b - 2 * cbg * b * g + cbb * g * g) / det / (2 * sigma2);
        EXPECT_NEAR(r[CosinorP], FUpperTail(f, 2, n - 3), 1e-9 * r[CosinorP] + 1e-15) << label;

        // Distances and polar angles round the ellipse, densely.
        const double major = std::sqrt(k * largest), minor = std::sqrt(k * (trace - root) / 2);
        // Sentinels that the first point of the walk replaces.
        double nearest = 1e300, farthest = 0, first = 1e300, last = -1e300;
        // Each point's polar angle is taken relative to the estimate's angle and wrapped into [−π,
        // π] by remainder, so its extremes are the angular limits.
        const double phi = std::atan2(g, b);
        for (int step = 0; step < 20000; ++step) {
            const double s = 2 * Pi * step / 20000;
            // A point of the ellipse centred at (b, g), with semi-axes major and minor turned by
            // the axis angle.
            const double pb = b + major * std::cos(s) * std::cos(axis) - minor * std::sin(s) * std::sin(axis);
            const double pg = g + major * std::cos(s) * std::sin(axis) + minor * std::sin(s) * std::cos(axis);
            nearest = std::min(nearest, std::hypot(pb, pg));
            farthest = std::max(farthest, std::hypot(pb, pg));
            const double angle = std::remainder(std::atan2(pg, pb) - phi, 2 * Pi);
            first = std::min(first, angle);
            last = std::max(last, angle);
        }
        // The fit walks the ellipse in steps of 0.6°, which the tolerances allow for; an ellipse swept along
        // the wrong axis is off by a good part of an axis.
        EXPECT_NEAR(r[CosinorAmplitudeLow], nearest, 2e-3 * major) << label;
        EXPECT_NEAR(r[CosinorAmplitudeHigh], farthest, 2e-3 * major) << label;
        if (!std::isnan(r[CosinorAcrophaseEarly])) {
            // The acrophase is minus the polar angle, so the smallest relative angle gives the
            // early limit and the largest the late. The limits exist only when the origin lies
            // outside the ellipse.
            EXPECT_NEAR(r[CosinorAcrophaseEarly] - r[CosinorAcrophase], -first, 2e-3) << label;
            EXPECT_NEAR(r[CosinorAcrophase] - r[CosinorAcrophaseLate], last, 2e-3) << label;
        }
    }
    EXPECT_GT(oppositeSigns, 5) << "designs with T (X − Z) < 0 must be among them";
}

// Samples grouped by their offset within the period fit exactly as the samples themselves, on both sides of
// the phase origin, across gaps, off the grid, and for long periods that are not grouped.
TEST(Cosinor, GroupedSamplesFitLikeSamples) {
    TActivitySampleArray samples;
    // Samples every 64 s with gaps where time % 100000 is below 5000; each value is a daily cosine
    // plus an integer pattern from time × 7919 % 31.
    for (std::int64_t time = -3 * 86400; time < 30 * 86400; time += 64) {
        if (time % 100000 < 5000) {
            continue; // gaps
        }
        TActivitySample sample;
        // Now and then a sample off the 64-s grid.
        sample.Time = static_cast<std::int32_t>(time + (time / 64 % 997 == 0 ? 13 : 0));
        const double phase = 2 * Pi * static_cast<double>(time % 86400) / 86400;
        sample.Channel2 = static_cast<std::int16_t>(40 + 25 * std::cos(phase - 1) + time * 7919 % 31);
        samples.push_back(sample);
    }
    for (const std::int64_t period : {86400LL, 43200LL, 7 * 86400LL, 10 * 86400LL}) {
        const std::int64_t origin = 5 * 3600;
        std::vector<double> phases;
        std::vector<double> values;
        for (const TActivitySample& sample : samples) {
            phases.push_back(CosinorPhase(sample.Time, origin, period));
            values.push_back(sample.Channel2);
        }
        // The reference fit uses every sample's phase and Channel2 value.
        const TCosinorResult single = CosinorFit(phases, values, 0.05, 2 * Pi);
        const std::vector<TPhaseGroup> groups = GroupSamplesByPhase(samples, origin, period)[1];
        // Grouping must leave fewer groups than samples for periods up to 8 days, but not for the
        // 10-day period.
        EXPECT_EQ(groups.size() < samples.size(), period <= 8 * 86400) << period;
        const TCosinorResult grouped = CosinorFit(groups, 0.05, 2 * Pi);
        for (int i = 0; i < CosinorResultCount; ++i) {
            // A result undefined in one fit must be undefined in the other; the rest agree to a
            // relative 10⁻⁹.
            EXPECT_EQ(std::isnan(grouped[i]), std::isnan(single[i])) << period << " " << i;
            if (!std::isnan(single[i])) {
                EXPECT_NEAR(grouped[i], single[i], 1e-9 * std::max(1.0, std::abs(single[i])))
                    << period << " " << i;
            }
        }
    }
}

TEST(Cosinor, ReduceRowEchelon) {
    // The rows are swapped to bring the 1 of column 0 up, the second row is scaled to [0, 1, 2],
    // and its multiple is removed from the first, leaving [1, 0, 1].
    std::vector<std::vector<double>> matrix = {{0, 2, 4}, {1, 1, 3}};
    ReduceRowEchelon(matrix);
    EXPECT_EQ(matrix, (std::vector<std::vector<double>>{{1, 0, 1}, {0, 1, 2}}));
    // Rows of unequal length are left as they are.
    std::vector<std::vector<double>> ragged = {{1, 2}, {3}};
    ReduceRowEchelon(ragged);
    EXPECT_EQ(ragged, (std::vector<std::vector<double>>{{1, 2}, {3}}));
    // A column of zeros gets no pivot. Column 1 pivots in row 0, and row 1 minus twice it is [0,
    // 0, 2], which is scaled to [0, 0, 1] and cleared from row 0.
    std::vector<std::vector<double>> zeroColumn = {{0, 1, 2}, {0, 2, 6}};
    ReduceRowEchelon(zeroColumn);
    EXPECT_EQ(zeroColumn, (std::vector<std::vector<double>>{{0, 1, 0}, {0, 0, 1}}));
}

TEST(Cosinor, PeriodText) {
    struct TCase {
        std::string Text;
        int Interval;
        std::int64_t Seconds; // 0: refused
    };
    // A number followed by h, d or y becomes seconds, with a decimal comma accepted. Texts with no
    // unit, no number, leading junk, a zero or negative value, or 1000 years are refused. With a
    // 300-s interval, 0.1 h (360 s) passes but 0.05 h (180 s) does not; 100 years exceeds a 32-bit
    // int.
    const std::vector<TCase> cases = {
        {"24h", 300, 86400},
        {"1.5d", 300, 129600},
        {"1,5d", 300, 129600},
        {"1y", 300, 31556943},
        {"100y", 300, 3155694300},
        {"7d", 64, 604800},
        {"0h", 300, 0},
        {"-24h", 300, 0},
        {"0.0001h", 300, 0},
        {"1000y", 300, 0},
        {"24", 300, 0},
        {"x7d", 300, 0},
        {"h", 300, 0},
        {"5m", 300, 0},
        {"0.1h", 300, 360},
        {"0.05h", 300, 0},
    };
    for (const auto& c : cases) {
        const auto seconds = CosinorPeriodSeconds(c.Text, c.Interval);
        // A refused text yields no value, which value_or turns into the table's 0.
        EXPECT_EQ(seconds.value_or(0), c.Seconds) << c.Text;
    }
}

// Samples before the phase origin keep their phase (no unsigned wrap of 2³² seconds).
TEST(Cosinor, PhaseOnBothSidesOfTheOrigin) {
    const std::int64_t day = 86400;
    // The phase is the time since the origin as a fraction of the period, brought into the period:
    // −18 h lies 6 h after the midnight before, so it too gives 0.25.
    EXPECT_DOUBLE_EQ(CosinorPhase(6 * 3600, 0, day), 0.25);
    EXPECT_DOUBLE_EQ(CosinorPhase(-18 * 3600, 0, day), 0.25);
    EXPECT_DOUBLE_EQ(CosinorPhase(0, 12 * 3600, day), 0.5);
    EXPECT_DOUBLE_EQ(CosinorPhase(-3 * day + 3600, 5 * day, day), 1.0 / 24);
    // The int32 extremes lie 2³² − 1 s apart, more than one period of 3155694300 s, so one period
    // is taken off, leaving about 0.361.
    EXPECT_DOUBLE_EQ(CosinorPhase(2147483647, -2147483648LL, 3155694300), 4294967295.0 / 3155694300 - 1);
}

} // namespace
