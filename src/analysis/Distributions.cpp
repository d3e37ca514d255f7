/*
 * Provides the special functions behind the periodogram and cosinor tests: log-gamma, beta,
 * regularized incomplete beta and gamma, and normal, Student, F and chi-square tails and
 * quantiles. Tails go through IncompleteBeta or the gamma tails. Quantiles without a closed form
 * take Newton steps guarded by a shrinking bracket, using the tail function and its density. Most
 * functions return NaN for arguments outside their domain.
 */
#include "analysis/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// c · ln(y) with the convention 0 · ln(0) = 0, so that densities with an exponent of 0 stay finite at 0
// and 1.
double XLogY(double c, double y) {
    // BetaDensity passes exponents a − 1 and b − 1 that can be 0 at x = 0 or 1, where 0 · log(0)
    // would otherwise give NaN.
    return c == 0 ? 0 : c * std::log(y);
}

double LnBeta(double a, double b) {
    return LnGamma(a) + LnGamma(b) - LnGamma(a + b);
}

// The continued fraction of the incomplete beta function by the modified Lentz method; NaN when it does not
// settle, which for sensible arguments does not happen within the bound.
double BetaContinuedFraction(double a, double b, double x) {
    // Tiny replaces near-zero denominators so that Lentz's ratios never divide by zero.
    constexpr double Tiny = 1e-300;
    constexpr double Tolerance = 1e-15;
    constexpr int MaxIterations = 10000;
    auto floored = [](double value) { return std::abs(value) < Tiny ? Tiny : value; };
    double c = 1;
    double d = 1 / floored(1 - (a + b) * x / (a + 1));
    double h = d;
    for (int m = 1; m <= MaxIterations; ++m) {
        const double m2 = 2.0 * m;
        // The even coefficient m(b − m)x / ((a + 2m − 1)(a + 2m)); the odd one follows, and both
        // are applied on each pass.
        double aa = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
        d = 1 / floored(1 + aa * d);
        c = floored(1 + aa / c);
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
        d = 1 / floored(1 + aa * d);
        c = floored(1 + aa / c);
        const double factor = d * c;
        h *= factor;
        // Convergence is judged on a full even-and-odd step, once it changes h by less than 1e-15
        // relatively.
        if (std::abs(factor - 1) < Tolerance) {
            return h;
        }
    }
    return NaN;
}

struct TGammaTails {
    double Lower = NaN;
    double Upper = NaN;
};

// The regularized incomplete gamma functions P(a, x) and Q(a, x) = 1 − P(a, x): by the series where it
// converges quickly and gives P to full precision, else by the continued fraction (modified Lentz), which
// gives Q to full precision; the other tail is the complement.
TGammaTails IncompleteGammaTails(double a, double x) {
    constexpr double Tolerance = 1e-16;
    constexpr int MaxIterations = 100000;
    if (x <= 0) {
        return {0, 1};
    }
    // The prefactor x^a·e^(−x)/Γ(a) is kept as a logarithm so that large a or x do not overflow
    // before it is combined.
    const double logFront = a * std::log(x) - x - LnGamma(a);
    if (x < a + 1) {
        double term = 1 / a;
        double sum = term;
        for (int n = 1; n <= MaxIterations; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::abs(term) < std::abs(sum) * Tolerance) {
                const double lower = std::exp(logFront) * sum;
                return {lower, 1 - lower};
            }
        }
        // A series that has not settled returns both tails as NaN.
        return {};
    }
    constexpr double Tiny = 1e-300;
    auto floored = [](double value) { return std::abs(value) < Tiny ? Tiny : value; };
    double b = x + 1 - a;
    // c starts at 1/Tiny, which stands for an infinite first convergent in the modified Lentz
    // start.
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int n = 1; n <= MaxIterations; ++n) {
        const double an = -n * (n - a);
        b += 2;
        d = 1 / floored(an * d + b);
        c = floored(b + an / c);
        const double factor = d * c;
        h *= factor;
        if (std::abs(factor - 1) < Tolerance) {
            const double upper = std::exp(logFront) * h;
            return {1 - upper, upper};
        }
    }
    return {};
}

double ChiSquareDensity(double x, double nu) {
    // x^(ν/2 − 1)·e^(−x/2) / (2^(ν/2)·Γ(ν/2)), evaluated in logarithms.
    return std::exp((nu / 2 - 1) * std::log(x) - x / 2 - nu / 2 * std::numbers::ln2 - LnGamma(nu / 2));
}

