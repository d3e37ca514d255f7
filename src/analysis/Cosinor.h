#pragma once
// The single-component cosinor: the least-squares fit of y = M + β cos(ωt) + γ sin(ωt) for one assumed
// period, with the confidence limits of mesor, amplitude and acrophase, the zero-amplitude test and the
// joint confidence ellipse of (β, γ). Undefined results are NaN; nothing throws.

#include "data/ActivityData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Indices into the result vector of CosinorFit.
enum TCosinorResultIndex {
    CosinorMesor = 0,
    CosinorMesorLow = 1,
    CosinorMesorHigh = 2,
    CosinorAmplitude = 3,
    CosinorAmplitudeLow = 4,   // smallest distance of the ellipse from the origin
    CosinorAmplitudeHigh = 5,  // largest distance
    CosinorAcrophase = 6,      // radians in [−2π, 0]: the curve peaks where ωt ≡ −acrophase
    CosinorAcrophaseEarly = 7, // from the smallest polar angle of the ellipse; >= the acrophase
    CosinorAcrophaseLate = 8,  // from the largest polar angle; <= the acrophase
    CosinorP = 9,              // zero-amplitude test
    CosinorMajorAxis = 10,     // semi-axes of the ellipse
    CosinorMinorAxis = 11,
    CosinorAxisAngle = 12, // of the major axis, from the β axis towards the γ axis
    CosinorResultCount = 13
};
using TCosinorResult = std::array<double, CosinorResultCount>;

// Ellipse vector: smallest and largest distance from the origin, smallest and largest polar angle (NaN
// when the origin lies inside), major and minor semi-axis, angle of the major axis.
using TEllipse = std::array<double, 7>;

// Times as fractions of the period when omega = 2π. Fewer than four samples, times and values of different
// lengths or a singular design (all samples at one phase, or at two opposite ones) give NaN everywhere;
// residuals of exactly zero leave mesor, amplitude and acrophase and make the rest NaN.
TCosinorResult CosinorFit(std::span<const double> times, std::span<const double> values, double alpha,
                          double omega);

// Samples that share a time within the period, summarised by what the fit needs of them: their number, the
// mean of their values and the sum of squared deviations from that mean. A fit of groups equals the fit of
// their samples and costs one cosine per group.
struct TPhaseGroup {
    double Time = 0;
    double Count = 0;
    double Mean = 0;
    double Deviation = 0;
};
TCosinorResult CosinorFit(std::span<const TPhaseGroup> groups, double alpha, double omega);

// The confidence region X (b − β)² + 2T (b − β)(g − γ) + Z (g − γ)² <= (2σ²/n) F(1 − alpha; 2, n − 3), with
// X, Z, T the centred second moments of cos ωt and sin ωt. NaN everywhere for σ <= 0 or X·Z − T² <= 0.
TEllipse ConfidenceEllipse(double x, double t, double z, double beta, double gamma, double n, double sigma,
                           double alpha);

// Gauss–Jordan elimination in place, the pivot being the first entry that is not exactly 0; a matrix whose
// rows differ in length is left as it is.
void ReduceRowEchelon(std::vector<std::vector<double>>& matrix);

// The period of a cosinor text such as "24h", "7d", "1.5d", "1y" in whole seconds, when it is at least one
// sampling interval and at most 100 years; nothing otherwise.
std::optional<std::int64_t> CosinorPeriodSeconds(const std::string& text, int samplingInterval);
// The phase in [0, 1) of a sample time within periods that begin at periodStart (seconds since
// 2000-01-01, either side of it).
double CosinorPhase(std::int64_t time, std::int64_t periodStart, std::int64_t period);
// The samples' values of every channel grouped by their whole-second offset within the period, Time being
// the phase in [0, 1); one group per sample for periods over eight days, which would need too large a table.
using TChannelPhaseGroups = std::array<std::vector<TPhaseGroup>, ChannelCount>;
TChannelPhaseGroups GroupSamplesByPhase(const TActivitySampleArray& samples, std::int64_t periodStart,
                                        std::int64_t period);
