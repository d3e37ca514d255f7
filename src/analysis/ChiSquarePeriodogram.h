#pragma once
// Enright's chi-square periodogram in the formulation of Sokolove & Bushell (1978): for a trial period of P
// bins the series is laid out as K rows of P columns, and Qp measures how much of its variance the column
// means explain. Without a rhythm Qp follows chi-square with P − 1 degrees of freedom.

#include "analysis/PeriodogramResult.h"

#include <span>

// Qp of the first N = K·P bins, K = ⌊bins / P⌋, as the one-way layout of the bins present in P columns
// (missing bins are NaN): Qp = n·SS_between / SS_total, n the number of bins present among the N. Without
// missing bins this is K·N·Σ_h (M_h − M)² / Σ_i (X_i − M)². NaN for P < 2, fewer than two rows, or
// when the bins present do not vary.
double EnrightQp(std::span<const double> bins, int period);

// Qp for every period of minPeriod to maxPeriod whole bins (each binHours long), the threshold at each
// period (the 1 − alpha quantile of chi-square with P − 1 degrees of freedom) and the peak, the largest Qp,
// with its p from the chi-square upper tail. A series of fewer than 2·maxPeriod bins gives an empty result
// marked TooShort.
TPeriodogramResult ChiSquarePeriodogram(std::span<const double> bins, double binHours, int minPeriod,
                                        int maxPeriod, double alpha);
