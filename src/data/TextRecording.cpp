#include "data/TextRecording.h"

#include "data/DateTimeFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

constexpr std::int64_t LastSampleSecond = std::numeric_limits<std::int32_t>::max();
constexpr int MaxInterval = 86400;
// The header row may follow a few lines of notes, as some loggers write them.
constexpr int HeaderSearchLines = 50;
constexpr std::size_t ListedProblems = 5;
constexpr std::int32_t MissingValue = std::numeric_limits<std::int32_t>::min();
// Text datasets are activity measurements as far as the charts are concerned.
constexpr int TextDatasetMode = 1;
constexpr int SegmentGapMinutes = 60;
const char* const EnDash = "\xE2\x80\x93";
const char* const MultiplicationSign = "\xC3\x97";

// Header names in the form they are compared in, most telling first.
const std::vector<std::string_view> TimeNames = {"timestamp", "datetime", "date-time", "time-stamp",
                                                 "date-and-time"};
const std::vector<std::string_view> Channel1Names = {"activity", "activity-count", "activity-counts",
                                                     "activity-x", "counts", "count", "x", "enmo"};
const std::vector<std::string_view> Channel2Names = {"activity-y", "y"};
const std::vector<std::string_view> TemperatureNames = {"temperature", "temp", "external-temperature"};
const std::vector<std::string_view> IndividualNames = {"individual-local-identifier", "individual",
                                                       "individual-id", "animal", "animal-id"};

// Lower case, a unit in brackets at the end dropped, and blanks, "_" and "." read as "-":
// "Activity_Count", "activity count" and "Activity count (n)" all become "activity-count".
std::string ComparableName(const std::string& name) {
    std::string text = name;
    if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
        const std::size_t open = text.find_last_of(text.back() == ')' ? '(' : '[');
        if (open != std::string::npos && open > 0) {
            text.erase(open);
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    std::string result;
    for (const char c : text) {
        const char lowered = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const char mapped = lowered == ' ' || lowered == '_' || lowered == '.' ? '-' : lowered;
        if (mapped != '-' || result.empty() || result.back() != '-') {
            result += mapped;
        }
    }
    return result;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t Longest = 40;
    return "\"" + std::string(text.substr(0, Longest)) + (text.size() > Longest ? "…" : "") + "\"";
}

std::string LinePlace(std::uint64_t line, const std::string& column) {
    return "line " + std::to_string(line) + (column.empty() ? "" : ", column " + Quoted(column));
}

struct TLayout {
    int Time = -1;
    int Date = -1;
    std::array<int, ChannelCount> Values{-1, -1, -1};
    int Individual = -1;

    std::size_t FieldsNeeded() const {
        return static_cast<std::size_t>(std::max({Time, Date, Values[0], Values[1], Values[2], Individual})) +
               1;
    }
};

// Faults of single cells: every one counted, the first few described.
class TCellProblems {
public:
    void Add(std::uint64_t line, const std::string& column, const std::string& text) {
        if (line != LastLine) {
            ++Rows;
            LastLine = line;
        }
        if (Listed.size() < ListedProblems) {
            Listed.push_back(LinePlace(line, column) + ": " + text);
        }
        if (FirstLine == 0) {
            FirstLine = line;
            FirstColumn = column;
        }
    }
    bool Any() const { return Rows > 0; }
    TTextImportError Error(const std::string& name) const {
        std::string message = Quoted(name) + ": " + std::to_string(Rows) + (Rows == 1 ? " row" : " rows") +
                              " refused, nothing imported.";
        for (const std::string& item : Listed) {
            message += "\n" + item;
        }
        if (Rows > Listed.size()) {
            message += "\n…";
        }
        return {message, FirstLine, FirstColumn, Rows};
    }

private:
    std::uint64_t Rows = 0;
    std::uint64_t LastLine = 0;
    std::vector<std::string> Listed;
    std::uint64_t FirstLine = 0;
    std::string FirstColumn;
};

struct TRow {
    std::int64_t Milliseconds; // UTC since 2000-01-01
    std::array<std::int32_t, ChannelCount> Values; // MissingValue in channel 0 for a row without a sample
    std::uint32_t Line;
};

struct TGroup {
    std::string Individual;
    std::vector<TRow> Rows;
};

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t PowerOfTen(int exponent) {
    std::int64_t value = 1;
    for (int k = 0; k < exponent; ++k) {
        value *= 10;
    }
    return value;
}

// Larger mantissas are out of range under any scale, and multiplied by a scale they would overflow.
constexpr std::int64_t MaxMantissa = 1'000'000'000'000;

std::string ScaleText(int scale) {
    return scale > 1 ? std::string(" ") + MultiplicationSign + std::to_string(scale) : "";
}

// "-40.12" for -40120.
std::string FormatThousandths(std::int64_t thousandths) {
    const std::int64_t magnitude = std::abs(thousandths);
    std::string fraction = std::to_string(magnitude % 1000);
    fraction = std::string(3 - fraction.size(), '0') + fraction;
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000) + (fraction.empty() ? "" : "." + fraction);
}