// Wichura's algorithm AS241 (PPND16), given both tails so that a quantile far out keeps its precision:
// lower = p, upper = 1 - p.
double NormalQuantileOfTails(double lower, double upper) {
    const double q = lower - 0.5;
    if (std::abs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        return q *
               (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) * r +
                    45921.953931549871457) *
                       r +
                   13731.693765509461125) *
                      r +
                  1971.5909503065514427) *
                     r +
                 133.14166789178437745) *
                    r +
                3.387132872796366608) /
               (((((((5226.495278852545925 * r + 28729.085735721942674) * r + 39307.89580009271061) * r +
                    21213.794301586595867) *
                       r +
                   5394.1960214247511077) *
                      r +
                  687.1870074920579083) *
                     r +
                 42.313330701600911252) *
                    r +
                1);
    }
    // Outside the central range the smaller tail gives r = √(−ln tail), and one of two rational
    // forms applies, split at r = 5. A tail of exactly 0 gives an infinite quantile with the sign
    // of q.
    const double tail = std::min(lower, upper);
    if (tail <= 0) {
        return q < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    double r = std::sqrt(-std::log(tail));
    double value = 0;
    if (r <= 5) {
        r -= 1.6;
        value =
            (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r + 0.24178072517745061177) *
                     r +
                 1.27045825245236838258) *
                    r +
                3.64784832476320460504) *
                   r +
               5.7694972214606914055) *
                  r +
              4.6303378461565452959) *
                 r +
             1.42343711074968357734) /
            (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r + 0.0151986665636164571966) *
                     r +
                 0.14810397642748007459) *
                    r +
                0.68976733498510000455) *
                   r +
               1.6763848301838038494) *
                  r +
              2.05319162663775882187) *
                 r +
             1);
    } else {
        r -= 5;
        value = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r +
                      0.0012426609473880784386) *
                         r +
                     0.026532189526576123093) *
                        r +
                    0.29656057182850489123) *
                       r +
                   1.7848265399172913358) *
                      r +
                  5.4637849111641143699) *
                     r +
                 6.6579046435011037772) /
                (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r +
                      1.8463183175100546818e-5) *
                         r +
                     7.868691311456132591e-4) *
                        r +
                    0.0148753612908506148525) *
                       r +
                   0.13692988092273580531) *
                      r +
                  0.59983220655588793769) *
                     r +
                 1);
    }
    return q < 0 ? -value : value;
}

} // namespace

double LnGamma(double x) {
    if (!(x > 0)) {
        return NaN;
    }
    // std::lgamma stores the sign in a global, on which threads analysing at once would race.
    int sign = 0;
    // lgamma_r reports the sign through its argument; the sign is not needed because x is positive
    // here.
    return lgamma_r(x, &sign);
}

double GammaFn(double x) {
    return std::tgamma(x);
}

double BetaFn(double a, double b) {
    return a > 0 && b > 0 ? std::exp(LnBeta(a, b)) : NaN;
}

double IncompleteBeta(double a, double b, double x) {
    if (!(x >= 0 && x <= 1 && a > 0 && b > 0)) {
        return NaN;
    }
    // The endpoints are returned exactly, which also keeps log(0) out of the prefactor.
    if (x == 0 || x == 1) {
        return x;
    }
    const double front = std::exp(a * std::log(x) + b * std::log1p(-x) - LnBeta(a, b));
    // The continued fraction converges quickly below (a + 1)/(a + b + 2); above it, the symmetry
    // I_x(a, b) = 1 − I_(1−x)(b, a) is used.
    if (x < (a + 1) / (a + b + 2)) {
        return front * BetaContinuedFraction(a, b, x) / a;
    }
    return 1 - front * BetaContinuedFraction(b, a, 1 - x) / b;
}

double BetaDensity(double a, double b, double x) {
    if (!(x >= 0 && x <= 1 && a > 0 && b > 0)) {
        return NaN;
    }
    return std::exp(XLogY(a - 1, x) + XLogY(b - 1, 1 - x) - LnBeta(a, b));
}

double InverseIncompleteBeta(double a, double b, double p) {
    if (!(a > 0 && b > 0 && p >= 0 && p <= 1)) {
        return NaN;
    }
    if (p == 0 || p == 1) {
        return p;
    }
    // Newton steps kept inside a bracket that shrinks with every evaluation; a step that leaves it is
    // replaced by a cut of the bracket, geometric towards 0 and 1 so that far tails are reached quickly.
    constexpr int MaxIterations = 1000;
    constexpr double RelativeTolerance = 1e-14;
    double low = 0;
    double high = 1;
    // The search starts at the mean of the beta distribution, a/(a + b).
    double x = a / (a + b);
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        const double difference = IncompleteBeta(a, b, x) - p;
        if (std::isnan(difference)) {
            return NaN;
        }
        if (difference == 0) {
            return x;
        }
        (difference < 0 ? low : high) = x;
        double next = x - difference / BetaDensity(a, b, x);
        if (!(next > low && next < high)) {
            // A cut while low is still 0 divides high by 4, and while high is still 1 it quarters
            // the distance to 1; otherwise it bisects. For example, low = 0 and high = 0.2 give
            // 0.05.
            next = low == 0 ? high / 4 : high == 1 ? 1 - (1 - low) / 4 : (low + high) / 2;
        }
        // The tolerance is relative to the distance from the nearer end, so quantiles close to 0
        // or 1 still get full relative precision.
        if (std::abs(next - x) <= RelativeTolerance * std::min(next, 1 - next)) {
            return next;
        }
        x = next;
    }
    return x;
}

