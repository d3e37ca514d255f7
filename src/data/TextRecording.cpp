/*
 * Reads a delimited text recording into one activity dataset per individual. TReader::Read checks
 * the settings, searches the first lines for the header row, and has TRowReader read the rows into
 * per-individual TGroup lists; for a large file a second thread reads the second half, and
 * AppendBatch merges the two halves. Values are held as integers, either in their column's given
 * scale or in thousandths, and ResolveScales picks a missing scale from the most decimals seen.
 * MakeDataset then finds each group's interval and grid phase and snaps the times onto that grid
 * to make samples, and CompleteTextDataset fills in the remaining dataset fields.
 */
#include "data/TextRecording.h"

#include "data/DateTimeFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {

// The latest time that can be kept, in seconds since 2000-01-01, so that a sample's time fits its
// int32.
constexpr std::int64_t LastSampleSecond = std::numeric_limits<std::int32_t>::max();
// The longest interval in seconds, one day.
constexpr int MaxInterval = 86400;
// The header row may follow a few lines of notes, as some loggers write them.
constexpr int HeaderSearchLines = 50;
// How many cell problems an error message lists; any beyond these are only counted.
constexpr std::size_t ListedProblems = 5;
// Marks a row without a sample in channel 0. No accepted value can equal it, since values are
// bounded by 32767 × 1000.
constexpr std::int32_t MissingValue = std::numeric_limits<std::int32_t>::min();
// Text datasets are activity measurements as far as the charts are concerned.
constexpr int TextDatasetMode = 1;
// The shortest gap in minutes that ends a segment; CompleteTextDataset raises it for long
// intervals.
constexpr int SegmentGapMinutes = 60;
// Files from this size on have their two halves read at the same time.
constexpr std::uint64_t ParallelTextBytes = 12 << 20;
// UTF-8 bytes, matching the UTF-8 text the decoder produces for cells.
const char* const EnDash = "\xE2\x80\x93";
const char* const MultiplicationSign = "\xC3\x97";

// Header names in the form they are compared in, most telling first.
const std::vector<std::string_view> TimeNames = {"timestamp", "datetime", "date-time", "time-stamp",
                                                 "date-and-time"};
// Tried in list order against ComparableName forms, so "activity" wins over "x" when a header has
// both.
const std::vector<std::string_view> Channel1Names = {
    "activity", "activity-count", "activity-counts", "activity-x", "counts", "count", "x", "enmo"};
const std::vector<std::string_view> Channel2Names = {"activity-y", "y"};
const std::vector<std::string_view> TemperatureNames = {"temperature", "temp", "external-temperature"};
// An individual column splits the rows into one dataset per distinct cell text.
const std::vector<std::string_view> IndividualNames = {"individual-local-identifier", "individual",
                                                       "individual-id", "animal", "animal-id"};

// Lower case, a unit in brackets at the end dropped, and blanks, "_" and "." read as "-":
// "Activity_Count", "activity count" and "Activity count (n)" all become "activity-count".
std::string ComparableName(const std::string& name) {
    std::string text = name;
    // A trailing unit is cut off only when its opening bracket is not the first character, so a
    // name that is just "(n)" stays whole.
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
        // Runs of separators collapse into one "-". For example, "Activity count (n)" loses "
        // (n)", then its trailing blank, and becomes "activity-count".
        if (mapped != '-' || result.empty() || result.back() != '-') {
            result += mapped;
        }
    }
    return result;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t Longest = 40;
    std::size_t cut = std::min(text.size(), Longest);
    // Not inside a UTF-8 sequence.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    std::string quoted = "\"";
    quoted += text.substr(0, cut);
    // An ellipsis marks cut text: a 50-byte ASCII cell shows its first 40 bytes and then "…".
    quoted += cut < text.size() ? "…\"" : "\"";
    return quoted;
}

std::string LinePlace(std::uint64_t line, const std::string& column) {
    return "line " + std::to_string(line) + (column.empty() ? "" : ", column " + Quoted(column));
}

// Field indexes of the columns read, with -1 for a column not read. Date is set only when date and
// time are two columns; Time is then the time-of-day column.
struct TLayout {
    int Time = -1;
    int Date = -1;
    std::array<int, ChannelCount> Values{-1, -1, -1};
    int Individual = -1;

    // One past the highest index is the number of fields a row must have: Time 0 and Values[0] 3,
    // with the rest -1, gives 4.
    std::size_t FieldsNeeded() const {
        return static_cast<std::size_t>(std::max({Time, Date, Values[0], Values[1], Values[2], Individual})) +
               1;
    }
};

struct TCellProblem {
    std::uint64_t Line = 0;
    std::string Column;
    std::string Text;
};

// Faults of single cells: every row with one counted, the first few described.
class TCellProblems {
public:
    // Rows are counted, not problems: several problems on one line count once, since within a
    // stretch the lines come in rising order.
    void Add(std::uint64_t line, const std::string& column, const std::string& text) {
        if (line != LastLine) {
            ++Rows;
            LastLine = line;
        }
        if (Listed.size() < ListedProblems) {
            Listed.push_back({line, column, text});
        }
    }
    bool Any() const { return Rows > 0; }
    // Takes over those of a later stretch of the file, whose lines were counted from `lineOffset`.
    void Append(const TCellProblems& later, std::uint64_t lineOffset) {
        Rows += later.Rows;
        for (const TCellProblem& problem : later.Listed) {
            if (Listed.size() < ListedProblems) {
                Listed.push_back({problem.Line + lineOffset, problem.Column, problem.Text});
            }
        }
    }
    // Called only after Any(), so Listed holds at least one problem for front(). For example, 7
    // refused rows with 5 listed end in a line holding "…".
    TTextImportError Error(const std::string& name) const {
        std::string message = Quoted(name) + ": " + std::to_string(Rows) + (Rows == 1 ? " row" : " rows") +
                              " refused, nothing imported.";
        for (const TCellProblem& problem : Listed) {
            message += '\n';
            message += LinePlace(problem.Line, problem.Column) + ": " + problem.Text;
        }
        if (Rows > Listed.size()) {
            message += "\n…";
        }
        return {message, Listed.front().Line, Listed.front().Column, Rows};
    }

private:
    std::uint64_t Rows = 0;
    std::uint64_t LastLine = 0;
    std::vector<TCellProblem> Listed;
};

