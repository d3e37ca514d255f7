#pragma once
// A chart's log: named sections of text rows whose cells are separated by tabs, the first row being the
// column header. Charts write the values they computed into it; the log view shows, copies and saves it.

#include <stdexcept>
#include <string>
#include <vector>

// A broken expectation of a log's caller (an unknown section, an index past the end).
class TMultilogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Dates in log cells: ISO, so that R, Python and spreadsheets read the saved text without guessing.
inline constexpr const char* LogDatePattern = "YYYY-MM-DD";

class TMultilog {
public:
    // Starts an empty section at the end and makes it current. A section of the same name (compared
    // without regard to case) is removed first when replace is set; otherwise that is an error.
    void BeginSection(const std::string& name, bool replace);
    // Appends a row to the current section.
    void AddRow(const std::string& text);
    void NewRow() { AddRow(std::string()); }
    // Appends a cell to the last row of the current section, starting a row when there is none; an empty
    // last row takes the text as its first cell.
    void AddCell(const std::string& text);
    // The first text as AddCell, every further one as a cell of its own, empty texts included.
    void AddCells(const std::vector<std::string>& texts);
    void Clear();

    int SectionCount() const { return static_cast<int>(Sections.size()); }
    bool HasSection(const std::string& name) const { return IndexOf(name) >= 0; }
    const std::string& SectionName(int index) const;
    // An empty name means the current section.
    const std::vector<std::string>& SectionRows(const std::string& name = std::string()) const;
    // The rows, each followed by CR LF.
    std::string SectionText(const std::string& name = std::string()) const;

private:
    struct TSection {
        std::string Name;
        std::vector<std::string> Rows;
    };
    int IndexOf(const std::string& name) const;
    const TSection& Find(const std::string& name) const;
    TSection& Current();

    std::vector<TSection> Sections;
    // Index of the section written to; -1 when there is none.
    int CurrentIndex = -1;
};

// A section as a table: the header row's cells, and every further row cut or padded with empty cells to
// as many cells as the header has. Cells are separated by tabs alone.
struct TLogTable {
    std::vector<std::string> Header;
    std::vector<std::vector<std::string>> Rows;
};
TLogTable MakeLogTable(const std::vector<std::string>& rows);

// Section names compare without regard to the case of ASCII letters.
bool SameSectionName(const std::string& a, const std::string& b);
// The log section of the index-th of a chart's series: its description, numbered " (2)", " (3)" … after
// earlier series of the same name, so that no series overwrites another's table.
template <typename TSeriesList> std::string SeriesSectionName(const TSeriesList& series, std::size_t index) {
    const std::string& name = series[index]->Description;
    int same = 1;
    for (std::size_t i = 0; i < index; ++i) {
        same += SameSectionName(series[i]->Description, name) ? 1 : 0;
    }
    return same == 1 ? name : name + " (" + std::to_string(same) + ")";
}
