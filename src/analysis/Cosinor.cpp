/*
 * Fits the single-component cosinor by weighted least squares over phase groups, where each group
 * stands for several samples at one time. CosinorFit builds the normal equations from weighted
 * sums of cosines, sines and values and solves them with ReduceRowEchelon. It then derives the
 * residual σ and hands the centred moments to ConfidenceEllipse, whose distances and polar angles
 * become the amplitude and acrophase limits. CosinorPhase and GroupSamplesByPhase turn sample
 * times into phases within a period, and CosinorPeriodSeconds parses the period text.
 */
#include "analysis/Cosinor.h"

#include "analysis/Distributions.h"
#include "data/Tools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;
constexpr std::int64_t SecondsPerYear = 31556943;

// Whether the design determines β and γ: the centred moments must span two dimensions. Sums of cosines
// carry rounding of about 1e-16, so "singular" is decided relative to the moments' size.
bool IsRegularDesign(double x, double t, double z) {
    // Samples all at one phase make every moment 0 and fail the scale test. Two opposite phases
    // make the cosine and sine columns proportional, so x·z − t² is 0.
    const double scale = std::max(x, z);
    return scale > 1e-12 && x * z - t * t > 1e-12 * scale * scale;
}

} // namespace

// For each row j the column lead is searched downward for a nonzero pivot. When a column has none,
// the next column is tried with the same row. The pivot row is scaled to 1 and removed from every
// other row, above and below. A regular 3×4 augmented system therefore ends with its solution in
// the last column.
void ReduceRowEchelon(std::vector<std::vector<double>>& matrix) {
    if (matrix.empty()) {
        return;
    }
    const std::size_t columns = matrix[0].size();
    if (std::any_of(matrix.begin(), matrix.end(),
                    [columns](const auto& row) { return row.size() != columns; })) {
        return;
    }
    std::size_t lead = 0;
    for (std::size_t j = 0; j < matrix.size() && lead < columns; ++j, ++lead) {
        std::size_t pivotRow = j;
        while (matrix[pivotRow][lead] == 0) {
            if (++pivotRow == matrix.size()) {
                pivotRow = j;
                if (++lead == columns) {
                    return;
                }
            }
        }
        std::swap(matrix[pivotRow], matrix[j]);
        const double pivot = matrix[j][lead];
        for (double& value : matrix[j]) {
            value /= pivot;
        }
        for (std::size_t i = 0; i < matrix.size(); ++i) {
            if (i != j) {
                const double factor = matrix[i][lead];
                for (std::size_t c = 0; c < columns; ++c) {
                    matrix[i][c] -= factor * matrix[j][c];
                }
            }
        }
    }
}