struct TRow {
    // Line counts within the row's stretch; the stretch's offset is added only when the line is
    // reported.
    std::int64_t Milliseconds;                     // UTC since 2000-01-01
    std::array<std::int32_t, ChannelCount> Values; // MissingValue in channel 0 for a row without a sample
    std::uint32_t Line;
};

// The rows of one individual, named "" when there is no individual column. SampleCount counts the
// rows that have a value and sizes the sample array; Sorted stays true while times never decrease
// in file order.
struct TGroup {
    std::string Individual{};
    std::vector<TRow> Rows{};
    // Those of the file's second half when it was read apart, their lines counted from the offset.
    std::vector<TRow> LaterRows{};
    std::uint64_t LaterLineOffset = 0;
    std::size_t SampleCount = 0;
    bool Sorted = true;

    // Both parts in file order, each with the offset of its line numbers.
    std::array<std::pair<const std::vector<TRow>*, std::uint64_t>, 2> Parts() const {
        // Lets the two halves be walked in one loop without copying them together.
        return {{{&Rows, 0}, {&LaterRows, LaterLineOffset}}};
    }
    std::size_t RowCount() const { return Rows.size() + LaterRows.size(); }
};

// Rounds toward minus infinity, unlike /: FloorDivide(-7, 2) gives -4, where -7 / 2 gives -3. This
// keeps grid indexes right for times before the phase.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Called here only with exponents from 0 to 3, because values with more decimals than are kept are
// refused.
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
    // Gives " ×10" for a scale of 10, and nothing for a scale of 1 or 0.
    return scale > 1 ? std::string(" ") + MultiplicationSign + std::to_string(scale) : "";
}