int DecimalsOfScale(int scale) {
    int decimals = 0;
    while (scale >= 10) {
        scale /= 10;
        ++decimals;
    }
    return decimals;
}

class TReader {
public:
    TReader(std::istream& input, const std::string& name, const TTextImportSettings& settings)
        : Input(input), Name(name), Settings(settings), Lines(input), Decoder(settings.Encoding) {}

    bool Read(TTextRecording& recording, TTextImportError& error);

private:
    std::optional<TTextImportError> ReadLines();
    // What makes a line unreadable: no line break for too long, a failed read, a zero byte.
    std::optional<TTextImportError> LineFault(TLineReader::TResult result, std::string_view line) const;
    std::optional<TTextImportError> FindHeader(std::string_view& firstRow, bool& firstRowIsData);
    void DetectColumns(const std::vector<std::string>& header);
    bool FindNamedColumns(const std::vector<std::string>& header);
    void ReadRow(std::string_view line);
    std::optional<TTextImportError> ApplyScales();
    std::optional<TTextImportError> MakeDataset(TGroup& group, TTextDataset& dataset, int& interval);
    TTextImportError Fault(const std::string& text, std::uint64_t line = 0, const std::string& column = "") const;
    std::string ColumnName(int index) const { return Header[static_cast<std::size_t>(index)]; }
    std::string GroupName(const TGroup& group) const {
        return group.Individual.empty() ? "" : " of " + Quoted(group.Individual);
    }

    std::istream& Input;
    std::string Name;
    TTextImportSettings Settings;
    TLineReader Lines;
    TTextDecoder Decoder;
    std::unique_ptr<TFieldSplitter> Fields;
    std::vector<std::string> Header;
    TLayout Layout;
    std::int64_t OffsetMilliseconds = 0;
    std::array<int, ChannelCount> MostDecimals{};
    TCellProblems Problems;
    std::vector<TGroup> Groups;
    std::string LastIndividualCell;
    std::size_t LastGroup = 0;
    std::uint64_t RowCount = 0;
    std::uint64_t MissingCount = 0;
    std::uint64_t SnappedCount = 0;
    std::uint64_t BytesLeft = 0;
};

TTextImportError TReader::Fault(const std::string& text, std::uint64_t line, const std::string& column) const {
    const std::string place = line > 0 ? ", " + LinePlace(line, column) : "";
    return {Quoted(Name) + place + ": " + text, line, column, 0};
}

