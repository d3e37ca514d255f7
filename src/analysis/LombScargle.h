#pragma once
// The Lomb–Scargle periodogram with a floating mean, normalised as in Zechmeister & Kürster (2009, eq. 20):
// the power at a frequency is 1 − χ²/χ²_ref of the best sine with offset against the best constant, in
// [0, 1], all points weighted equally. Its significance is the false-alarm probability after Baluev (2008),
// the Davies bound: the probability of a single frequency plus the expected number of upcrossings over the
// band searched.

#include "analysis/PeriodogramResult.h"

#include <span>
#include <vector>

// The powers at the frequencies firstFrequency + k·step, k = 0 … count − 1 (cycles per unit of the times),
// into `powers`. Values that are NaN are left out with their times. Exact: each power equals eq. 20
// evaluated with direct cosines and sines to within rounding (far below 1e-9). NaN where the fit is
// undefined (fewer than four points, values that do not vary, a frequency the times cannot resolve).
void LombScarglePowers(std::span<const double> times, std::span<const double> values, double firstFrequency,
                       double step, int count, std::vector<double>& powers);

// The false-alarm probability of a peak of `power` (at most 1) among n points whose times have the variance
// timeVariance, searched over a band of `bandwidth` (cycles per unit of the times): Baluev's Davies bound
// for a floating mean (one parameter under the null hypothesis, three with the sine).
double BaluevFalseAlarmProbability(double power, int n, double bandwidth, double timeVariance);
// The power whose false-alarm probability is alpha; NaN unless 0 < alpha < 1 and n > 3.
double BaluevFalseAlarmLevel(double alpha, int n, double bandwidth, double timeVariance);

// The periodogram of the points (times in hours) at the frequencies from 1 / maxPeriod to 1 / minPeriod in
// steps of 1 / (5·span), span the hours from the first to the last sample of the series, reported by
// ascending period; the threshold at every period is the false-alarm level at alpha, and the peak, the
// largest power, carries its false-alarm probability. A span shorter than two maxPeriods gives an empty
// result marked TooShort.
TPeriodogramResult LombScarglePeriodogram(std::span<const double> times, std::span<const double> values,
                                          double minPeriod, double maxPeriod, double span, double alpha);