// "-40.12" for -40120.
std::string FormatThousandths(std::int64_t thousandths) {
    const std::int64_t magnitude = std::abs(thousandths);
    std::string fraction = std::to_string(magnitude % 1000);
    // Pads to three digits before trailing zeros are dropped: 5 becomes "005", and 120 becomes
    // "12".
    fraction.insert(0, 3 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string text = thousandths < 0 ? "-" : "";
    text += std::to_string(magnitude / 1000);
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

// Counts how often the scale divides by 10: 1000 gives 3, and 1 gives 0.
int DecimalsOfScale(int scale) {
    int decimals = 0;
    while (scale >= 10) {
        scale /= 10;
        ++decimals;
    }
    return decimals;
}

// What makes a line unreadable: no line break for too long, a failed read, a zero byte.
struct TLineFault {
    std::string Text;
    std::uint64_t Line = 0; // counted from where the reader started
};

std::optional<TLineFault> CheckLine(const TLineReader& lines, TLineReader::TResult result,
                                    std::string_view line) {
    switch (result) {
    case TLineReader::TResult::TooLong:
        return TLineFault{"no line break within " + std::to_string(MaxTextLineLength) +
                              " bytes: not a text recording.",
                          lines.LineNumber()};
    case TLineReader::TResult::ReadFailed:
        return TLineFault{"cannot be read.", 0};
    default:
        break;
    }
    // The scan for a zero byte is skipped while the reader has seen none at all.
    if (lines.MayHoldZeroBytes() && std::memchr(line.data(), '\0', line.size()) != nullptr) {
        return TLineFault{"a zero byte: not a text file.", lines.LineNumber()};
    }
    return std::nullopt;
}

// Lines of nothing but spaces and tabs are skipped and are not counted as rows.
bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// How the rows of a file are read, settled by its header.
struct TRowFormat {
    TLayout Layout;
    // Points at TReader's header, which stays alive while both threads read.
    const std::vector<std::string>* Header = nullptr;
    char Separator = ',';
    // 0 for a channel whose scale is not known yet; its values are then kept in thousandths.
    std::array<int, ChannelCount> Scales{};
    std::int64_t OffsetMilliseconds = 0;
};

// The rows of one stretch of a file, read on one thread; line numbers count from the stretch's start.
struct TRowBatch {
    std::vector<TGroup> Groups;
    TCellProblems Problems;
    // The most decimals of any accepted value, per channel; ResolveScales takes the scale from
    // these.
    std::array<int, ChannelCount> MostDecimals{};
    std::uint64_t RowCount = 0;
    std::uint64_t MissingCount = 0;
    std::optional<TLineFault> Fault;
    // What the decoder settled on in this stretch; Detect when it met only ASCII.
    TTextEncoding Encoding = TTextEncoding::Detect;
};

class TRowReader {
public:
    // `bytesExpected` is about the size of the stretch, 0 when it is not known.
    TRowReader(const TRowFormat& format, TLineReader& lines, TTextEncoding encoding,
               std::uint64_t bytesExpected)
        : Format(format), Lines(lines), Fields(format.Separator), Decoder(encoding),
          BytesExpected(bytesExpected) {}

    // Reads rows up to the end of the stretch or the first unreadable line.
    void ReadRows(TRowBatch& batch);
    // Public so that the first row, already taken by FindHeader, can be read before the rest.
    void ReadRow(std::string_view line, TRowBatch& batch);

private:
    const std::string& ColumnName(int index) const {
        return (*Format.Header)[static_cast<std::size_t>(index)];
    }

    const TRowFormat& Format;
    TLineReader& Lines;
    TFieldSplitter Fields;
    TTimeCellReader TimeCells;
    TTextDecoder Decoder;
    std::uint64_t BytesExpected;
    // The raw cell text of the last individual and its group index, so consecutive rows of one
    // individual skip decoding and the map lookup.
    std::string LastIndividualCell;
    std::size_t LastGroup = 0;
    // Maps a decoded individual name to its index in the batch's groups.
    std::unordered_map<std::string, std::size_t> GroupIndex;
};

void TRowReader::ReadRows(TRowBatch& batch) {
    std::string_view line;
    for (;;) {
        const TLineReader::TResult result = Lines.Next(line);
        if (result == TLineReader::TResult::End) {
            break;
        }
        // A fault ends the stretch; the caller fails on it, whatever rows were read before it.
        if ((batch.Fault = CheckLine(Lines, result, line))) {
            break;
        }
        if (!IsBlankLine(line)) {
            ReadRow(line, batch);
        }
    }
    // Recorded for AppendBatch and Read, which use it when the header settled no encoding.
    batch.Encoding = Decoder.Resolved();
}

void TRowReader::ReadRow(std::string_view line, TRowBatch& batch) {
    const TLayout& layout = Format.Layout;
    TCellProblems& problems = batch.Problems;
    const std::uint64_t lineNumber = Lines.LineNumber();
    // Counted before any check, so refused rows count toward RowCount too.
    ++batch.RowCount;
    if (!Fields.Split(line)) {
        problems.Add(lineNumber, "", "a quote is not closed.");
        return;
    }
    const TFieldSplitter& fields = Fields;
    // Too few fields refuse the row; fields beyond those needed are ignored.
    if (fields.Count() < layout.FieldsNeeded()) {
        problems.Add(lineNumber, "",
                     "has " + std::to_string(fields.Count()) + " fields, too few for the columns read.");
        return;
    }
    bool refused = false;
    TRow row;
    row.Line = static_cast<std::uint32_t>(lineNumber);
    TCellTime time;
    const std::string_view timeCell = fields[static_cast<std::size_t>(layout.Time)];
    // With a separate date column both cells are parsed together; otherwise TimeCells can reuse
    // the date of the cell before.
    const bool parsed =
        layout.Date >= 0
            ? ParseDateAndTimeCells(fields[static_cast<std::size_t>(layout.Date)], timeCell, time)
            : TimeCells.Parse(timeCell, time);
    if (!parsed) {
        const std::string cell =
            layout.Date >= 0
                ? std::string(fields[static_cast<std::size_t>(layout.Date)]) + " " + std::string(timeCell)
                : std::string(timeCell);
        problems.Add(lineNumber, ColumnName(layout.Time), Quoted(Decoder.Decode(cell)) + " is not a time.");
        refused = true;
    } else {
        // Local times become UTC by subtracting the offset: 08:00 at UTC+2 becomes 06:00. Times
        // with their own zone are taken as UTC already.
        row.Milliseconds = time.Milliseconds - (time.HasZone ? 0 : Format.OffsetMilliseconds);
        // The range check keeps the seconds within the int32 that samples store.
        if (row.Milliseconds < 0 || row.Milliseconds > LastSampleSecond * 1000) {
            problems.Add(lineNumber, ColumnName(layout.Time),
                         Quoted(Decoder.Decode(timeCell)) + " lies outside 2000-01-01 to 2068-01-19 (UTC).");
            refused = true;
        }
    }
    bool missing = false;
    // A comma serves as a decimal mark only when it is not the separator, as with ";" or tab.
    const bool commaIsDecimalMark = Format.Separator != ',';
    for (int c = 0; c < ChannelCount; ++c) {
        const int column = layout.Values[c];
        // A channel that is not read stays 0 and gives 0 in its sample.
        row.Values[c] = 0;
        if (column < 0) {
            continue;
        }
        const std::string_view cell = fields[static_cast<std::size_t>(column)];
        // A missing cell in any read channel makes the whole row one without a sample, yet the
        // other cells are still checked.
        if (IsMissingCell(cell)) {
            missing = true;
            continue;
        }
        TDecimal number;
        if (!ParseDecimal(cell, commaIsDecimalMark, number)) {
            problems.Add(lineNumber, ColumnName(column), Quoted(Decoder.Decode(cell)) + " is not a number.");
            refused = true;
            continue;
        }
        const int scale = Format.Scales[c];
        // Without a scale the value is kept in thousandths until the column's scale is known.
        const int decimalsKept = scale > 0 ? DecimalsOfScale(scale) : 3;
        // A scale of 10 keeps 1 decimal, so "3.25" is refused; with no scale, "3.2505" (4
        // decimals) is refused.
        if (number.Decimals > decimalsKept) {
            problems.Add(lineNumber, ColumnName(column),
                         Quoted(Decoder.Decode(cell)) + " has more decimals than a scale of " +
                             MultiplicationSign + std::to_string(scale > 0 ? scale : 1000) + " keeps.");
            refused = true;
            continue;
        }
        // Brings the value to the decimals kept: "3.2" with 3 kept becomes 32 × 100 = 3200
        // thousandths.
        const std::int64_t factor = PowerOfTen(decimalsKept - number.Decimals);
        const std::int64_t value =
            std::abs(number.Mantissa) < MaxMantissa ? number.Mantissa * factor : MaxMantissa;
        // With no scale the bound is in thousandths: 32767.5 (32767500) is refused, while 32767
        // (32767000) is kept.
        const std::int64_t bound = scale > 0 ? 1 : 1000;
        if (value > 32767 * bound || value < -32768 * bound) {
            problems.Add(lineNumber, ColumnName(column),
                         Quoted(Decoder.Decode(cell)) + ScaleText(scale) + " lies outside -32768 to 32767.");
            refused = true;
            continue;
        }
        row.Values[c] = static_cast<std::int32_t>(value);
        // Only accepted values raise MostDecimals, so a refused cell cannot change the scale.
        batch.MostDecimals[c] = std::max(batch.MostDecimals[c], number.Decimals);
    }
    std::vector<TGroup>& groups = batch.Groups;
    std::size_t group = 0;
    if (layout.Individual >= 0) {
        const std::string_view cell = fields[static_cast<std::size_t>(layout.Individual)];
        // An empty individual cell refuses the row.
        if (cell.empty()) {
            problems.Add(lineNumber, ColumnName(layout.Individual), "no individual is named.");
            refused = true;
        } else if (!groups.empty() && cell == LastIndividualCell) {
            group = LastGroup;
        } else {
            const std::string individual = Decoder.Decode(cell);
            // try_emplace adds the name with the next index only when the name is new; in either
            // case found gives its group.
            const auto [found, added] = GroupIndex.try_emplace(individual, groups.size());
            if (added) {
                groups.push_back({.Individual = individual});
            }
            group = found->second;
            LastIndividualCell = std::string(cell);
            LastGroup = group;
        }
    } else if (groups.empty()) {
        // Without an individual column, every row goes into one unnamed group.
        groups.push_back({});
        // Rows take about as many bytes each as the first; a little more room is cheap, as what is never
        // written is never mapped.
        const std::uint64_t rows = BytesExpected / (line.size() + 1);
        groups.back().Rows.reserve(static_cast<std::size_t>(rows + rows / 4 + 16));
    }
    // A refused row adds nothing to a group, and any refused row fails the import later on.
    if (refused) {
        return;
    }
    TGroup& into = groups[group];
    if (missing) {
        ++batch.MissingCount;
        // A row without a value is still kept, so its time counts toward the interval, the phase
        // and the irregularity check; MakeDataset places no sample for it.
        row.Values[0] = MissingValue;
    } else {
        ++into.SampleCount;
    }
    // Sorted turns false at the first time in this group that is earlier than the one before.
    into.Sorted = into.Sorted && (into.Rows.empty() || into.Rows.back().Milliseconds <= row.Milliseconds);
    into.Rows.push_back(row);
}

// Adds the rows of the file's second half, whose lines were counted from `lineOffset`.
void AppendBatch(TRowBatch& batch, TRowBatch& later, std::uint64_t lineOffset) {
    for (TGroup& group : later.Groups) {
        // Groups are matched by name with a linear search, once for each group of the second half.
        const auto found = std::find_if(batch.Groups.begin(), batch.Groups.end(),
                                        [&](const TGroup& g) { return g.Individual == group.Individual; });
        if (found == batch.Groups.end()) {
            batch.Groups.push_back({.Individual = group.Individual});
        }
        TGroup& into = found == batch.Groups.end() ? batch.Groups.back() : *found;
        // The merged rows stay sorted only when both halves are sorted and the second half starts
        // no earlier than the first one ends.
        into.Sorted = into.Sorted && group.Sorted &&
                      (into.Rows.empty() || group.Rows.empty() ||
                       into.Rows.back().Milliseconds <= group.Rows.front().Milliseconds);
        into.SampleCount += group.SampleCount;
        // The second half's rows stay apart in LaterRows rather than being copied onto Rows; the
        // offset turns their line numbers into file lines.
        into.LaterRows = std::move(group.Rows);
        into.LaterLineOffset = lineOffset;
    }
    batch.Problems.Append(later.Problems, lineOffset);
    for (int c = 0; c < ChannelCount; ++c) {
        batch.MostDecimals[c] = std::max(batch.MostDecimals[c], later.MostDecimals[c]);
    }
    batch.RowCount += later.RowCount;
    batch.MissingCount += later.MissingCount;
    // The first half's settled encoding wins; the second half's is used only when the first met
    // nothing but ASCII.
    if (batch.Encoding == TTextEncoding::Detect) {
        batch.Encoding = later.Encoding;
    }
}

// Where a file of `size` bytes, read up to `start` already, is split between two threads: just after the
// first line break from the middle of the rest on; 0 when it is too small to be worth it or no line break
// comes soon.
std::uint64_t SplitPoint(const std::string& path, std::uint64_t start, std::uint64_t size) {
    // Below ParallelTextBytes the file is read on one thread.
    if (size < ParallelTextBytes) {
        return 0;
    }
    const std::uint64_t middle = start + (size - start) / 2;
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(middle));
    // Reads up to one longest allowed line plus one byte; a line break must come within it, or
    // there is no split.
    std::string piece(MaxTextLineLength + 1, '\0');
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    piece.resize(static_cast<std::size_t>(file.gcount()));
    const std::size_t found = piece.find('\n');
    // There is also no split when the line break ends the file, as that would leave the second
    // thread nothing to read.
    if (found == std::string::npos || middle + found + 1 >= size) {
        return 0;
    }
    return middle + found + 1;
}

class TReader {
public:
    // `path` names the file `input` reads, so that a second thread can read its second half; empty for
    // other streams.
    TReader(std::istream& input, const std::string& name, const std::string& path,
            const TTextImportSettings& settings)
        : Input(input), Name(name), Path(path), Settings(settings), Lines(input), Decoder(settings.Encoding) {
    }

    bool Read(TTextRecording& recording, TTextImportError& error);

private:
    std::optional<TTextImportError> ReadLines(TRowBatch& batch);
    std::optional<TTextImportError> FindHeader(std::string_view& firstRow, bool& firstRowIsData);
    // False when the header names no time column.
    bool DetectColumns(const std::vector<std::string>& header);
    bool FindNamedColumns(const std::vector<std::string>& header);
    // Settles the scale of each column read in thousandths, now that its decimals are known.
    void ResolveScales(const TRowBatch& batch);
    std::optional<TTextImportError> MakeDataset(TGroup& group, TCellProblems& problems, TTextDataset& dataset,
                                                int& interval);
    TTextImportError Fault(const std::string& text, std::uint64_t line = 0,
                           const std::string& column = "") const;
    TTextImportError Fault(const TLineFault& fault, std::uint64_t lineOffset = 0) const {
        return Fault(fault.Text, fault.Line > 0 ? fault.Line + lineOffset : 0);
    }
    std::string ColumnName(int index) const { return Header[static_cast<std::size_t>(index)]; }
    std::string GroupName(const TGroup& group) const {
        return group.Individual.empty() ? "" : " of " + Quoted(group.Individual);
    }

    std::istream& Input;
    std::string Name;
    std::string Path;
    TTextImportSettings Settings;
    TLineReader Lines;
    TTextDecoder Decoder;
    std::vector<std::string> Header;
    TLayout Layout;
    // The settings' UTC offset in milliseconds, subtracted from times that carry no zone.
    std::int64_t OffsetMilliseconds = 0;
    // What the values of each channel are divided by on the way into samples.
    std::array<int, ChannelCount> Divisors{1, 1, 1};
    // Rows whose time was moved onto the grid.
    std::uint64_t SnappedCount = 0;
    // The stream position at the start and the stream's size; both stay 0 when the stream cannot
    // seek.
    std::uint64_t Start = 0;
    std::uint64_t Size = 0;
};

TTextImportError TReader::Fault(const std::string& text, std::uint64_t line,
                                const std::string& column) const {
    const std::string place = line > 0 ? ", " + LinePlace(line, column) : "";
    return {Quoted(Name) + place + ": " + text, line, column, 0};
}

// Tries the names in their order and, for each name, the columns from left to right, skipping
// taken indexes. The first match wins, so with the header "x, activity" channel 1 reads
// "activity".
int IndexOfAny(const std::vector<std::string>& comparable, const std::vector<std::string_view>& names,
               const std::vector<int>& taken) {
    for (const std::string_view name : names) {
        for (std::size_t i = 0; i < comparable.size(); ++i) {
            if (comparable[i] == name &&
                std::find(taken.begin(), taken.end(), static_cast<int>(i)) == taken.end()) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool TReader::DetectColumns(const std::vector<std::string>& header) {
    std::vector<std::string> comparable;
    for (const std::string& name : header) {
        comparable.push_back(ComparableName(name));
    }
    TLayout layout;
    // A combined time column comes first; otherwise separate "date" and "time" columns are used,
    // or either one alone as the full time.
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
        return false;
    }
    // The -1 entries never equal an index, so only columns actually found are kept from reuse.
    std::vector<int> taken{layout.Time, layout.Date};
    const std::array<const std::vector<std::string_view>*, ChannelCount> channelNames{
        &Channel1Names, &Channel2Names, &TemperatureNames};
    for (int c = 0; c < ChannelCount; ++c) {
        layout.Values[c] = IndexOfAny(comparable, *channelNames[c], taken);
        // Each channel's column is taken, so one column cannot serve two channels.
        taken.push_back(layout.Values[c]);
    }
    layout.Individual = IndexOfAny(comparable, IndividualNames, taken);
    Layout = layout;
    return true;
}

// Names must match the decoded header cells exactly, unlike DetectColumns; an empty name means
// that column is not read.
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
    // Uses bitwise & so that every find runs; the layout is replaced only when every named column
    // is found.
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
    // Up to HeaderSearchLines non-blank lines are tried; blank lines do not count toward the
    // limit.
    for (int seen = 0; seen < HeaderSearchLines;) {
        std::string_view line;
        const TLineReader::TResult result = Lines.Next(line);
        if (result == TLineReader::TResult::End) {
            break;
        }
        if (const auto fault = CheckLine(Lines, result, line)) {
            return Fault(*fault);
        }
        if (IsBlankLine(line)) {
            continue;
        }
        ++seen;
        // Unless set, the separator is guessed again for each line, so note lines cannot fix it
        // for the header.
        const char separator = Settings.Separator != 0 ? Settings.Separator : GuessSeparator(line);
        TFieldSplitter splitter(separator);
        if (!splitter.Split(line)) {
            // A line with an unclosed quote is passed over but still counts as seen.
            continue;
        }
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < splitter.Count(); ++i) {
            cells.push_back(Decoder.Decode(splitter[i]));
        }
        // Only the first non-blank line that splits can be a data row in a file without a header.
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
                        // Without names, column 1 is the time, column 2 channel 1, and column 3
                        // channel 2, when they are present.
                        Layout.Values[0] = cells.size() > 1 ? 1 : -1;
                        Layout.Values[1] = cells.size() > 2 ? 2 : -1;
                    }
                    Settings.Separator = separator;
                    Header = cells;
                    firstRow = line;
                    firstRowIsData = true;
                    return std::nullopt;
                }
            }
        }
        // Otherwise the line is tried as a header row, by the names set or by the known names.
        if (named ? FindNamedColumns(cells) : DetectColumns(cells)) {
            Settings.Separator = separator;
            Header = cells;
            firstRowIsData = false;
            return std::nullopt;
        }
    }
    if (firstLine == 0) {
        // A stream with no bytes gives "is empty."; blank or unsplittable lines, or nothing but a
        // byte-order mark, give "has no data rows."
        return Fault(Lines.HadByteOrderMark() || Lines.LineNumber() > 0 ? "has no data rows." : "is empty.");
    }
    if (named) {
        // Lists the named columns missing from the first candidate line only.
        std::string missing;
        const TTextColumns& columns = Settings.Columns;
        for (const std::string* column : {&columns.Time, &columns.Date, &columns.Values[0],
                                          &columns.Values[1], &columns.Values[2], &columns.Individual}) {
            if (!column->empty() &&
                std::find(firstCells.begin(), firstCells.end(), *column) == firstCells.end()) {
                missing += (missing.empty() ? "" : ", ") + Quoted(*column);
            }
        }
        return Fault("no header row names the column " + missing + ".", firstLine);
    }
    return Fault("no time column: no header row names one (\"timestamp\", \"datetime\", \"time\", or "
                 "\"date\" and \"time\").",
                 firstLine);
}