TEllipse ConfidenceEllipse(double x, double t, double z, double beta, double gamma, double n, double sigma,
                           double alpha) {
    TEllipse e;
    e.fill(NaN);
    if (!(sigma > 0) || !IsRegularDesign(x, t, z)) {
        return e;
    }
    // n is a weighted count held as a double, so it is rounded before it gives the F quantile's n
    // − 3 degrees of freedom.
    const double fq = FQuantile(1 - alpha, 2, std::round(n) - 3);
    // j, k and o are the linear and constant coefficients of the expanded region, the constant
    // already lowered by the F bound. Substituting them shows that centreB and centreG work out to
    // β and γ again.
    const double j = -(x * beta + t * gamma);
    const double k = -(t * beta + z * gamma);
    const double o = x * beta * beta + 2 * t * beta * gamma + z * gamma * gamma - 2 / n * sigma * sigma * fq;
    const double w = t * t - x * z;
    const double centreB = (z * j - t * k) / w;
    const double centreG = (x * k - t * j) / w;
    const double q = 2 * (x * k * k + z * j * j - 2 * t * j * k + o * w) / w;
    // The eigenvalues of [[x, t], [t, z]] are ((x + z) ± d) / 2. The two denominators are −2 times
    // the smaller and the larger eigenvalue, so the smaller eigenvalue gives the longer semi-axis.
    const double d = std::sqrt((x - z) * (x - z) + 4 * t * t);
    const double major = std::sqrt(q / (d - (x + z)));
    const double minor = std::sqrt(q / (-d - (x + z)));
    // The major axis lies along the eigenvector of the smaller eigenvalue of [[X, T], [T, Z]]: a quarter
    // turn from the larger one's direction ½·atan2(2T, X − Z), whatever the sign of T or of X − Z. A circle
    // (X = Z and T = 0 up to rounding) has no axis of its own; it gets the γ axis.
    const bool circle = std::abs(t) <= 1e-12 && std::abs(x - z) <= 1e-12;
    double theta = circle ? Pi / 2 : std::atan2(2 * t, x - z) / 2 + Pi / 2;
    // atan2 halved plus π/2 lies in (0, π], so this keeps theta in [0, π).
    if (theta >= Pi) {
        theta -= Pi;
    }

    // The ellipse is sampled at 600 values of its parameter s, in a frame turned so that its
    // centre lies on the positive axis at distance radius. r and along are each point's
    // coordinates along and across that direction, so the polar angles stay near 0 and do not wrap
    // at ±π. tau is added back to them afterwards.
    double smallest = 1.7e308;
    double largest = -1;
    double firstAngle = 10;
    double lastAngle = -10;
    const double tau = std::atan2(centreG, centreB);
    const double radius = std::hypot(centreB, centreG);
    const double turn = theta - tau;
    for (double s = 0; s < 2 * Pi; s += Pi / 300) {
        const double r = std::cos(turn) * major * std::cos(s) - std::sin(turn) * minor * std::sin(s) + radius;
        const double along = std::sin(turn) * major * std::cos(s) + std::cos(turn) * minor * std::sin(s);
        const double angle = std::atan2(along, r);
        const double distance = std::hypot(r, along);
        smallest = std::min(smallest, distance);
        largest = std::max(largest, distance);
        firstAngle = std::min(firstAngle, angle);
        lastAngle = std::max(lastAngle, angle);
    }
    // o is the expanded form at the origin less the bound. When it is clearly nonzero and has the
    // sign of q, the origin counts as inside, and the polar angles become NaN because every
    // direction meets the region.
    const bool originInside = std::abs(o) > 1e-12 && (o < 0) == (q < 0);
    e[0] = smallest;
    e[1] = largest;
    e[2] = originInside ? NaN : firstAngle + tau;
    e[3] = originInside ? NaN : lastAngle + tau;
    e[4] = major;
    e[5] = minor;
    e[6] = theta;
    return e;
}

TCosinorResult CosinorFit(std::span<const double> times, std::span<const double> values, double alpha,
                          double omega) {
    // Each sample becomes a group of count 1 with zero deviation, so both overloads give the same
    // fit.
    if (values.size() != times.size()) {
        TCosinorResult result;
        result.fill(NaN);
        return result;
    }
    std::vector<TPhaseGroup> groups(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        groups[i] = {times[i], 1, values[i], 0};
    }
    return CosinorFit(groups, alpha, omega);
}

