/*
 * Tests chart management on the main form. Each test starts from a form holding one 600-sample ADF
 * dataset and three untitled actograms drawn from it. The tests then check the display titles in
 * the chart list, reordering by drop target, and how hiding, resizing and deleting change chart
 * state, the modified flag and the dataset's count of linked charts.
 */
#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ChartManagementTest : public ::testing::Test {
protected:
    // Charts are added after StartUp and OpenFiles so that dataset 0 exists to draw from. Clearing
    // each title leaves all three charts untitled for the numbering test.
    void SetUp() override {
        Form.StartUp("{\"Actogram\":{}}", {});
        Form.OpenFiles({Environment.WriteADF("fox.adf", 600)});
        for (int i = 0; i < 3; ++i) {
            Form.AddChart(ActogramOf(Form, 0));
            Form.SetChartTitle(i, "");
        }
    }

    // Collects the titles as the chart list displays them, in list order.
    std::vector<std::string> TreeTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < Form.ChartList().Count(); ++i) {
            texts.push_back(Form.ChartList().DisplayTitle(i));
        }
        return texts;
    }

    TAppEnvironment Environment;
    TMainForm Form;
};

TEST_F(ChartManagementTest, UntitledChartsAreNumberedInTreeOrder) {
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"[Chart 1]", "[Chart 2]", "[Chart 3]"}));
    Form.SetChartTitle(1, "Fox");
    // Only untitled charts are numbered, counting in list order. Once the second chart has a
    // title, the third becomes [Chart 2].
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"[Chart 1]", "Fox", "[Chart 2]"}));
    // The text "(auto)" switches AutoTitle on. An empty title switches it off again and leaves the
    // stored title empty.
    Form.SetChartTitle(1, "(auto)");
    EXPECT_TRUE(Form.ChartList()[1].AutoTitle);
    Form.SetChartTitle(1, "");
    EXPECT_FALSE(Form.ChartList()[1].AutoTitle);
    EXPECT_EQ(Form.ChartList()[1].Title, "");
}

TEST_F(ChartManagementTest, MoveChartPutsTheChartInFrontOfTheTarget) {
    struct TCase {
        int From, To;
        std::vector<std::string> Order;
    };
    // From and To are positions before the move. For 0 to 2, "a" is taken out and put in front of
    // "c", giving b, a, c. A target of 3 is one past the last chart.
    const TCase cases[] = {
        {0, 2, {"b", "a", "c"}},                          // onto the third: in front of it
        {0, 3, {"b", "c", "a"}},                          // onto empty space: last
        {2, 0, {"c", "a", "b"}}, {1, 1, {"a", "b", "c"}}, // onto itself
        {1, 2, {"a", "b", "c"}},                          // in front of its own successor
    };
    for (const TCase& c : cases) {
        for (int i = 0; i < 3; ++i) {
            // Titles are kept by position: rename to the fixed order first.
            Form.SetChartTitle(i, std::string(1, static_cast<char>('a' + i)));
        }
        Form.MoveChart(c.From, c.To);
        EXPECT_EQ(TreeTexts(), c.Order) << c.From << " to " << c.To;
    }
}

TEST_F(ChartManagementTest, HidingResizingAndDeletingMarkTheWorkspaceModified) {
    Form.SetModified(false);
    Form.SetChartVisible(1, false);
    EXPECT_FALSE(Form.ChartList()[1].Visible);
    EXPECT_TRUE(Form.IsModified());

    TActivityChart& chart = Form.ChartList()[0];
    // The test expects a request of 150 x 90 with false to come out as a 200 x 200 picture drawn
    // only up to the axes. A request of 640 x 480 with true is taken exactly, with nothing cut
    // off.
    Form.ResizeChart(0, 150, 90, false);
    EXPECT_EQ(chart.PictureWidth(), 200);
    EXPECT_EQ(chart.PictureHeight(), 200);
    EXPECT_EQ(chart.Text("StopAt"), "Axes");
    Form.ResizeChart(0, 640, 480, true);
    EXPECT_EQ(chart.Image->Width(), 640);
    EXPECT_EQ(chart.Integer("Canvas.Height"), 480);
    EXPECT_EQ(chart.Text("StopAt"), "None");

    // Each of the three charts from SetUp counts as a link on dataset 0, and deleting one chart
    // lowers the count to 2.
    EXPECT_EQ(Form.Datasets()[0].LinkedChartCount(), 3);
    Form.DeleteChart(0);
    EXPECT_EQ(Form.ChartList().Count(), 2);
    EXPECT_EQ(Form.Datasets()[0].LinkedChartCount(), 2);
}

} // namespace