std::optional<TTextImportError> TReader::ReadLines(TRowBatch& batch) {
    std::string_view line;
    bool firstRowIsData = false;
    if (auto fault = FindHeader(line, firstRowIsData)) {
        return fault;
    }
    // Channel 1 is required; channel 2 and temperature are optional.
    if (Layout.Values[0] < 0) {
        return Fault("no activity column: the header row names none (\"activity\", \"activity-count\", "
                     "\"counts\", \"x\", …).",
                     Lines.LineNumber());
    }
    // One format for both threads, fixed before the split so that both read rows alike.
    const TRowFormat format{Layout, &Header, Settings.Separator, Settings.Scales, OffsetMilliseconds};

    // Streams that are not a whole file come with an empty Path and stay on one thread.
    const std::uint64_t split = Path.empty() ? 0 : SplitPoint(Path, Lines.BytesRead(), Size);
    TRowBatch secondHalf;
    // Declared after what it writes, so that it is joined before that goes away, whatever happens.
    std::jthread worker;
    if (split > 0) {
        // The first reader stops at the split, just after a line break, so no line is read twice
        // or cut.
        Lines.SetLimit(split);
        worker = std::jthread([this, &format, &secondHalf, split] {
            std::ifstream file(Path, std::ios::binary);
            if (!file.seekg(static_cast<std::streamoff>(split))) {
                secondHalf.Fault = TLineFault{"cannot be read.", 0};
                return;
            }
            // Its own stream and reader starting at the split; false because a byte-order mark
            // cannot appear there. It takes whatever encoding the header settled.
            TLineReader lines(file, false);
            // This reader numbers its lines from 1 at the split; the offset is added after the
            // join.
            TRowReader reader(format, lines, Decoder.Resolved(), Size - split);
            reader.ReadRows(secondHalf);
        });
    }
    // The bytes this thread still expects: up to the split or the end, less what the header used.
    // Without a known size this is 0.
    const std::uint64_t end = split > 0 ? split : Size;
    const std::uint64_t done = Lines.BytesHandedOut();
    TRowReader reader(format, Lines, Decoder.Resolved(), end > done ? end - done : 0);
    // FindHeader already took the first row, so it is read here before the rest.
    if (firstRowIsData) {
        reader.ReadRow(line, batch);
    }
    reader.ReadRows(batch);
    // A fault in the first half returns at once, and the jthread's destructor then joins the
    // worker.
    if (batch.Fault) {
        return Fault(*batch.Fault);
    }
    if (worker.joinable()) {
        worker.join();
        // The first reader's last line number belongs to the line just before the split, which
        // makes it the offset for the second half's numbers.
        const std::uint64_t lineOffset = Lines.LineNumber();
        if (secondHalf.Fault) {
            return Fault(*secondHalf.Fault, lineOffset);
        }
        AppendBatch(batch, secondHalf, lineOffset);
    }
    // Any refused row fails the whole import, checked after both halves, so the message counts
    // them all.
    if (batch.Problems.Any()) {
        return batch.Problems.Error(Name);
    }
    // RowCount includes refused rows, so 0 here means only blank lines followed the header.
    if (batch.RowCount == 0) {
        return Fault("has no data rows.");
    }
    return std::nullopt;
}

