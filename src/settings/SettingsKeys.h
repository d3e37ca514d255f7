#pragma once
// The table of settings keys: one constant per key, named after its path, so that a misspelt key does not
// compile and a key read as the wrong kind of value (a Boolean read as a number) does not either. A key
// carries its path exactly as files spell it; the section is the part before the first dot ("Data" of
// "Data.StartDate"), the name the rest. Keys of list entries (a series, an interval, a stored connection)
// are relative to the entry. Reading and writing go through TSettingsHandle and TSettingsFragment, which
// take these keys as well as plain paths.

#include <string>
#include <string_view>
#include <vector>

// What a key holds in the settings text form.
enum class TSettingsKeyType { Number, Boolean, Text, List, Object };

class TSettingsKey {
public:
    constexpr TSettingsKey(const char* path, TSettingsKeyType type) : PathText(path), Type(type) {}

    const char* Path() const { return PathText; }
    TSettingsKeyType ValueType() const { return Type; }
    // "" for a key at the top of the tree.
    std::string_view Section() const;
    std::string_view Name() const;

private:
    const char* PathText;
    TSettingsKeyType Type;
};

// One type per kind of value, so that the typed reads and writes accept only keys of their kind.
// A number key carries the range of values the program can draw with it; settings holding a value outside
// are refused as a whole (see SettingsRangeError), so that no drawing loop or allocation ever sees it.
struct TNumberKey : TSettingsKey {
    constexpr TNumberKey(const char* path, double minimum, double maximum)
        : TSettingsKey(path, TSettingsKeyType::Number), Minimum(minimum), Maximum(maximum) {}
    bool Contains(double value) const { return value >= Minimum && value <= Maximum; }

    double Minimum;
    double Maximum;
};

// The bounds the ranges of the number keys share.
inline constexpr double MaxCanvasSide = 10000; // pixels per side of a canvas or an output picture
inline constexpr double MaxIdentity = 2147483647;
// Days since 2000-01-01 of the years a dataset can hold (1900 to 2199).
inline constexpr double FirstSettingsDay = -36524;
inline constexpr double LastSettingsDay = 73048;
// Date-time values (days since 1899-12-30) of those years, or seconds of a day where a key holds those.
inline constexpr double MaxDateTime = 110000;
inline constexpr double MaxLineWidth = 100;
inline constexpr double MaxFontSize = 200;
inline constexpr double MaxDistance = 100;
inline constexpr double MaxAxisValue = 1e9;
// Colours are 32-bit values; the special ones ("none", "default") are negative as signed numbers.
inline constexpr double MinColor = -2147483648.0;
inline constexpr double MaxColor = 4294967295.0;
struct TBooleanKey : TSettingsKey {
    constexpr explicit TBooleanKey(const char* path) : TSettingsKey(path, TSettingsKeyType::Boolean) {}
};
struct TTextKey : TSettingsKey {
    constexpr explicit TTextKey(const char* path) : TSettingsKey(path, TSettingsKeyType::Text) {}
};
struct TListKey : TSettingsKey {
    constexpr explicit TListKey(const char* path) : TSettingsKey(path, TSettingsKeyType::List) {}
};
struct TObjectKey : TSettingsKey {
    constexpr explicit TObjectKey(const char* path) : TSettingsKey(path, TSettingsKeyType::Object) {}
};

// A key of one element of a list key: "Data.Series.2.Color" from Data.Series, 2 and SeriesEntry::Color.
std::string ElementPath(const TListKey& list, int index, const TSettingsKey& member);
std::string ElementPath(const TListKey& list, int index);
// A member of an object key whose member names are data ("Sections.Actogram", "Charts.Cosinor").
std::string MemberPath(const TObjectKey& object, const std::string& name);
// A member key of an object at a path ("Dialogs.Actogram.Width", "AxisLeft.Min").
std::string MemberPath(const std::string& object, const TSettingsKey& member);

