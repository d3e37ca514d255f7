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
struct TNumberKey : TSettingsKey {
    constexpr explicit TNumberKey(const char* path) : TSettingsKey(path, TSettingsKeyType::Number) {}
};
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

namespace Keys {

// The stage a partial redraw stops at ("None", "Axes", "Labels", "Legend").
inline constexpr TTextKey StopAt{"StopAt"};
inline constexpr TTextKey Palette{"Palette"};

namespace Canvas {
inline constexpr TNumberKey Width{"Canvas.Width"};
inline constexpr TNumberKey Height{"Canvas.Height"};
} // namespace Canvas

namespace Data {
inline constexpr TNumberKey Dataset{"Data.Dataset"}; // the dataset's identity; its ID in saved charts
inline constexpr TNumberKey Channel{"Data.Channel"};
inline constexpr TNumberKey DaysPerLine{"Data.DaysPerLine"};
inline constexpr TNumberKey FillGaps{"Data.FillGaps"};
inline constexpr TNumberKey LowerThreshold{"Data.LowerThreshold"};
inline constexpr TNumberKey UpperThreshold{"Data.UpperThreshold"};
inline constexpr TNumberKey RangeIndex{"Data.RangeIndex"};
inline constexpr TNumberKey StartDate{"Data.StartDate"};
inline constexpr TNumberKey EndDate{"Data.EndDate"};
inline constexpr TNumberKey UTCDelta{"Data.UTCDelta"};
inline constexpr TNumberKey Latitude{"Data.Latitude"};
inline constexpr TNumberKey Longitude{"Data.Longitude"};
inline constexpr TTextKey Filename{"Data.Filename"};
inline constexpr TListKey Series{"Data.Series"};
inline constexpr TListKey Intervals{"Data.Intervals"};
namespace Dates {
inline constexpr TObjectKey Object{"Data.Dates"};
inline constexpr TNumberKey StartDate{"Data.Dates.StartDate"};
inline constexpr TNumberKey EndDate{"Data.Dates.EndDate"};
} // namespace Dates
namespace Grouping {
inline constexpr TObjectKey Object{"Data.Grouping"};
inline constexpr TTextKey Type{"Data.Grouping.Type"};
inline constexpr TNumberKey Start{"Data.Grouping.Start"};
// A cosinor period ("24h") or a grouping step, as text or as a number.
inline constexpr TTextKey Step{"Data.Grouping.Step"};
inline constexpr TBooleanKey Overlap{"Data.Grouping.Overlap"};
} // namespace Grouping
namespace DayNightRatio {
inline constexpr TObjectKey Object{"Data.DayNightRatio"};
inline constexpr TNumberKey Day{"Data.DayNightRatio.Day"};
inline constexpr TNumberKey Night{"Data.DayNightRatio.Night"};
} // namespace DayNightRatio
} // namespace Data

namespace Axes {
inline constexpr TObjectKey Object{"Axes"};
inline constexpr TNumberKey LineWidth{"Axes.LineWidth"};
inline constexpr TNumberKey LineColor{"Axes.LineColor"};
inline constexpr TNumberKey MarkWidth{"Axes.MarkWidth"};
inline constexpr TNumberKey FrameWidth{"Axes.FrameWidth"};
inline constexpr TNumberKey FrameColor{"Axes.FrameColor"};
inline constexpr TTextKey FontName{"Axes.FontName"};
inline constexpr TNumberKey FontSize{"Axes.FontSize"};
inline constexpr TNumberKey FontColor{"Axes.FontColor"};
inline constexpr TTextKey FontStyle{"Axes.FontStyle"};
inline constexpr TNumberKey LowMarginX{"Axes.LowMarginX"};
inline constexpr TNumberKey HighMarginX{"Axes.HighMarginX"};
inline constexpr TNumberKey LowMarginY{"Axes.LowMarginY"};
inline constexpr TNumberKey HighMarginY{"Axes.HighMarginY"};
inline constexpr TNumberKey BackgroundColor{"Axes.BackgroundColor"};
inline constexpr TNumberKey DistanceH{"Axes.DistanceH"};
inline constexpr TNumberKey DistanceV{"Axes.DistanceV"};
inline constexpr TBooleanKey CustomDates{"Axes.CustomDates"};
inline constexpr TNumberKey StartDate{"Axes.StartDate"};
inline constexpr TNumberKey EndDate{"Axes.EndDate"};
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
inline constexpr TNumberKey FontSize{"AxisLabel.FontSize"};
inline constexpr TTextKey FontStyle{"AxisLabel.FontStyle"};
inline constexpr TNumberKey FontColor{"AxisLabel.FontColor"};
} // namespace AxisLabel

// One section per axis. Start and Step place the ticks (Step is text: "2", "6h", "1m"), Min and Max widen
// the value range, Markers are dashed lines at {"Position":…} entries.
namespace AxisBottom {
inline constexpr TBooleanKey Visible{"AxisBottom.Visible"};
inline constexpr TNumberKey TextAngle{"AxisBottom.TextAngle"};
inline constexpr TTextKey DataFormat{"AxisBottom.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisBottom.DistanceH"};
inline constexpr TNumberKey DistanceV{"AxisBottom.DistanceV"};
inline constexpr TNumberKey Start{"AxisBottom.Start"};
inline constexpr TTextKey Step{"AxisBottom.Step"};
inline constexpr TNumberKey Min{"AxisBottom.Min"};
inline constexpr TNumberKey Max{"AxisBottom.Max"};
inline constexpr TListKey Markers{"AxisBottom.Markers"};
} // namespace AxisBottom
namespace AxisLeft {
inline constexpr TBooleanKey Visible{"AxisLeft.Visible"};
inline constexpr TNumberKey TextAngle{"AxisLeft.TextAngle"};
inline constexpr TTextKey DataFormat{"AxisLeft.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisLeft.DistanceH"};
inline constexpr TNumberKey DistanceV{"AxisLeft.DistanceV"};
inline constexpr TNumberKey Start{"AxisLeft.Start"};
inline constexpr TTextKey Step{"AxisLeft.Step"};
inline constexpr TNumberKey Min{"AxisLeft.Min"};
inline constexpr TNumberKey Max{"AxisLeft.Max"};
inline constexpr TListKey Markers{"AxisLeft.Markers"};
} // namespace AxisLeft
namespace AxisTop {
inline constexpr TBooleanKey Visible{"AxisTop.Visible"};
inline constexpr TNumberKey TextAngle{"AxisTop.TextAngle"};
inline constexpr TTextKey DataFormat{"AxisTop.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisTop.DistanceH"};
inline constexpr TNumberKey DistanceV{"AxisTop.DistanceV"};
inline constexpr TNumberKey Start{"AxisTop.Start"};
inline constexpr TTextKey Step{"AxisTop.Step"};
inline constexpr TNumberKey Max{"AxisTop.Max"};
} // namespace AxisTop
namespace AxisRight {
inline constexpr TBooleanKey Visible{"AxisRight.Visible"};
inline constexpr TNumberKey TextAngle{"AxisRight.TextAngle"};
inline constexpr TTextKey DataFormat{"AxisRight.DataFormat"};
inline constexpr TNumberKey DistanceH{"AxisRight.DistanceH"};
inline constexpr TNumberKey DistanceV{"AxisRight.DistanceV"};
inline constexpr TNumberKey Start{"AxisRight.Start"};
inline constexpr TTextKey Step{"AxisRight.Step"};
inline constexpr TNumberKey Min{"AxisRight.Min"};
inline constexpr TNumberKey Max{"AxisRight.Max"};
inline constexpr TListKey Markers{"AxisRight.Markers"};
} // namespace AxisRight

namespace Legend {
inline constexpr TObjectKey Object{"Legend"};
inline constexpr TBooleanKey Visible{"Legend.Visible"};
// Stored as text ("60") in the actogram's settings.
inline constexpr TTextKey Width{"Legend.Width"};
inline constexpr TTextKey FontName{"Legend.FontName"};
inline constexpr TNumberKey FontSize{"Legend.FontSize"};
inline constexpr TTextKey FontStyle{"Legend.FontStyle"};
inline constexpr TNumberKey FontColor{"Legend.FontColor"};
} // namespace Legend

namespace Overlay {
inline constexpr TBooleanKey DayGridVisible{"Overlay.DayGridVisible"};
inline constexpr TNumberKey DayGridColor{"Overlay.DayGridColor"};
inline constexpr TNumberKey DayGridOpacity{"Overlay.DayGridOpacity"};
inline constexpr TTextKey DayGridData{"Overlay.DayGridData"};
inline constexpr TBooleanKey HourGridVisible{"Overlay.HourGridVisible"};
inline constexpr TNumberKey HourGridColor{"Overlay.HourGridColor"};
inline constexpr TNumberKey HourGridOpacity{"Overlay.HourGridOpacity"};
inline constexpr TTextKey HourGridData{"Overlay.HourGridData"};
inline constexpr TBooleanKey SunLinesVisible{"Overlay.SunLinesVisible"};
inline constexpr TNumberKey SunLinesColor{"Overlay.SunLinesColor"};
inline constexpr TNumberKey SunLinesOpacity{"Overlay.SunLinesOpacity"};
inline constexpr TTextKey SunLinesData{"Overlay.SunLinesData"};
} // namespace Overlay

// The members of a "Data.Series" entry.
namespace SeriesEntry {
inline constexpr TNumberKey Dataset{"Dataset"};
inline constexpr TNumberKey Channel{"Channel"};
inline constexpr TNumberKey UTCDelta{"UTCDelta"};
inline constexpr TNumberKey StartDate{"StartDate"};
inline constexpr TNumberKey EndDate{"EndDate"};
inline constexpr TTextKey Analysis{"Analysis"};
inline constexpr TTextKey Description{"Description"};
inline constexpr TTextKey Display{"Display"};
inline constexpr TNumberKey Axis{"Axis"};
inline constexpr TNumberKey Color{"Color"};
inline constexpr TNumberKey LineWidth{"LineWidth"};
inline constexpr TNumberKey DotSize{"DotSize"};
inline constexpr TNumberKey DotShape{"DotShape"};
inline constexpr TNumberKey PeakThreshold{"PeakThreshold"};
inline constexpr TNumberKey ThresholdType{"ThresholdType"};
inline constexpr TNumberKey MinLength{"MinLength"};
inline constexpr TNumberKey Longitude{"Longitude"};
inline constexpr TNumberKey Latitude{"Latitude"};
} // namespace SeriesEntry

// The members of a "Data.Intervals" entry and of an axis marker.
namespace Interval {
inline constexpr TTextKey Name{"Name"};
inline constexpr TTextKey Position{"Position"};
} // namespace Interval
namespace Marker {
inline constexpr TNumberKey Position{"Position"};
}

// The application's settings ("default.cfg").
namespace Application {
inline constexpr TObjectKey Charts{"Charts"};
inline constexpr TObjectKey Sections{"Sections"};
inline constexpr TListKey Connections{"Connections"};
inline constexpr TListKey DataCache{"DataCache"};
} // namespace Application

// The members of a chart kind's group in "Sections" (the template layout).
namespace LayoutGroup {
inline constexpr TBooleanKey StyleOnly{"StyleOnly"};
inline constexpr TListKey Values{"Values"};
} // namespace LayoutGroup

// The members of a "Connections" entry.
namespace Connection {
inline constexpr TTextKey Name{"Name"};
inline constexpr TTextKey Host{"Host"};
inline constexpr TNumberKey Port{"Port"};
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
inline constexpr TNumberKey Port{"Port"};
inline constexpr TTextKey Database{"Database"};
inline constexpr TTextKey Username{"Username"};
inline constexpr TTextKey Password{"Password"};
inline constexpr TNumberKey Animal{"Animal"};
inline constexpr TTextKey AnimalName{"AnimalName"};
inline constexpr TNumberKey Code{"Code"};
inline constexpr TNumberKey dt{"dt"}; // the sampling interval in seconds
inline constexpr TNumberKey Collar{"Collar"};
inline constexpr TNumberKey StartDate{"StartDate"};
inline constexpr TNumberKey EndDate{"EndDate"};
inline constexpr TTextKey Filename{"Filename"};
inline constexpr TNumberKey LoadDate{"LoadDate"};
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

// Every key of the table with the name it has in the code ("Data::StartDate"), for checking the table; a
// key added above is added to it in SettingsKeys.cpp.
struct TSettingsKeyEntry {
    const TSettingsKey& Key;
    const char* CodeName;
};
const std::vector<TSettingsKeyEntry>& SettingsKeyTable();