// A read channel with no given scale gets 10 to the power of its most decimals: at most 2 decimals
// give scale 100 and divisor 1000 / 100 = 10, turning thousandths into hundredths.
void TReader::ResolveScales(const TRowBatch& batch) {
    for (int c = 0; c < ChannelCount; ++c) {
        Divisors[c] = 1;
        if (Layout.Values[c] >= 0 && Settings.Scales[c] == 0) {
            Settings.Scales[c] = static_cast<int>(PowerOfTen(batch.MostDecimals[c]));
            Divisors[c] = 1000 / Settings.Scales[c];
        }
    }
}

// Thousandths divided by 1, 10, 100 or 1000, each a constant the compiler turns into a multiplication.
std::int32_t FromThousandths(std::int32_t value, int divisor) {
    switch (divisor) {
    case 1:
        return value;
    case 10:
        return value / 10;
    case 100:
        return value / 100;
    default:
        return value / 1000;
    }
}

// Finds the most common step between consecutive distinct times, in whole seconds.
class TStepCounter {
public:
    void Add(std::int64_t milliseconds) {
        // Rounds the step to whole seconds: 1500 ms gives (1500 + 500) / 1000 = 2, and 400 ms
        // gives 0, which is skipped.
        const std::int64_t step = (milliseconds - Previous + 500) / 1000;
        Previous = milliseconds;
        // The first time only sets Previous; rounded steps of 0 or less are not counted.
        if (step <= 0 || !Started) {
            Started = true;
            return;
        }
        // Steps come in runs of one length: counted run by run, the map is seldom touched.
        if (step != RunStep) {
            Flush();
            RunStep = step;
        }
        ++RunLength;
    }
    // 0 when there is no step; more than a day as MaxInterval + 1.
    int MostCommon() {
        Flush();
        std::int64_t best = 0;
        std::uint64_t bestCount = 0;
        for (const auto& [step, count] : Counts) {
            // A tie goes to the shorter step.
            if (count > bestCount || (count == bestCount && step < best)) {
                best = step;
                bestCount = count;
            }
        }
        return best > MaxInterval ? MaxInterval + 1 : static_cast<int>(best);
    }

private:
    void Flush() {
        if (RunLength > 0) {
            Counts[RunStep] += RunLength;
        }
        RunLength = 0;
    }

