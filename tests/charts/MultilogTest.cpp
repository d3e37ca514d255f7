/*
 * Checks the sectioned log. Cells join with tabs within a row, and rows end with CRLF in the
 * section text. Section names are unique regardless of case. A missing section, a bad index or the
 * lack of a current section throws TMultilogError.
 */
#include "charts/Multilog.h"

#include <gtest/gtest.h>

namespace {

using TRows = std::vector<std::string>;

TEST(Multilog, CellsJoinWithTabsOnTheLastRow) {
    TMultilog log;
    log.BeginSection("Fox", true);
    log.AddCell("x");
    EXPECT_EQ(log.SectionRows(), (TRows{"x"}));
    log.AddCell("y");
    log.NewRow();
    log.AddCells({"a", "", "b"});
    // AddRow opens a new row with one cell, which the following AddCells extends.
    log.AddRow("2");
    log.AddCells({"", "c"});
    EXPECT_EQ(log.SectionRows("fox"), (TRows{"x\ty", "a\t\tb", "2\t\tc"}));
    EXPECT_EQ(log.SectionText(), "x\ty\r\na\t\tb\r\n2\t\tc\r\n");
}

TEST(Multilog, SectionNamesAreUniqueWithoutRegardToCase) {
    TMultilog log;
    log.BeginSection("Fox", true);
    log.AddRow("old");
    log.BeginSection("Badger", true);
    log.AddRow("badger");
    EXPECT_THROW(log.BeginSection("FOX", false), TMultilogError);
    // With true the same-named section is replaced: the old one is dropped, and the new one goes
    // last and takes the new spelling.
    log.BeginSection("FOX", true);
    log.AddRow("new");
    ASSERT_EQ(log.SectionCount(), 2);
    EXPECT_EQ(log.SectionName(0), "Badger");
    EXPECT_EQ(log.SectionName(1), "FOX");
    EXPECT_EQ(log.SectionRows("fox"), (TRows{"new"}));
    EXPECT_EQ(log.SectionText("Badger"), "badger\r\n");
}

TEST(Multilog, UnknownSectionsAndIndicesAreErrors) {
    TMultilog log;
    EXPECT_THROW(log.AddRow("x"), TMultilogError) << "nothing is current after creation";
    log.BeginSection("Fox", true);
    EXPECT_EQ(log.SectionText(), "") << "a section without rows has no text";
    EXPECT_THROW(log.SectionRows("Badger"), TMultilogError);
    EXPECT_THROW(log.SectionText("Badger"), TMultilogError);
    EXPECT_THROW(log.SectionName(1), TMultilogError);
    log.Clear();
    EXPECT_EQ(log.SectionCount(), 0);
    EXPECT_THROW(log.AddCell("x"), TMultilogError) << "nothing is current after Clear";
}

TEST(Multilog, TableColumnsFollowTheHeader) {
    // Only tabs separate cells; short rows are padded and long ones cut to the header.
    const TLogTable table = MakeLogTable({"#\tMean", "1\t2.5", "2", "3\t4\t5", "\"a b\"\t"});
    EXPECT_EQ(table.Header, (TRows{"#", "Mean"}));
    const std::vector<TRows> expected{{"1", "2.5"}, {"2", ""}, {"3", "4"}, {"\"a b\"", ""}};
    EXPECT_EQ(table.Rows, expected);
    EXPECT_TRUE(MakeLogTable({}).Header.empty());
}

} // namespace