int IndexOfAny(const std::vector<std::string>& comparable, const std::vector<std::string_view>& names,
               const std::vector<int>& taken) {
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < comparable.size(); ++i) {
            if (comparable[i] == name && std::find(taken.begin(), taken.end(), static_cast<int>(i)) == taken.end()) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void TReader::DetectColumns(const std::vector<std::string>& header) {
    std::vector<std::string> comparable;
    for (const std::string& name : header) {
        comparable.push_back(ComparableName(name));
    }
    TLayout layout;
    layout.Time = IndexOfAny(comparable, TimeNames, {});
    if (layout.Time < 0) {
        const int date = IndexOfAny(comparable, {"date"}, {});
        const int time = IndexOfAny(comparable, {"time"}, {});
        if (date >= 0 && time >= 0) {
            layout.Date = date;
            layout.Time = time;
        } else {
            layout.Time = time >= 0 ? time : date;
        }
    }
    if (layout.Time < 0) {
        return;
    }
    std::vector<int> taken{layout.Time, layout.Date};
    const std::array<const std::vector<std::string_view>*, ChannelCount> channelNames{
        &Channel1Names, &Channel2Names, &TemperatureNames};
    for (int c = 0; c < ChannelCount; ++c) {
        layout.Values[c] = IndexOfAny(comparable, *channelNames[c], taken);
        taken.push_back(layout.Values[c]);
    }
    layout.Individual = IndexOfAny(comparable, IndividualNames, taken);
    Layout = layout;
}

bool TReader::FindNamedColumns(const std::vector<std::string>& header) {
    const TTextColumns& named = Settings.Columns;
    const auto find = [&header](const std::string& name, int& index) {
        if (name.empty()) {
            index = -1;
            return true;
        }
        const auto found = std::find(header.begin(), header.end(), name);
        index = found == header.end() ? -1 : static_cast<int>(found - header.begin());
        return index >= 0;
    };
    TLayout layout;
    bool all = find(named.Time, layout.Time) & find(named.Date, layout.Date) &
               find(named.Individual, layout.Individual);
    for (int c = 0; c < ChannelCount; ++c) {
        all &= find(named.Values[c], layout.Values[c]);
    }
    if (all) {
        Layout = layout;
    }
    return all;
}

std::optional<TTextImportError> TReader::FindHeader(std::string_view& firstRow, bool& firstRowIsData) {
    const bool named = !Settings.Columns.Empty();
    std::uint64_t firstLine = 0;
    std::vector<std::string> firstCells;
    for (int seen = 0; seen < HeaderSearchLines;) {
        std::string_view line;
        const TLineReader::TResult result = Lines.Next(line);
        if (result == TLineReader::TResult::End) {
            break;
        }
        if (auto fault = LineFault(result, line)) {
            return fault;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        ++seen;
        const char separator = Settings.Separator != 0 ? Settings.Separator : GuessSeparator(line);
        TFieldSplitter splitter(separator);
        if (!splitter.Split(line)) {
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < splitter.Count(); ++i) {
            cells.push_back(Decoder.Decode(splitter[i]));
        }
        if (firstLine == 0) {
            firstLine = Lines.LineNumber();
            firstCells = cells;
            TCellTime time;
            // Without a header row the first row is data: its columns go by number.
            if (!cells.empty() && ParseTimeCell(splitter[0], time)) {
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    cells[i] = std::to_string(i + 1);
                }
                if (named ? FindNamedColumns(cells) : true) {
                    if (!named) {
                        Layout = {};
                        Layout.Time = 0;
                        Layout.Values[0] = cells.size() > 1 ? 1 : -1;
                        Layout.Values[1] = cells.size() > 2 ? 2 : -1;
                    }
                    Settings.Separator = separator;
                    Header = cells;
                    firstRow = line;
                    firstRowIsData = true;
                    Fields = std::make_unique<TFieldSplitter>(separator);
                    return std::nullopt;
                }
            }
        }
        if (named ? FindNamedColumns(cells) : (DetectColumns(cells), Layout.Time >= 0)) {
            Settings.Separator = separator;
            Header = cells;
            firstRowIsData = false;
            Fields = std::make_unique<TFieldSplitter>(separator);
            return std::nullopt;
        }
    }
    if (firstLine == 0) {
        return Fault(Lines.HadByteOrderMark() || Lines.LineNumber() > 0 ? "has no data rows." : "is empty.");
    }
    if (named) {
        std::string missing;
        const TTextColumns& columns = Settings.Columns;
        for (const std::string* column : {&columns.Time, &columns.Date, &columns.Values[0], &columns.Values[1],
                                          &columns.Values[2], &columns.Individual}) {
            if (!column->empty() && std::find(firstCells.begin(), firstCells.end(), *column) == firstCells.end()) {
                missing += (missing.empty() ? "" : ", ") + Quoted(*column);
            }
        }
        return Fault("no header row names the column " + missing + ".", firstLine);
    }
    return Fault("no time column: no header row names one (\"timestamp\", \"datetime\", \"time\", or "
                 "\"date\" and \"time\").",
                 firstLine);
}

std::optional<TTextImportError> TReader::LineFault(TLineReader::TResult result, std::string_view line) const {
    switch (result) {
    case TLineReader::TResult::TooLong:
        return Fault("no line break within " + std::to_string(MaxTextLineLength) +
                         " bytes: not a text recording.",
                     Lines.LineNumber());
    case TLineReader::TResult::ReadFailed:
        return Fault("cannot be read.");
    default:
        break;
    }
    if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
        return Fault("a zero byte: not a text file.", Lines.LineNumber());
    }
    return std::nullopt;
}