    std::unordered_map<std::int64_t, std::uint64_t> Counts;
    std::int64_t Previous = 0;
    std::int64_t RunStep = 0;
    std::uint64_t RunLength = 0;
    bool Started = false;
};

std::optional<TTextImportError> TReader::MakeDataset(TGroup& group, TCellProblems& problems,
                                                     TTextDataset& dataset, int& interval) {
    // An interval given in the settings skips detection.
    interval = Settings.Interval;
    if (interval == 0) {
        TStepCounter steps;
        // Sorted rows are counted in place; otherwise their times are copied and sorted, since
        // steps need times in order.
        if (group.Sorted) {
            for (const auto& [rows, lineOffset] : group.Parts()) {
                for (const TRow& row : *rows) {
                    steps.Add(row.Milliseconds);
                }
            }
        } else {
            std::vector<std::int64_t> times;
            times.reserve(group.RowCount());
            for (const auto& [rows, lineOffset] : group.Parts()) {
                for (const TRow& row : *rows) {
                    times.push_back(row.Milliseconds);
                }
            }
            std::sort(times.begin(), times.end());
            for (const std::int64_t time : times) {
                steps.Add(time);
            }
        }
        interval = steps.MostCommon();
        if (interval == 0) {
            return Fault("the times" + GroupName(group) +
                         " are all alike, or less than a second apart: no interval can be told.");
        }
        if (interval > MaxInterval) {
            return Fault("the most common step between the times" + GroupName(group) +
                         " is longer than a day (86400 seconds).");
        }
    }

    // The grid passes through the most common second within the interval, 0 for times on whole minutes.
    // A row one interval after the one before is in its phase: the division is mostly saved.
    std::vector<std::uint32_t> phases(static_cast<std::size_t>(interval));
    // Far below any time, so the first row never looks one interval after it, and halved so that
    // the difference cannot overflow.
    std::int64_t previousSecond = std::numeric_limits<std::int64_t>::min() / 2;
    std::size_t previousPhase = 0;
    for (const auto& [rows, lineOffset] : group.Parts()) {
        for (const TRow& row : *rows) {
            const std::int64_t second = (row.Milliseconds + 500) / 1000;
            if (second - previousSecond != interval) {
                // A row that breaks the run takes its phase from its own second: with an interval
                // of 60, second 125 gives phase 5.
                previousPhase = static_cast<std::size_t>(second % interval);
            }
            ++phases[previousPhase];
            previousSecond = second;
        }
    }
    // Among phases with equal counts, the first wins.
    const std::int64_t phase = std::max_element(phases.begin(), phases.end()) - phases.begin();
    const std::int64_t step = std::int64_t{interval} * 1000;

    // SampleCount leaves out rows without a value; when there are none, there is nothing to build.
    if (group.SampleCount == 0) {
        return Fault("no row" + GroupName(group) + " has a value.");
    }
    TActivitySampleArray samples;
    samples.resize(group.SampleCount);
    std::size_t next = 0;
    std::uint64_t irregular = 0;
    TTextImportError firstIrregular;
    std::int64_t previousTime = std::numeric_limits<std::int64_t>::min() / 2;
    std::int64_t k = 0;
    std::int64_t off = 0;
    for (const auto& [rows, lineOffset] : group.Parts()) {
        for (const TRow& row : *rows) {
            const std::uint64_t line = row.Line + lineOffset;
            // A row exactly one step after the one before keeps its offset and moves k on by one;
            // otherwise k is the nearest grid index. For example, phase 5, step 60 000 and time 3
            // 725 300 ms give fromGrid 3 720 300, k 62, off 300, and second 3725.
            if (row.Milliseconds - previousTime == step) {
                ++k;
            } else {
                const std::int64_t fromGrid = row.Milliseconds - phase * 1000;
                k = FloorDivide(fromGrid + step / 2, step);
                off = fromGrid - k * step;
            }
            previousTime = row.Milliseconds;
            const std::int64_t seconds = phase + k * interval;
            // Snapping can move a time just past the range checked when the row was read.
            if (seconds < 0 || seconds > LastSampleSecond) {
                return Fault("the time put on the grid lies outside 2000-01-01 to 2068-01-19 (UTC).", line,
                             ColumnName(Layout.Time));
            }
            // An irregular row places no sample; only the first one's error is kept, and the
            // import fails after all rows are seen.
            if (2 * std::abs(off) >= step) {
                if (irregular++ == 0) {
                    firstIrregular =
                        Fault("the time lies half an interval (" + std::to_string(interval) +
                                  " s) or more off the grid of the others: the series is irregular.",
                              line, ColumnName(Layout.Time));
                }
                continue;
            }
            // Counts rows moved onto the grid, rows without a value included.
            SnappedCount += off != 0;
            // A row without a value places no sample, but its time was still checked.
            if (row.Values[0] == MissingValue) {
                continue;
            }
            TActivitySample& sample = samples[next++];
            sample.Time = static_cast<std::int32_t>(seconds);
            std::array<std::int32_t, ChannelCount> values;
            for (int c = 0; c < ChannelCount; ++c) {
                values[c] = FromThousandths(row.Values[c], Divisors[c]);
                // With a resolved scale, a value can leave the int16 range: 4000.5 at scale 10
                // gives 40005. It is recorded as a problem, and the import then fails.
                if (values[c] > 32767 || values[c] < -32768) {
                    problems.Add(line, ColumnName(Layout.Values[c]),
                                 Quoted(FormatThousandths(row.Values[c])) + ScaleText(Settings.Scales[c]) +
                                     " lies outside -32768 to 32767.");
                }
            }
            sample.Channel1 = static_cast<std::int16_t>(values[0]);
            sample.Channel2 = static_cast<std::int16_t>(values[1]);
            sample.Temperature = static_cast<std::int16_t>(values[2]);
        }
    }
    // Irregular rows fail the import before cell problems do; their count is added to the first
    // one's message.
    if (irregular > 0) {
        firstIrregular.RefusedRows = irregular;
        if (irregular > 1) {
            firstIrregular.Message += " (" + std::to_string(irregular) + " rows)";
        }
        return firstIrregular;
    }
    if (problems.Any()) {
        return problems.Error(Name);
    }
    // Frees the rows before the next group is built, since the samples now hold their content.
    group.Rows = {};
    group.LaterRows = {};

    auto data = std::make_unique<TActivityData>();
    data->Samples = std::move(samples);
    CompleteTextDataset(*data, interval);
    data->SetTitle(group.Individual.empty() ? Name : group.Individual);

    dataset.Individual = group.Individual;
    for (int c = 0; c < ChannelCount; ++c) {
        if (Layout.Values[c] >= 0) {
            // Channel names carry their scale, as in "Activity ×10".
            dataset.ChannelNames[c] = ColumnName(Layout.Values[c]) + ScaleText(Settings.Scales[c]);
        }
    }
    data->ChannelNames = dataset.ChannelNames;
    dataset.Data = std::move(data);
    return std::nullopt;
}