double ErrorFn(double x) {
    return std::erf(x);
}

double InverseErrorFn(double y) {
    if (!(std::abs(y) < 1)) {
        return NaN;
    }
    // erf(x) = y  <=>  x = Φ⁻¹((1 + y) / 2) / √2; the small tail is passed exactly.
    const double tail = (1 - std::abs(y)) / 2;
    // For example, y = 0.5 gives tail 0.25; Φ⁻¹(0.25) ≈ −0.674 is negated and divided by √2,
    // giving about 0.477.
    const double x = -NormalQuantileOfTails(tail, 1 - tail) / std::numbers::sqrt2;
    return y < 0 ? -x : x;
}

double NormalQuantile(double p) {
    if (!(p >= 0 && p <= 1)) {
        return NaN;
    }
    return NormalQuantileOfTails(p, 1 - p);
}

double StudentQuantile(double p, double nu) {
    if (!(p >= 0 && p <= 1 && nu > 0)) {
        return NaN;
    }
    // Above 9999 degrees of freedom the normal quantile is used in place of the beta inversion.
    if (nu > 9999) {
        return NormalQuantile(p);
    }
    if (p == 0.5) {
        return 0;
    }
    // The two-sided tail 2·min(p, 1 − p) equals I_x(ν/2, 1/2) at x = ν/(ν + t²), so t² = ν(1/x −
    // 1).
    const double x = InverseIncompleteBeta(nu / 2, 0.5, 2 * std::min(p, 1 - p));
    const double magnitude = std::sqrt(nu * (1 / x - 1));
    return p < 0.5 ? -magnitude : magnitude;
}

double FQuantile(double p, double d1, double d2) {
    if (!(p >= 0 && p <= 1 && d1 > 0 && d2 > 0)) {
        return NaN;
    }
    if (d1 == 2) {
        // The upper tail of F(2, d2) is (1 + 2x/d2)^(-d2/2), which inverts in closed form.
        return d2 / 2 * std::expm1(-2 / d2 * std::log1p(-p));
    }
    // The root x is d2/(d2 + d1·F), which is solved here for F.
    const double x = InverseIncompleteBeta(d2 / 2, d1 / 2, 1 - p);
    return d2 * (1 / x - 1) / d1;
}

double FUpperTail(double x, double d1, double d2) {
    if (std::isnan(x) || !(d1 > 0 && d2 > 0)) {
        return NaN;
    }
    if (x <= 0) {
        return 1;
    }
    return IncompleteBeta(d2 / 2, d1 / 2, d2 / (d2 + d1 * x));
}

double ChiSquareUpperTail(double x, double nu) {
    if (std::isnan(x) || !(nu > 0)) {
        return NaN;
    }
    if (x <= 0) {
        return 1;
    }
    if (std::isinf(x)) {
        return 0;
    }
    // Chi-square with ν degrees of freedom is a gamma distribution of shape ν/2 evaluated at x/2.
    return IncompleteGammaTails(nu / 2, x / 2).Upper;
}

double ChiSquareQuantile(double p, double nu) {
    if (!(p >= 0 && p <= 1 && nu > 0)) {
        return NaN;
    }
    if (p == 0) {
        return 0;
    }
    if (p == 1) {
        return std::numeric_limits<double>::infinity();
    }
    // Newton steps from the Wilson–Hilferty approximation, kept inside a bracket that shrinks with every
    // evaluation; the difference is taken in the smaller tail so that quantiles far out keep their precision.
    constexpr int MaxIterations = 1000;
    constexpr double RelativeTolerance = 1e-14;
    const double q = 1 - p;
    auto difference = [&](double x) {
        const TGammaTails tails = IncompleteGammaTails(nu / 2, x / 2);
        // Both forms of the difference increase with x, so the bracket update below works for
        // either tail.
        return p <= 0.5 ? tails.Lower - p : q - tails.Upper;
    };
    // Wilson–Hilferty start: for ν = 1 and p = 0.95 it gives cube ≈ 1.553 and x ≈ 3.75, near the
    // true 3.84. A cube of 0 or less falls back to ν·1e-3.
    const double cube = 1 - 2 / (9 * nu) + NormalQuantile(p) * std::sqrt(2 / (9 * nu));
    double x = cube > 0 ? nu * cube * cube * cube : nu * 1e-3;
    double low = 0;
    double high = std::numeric_limits<double>::infinity();
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        const double value = difference(x);
        if (std::isnan(value)) {
            return NaN;
        }
        if (value == 0) {
            return x;
        }
        (value < 0 ? low : high) = x;
        double next = x - value / ChiSquareDensity(x, nu);
        if (!(next > low && next < high)) {
            // While no upper bound is known, a rejected step doubles x.
            next = std::isinf(high) ? 2 * x : low == 0 ? high / 4 : (low + high) / 2;
        }
        if (std::abs(next - x) <= RelativeTolerance * next) {
            return next;
        }
        x = next;
    }
    return x;
}
