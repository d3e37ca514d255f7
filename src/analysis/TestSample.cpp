/*
 * Summarises a sample of values and their error bars. SetBounds reads a bound type and its factor
 * from an analysis text through SetBoundType: "alpha" sets a confidence level, "sigma" and
 * "stderr" a multiplier, and "none" a factor of 0. SetData drops NaNs and computes the sum, mean,
 * standard deviation and median. For "alpha" it also updates the factor from Student's t for the
 * new count. The bound getters combine the factor with the standard error or deviation. For
 * "alpha" the median bounds are instead order statistics of Values.
 */
#include "analysis/TestSample.h"

#include "analysis/Distributions.h"
#include "data/Tools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TTestSample::TTestSample() {
    Reset();
    // With no data yet the factor is the two-sided normal quantile, about 1.96 for alpha 0.05.
    FactorValue = NormalQuantile(1 - AlphaValue / 2);
}

void TTestSample::Reset() {
    Values.clear();
    // Type, AlphaValue and FactorValue are kept, so the bound settings survive a change of data.
    SumValue = MeanValue = MedianValue = StdDevValue = NaN;
}

void TTestSample::SetBounds(const std::string& analysisText) {
    std::vector<std::string> items = SplitListText(analysisText);
    // Names are compared after lowering, so case does not matter.
    std::transform(items.begin(), items.end(), items.begin(), LowerCase);
    auto find = [&items](const char* name) { return std::find(items.begin(), items.end(), name); };
    // "alpha" when there is one, else "sigma", and only with a number after it.
    auto item = find("alpha");
    if (item == items.end()) {
        item = find("sigma");
    }
    if (item != items.end() && item + 1 != items.end() && IsNumber(*(item + 1), false)) {
        SetBoundType(*item, StrToFloatTolerant(*(item + 1)));
        return;
    }
    if (find("stderr") != items.end()) {
        SetBoundType("stderr", 1);
    } else if (find("none") != items.end()) {
        SetBoundType("none", 1);
    } else {
        // A series without error-bar items has none, whatever the series before it had.
        Type.clear();
    }
}

void TTestSample::SetBoundType(const std::string& name, double value) {
    if (name == "sigma" || name == "stderr") {
        FactorValue = value;
    } else if (name == "alpha") {
        SetAlpha(value);
    } else if (name == "none") {
        FactorValue = 0;
    } else {
        // An unknown name leaves Type and the factor unchanged.
        return;
    }
    Type = name;
}

void TTestSample::SetAlpha(double alpha) {
    AlphaValue = alpha;
    if (!Values.empty()) {
        // With data, Student's t with n − 1 degrees of freedom, e.g. t(0.975, 9) for 10 values.
        // The clamp of alpha applies only to the normal quantile.
        FactorValue = StudentQuantile(1 - alpha / 2, Count() - 1);
    } else {
        FactorValue = NormalQuantile(1 - std::clamp(alpha, 0.0, 1.0) / 2);
    }
}

void TTestSample::SetData(std::span<const double> values) {
    Values.clear();
    SumValue = 0;
    for (const double value : values) {
        if (!std::isnan(value)) {
            Values.push_back(value);
            SumValue += value;
        }
    }
    const int n = Count();
    if (n < 1) {
        Reset();
        return;
    }
    // The t factor depends on the count, so it is refreshed only after Values holds the new data.
    if (Type == "alpha") {
        SetAlpha(AlphaValue);
    }
    // Two passes, the mean corrected by its residual first: a constant sample then has exactly its value as
    // mean and a deviation of exactly 0.
    MeanValue = SumValue / n;
    double residual = 0;
    for (const double value : Values) {
        residual += value - MeanValue;
    }
    MeanValue += residual / n;
    double squares = 0;
    for (const double value : Values) {
        squares += (value - MeanValue) * (value - MeanValue);
    }
    // The n − 1 divisor; a single value has deviation 0.
    StdDevValue = n >= 2 ? std::sqrt(squares / (n - 1)) : 0;
    const auto middle = Values.begin() + n / 2;
    std::nth_element(Values.begin(), middle, Values.end());
    // nth_element leaves every element before middle no larger than it. For even n the lower
    // middle is therefore the largest of them: for {1, 2, 3, 4} the median is (2 + 3) / 2 = 2.5.
    MedianValue = n % 2 == 1 ? *middle : (*std::max_element(Values.begin(), middle) + *middle) / 2;
}

double TTestSample::StdErr() const {
    return Values.empty() ? NaN : StdDevValue / std::sqrt(static_cast<double>(Count()));
}

double TTestSample::MeanHalfWidth() const {
    if (Values.empty()) {
        return NaN;
    }
    if (Type == "alpha" || Type == "stderr") {
        return FactorValue * StdErr();
    }
    if (Type == "sigma") {
        return FactorValue * StdDevValue;
    }
    return NaN;
}

double TTestSample::MedianHalfWidth() const {
    // Needs more than five values. "stderr" uses the plain standard error; "alpha" takes its
    // bounds from order statistics instead, and "none" gives NaN.
    if (Count() <= 5) {
        return NaN;
    }
    if (Type == "stderr") {
        return StdErr();
    }
    if (Type == "sigma") {
        return FactorValue * StdDevValue;
    }
    return NaN;
}

double TTestSample::MeanLowerBound() const {
    return MeanValue - MeanHalfWidth();
}

double TTestSample::MeanUpperBound() const {
    return MeanValue + MeanHalfWidth();
}

int TTestSample::MedianIntervalRank() const {
    const int n = Count();
    // With n = 25 and factor 1.96, (24 − 9.8) / 2 = 7.1 rounds up to 8. The bounds are then the
    // 8th smallest and the 8th largest values. The upper clamp is (n + 1) / 2, which is 13 here.
    const double rank = std::ceil((n - 1 - std::sqrt(static_cast<double>(n)) * FactorValue) / 2);
    // For the smallest samples the rank falls below 1: the interval is then the whole range of values.
    // A negative factor (alpha above 1) could push it past the median.
    return CheckedInteger(std::clamp(rank, 1.0, (n + 1) / 2.0));
}

double TTestSample::OrderStatistic(int rank) const {
    // rank is a 0-based index; nth_element puts the value of that rank there.
    const auto position = Values.begin() + rank;
    std::nth_element(Values.begin(), position, Values.end());
    return *position;
}

double TTestSample::MedianLowerBound() const {
    if (Type == "alpha") {
        // A factor that is not finite gives NaN.
        return Count() > 5 && std::isfinite(FactorValue) ? OrderStatistic(MedianIntervalRank() - 1) : NaN;
    }
    return MedianValue - MedianHalfWidth();
}

double TTestSample::MedianUpperBound() const {
    if (Type == "alpha") {
        return Count() > 5 && std::isfinite(FactorValue) ? OrderStatistic(Count() - MedianIntervalRank())
                                                         : NaN;
    }
    return MedianValue + MedianHalfWidth();
}