bool TReader::Read(TTextRecording& recording, TTextImportError& error) {
    const auto fail = [&error](TTextImportError fault) {
        error = std::move(fault);
        return false;
    };
    // Settings are checked before anything is read.
    if (!std::isfinite(Settings.UTCOffsetHours) || std::abs(Settings.UTCOffsetHours) > 24) {
        return fail(Fault("the UTC offset must lie within 24 hours."));
    }
    if (Settings.Interval < 0 || Settings.Interval > MaxInterval) {
        return fail(Fault("the interval must be a whole number of seconds from 1 to 86400."));
    }
    // Named columns need the time and channel 1; the other names may stay empty.
    if (!Settings.Columns.Empty() && (Settings.Columns.Time.empty() || Settings.Columns.Values[0].empty())) {
        return fail(Fault("named columns must include the time and channel 1."));
    }
    for (const int scale : Settings.Scales) {
        if (scale != 0 &&
            std::find(TextValueScales.begin(), TextValueScales.end(), scale) == TextValueScales.end()) {
            return fail(Fault("the scale must be 1, 10, 100 or 1000."));
        }
    }
    // Rounded to whole seconds, then turned into milliseconds: 5.5 hours gives 19 800 000 ms.
    OffsetMilliseconds = static_cast<std::int64_t>(std::llround(Settings.UTCOffsetHours * 3600.0)) * 1000;
    const std::streampos start = Input.tellg();
    // Size and Start come from seeking to the end when the stream allows it; otherwise both stay 0
    // and no size is used.
    if (start != std::streampos(-1) && Input.seekg(0, std::ios::end)) {
        Size = static_cast<std::uint64_t>(Input.tellg());
        Start = static_cast<std::uint64_t>(start);
        Input.seekg(start);
    }
    // Clears any failure state left by tellg or seekg so that reading can start.
    Input.clear();
    // The second half of a file is read from the file's start on.
    if (Start != 0) {
        Path.clear();
    }

    TRowBatch batch;
    if (auto fault = ReadLines(batch)) {
        return fail(std::move(*fault));
    }
    // Scales must be settled before MakeDataset, which divides by Divisors.
    ResolveScales(batch);
    std::vector<TGroup>& groups = batch.Groups;
    std::vector<TTextDataset> datasets(groups.size());
    std::optional<int> commonInterval;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        int interval = 0;
        if (auto fault = MakeDataset(groups[g], batch.Problems, datasets[g], interval)) {
            return fail(std::move(*fault));
        }
        // Keeps the interval while every group shares it, and 0 once two differ.
        commonInterval = !commonInterval || *commonInterval == interval ? interval : 0;
    }

    // used holds the settings as they were applied: the settled encoding, the shared interval, the
    // columns found and the settled scales.
    TTextImportSettings used = Settings;
    const TTextEncoding encoding =
        Decoder.Resolved() != TTextEncoding::Detect ? Decoder.Resolved() : batch.Encoding;
    // A file of pure ASCII settles no encoding and is reported as UTF-8.
    used.Encoding = encoding == TTextEncoding::Detect ? TTextEncoding::Utf8 : encoding;
    used.Interval = commonInterval.value_or(0);
    const auto nameOf = [this](int index) { return index >= 0 ? ColumnName(index) : std::string(); };
    used.Columns.Time = nameOf(Layout.Time);
    used.Columns.Date = nameOf(Layout.Date);
    for (int c = 0; c < ChannelCount; ++c) {
        used.Columns.Values[c] = nameOf(Layout.Values[c]);
        if (Layout.Values[c] < 0) {
            // Channels that are not read get scale 0.
            used.Scales[c] = 0;
        }
    }
    used.Columns.Individual = nameOf(Layout.Individual);

    // One shared copy serves all datasets of the recording.
    const auto shared = std::make_shared<const TTextImportSettings>(used);
    for (TTextDataset& dataset : datasets) {
        dataset.Data->TextImport = shared;
    }
    recording.Settings = used;
    recording.Header = std::move(Header);
    recording.Datasets = std::move(datasets);
    recording.RowCount = batch.RowCount;
    recording.MissingCount = batch.MissingCount;
    recording.SnappedCount = SnappedCount;
    return true;
}

} // namespace