TCosinorResult CosinorFit(std::span<const TPhaseGroup> groups, double alpha, double omega) {
    TCosinorResult result;
    result.fill(NaN);
    double n = 0;
    for (const TPhaseGroup& group : groups) {
        n += group.Count;
    }
    // The fit leaves n − 3 degrees of freedom, so fewer than four samples cannot give σ.
    if (n < 4) {
        return result;
    }
    std::vector<double> cosines(groups.size());
    std::vector<double> sines(groups.size());
    double sumX = 0, sumZ = 0, sumY = 0, sxx = 0, szz = 0, sxz = 0, sxy = 0, szy = 0;
    // Weighted sums for the 3×3 normal equations of mesor, β and γ; each group's cosine and sine
    // are kept for the later passes.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const double x = cosines[i] = std::cos(omega * groups[i].Time);
        const double z = sines[i] = std::sin(omega * groups[i].Time);
        const double c = groups[i].Count;
        const double y = groups[i].Mean;
        sumX += c * x;
        sumZ += c * z;
        sumY += c * y;
        sxx += c * x * x;
        szz += c * z * z;
        sxz += c * x * z;
        sxy += c * x * y;
        szy += c * z * y;
    }
    const double meanX = sumX / n;
    const double meanZ = sumZ / n;
    double momentX = 0, momentZ = 0, momentT = 0;
    // The centred moments are summed in a second pass around the means instead of as sxx/n −
    // meanX², whose difference can cancel.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const double c = groups[i].Count;
        momentX += c * (cosines[i] - meanX) * (cosines[i] - meanX);
        momentZ += c * (sines[i] - meanZ) * (sines[i] - meanZ);
        momentT += c * (cosines[i] - meanX) * (sines[i] - meanZ);
    }
    momentX /= n;
    momentZ /= n;
    momentT /= n;
    if (!IsRegularDesign(momentX, momentT, momentZ)) {
        return result;
    }

    // The rows form the augmented matrix [A | b]; after elimination, column 3 holds mesor, β and γ
    // in row order.
    std::vector<std::vector<double>> normal = {
        {n, sumX, sumZ, sumY}, {sumX, sxx, sxz, sxy}, {sumZ, sxz, szz, szy}};
    ReduceRowEchelon(normal);
    const double mesor = normal[0][3];
    const double beta = normal[1][3];
    const double gamma = normal[2][3];
    double phi = std::atan2(gamma, beta);
    // Within a group the residuals spread as its values do around their mean.
    double rss = 0;
    // A group's samples add their spread about the group mean (Deviation) plus count times the
    // squared residual of that mean, which together equal the sum of their own squared residuals.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const double residual = groups[i].Mean - mesor - beta * cosines[i] - gamma * sines[i];
        rss += groups[i].Deviation + groups[i].Count * residual * residual;
    }
    const double sigma = std::sqrt(rss / (n - 3));

    TEllipse e = ConfidenceEllipse(momentX, momentT, momentZ, beta, gamma, n, sigma, alpha);
    // phi comes from atan2 in [−π, π]. These loops bring it into [−2π, 0] and move the ellipse's
    // polar angles by the same turns, so they stay beside phi. For example, phi = 0.5 becomes 0.5
    // − 2π. NaN angles stay NaN.
    while (phi < -2 * Pi) {
        phi += 2 * Pi;
        e[2] += 2 * Pi;
        e[3] += 2 * Pi;
    }
    while (phi > 0) {
        phi -= 2 * Pi;
        e[2] -= 2 * Pi;
        e[3] -= 2 * Pi;
    }
    result[CosinorMesor] = mesor;
    result[CosinorAmplitude] = std::hypot(beta, gamma);
    // −2π − phi maps [−2π, 0] onto itself: phi = −π/2 gives −3π/2, and −(−3π/2) ≡ −π/2 is where
    // the fitted curve peaks.
    result[CosinorAcrophase] = -2 * Pi - phi;
    if (!(sigma > 0)) {
        return result; // a perfect fit has no confidence region and no test
    }
    // (sxx·szz − sxz²) / (n³·(X·Z − T²)) is the mesor's entry of the inverse normal matrix, since
    // that matrix's determinant is n³ times the determinant of the centred moments.
    const double halfWidth =
        StudentQuantile(1 - alpha / 2, n - 3) * sigma *
        std::sqrt((sxx * szz - sxz * sxz) / (n * n * n) / (momentX * momentZ - momentT * momentT));
    // The zero-amplitude F statistic compares the amplitude's quadratic form, scaled by n / 2,
    // with σ² on 2 and n − 3 degrees of freedom.
    const double f = n * (momentX * beta * beta + 2 * momentT * beta * gamma + momentZ * gamma * gamma) /
                     (2 * sigma * sigma);
    result[CosinorMesorLow] = mesor - halfWidth;
    result[CosinorMesorHigh] = mesor + halfWidth;
    result[CosinorAmplitudeLow] = e[0];
    result[CosinorAmplitudeHigh] = e[1];
    // The ellipse's polar angles take the same −2π − angle mapping as the acrophase, so the
    // smallest angle gives the later-looking bound.
    result[CosinorAcrophaseEarly] = -2 * Pi - e[2];
    result[CosinorAcrophaseLate] = -2 * Pi - e[3];
    result[CosinorP] = FUpperTail(f, 2, n - 3);
    result[CosinorMajorAxis] = e[4];
    result[CosinorMinorAxis] = e[5];
    result[CosinorAxisAngle] = e[6];
    return result;
}