void TReader::ReadRow(std::string_view line) {
    const std::uint64_t lineNumber = Lines.LineNumber();
    ++RowCount;
    if (!Fields->Split(line)) {
        Problems.Add(lineNumber, "", "a quote is not closed.");
        return;
    }
    const TFieldSplitter& fields = *Fields;
    if (fields.Count() < Layout.FieldsNeeded()) {
        Problems.Add(lineNumber, "",
                     "has " + std::to_string(fields.Count()) + " fields, too few for the columns read.");
        return;
    }
    bool refused = false;
    TRow row;
    row.Line = static_cast<std::uint32_t>(lineNumber);
    TCellTime time;
    const std::string_view timeCell = fields[static_cast<std::size_t>(Layout.Time)];
    const bool parsed = Layout.Date >= 0
                            ? ParseDateAndTimeCells(fields[static_cast<std::size_t>(Layout.Date)], timeCell, time)
                            : ParseTimeCell(timeCell, time);
    if (!parsed) {
        const std::string cell = Layout.Date >= 0
                                     ? std::string(fields[static_cast<std::size_t>(Layout.Date)]) + " " +
                                           std::string(timeCell)
                                     : std::string(timeCell);
        Problems.Add(lineNumber, ColumnName(Layout.Time), Quoted(Decoder.Decode(cell)) + " is not a time.");
        refused = true;
    } else {
        row.Milliseconds = time.Milliseconds - (time.HasZone ? 0 : OffsetMilliseconds);
        if (row.Milliseconds < 0 || row.Milliseconds > LastSampleSecond * 1000) {
            Problems.Add(lineNumber, ColumnName(Layout.Time),
                         Quoted(Decoder.Decode(timeCell)) + " lies outside 2000-01-01 to 2068-01-19 (UTC).");
            refused = true;
        }
    }
    bool missing = false;
    const bool commaIsDecimalMark = Settings.Separator != ',';
    for (int c = 0; c < ChannelCount; ++c) {
        const int column = Layout.Values[c];
        row.Values[c] = 0;
        if (column < 0) {
            continue;
        }
        const std::string_view cell = fields[static_cast<std::size_t>(column)];
        if (IsMissingCell(cell)) {
            missing = true;
            continue;
        }
        TDecimal number;
        if (!ParseDecimal(cell, commaIsDecimalMark, number)) {
            Problems.Add(lineNumber, ColumnName(column), Quoted(Decoder.Decode(cell)) + " is not a number.");
            refused = true;
            continue;
        }
        const int scale = Settings.Scales[c];
        // Without a scale the value is kept in thousandths until the column's scale is known.
        const int decimalsKept = scale > 0 ? DecimalsOfScale(scale) : 3;
        if (number.Decimals > decimalsKept) {
            Problems.Add(lineNumber, ColumnName(column),
                         Quoted(Decoder.Decode(cell)) + " has more decimals than a scale of " +
                             MultiplicationSign + std::to_string(scale > 0 ? scale : 1000) + " keeps.");
            refused = true;
            continue;
        }
        const std::int64_t factor = PowerOfTen(decimalsKept - number.Decimals);
        const std::int64_t value = std::abs(number.Mantissa) < MaxMantissa ? number.Mantissa * factor : MaxMantissa;
        const std::int64_t bound = scale > 0 ? 1 : 1000;
        if (value > 32767 * bound || value < -32768 * bound) {
            Problems.Add(lineNumber, ColumnName(column),
                         Quoted(Decoder.Decode(cell)) + ScaleText(scale) + " lies outside -32768 to 32767.");
            refused = true;
            continue;
        }
        row.Values[c] = static_cast<std::int32_t>(value);
        MostDecimals[c] = std::max(MostDecimals[c], number.Decimals);
    }
    std::size_t group = 0;
    if (Layout.Individual >= 0) {
        const std::string_view cell = fields[static_cast<std::size_t>(Layout.Individual)];
        if (cell.empty()) {
            Problems.Add(lineNumber, ColumnName(Layout.Individual), "no individual is named.");
            refused = true;
        } else if (!Groups.empty() && cell == LastIndividualCell) {
            group = LastGroup;
        } else {
            const std::string individual = Decoder.Decode(cell);
            const auto found = std::find_if(Groups.begin(), Groups.end(),
                                            [&](const TGroup& g) { return g.Individual == individual; });
            group = static_cast<std::size_t>(found - Groups.begin());
            if (found == Groups.end()) {
                Groups.push_back({individual, {}});
            }
            LastIndividualCell = std::string(cell);
            LastGroup = group;
        }
    } else if (Groups.empty()) {
        Groups.push_back({});
        // Rows take about as many bytes each as the first one.
        Groups.back().Rows.reserve(static_cast<std::size_t>(BytesLeft / (line.size() + 1) + 16));
    }
    if (refused) {
        return;
    }
    if (missing) {
        ++MissingCount;
        row.Values[0] = MissingValue;
    }
    Groups[group].Rows.push_back(row);
}