void CompleteTextDataset(TActivityData& data, int interval) {
    data.SortSamples();
    // A segment ends where at least one sample is missing, and after an hour's gap as in ADF data.
    data.BuildSegments(std::max(SegmentGapMinutes, (2 * interval + 59) / 60));
    data.Interval = interval;
    data.Mode = TextDatasetMode;
    if (!data.Samples.empty()) {
        const double first = SampleDateTime(data.Samples.front().Time);
        data.FirstTime = std::max(DateOf2000, first - (interval - 1) / SecondsPerDay);
        data.LastTime = SampleDateTime(data.Samples.back().Time);
    }
    // The date range ends half an interval before the last sample's time.
    data.SetDateText(FormatShortDate(data.FirstTime) + EnDash +
                     FormatShortDate(data.LastTime - interval / 2.0 / SecondsPerDay));
    data.SetModeText(std::string(ActivityModeNames[TextDatasetMode]) + ", " + std::to_string(interval) + "s");
    data.MeasureChannelRanges();
    data.State = TDatasetState::Loaded;
}

// True when no column is named; the reader then finds the columns by the known header names.
bool TTextColumns::Empty() const {
    return Time.empty() && Date.empty() && Individual.empty() &&
           std::all_of(Values.begin(), Values.end(), [](const std::string& name) { return name.empty(); });
}

bool ReadTextRecording(std::istream& input, const std::string& name, const TTextImportSettings& settings,
                       TTextRecording& recording, TTextImportError& error) {
    // A plain stream gets no path, so it is read on one thread.
    TReader reader(input, name, "", settings);
    return reader.Read(recording, error);
}

bool ReadTextRecordingFile(const std::string& path, const TTextImportSettings& settings,
                           TTextRecording& recording, TTextImportError& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string name = std::filesystem::path(path).filename().string();
    // A directory is refused with the same message as a file that cannot be opened.
    if (!file.is_open() || std::filesystem::is_directory(path)) {
        error = {"\"" + name + "\" cannot be opened.", 0, "", 0};
        return false;
    }
    TReader reader(file, name, path, settings);
    return reader.Read(recording, error);
}
