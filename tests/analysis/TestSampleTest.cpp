/*
 * Tests of TTestSample, which loads values with SetData and drops NaN entries before computing
 * count, sum, mean, median, standard deviation and standard error. SetBounds reads an analysis
 * text into a bound type and a factor, and the mean and median bound getters combine that factor
 * with the loaded data. The factor can change with the data: under "alpha" it is about 1.96 before
 * any data, but with 30 values it becomes about 2.045, the Student t quantile for 29 degrees of
 * freedom.
 */
#include "analysis/TestSample.h"
#include "analysis/Distributions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(TestSample, StatisticsSkipNaN) {
    TTestSample sample;
    const std::vector<double> values = {1, 2, NAN, 4};
    sample.SetData(values);
    EXPECT_EQ(sample.Count(), 3);
    EXPECT_DOUBLE_EQ(sample.Sum(), 7);
    EXPECT_DOUBLE_EQ(sample.Mean(), 7.0 / 3);
    EXPECT_DOUBLE_EQ(sample.Median(), 2);
    // The deviation divides by n − 1. For 1, 2 and 4 the mean is 7/3, the squared deviations add
    // to 14/3, and halving gives 7/3, whose root is 1.5275.
    EXPECT_NEAR(sample.StdDev(), 1.527525231651947, 1e-14);
    EXPECT_NEAR(sample.StdErr(), 1.527525231651947 / std::sqrt(3.0), 1e-14);

    const std::vector<double> even = {4, 1, 3, 2};
    sample.SetData(even);
    // With an even count the median is the mean of the two middle values of the sorted data, here
    // 2 and 3.
    EXPECT_DOUBLE_EQ(sample.Median(), 2.5);
}

// The one-pass formula gave NaN or 1e-8 for constant samples that are not whole numbers.
TEST(TestSample, ConstantSampleHasNoDeviation) {
    TTestSample sample;
    // 1e9 + 0.1 and 1e-300 would lose the exact zero in a sum-of-squares formula, so the deviation
    // must come out as exactly 0.
    for (const double value : {0.1, 1e9 + 0.1, -3.7, 1e-300}) {
        const std::vector<double> values(7, value);
        sample.SetData(values);
        EXPECT_EQ(sample.StdDev(), 0) << value;
        EXPECT_EQ(sample.Median(), value) << value;
    }
}

TEST(TestSample, EmptyAndSingleValues) {
    TTestSample sample;
    sample.SetBounds("mean,alpha,0.05");
    const std::vector<double> none = {NAN, NAN};
    sample.SetData(none);
    EXPECT_EQ(sample.Count(), 0);
    for (const double value : {sample.Sum(), sample.Mean(), sample.Median(), sample.StdDev(), sample.StdErr(),
                               sample.MeanLowerBound(), sample.MeanUpperBound(), sample.MedianLowerBound(),
                               sample.MedianUpperBound()}) {
        EXPECT_TRUE(std::isnan(value));
    }

    const std::vector<double> one = {5};
    sample.SetData(one);
    EXPECT_EQ(sample.StdDev(), 0);
    // A single value leaves n − 1 = 0 degrees of freedom, so the alpha factor and both mean bounds
    // are NaN even though the deviation is 0.
    EXPECT_TRUE(std::isnan(sample.Factor())) << "no degrees of freedom";
    EXPECT_TRUE(std::isnan(sample.MeanLowerBound()));
    EXPECT_TRUE(std::isnan(sample.MeanUpperBound()));
}

TEST(TestSample, ConfidenceIntervalOfTheMean) {
    TTestSample sample;
    EXPECT_NEAR(sample.Factor(), 1.959963984540054, 1e-12);
    EXPECT_EQ(sample.BoundType(), "");
    sample.SetBounds("mean, alpha, 0.05");
    std::vector<double> values(30);
    std::iota(values.begin(), values.end(), 1.0);
    sample.SetData(values);
    EXPECT_NEAR(sample.Factor(), 2.045229642132703, 1e-10);
    EXPECT_NEAR(sample.MeanLowerBound(), 15.5 - 2.045229642132703 * sample.StdErr(), 1e-9);
    EXPECT_NEAR(sample.MeanUpperBound(), 15.5 + 2.045229642132703 * sample.StdErr(), 1e-9);
}