std::optional<TTextImportError> TReader::ReadLines() {
    std::string_view line;
    bool firstRowIsData = false;
    if (auto fault = FindHeader(line, firstRowIsData)) {
        return fault;
    }
    if (Layout.Values[0] < 0) {
        return Fault("no activity column: the header row names none (\"activity\", \"activity-count\", "
                     "\"counts\", \"x\", …).",
                     Lines.LineNumber());
    }
    if (firstRowIsData) {
        ReadRow(line);
    }
    for (;;) {
        const TLineReader::TResult result = Lines.Next(line);
        if (result == TLineReader::TResult::End) {
            break;
        }
        if (auto fault = LineFault(result, line)) {
            return fault;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        ReadRow(line);
    }
    if (Problems.Any()) {
        return Problems.Error(Name);
    }
    if (RowCount == 0) {
        return Fault("has no data rows.");
    }
    return std::nullopt;
}

std::optional<TTextImportError> TReader::ApplyScales() {
    for (int c = 0; c < ChannelCount; ++c) {
        if (Layout.Values[c] < 0 || Settings.Scales[c] > 0) {
            continue;
        }
        const int scale = static_cast<int>(PowerOfTen(MostDecimals[c]));
        Settings.Scales[c] = scale;
        const int divisor = 1000 / scale;
        for (TGroup& group : Groups) {
            for (TRow& row : group.Rows) {
                if (row.Values[0] == MissingValue) {
                    continue;
                }
                const std::int32_t thousandths = row.Values[c];
                row.Values[c] /= divisor;
                if (row.Values[c] > 32767 || row.Values[c] < -32768) {
                    Problems.Add(row.Line, ColumnName(Layout.Values[c]),
                                 Quoted(FormatThousandths(thousandths)) + ScaleText(scale) +
                                     " lies outside -32768 to 32767.");
                }
            }
        }
    }
    if (Problems.Any()) {
        return Problems.Error(Name);
    }
    return std::nullopt;
}

// The most common step between consecutive distinct times, in whole seconds; 0 when there is none.
int MostCommonStep(const std::vector<std::int64_t>& sorted) {
    std::unordered_map<std::int64_t, std::uint64_t> counts;
    std::int64_t runStep = 0;
    std::uint64_t runLength = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const std::int64_t step = (sorted[i] - sorted[i - 1] + 500) / 1000;
        if (step <= 0) {
            continue;
        }
        if (step != runStep) {
            if (runLength > 0) {
                counts[runStep] += runLength;
            }
            runStep = step;
            runLength = 0;
        }
        ++runLength;
    }
    if (runLength > 0) {
        counts[runStep] += runLength;
    }
    std::int64_t best = 0;
    std::uint64_t bestCount = 0;
    for (const auto& [step, count] : counts) {
        if (count > bestCount || (count == bestCount && step < best)) {
            best = step;
            bestCount = count;
        }
    }
    return best > MaxInterval ? MaxInterval + 1 : static_cast<int>(best);
}