std::optional<std::int64_t> CosinorPeriodSeconds(const std::string& text, int samplingInterval) {
    if (text.size() < 2) {
        return std::nullopt;
    }
    // The last character is the unit and everything before it must be a number: "1.5d" gives 1.5 ·
    // 86400 = 129600 seconds.
    const std::string number = text.substr(0, text.size() - 1);
    if (!IsNumber(number, false)) {
        return std::nullopt;
    }
    double unit = 0;
    switch (text.back()) {
    case 'h':
        unit = 3600;
        break;
    case 'd':
        unit = 86400;
        break;
    case 'y':
        unit = SecondsPerYear;
        break;
    default:
        return std::nullopt;
    }
    const double seconds = std::round(StrToFloatTolerant(number) * unit);
    // The negated test also rejects a NaN from the parse; a sampling interval below 1 counts as 1.
    if (!(seconds >= std::max(samplingInterval, 1) && seconds <= 100.0 * SecondsPerYear)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

double CosinorPhase(std::int64_t time, std::int64_t periodStart, std::int64_t period) {
    // C++ % keeps the sign of the dividend, so a time before periodStart is lifted by one period:
    // time −10 with period 100 gives −10, then 90, then phase 0.9.
    std::int64_t offset = (time - periodStart) % period;
    if (offset < 0) {
        offset += period;
    }
    return static_cast<double>(offset) / static_cast<double>(period);
}

TChannelPhaseGroups GroupSamplesByPhase(const TActivitySampleArray& samples, std::int64_t periodStart,
                                        std::int64_t period) {
    // Periods up to this length get a table with one slot per second of the period.
    constexpr std::int64_t MaxTablePeriod = 8 * 86400;
    TChannelPhaseGroups groups;
    const double length = static_cast<double>(period);
    // Longer periods put each sample into a group of its own, with count 1 and no deviation.
    if (period > MaxTablePeriod) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            groups[channel].reserve(samples.size());
            for (const TActivitySample& sample : samples) {
                groups[channel].push_back(
                    {CosinorPhase(sample.Time, periodStart, period), 1, double(sample.Value(channel)), 0});
            }
        }
        return groups;
    }
    // One pass for all channels; whole sums of whole values are exact, so the deviations come out exact too.
    struct TSlot {
        std::int64_t Count = 0;
        std::array<std::int64_t, ChannelCount> Sum{};
        std::array<std::int64_t, ChannelCount> Squares{};
    };
    std::vector<TSlot> slots(static_cast<std::size_t>(period));
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Stepped forward from the previous sample: a division only where the step leaves the period.
        if (i > 0) {
            // The offset is carried from the previous sample. For example, with period 86400,
            // offset 86000 and a step of 600, the offset reaches 86600 and is recomputed as 200
            // below.
            offset += std::int64_t{samples[i].Time} - samples[i - 1].Time;
        }
        if (i == 0 || offset < 0 || offset >= period) {
            // The double modulo moves a negative remainder into [0, period).
            offset = ((std::int64_t{samples[i].Time} - periodStart) % period + period) % period;
        }
        TSlot& slot = slots[static_cast<std::size_t>(offset)];
        ++slot.Count;
        for (int channel = 0; channel < ChannelCount; ++channel) {
            const std::int64_t value = samples[i].Value(channel);
            slot.Sum[channel] += value;
            slot.Squares[channel] += value * value;
        }
    }
    for (std::size_t offset = 0; offset < slots.size(); ++offset) {
        const TSlot& slot = slots[offset];
        if (slot.Count == 0) {
            continue;
        }
        const double count = static_cast<double>(slot.Count);
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // count·Σv² − (Σv)² is taken in 128 bits because products of 64-bit sums can exceed 64
            // bits. Divided by count, it is the sum of squared deviations from the slot's mean.
            const __int128 spread = static_cast<__int128>(slot.Count) * slot.Squares[channel] -
                                    static_cast<__int128>(slot.Sum[channel]) * slot.Sum[channel];
            // Groups come out in offset order and empty offsets are skipped, so a channel has one
            // group per occupied second.
            groups[channel].push_back({static_cast<double>(offset) / length, count,
                                       static_cast<double>(slot.Sum[channel]) / count,
                                       static_cast<double>(spread) / count});
        }
    }
    return groups;
}
