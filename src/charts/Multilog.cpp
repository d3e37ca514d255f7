/*
 * Keeps a chart's log as named sections of tab-separated rows, found by name without regard to the
 * case of ASCII letters, and turns a section into text or into a table. Writing goes to the
 * current section, the one BeginSection last started. AddRow starts a row, and AddCell and
 * AddCells extend the last one, so BeginSection must come first or the writers throw
 * TMultilogError. Clear drops every section and the current one.
 */
#include "charts/Multilog.h"

#include <algorithm>

bool SameSectionName(const std::string& a, const std::string& b) {
    // Only A to Z are folded; every other byte, UTF-8 included, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

int TMultilog::IndexOf(const std::string& name) const {
    for (int i = 0; i < SectionCount(); ++i) {
        if (SameSectionName(Sections[i].Name, name)) {
            return i;
        }
    }
    return -1;
}

// A replaced section moves to the end rather than keeping its place. CurrentIndex is set after the
// erase, so the shift of later sections cannot leave it pointing at the wrong section.
void TMultilog::BeginSection(const std::string& name, bool replace) {
    const int existing = IndexOf(name);
    if (existing >= 0) {
        if (!replace) {
            throw TMultilogError("Section with this name already exists.");
        }
        Sections.erase(Sections.begin() + existing);
    }
    Sections.push_back({name, {}});
    CurrentIndex = SectionCount() - 1;
}

TMultilog::TSection& TMultilog::Current() {
    if (CurrentIndex < 0) {
        throw TMultilogError("Log section not found.");
    }
    return Sections[CurrentIndex];
}

void TMultilog::AddRow(const std::string& text) {
    Current().Rows.push_back(text);
}

void TMultilog::AddCell(const std::string& text) {
    std::vector<std::string>& rows = Current().Rows;
    if (rows.empty()) {
        rows.emplace_back();
    }
    std::string& row = rows.back();
    if (!row.empty()) {
        row += '\t';
    }
    row += text;
}

void TMultilog::AddCells(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return;
    }
    AddCell(texts.front());
    // This is the row AddCell just wrote. Later texts always get a tab, so {"Mean", "StdDev"}
    // after AddRow("Parameter") gives Parameter, Mean and StdDev as three cells.
    std::string& row = Current().Rows.back();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        row += '\t';
        row += texts[i];
    }
}

void TMultilog::Clear() {
    Sections.clear();
    CurrentIndex = -1;
}

const std::string& TMultilog::SectionName(int index) const {
    if (index < 0 || index >= SectionCount()) {
        throw TMultilogError("Section index out of range.");
    }
    return Sections[index].Name;
}

const TMultilog::TSection& TMultilog::Find(const std::string& name) const {
    // An unknown name, or an empty name while no section is current, throws.
    const int index = name.empty() ? CurrentIndex : IndexOf(name);
    if (index < 0) {
        throw TMultilogError("Log section not found.");
    }
    return Sections[index];
}

const std::vector<std::string>& TMultilog::SectionRows(const std::string& name) const {
    return Find(name).Rows;
}

// Every row ends with CR LF, the last one too.
std::string TMultilog::SectionText(const std::string& name) const {
    std::string text;
    for (const std::string& row : Find(name).Rows) {
        text += row;
        text += "\r\n";
    }
    return text;
}

namespace {

// Every tab ends a cell: "a\t\tb" gives a, an empty cell and b, and an empty row gives one empty
// cell.
std::vector<std::string> SplitAtTabs(const std::string& row) {
    std::vector<std::string> cells;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = row.find('\t', start);
        cells.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

} // namespace

TLogTable MakeLogTable(const std::vector<std::string>& rows) {
    TLogTable table;
    // An empty list of rows gives a table with neither header nor rows.
    if (rows.empty()) {
        return table;
    }
    table.Header = SplitAtTabs(rows.front());
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        std::vector<std::string> cells = SplitAtTabs(*row);
        cells.resize(table.Header.size());
        table.Rows.push_back(std::move(cells));
    }
    return table;
}