std::optional<TTextImportError> TReader::MakeDataset(TGroup& group, TTextDataset& dataset, int& interval) {
    std::vector<std::int64_t> times;
    times.reserve(group.Rows.size());
    for (const TRow& row : group.Rows) {
        times.push_back(row.Milliseconds);
    }
    if (!std::is_sorted(times.begin(), times.end())) {
        std::sort(times.begin(), times.end());
    }
    interval = Settings.Interval;
    if (interval == 0) {
        interval = MostCommonStep(times);
        if (interval == 0) {
            return Fault("the times" + GroupName(group) +
                         " are all alike, or less than a second apart: no interval can be told.");
        }
        if (interval > MaxInterval) {
            return Fault("the most common step between the times" + GroupName(group) +
                         " is longer than a day (86400 seconds).");
        }
    }
    times = {};

    // The grid passes through the most common second within the interval, 0 for times on whole minutes.
    std::vector<std::uint32_t> phases(static_cast<std::size_t>(interval));
    for (const TRow& row : group.Rows) {
        ++phases[static_cast<std::size_t>(((row.Milliseconds + 500) / 1000) % interval)];
    }
    const std::int64_t phase = std::max_element(phases.begin(), phases.end()) - phases.begin();
    const std::int64_t step = std::int64_t{interval} * 1000;

    TActivitySampleArray samples;
    std::size_t sampleCount = 0;
    for (const TRow& row : group.Rows) {
        sampleCount += row.Values[0] != MissingValue;
    }
    if (sampleCount == 0) {
        return Fault("no row" + GroupName(group) + " has a value.");
    }
    samples.resize(sampleCount);
    std::size_t next = 0;
    std::uint64_t irregular = 0;
    TTextImportError firstIrregular;
    for (const TRow& row : group.Rows) {
        const std::int64_t fromGrid = row.Milliseconds - phase * 1000;
        const std::int64_t k = FloorDivide(fromGrid + step / 2, step);
        const std::int64_t off = fromGrid - k * step;
        const std::int64_t seconds = phase + k * interval;
        if (seconds < 0 || seconds > LastSampleSecond) {
            return Fault("the time put on the grid lies outside 2000-01-01 to 2068-01-19 (UTC).", row.Line,
                         ColumnName(Layout.Time));
        }
        if (2 * std::abs(off) >= step) {
            if (irregular++ == 0) {
                firstIrregular = Fault("the time lies half an interval (" + std::to_string(interval) +
                                           " s) or more off the grid of the others: the series is irregular.",
                                       row.Line, ColumnName(Layout.Time));
            }
            continue;
        }
        SnappedCount += off != 0;
        if (row.Values[0] == MissingValue) {
            continue;
        }
        samples[next++] = {static_cast<std::int32_t>(seconds), static_cast<std::int16_t>(row.Values[0]),
                           static_cast<std::int16_t>(row.Values[1]), static_cast<std::int16_t>(row.Values[2])};
    }
    if (irregular > 0) {
        firstIrregular.RefusedRows = irregular;
        if (irregular > 1) {
            firstIrregular.Message += " (" + std::to_string(irregular) + " rows)";
        }
        return firstIrregular;
    }
    group.Rows = {};

    auto data = std::make_unique<TActivityData>();
    data->Samples = std::move(samples);
    data->SortSamples();
    // A segment ends where at least one sample is missing, and after an hour's gap as in ADF data.
    data->BuildSegments(std::max(SegmentGapMinutes, (2 * interval + 59) / 60));
    data->Interval = interval;
    data->Mode = TextDatasetMode;
    const double first = SampleDateTime(data->Samples.front().Time);
    data->FirstTime = std::max(DateOf2000, first - (interval - 1) / SecondsPerDay);
    data->LastTime = SampleDateTime(data->Samples.back().Time);
    data->SetDateText(FormatShortDate(data->FirstTime) + EnDash +
                      FormatShortDate(data->LastTime - interval / 2.0 / SecondsPerDay));
    data->SetModeText(std::string(ActivityModeNames[TextDatasetMode]) + ", " + std::to_string(interval) + "s");
    data->State = TDatasetState::Loaded;
    data->SetTitle(group.Individual.empty() ? Name : group.Individual);

    dataset.Data = std::move(data);
    dataset.Individual = group.Individual;
    for (int c = 0; c < ChannelCount; ++c) {
        if (Layout.Values[c] >= 0) {
            dataset.ChannelNames[c] = ColumnName(Layout.Values[c]) + ScaleText(Settings.Scales[c]);
        }
    }
    return std::nullopt;
}