// The order statistics of the median's interval: ranks 40 from below and above for n = 100.
TEST(TestSample, ConfidenceIntervalOfTheMedian) {
    TTestSample sample;
    sample.SetBounds("median,alpha,0.05");
    std::vector<double> values(100);
    std::iota(values.begin(), values.end(), 1.0);
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    sample.SetData(values);
    EXPECT_DOUBLE_EQ(sample.Median(), 50.5);
    EXPECT_EQ(sample.MedianLowerBound(), 40);
    // The upper bound is the rank 101 − 40 = 61 value, mirroring the lower rank 40.
    EXPECT_EQ(sample.MedianUpperBound(), 61);
    EXPECT_DOUBLE_EQ(sample.Median(), 50.5) << "selections leave the median as it was";

    // Six values: the rank falls below 1 and the interval spans all values.
    const std::vector<double> six = {3, 9, 1, 4, 7, 5};
    sample.SetData(six);
    EXPECT_EQ(sample.MedianLowerBound(), 1);
    EXPECT_EQ(sample.MedianUpperBound(), 9);
}

TEST(TestSample, MedianBoundsNeedSixValues) {
    TTestSample sample;
    sample.SetBounds("median,sigma,1");
    const std::vector<double> five = {1, 2, 3, 4, 5};
    sample.SetData(five);
    EXPECT_TRUE(std::isnan(sample.MedianLowerBound()));
    EXPECT_TRUE(std::isnan(sample.MedianUpperBound()));
    EXPECT_FALSE(std::isnan(sample.MeanLowerBound()));
    const std::vector<double> six = {1, 2, 3, 4, 5, 6};
    sample.SetData(six);
    // With type "sigma" and factor 1, the median bounds are the median, 3.5, plus or minus one
    // standard deviation. Five values give NaN here, while the mean bound is still defined.
    EXPECT_DOUBLE_EQ(sample.MedianLowerBound(), 3.5 - sample.StdDev());
    EXPECT_DOUBLE_EQ(sample.MedianUpperBound(), 3.5 + sample.StdDev());
}

TEST(TestSample, BoundsFromAnalysisText) {
    struct TCase {
        std::string Text;
        std::string Type;
        double Factor;
    };
    const std::vector<TCase> cases = {
        {"mean,sigma,2", "sigma", 2},
        {"median,stderr", "stderr", 1},
        {"mean,none", "none", 0},
        {"Mean, SIGMA, 1,5", "sigma", 1}, // "1" is the number; "5" is another item
        {"mean \"Sigma\" \"2,5\"", "sigma", 2.5},
        {"mean,Alpha,0.01", "alpha", NormalQuantile(0.995)},
        {"mean,alpha,x,stderr", "stderr", 1},
        {"mean,alpha,x,sigma,2", "", 0}, // "alpha" is the bound item, and it has no number
        {"count", "", 0},
    };
    for (const auto& c : cases) {
        TTestSample sample;
        // Each case starts from "sigma" with factor 3, so an expected empty type shows that a text
        // without a usable bound clears the earlier one.
        sample.SetBounds("mean,sigma,3"); // the type of an earlier series
        sample.SetBounds(c.Text);
        EXPECT_EQ(sample.BoundType(), c.Type) << c.Text;
        if (!c.Type.empty()) {
            EXPECT_NEAR(sample.Factor(), c.Factor, 1e-12) << c.Text;
        }
    }
    TTestSample sample;
    sample.SetBounds("mean,alpha,0.01");
    EXPECT_DOUBLE_EQ(sample.Alpha(), 0.01);
    sample.SetBoundType("Sigma", 4);
    EXPECT_EQ(sample.BoundType(), "alpha") << "names are compared exactly";
}

TEST(TestSample, NoBoundsWithoutType) {
    TTestSample sample;
    const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7};
    sample.SetData(values);
    EXPECT_FALSE(sample.HasBounds());
    EXPECT_TRUE(std::isnan(sample.MeanLowerBound()));
    EXPECT_TRUE(std::isnan(sample.MedianUpperBound()));
    // The "none" type has factor 0 and still gives no bounds.
    sample.SetBounds("mean,none");
    EXPECT_TRUE(std::isnan(sample.MeanUpperBound()));
}

} // namespace
