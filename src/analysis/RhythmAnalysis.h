#pragma once
// Rhythm analysis of an activity window: the degree of functional coupling (DFC) and the harmonic part.
// The samples are summed into 30-minute bins; the power spectrum over the harmonics of the window length
// is the periodogram of the bins; the components are tested one after another, largest first, with
// Fisher's exact test at the 5 % level; the 24-hour rhythm and its harmonics are compared with all
// significant components (DFC) and with the whole spectrum (harmonic part).

#include "analysis/Periodogram.h"

#include <span>
#include <utility>
#include <vector>

inline constexpr int RhythmBinSeconds = 1800;

struct SpectralComponent {
    int Harmonic = 0; // the period is the window length / Harmonic
    double Power = 0; // per cent of the total power
    double Ratio = 0; // Fisher's g of the component within the stepwise test
    bool Significant = false;
};

// The 30-minute bin sums of evenly spaced values (value k covers [k·interval, (k+1)·interval) seconds);
// a value straddling a bin boundary is split in proportion to its time in each bin, a trailing partial bin
// is dropped, and a bin touched by a NaN value is NaN. Windows that start on a bin boundary can take their
// bins as a slice of the bins of a longer series that starts on a bin boundary too.
std::vector<double> SumIntoBins(std::span<const double> values, int interval);

// Whether Fisher's g statistic of the largest of `harmonics` spectral components is significant at level
// alpha (below 0.5). Decided without the cancelling alternating sum where its first term settles it, and
// false when g is not a number.
bool FisherSignificant(double g, int harmonics, double alpha = 0.05);

class TActivityAnalyzer {
public:
    // A window of evenly spaced samples, NaN marking a missing one.
    void Analyze(std::span<const double> values, int interval);
    // A window given by its 30-minute bins (see SumIntoBins).
    void AnalyzeBins(std::span<const double> bins);

    int Interval() const { return IntervalSeconds; }
    const std::vector<double>& Bins() const { return BinSums; }
    // Fractions between 0 and 1, NaN when undefined (missing samples, no activity, all bins equal, or a
    // window shorter than 12 hours, which has no daily harmonic).
    double DFC() const { return DFCValue; }
    double HarmonicPart() const { return HarmonicPartValue; }
    // In harmonic order 1 … floor(bins / 2); empty when the results are undefined.
    const std::vector<SpectralComponent>& Spectrum() const { return Components; }

private:
    void Clear();

    int IntervalSeconds = 300;
    std::vector<double> BinSums;
    double DFCValue = 0;
    double HarmonicPartValue = 0;
    std::vector<SpectralComponent> Components;
    TPeriodogram Periodogram;
    std::vector<double> Powers;
    std::vector<std::pair<double, int>> Order; // (−power, component index), strongest first
};