bool TReader::Read(TTextRecording& recording, TTextImportError& error) {
    const auto fail = [&error](TTextImportError fault) {
        error = std::move(fault);
        return false;
    };
    if (!std::isfinite(Settings.UTCOffsetHours) || std::abs(Settings.UTCOffsetHours) > 24) {
        return fail(Fault("the UTC offset must lie within 24 hours."));
    }
    if (Settings.Interval < 0 || Settings.Interval > MaxInterval) {
        return fail(Fault("the interval must be a whole number of seconds from 1 to 86400."));
    }
    for (const int scale : Settings.Scales) {
        if (scale != 0 && std::find(TextValueScales.begin(), TextValueScales.end(), scale) == TextValueScales.end()) {
            return fail(Fault("the scale must be 1, 10, 100 or 1000."));
        }
    }
    OffsetMilliseconds = static_cast<std::int64_t>(std::llround(Settings.UTCOffsetHours * 3600.0)) * 1000;
    const std::streampos start = Input.tellg();
    if (start != std::streampos(-1) && Input.seekg(0, std::ios::end)) {
        BytesLeft = static_cast<std::uint64_t>(Input.tellg() - start);
        Input.seekg(start);
    }
    Input.clear();

    if (auto fault = ReadLines()) {
        return fail(std::move(*fault));
    }
    if (auto fault = ApplyScales()) {
        return fail(std::move(*fault));
    }
    std::vector<TTextDataset> datasets(Groups.size());
    std::optional<int> commonInterval;
    for (std::size_t g = 0; g < Groups.size(); ++g) {
        int interval = 0;
        if (auto fault = MakeDataset(Groups[g], datasets[g], interval)) {
            return fail(std::move(*fault));
        }
        commonInterval = !commonInterval || *commonInterval == interval ? interval : 0;
    }

    TTextImportSettings used = Settings;
    used.Encoding = Decoder.Resolved() == TTextEncoding::Detect ? TTextEncoding::Utf8 : Decoder.Resolved();
    used.Interval = commonInterval.value_or(0);
    const auto nameOf = [this](int index) { return index >= 0 ? ColumnName(index) : std::string(); };
    used.Columns.Time = nameOf(Layout.Time);
    used.Columns.Date = nameOf(Layout.Date);
    for (int c = 0; c < ChannelCount; ++c) {
        used.Columns.Values[c] = nameOf(Layout.Values[c]);
        if (Layout.Values[c] < 0) {
            used.Scales[c] = 0;
        }
    }
    used.Columns.Individual = nameOf(Layout.Individual);

    recording.Settings = used;
    recording.Header = std::move(Header);
    recording.Datasets = std::move(datasets);
    recording.RowCount = RowCount;
    recording.MissingCount = MissingCount;
    recording.SnappedCount = SnappedCount;
    return true;
}

} // namespace

bool TTextColumns::Empty() const {
    return Time.empty() && Date.empty() && Individual.empty() &&
           std::all_of(Values.begin(), Values.end(), [](const std::string& name) { return name.empty(); });
}

bool ReadTextRecording(std::istream& input, const std::string& name, const TTextImportSettings& settings,
                       TTextRecording& recording, TTextImportError& error) {
    TReader reader(input, name, settings);
    return reader.Read(recording, error);
}

bool ReadTextRecordingFile(const std::string& path, const TTextImportSettings& settings,
                           TTextRecording& recording, TTextImportError& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string name = std::filesystem::path(path).filename().string();
    if (!file.is_open() || std::filesystem::is_directory(path)) {
        error = {"\"" + name + "\" cannot be opened.", 0, "", 0};
        return false;
    }
    return ReadTextRecording(file, name, settings, recording, error);
}