namespace Keys {

// The stage a partial redraw stops at ("None", "Axes", "Labels", "Legend").
inline constexpr TTextKey StopAt{"StopAt"};
inline constexpr TTextKey Palette{"Palette"};

namespace Canvas {
inline constexpr TNumberKey Width{"Canvas.Width", 1, MaxCanvasSide};
inline constexpr TNumberKey Height{"Canvas.Height", 1, MaxCanvasSide};
} // namespace Canvas

namespace Data {
inline constexpr TNumberKey Dataset{"Data.Dataset", 0,
                                    MaxIdentity}; // the dataset's identity; its ID in saved charts
inline constexpr TNumberKey Channel{"Data.Channel", -1, 2};
inline constexpr TNumberKey DaysPerLine{"Data.DaysPerLine", 0.01, 366};
inline constexpr TNumberKey FillGaps{"Data.FillGaps", 0, 100};
inline constexpr TNumberKey LowerThreshold{"Data.LowerThreshold", -32768, 32767};
inline constexpr TNumberKey UpperThreshold{"Data.UpperThreshold", -32768, 32767};
inline constexpr TNumberKey RangeIndex{"Data.RangeIndex", -1, 1e6};
inline constexpr TNumberKey StartDate{"Data.StartDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey EndDate{"Data.EndDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey UTCDelta{"Data.UTCDelta", -24, 24};
inline constexpr TNumberKey Latitude{"Data.Latitude", -90, 90};
inline constexpr TNumberKey Longitude{"Data.Longitude", -180, 180};
inline constexpr TTextKey Filename{"Data.Filename"};
inline constexpr TListKey Series{"Data.Series"};
inline constexpr TListKey Intervals{"Data.Intervals"};
namespace Dates {
inline constexpr TObjectKey Object{"Data.Dates"};
inline constexpr TNumberKey StartDate{"Data.Dates.StartDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey EndDate{"Data.Dates.EndDate", FirstSettingsDay, LastSettingsDay};
} // namespace Dates
namespace Grouping {
inline constexpr TObjectKey Object{"Data.Grouping"};
inline constexpr TTextKey Type{"Data.Grouping.Type"};
inline constexpr TNumberKey Start{"Data.Grouping.Start", -MaxDateTime, MaxDateTime};
// A cosinor period ("24h") or a grouping step, as text or as a number.
inline constexpr TTextKey Step{"Data.Grouping.Step"};
inline constexpr TBooleanKey Overlap{"Data.Grouping.Overlap"};
} // namespace Grouping
namespace DayNightRatio {
inline constexpr TObjectKey Object{"Data.DayNightRatio"};
inline constexpr TNumberKey Day{"Data.DayNightRatio.Day", -1, 100};
inline constexpr TNumberKey Night{"Data.DayNightRatio.Night", -1, 100};
} // namespace DayNightRatio
// Periods and bin in minutes (a period of up to a leap year); Method "chi2" or "lombscargle".
namespace Periodogram {
inline constexpr TObjectKey Object{"Data.Periodogram"};
inline constexpr TTextKey Method{"Data.Periodogram.Method"};
inline constexpr TNumberKey MinPeriod{"Data.Periodogram.MinPeriod", 0, 527040};
inline constexpr TNumberKey MaxPeriod{"Data.Periodogram.MaxPeriod", 0, 527040};
inline constexpr TNumberKey Bin{"Data.Periodogram.Bin", 0, 1440};
inline constexpr TNumberKey Alpha{"Data.Periodogram.Alpha", 0, 1};
} // namespace Periodogram
} // namespace Data

namespace Axes {
inline constexpr TObjectKey Object{"Axes"};
inline constexpr TNumberKey LineWidth{"Axes.LineWidth", 0, MaxLineWidth};
inline constexpr TNumberKey LineColor{"Axes.LineColor", MinColor, MaxColor};
inline constexpr TNumberKey MarkWidth{"Axes.MarkWidth", 0, MaxLineWidth};
inline constexpr TNumberKey FrameWidth{"Axes.FrameWidth", 0, MaxLineWidth};
inline constexpr TNumberKey FrameColor{"Axes.FrameColor", MinColor, MaxColor};
inline constexpr TTextKey FontName{"Axes.FontName"};
inline constexpr TNumberKey FontSize{"Axes.FontSize", 1, MaxFontSize};
inline constexpr TNumberKey FontColor{"Axes.FontColor", MinColor, MaxColor};
inline constexpr TTextKey FontStyle{"Axes.FontStyle"};
inline constexpr TNumberKey LowMarginX{"Axes.LowMarginX", 0, 1};
inline constexpr TNumberKey HighMarginX{"Axes.HighMarginX", 0, 1};
inline constexpr TNumberKey LowMarginY{"Axes.LowMarginY", 0, 1};
inline constexpr TNumberKey HighMarginY{"Axes.HighMarginY", 0, 1};
inline constexpr TNumberKey BackgroundColor{"Axes.BackgroundColor", MinColor, MaxColor};
inline constexpr TNumberKey DistanceH{"Axes.DistanceH", 0, MaxDistance};
inline constexpr TNumberKey DistanceV{"Axes.DistanceV", 0, MaxDistance};
inline constexpr TBooleanKey CustomDates{"Axes.CustomDates"};
inline constexpr TNumberKey StartDate{"Axes.StartDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey EndDate{"Axes.EndDate", FirstSettingsDay, LastSettingsDay};
namespace Bottom {
inline constexpr TTextKey Label{"Axes.Bottom.Label"};
}
namespace Left {
inline constexpr TTextKey Label{"Axes.Left.Label"};
}
namespace Top {
inline constexpr TTextKey Label{"Axes.Top.Label"};
}
namespace Right {
inline constexpr TTextKey Label{"Axes.Right.Label"};
}
} // namespace Axes

namespace AxisLabel {
inline constexpr TTextKey FontName{"AxisLabel.FontName"};
inline constexpr TNumberKey FontSize{"AxisLabel.FontSize", 0, MaxFontSize};
inline constexpr TTextKey FontStyle{"AxisLabel.FontStyle"};
inline constexpr TNumberKey FontColor{"AxisLabel.FontColor", MinColor, MaxColor};
} // namespace AxisLabel

// One section per axis. Start and Step place the ticks (Step is text: "2", "6h", "1m"), Min and Max widen
// the value range, Markers are dashed lines at {"Position":…} entries.
namespace AxisBottom {
inline constexpr TObjectKey Object{"AxisBottom"};
inline constexpr TBooleanKey Visible{"AxisBottom.Visible"};
inline constexpr TNumberKey TextAngle{"AxisBottom.TextAngle", -360, 360};
inline constexpr TTextKey DataFormat{"AxisBottom.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisBottom.DistanceH", 0, MaxDistance};
inline constexpr TNumberKey DistanceV{"AxisBottom.DistanceV", 0, MaxDistance};
inline constexpr TNumberKey Start{"AxisBottom.Start", -MaxAxisValue, MaxAxisValue};
inline constexpr TTextKey Step{"AxisBottom.Step"};
inline constexpr TNumberKey Min{"AxisBottom.Min", -MaxAxisValue, MaxAxisValue};
inline constexpr TNumberKey Max{"AxisBottom.Max", -MaxAxisValue, MaxAxisValue};
inline constexpr TListKey Markers{"AxisBottom.Markers"};
} // namespace AxisBottom
namespace AxisLeft {
inline constexpr TObjectKey Object{"AxisLeft"};
inline constexpr TBooleanKey Visible{"AxisLeft.Visible"};
inline constexpr TNumberKey TextAngle{"AxisLeft.TextAngle", -360, 360};
inline constexpr TTextKey DataFormat{"AxisLeft.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisLeft.DistanceH", 0, MaxDistance};
inline constexpr TNumberKey DistanceV{"AxisLeft.DistanceV", 0, MaxDistance};
inline constexpr TNumberKey Start{"AxisLeft.Start", -MaxAxisValue, MaxAxisValue};
inline constexpr TTextKey Step{"AxisLeft.Step"};
inline constexpr TNumberKey Min{"AxisLeft.Min", -MaxAxisValue, MaxAxisValue};
inline constexpr TNumberKey Max{"AxisLeft.Max", -MaxAxisValue, MaxAxisValue};
inline constexpr TListKey Markers{"AxisLeft.Markers"};
} // namespace AxisLeft
namespace AxisTop {
inline constexpr TObjectKey Object{"AxisTop"};
inline constexpr TBooleanKey Visible{"AxisTop.Visible"};
inline constexpr TNumberKey TextAngle{"AxisTop.TextAngle", -360, 360};
inline constexpr TTextKey DataFormat{"AxisTop.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisTop.DistanceH", 0, MaxDistance};
inline constexpr TNumberKey DistanceV{"AxisTop.DistanceV", 0, MaxDistance};
inline constexpr TNumberKey Start{"AxisTop.Start", -MaxAxisValue, MaxAxisValue};
inline constexpr TTextKey Step{"AxisTop.Step"};
inline constexpr TNumberKey Max{"AxisTop.Max", -MaxAxisValue, MaxAxisValue};
} // namespace AxisTop
namespace AxisRight {
inline constexpr TObjectKey Object{"AxisRight"};
inline constexpr TBooleanKey Visible{"AxisRight.Visible"};
inline constexpr TNumberKey TextAngle{"AxisRight.TextAngle", -360, 360};
inline constexpr TTextKey DataFormat{"AxisRight.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisRight.DistanceH", 0, MaxDistance};
inline constexpr TNumberKey DistanceV{"AxisRight.DistanceV", 0, MaxDistance};
inline constexpr TNumberKey Start{"AxisRight.Start", -MaxAxisValue, MaxAxisValue};
inline constexpr TTextKey Step{"AxisRight.Step"};
inline constexpr TNumberKey Min{"AxisRight.Min", -MaxAxisValue, MaxAxisValue};
inline constexpr TNumberKey Max{"AxisRight.Max", -MaxAxisValue, MaxAxisValue};
inline constexpr TListKey Markers{"AxisRight.Markers"};
} // namespace AxisRight

// The members of an axis section ("AxisBottom", …), which its settings section reads and writes as one
// object.
namespace AxisMember {
inline constexpr TBooleanKey Visible{"Visible"};
inline constexpr TNumberKey TextAngle{"TextAngle", -360, 360};
inline constexpr TTextKey DataFormat{"DataFormat"};
inline constexpr TNumberKey Start{"Start", -MaxAxisValue, MaxAxisValue};
inline constexpr TTextKey Step{"Step"};
inline constexpr TNumberKey Min{"Min", -MaxAxisValue, MaxAxisValue};
inline constexpr TNumberKey Max{"Max", -MaxAxisValue, MaxAxisValue};
inline constexpr TListKey Markers{"Markers"};
} // namespace AxisMember

namespace Legend {
inline constexpr TObjectKey Object{"Legend"};
inline constexpr TBooleanKey Visible{"Legend.Visible"};
// Stored as text ("60") in the actogram's settings.
inline constexpr TTextKey Width{"Legend.Width"};
inline constexpr TTextKey FontName{"Legend.FontName"};
inline constexpr TNumberKey FontSize{"Legend.FontSize", 0, MaxFontSize};
inline constexpr TTextKey FontStyle{"Legend.FontStyle"};
inline constexpr TNumberKey FontColor{"Legend.FontColor", MinColor, MaxColor};
} // namespace Legend

namespace Overlay {
inline constexpr TBooleanKey DayGridVisible{"Overlay.DayGridVisible"};
inline constexpr TNumberKey DayGridColor{"Overlay.DayGridColor", MinColor, MaxColor};
// Line thickness × 100, as the overlays draw it: stored files hold values above 100 (150 is 1.5 pixels).
inline constexpr TNumberKey DayGridOpacity{"Overlay.DayGridOpacity", 0, 10000};
inline constexpr TTextKey DayGridData{"Overlay.DayGridData"};
inline constexpr TBooleanKey HourGridVisible{"Overlay.HourGridVisible"};
inline constexpr TNumberKey HourGridColor{"Overlay.HourGridColor", MinColor, MaxColor};
inline constexpr TNumberKey HourGridOpacity{"Overlay.HourGridOpacity", 0, 10000};
inline constexpr TTextKey HourGridData{"Overlay.HourGridData"};
inline constexpr TBooleanKey SunLinesVisible{"Overlay.SunLinesVisible"};
inline constexpr TNumberKey SunLinesColor{"Overlay.SunLinesColor", MinColor, MaxColor};
inline constexpr TNumberKey SunLinesOpacity{"Overlay.SunLinesOpacity", 0, 10000};
inline constexpr TTextKey SunLinesData{"Overlay.SunLinesData"};
} // namespace Overlay

// The members of "Data.Grouping", "Data.Dates" and "Data.DayNightRatio", which the series sections write as
// one object each.
namespace GroupingMember {
inline constexpr TTextKey Type{"Type"};
inline constexpr TNumberKey Start{"Start", -MaxDateTime, MaxDateTime};
inline constexpr TTextKey Step{"Step"};
inline constexpr TBooleanKey Overlap{"Overlap"};
} // namespace GroupingMember
namespace DatesMember {
inline constexpr TNumberKey StartDate{"StartDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey EndDate{"EndDate", FirstSettingsDay, LastSettingsDay};
} // namespace DatesMember
namespace DayNightMember {
inline constexpr TNumberKey Day{"Day", -1, 100};
inline constexpr TNumberKey Night{"Night", -1, 100};
} // namespace DayNightMember

// The members of a "Data.Series" entry.
namespace SeriesEntry {
inline constexpr TNumberKey Dataset{"Dataset", 0, MaxIdentity};
inline constexpr TNumberKey Channel{"Channel", -1, 2};
inline constexpr TNumberKey UTCDelta{"UTCDelta", -24, 24};
inline constexpr TNumberKey StartDate{"StartDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TNumberKey EndDate{"EndDate", FirstSettingsDay, LastSettingsDay};
inline constexpr TTextKey Analysis{"Analysis"};
inline constexpr TTextKey Description{"Description"};
inline constexpr TTextKey Display{"Display"};
inline constexpr TNumberKey Axis{"Axis", 0, 3};
inline constexpr TNumberKey Color{"Color", MinColor, MaxColor};
inline constexpr TNumberKey LineWidth{"LineWidth", 0, MaxLineWidth};
inline constexpr TNumberKey DotSize{"DotSize", 0, MaxLineWidth};
inline constexpr TNumberKey DotShape{"DotShape", 0, 100};
inline constexpr TNumberKey PeakThreshold{"PeakThreshold", 0, 1e6};
inline constexpr TNumberKey ThresholdType{"ThresholdType", 0, 10};
inline constexpr TNumberKey MinLength{"MinLength", 0, 86400};
inline constexpr TNumberKey Longitude{"Longitude", -180, 180};
inline constexpr TNumberKey Latitude{"Latitude", -90, 90};
} // namespace SeriesEntry

// The members of a "Data.Intervals" entry and of an axis marker.
namespace Interval {
inline constexpr TTextKey Name{"Name"};
inline constexpr TTextKey Position{"Position"};
} // namespace Interval
namespace Marker {
inline constexpr TNumberKey Position{"Position", -MaxAxisValue, MaxAxisValue};
}

// The application's settings ("default.cfg").
namespace Application {
// The identity of the installation, which names its dataset list.
inline constexpr TTextKey ID{"ID"};
inline constexpr TObjectKey Charts{"Charts"};
inline constexpr TObjectKey Sections{"Sections"};
// One member per chart kind (DialogSize).
inline constexpr TObjectKey Dialogs{"Dialogs"};
inline constexpr TListKey Connections{"Connections"};
inline constexpr TListKey DataCache{"DataCache"};
// The folders the file dialogs last chose.
namespace Application {
inline constexpr TObjectKey Object{"Application"};
inline constexpr TTextKey LoadADFPath{"Application.LoadADFPath"};
inline constexpr TTextKey SaveWorkspacePath{"Application.SaveWorkspacePath"};
inline constexpr TTextKey OpenWorkspacePath{"Application.OpenWorkspacePath"};
inline constexpr TTextKey ImportTextPath{"Application.ImportTextPath"};
} // namespace Application
} // namespace Application

// The members of a chart kind's entry in "Dialogs": the size the user gave its settings dialog, in pixels.
namespace DialogSize {
inline constexpr TNumberKey Width{"Width", 0, MaxCanvasSide};
inline constexpr TNumberKey Height{"Height", 0, MaxCanvasSide};
} // namespace DialogSize

// The members of a chart kind's group in "Sections" (the template layout).
namespace LayoutGroup {
inline constexpr TBooleanKey StyleOnly{"StyleOnly"};
inline constexpr TListKey Values{"Values"};
} // namespace LayoutGroup

// The members of a "Connections" entry.
namespace Connection {
inline constexpr TTextKey Name{"Name"};
inline constexpr TTextKey Host{"Host"};
inline constexpr TNumberKey Port{"Port", 0, 65535};
inline constexpr TTextKey Database{"Database"};
inline constexpr TTextKey Username{"Username"};
inline constexpr TTextKey Password{"Password"};
} // namespace Connection

// The members of a "DataCache" entry, which is also the job the database loader is sent.
namespace CacheRecord {
inline constexpr TTextKey ID{"ID"};
inline constexpr TTextKey State{"State"};
inline constexpr TTextKey Connection{"Connection"};
inline constexpr TTextKey Host{"Host"};
inline constexpr TNumberKey Port{"Port", 0, 65535};
inline constexpr TTextKey Database{"Database"};
inline constexpr TTextKey Username{"Username"};
inline constexpr TTextKey Password{"Password"};
inline constexpr TNumberKey Animal{"Animal", -MaxIdentity, MaxIdentity};
inline constexpr TTextKey AnimalName{"AnimalName"};
inline constexpr TNumberKey Code{"Code", -MaxIdentity, MaxIdentity};
inline constexpr TNumberKey dt{"dt", 0, 86400}; // the sampling interval in seconds
inline constexpr TNumberKey Collar{"Collar", -MaxIdentity, MaxIdentity};
inline constexpr TNumberKey StartDate{"StartDate", -MaxDateTime, MaxDateTime};
inline constexpr TNumberKey EndDate{"EndDate", -MaxDateTime, MaxDateTime};
inline constexpr TTextKey Filename{"Filename"};
inline constexpr TNumberKey LoadDate{"LoadDate", -MaxDateTime, MaxDateTime};
} // namespace CacheRecord

} // namespace Keys

// The per-axis keys of one axis, for code that walks the axes by position.
struct TAxisKeys {
    const TBooleanKey& Visible;
    const TNumberKey& TextAngle;
    const TTextKey& DataFormat;
    const TNumberKey& DistanceH;
    const TNumberKey& DistanceV;
    const TNumberKey& Start;
    const TTextKey& Step;
    const TTextKey& Label;
};

// The font keys of one section, for the controls that edit them.
struct TFontKeys {
    const TTextKey& Name;
    const TNumberKey& Size;
    const TTextKey& Style;
    const TNumberKey& Color;
};

// Every key of the table with the name it has in the code ("Data::StartDate"), for checking the table; a
// key added above is added to it in SettingsKeys.cpp.
struct TSettingsKeyEntry {
    const TSettingsKey& Key;
    const char* CodeName;
};
const std::vector<TSettingsKeyEntry>& SettingsKeyTable();
// Whether the key's path is relative to a list entry (SeriesEntry::Color), to an object written as a whole
// (AxisMember::Min) or to the application's settings, rather than a path in a chart's settings.
bool IsRelativeKey(const TSettingsKeyEntry& entry);
