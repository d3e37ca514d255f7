#pragma once
// One bin's values and their statistics: count, sum, mean, median, standard deviation and standard error,
// and the error-bar bounds of mean and median (a confidence interval, a multiple of the standard deviation,
// the standard error, or none). Undefined statistics are NaN.

#include <span>
#include <string>
#include <vector>

class TTestSample {
public:
    TTestSample();

    // Forgets the values: every statistic NaN, count 0.
    void Reset();
    // Reads the error-bar items of an analysis text: "alpha" or "sigma" followed by a number, else "stderr",
    // else "none" (item names without regard to case). A text without any of them means no bounds.
    void SetBounds(const std::string& analysisText);
    // "alpha", "sigma", "stderr" or "none" (lower case); any other name changes nothing.
    void SetBoundType(const std::string& name, double value);
    void SetAlpha(double alpha);
    // Loads a bin; NaN values are skipped.
    void SetData(std::span<const double> values);

    double Alpha() const { return AlphaValue; }
    double Factor() const { return FactorValue; }
    const std::string& BoundType() const { return Type; }
    bool HasBounds() const { return !Type.empty() && Type != "none"; }

    int Count() const { return static_cast<int>(Values.size()); }
    double Sum() const { return SumValue; }
    double Mean() const { return MeanValue; }
    double Median() const { return MedianValue; }
    double StdDev() const { return StdDevValue; }
    double StdErr() const;

    double MeanLowerBound() const;
    double MeanUpperBound() const;
    // NaN for five values or fewer.
    double MedianLowerBound() const;
    double MedianUpperBound() const;

private:
    // The value of the given rank (0 = smallest), found by selection.
    double OrderStatistic(int rank) const;
    // Distance of the bounds from the mean or median: NaN when there are none.
    double MeanHalfWidth() const;
    double MedianHalfWidth() const;
    // 1-based rank of the median confidence interval's ends, at least 1.
    int MedianIntervalRank() const;

    double AlphaValue = 0.05;
    double FactorValue = 0;
    std::string Type;
    double SumValue = 0;
    double MeanValue = 0;
    double MedianValue = 0;
    double StdDevValue = 0;
    // Partially reordered by selections; the values themselves never change between loads.
    mutable std::vector<double> Values;
};
