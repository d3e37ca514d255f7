/*
 * Derives the parts of a key's path, and builds the paths of list elements and object members, by
 * cutting or joining the path at dots. It also holds the table that pairs every declared key with
 * the name it has in the code. The table is built once, on the first call, and refers to the key
 * constants themselves. IsRelativeKey classifies an entry of that table by the outermost namespace
 * of its code name rather than by its path.
 */
#include "settings/SettingsKeys.h"

#include <set>

// The section is the text before the first dot: "Data.Grouping.Type" gives "Data", and a path
// without a dot, such as "StopAt", gives an empty view. For the Keys constants, whose paths are
// string literals, the returned view stays valid for the whole program.
std::string_view TSettingsKey::Section() const {
    const std::string_view path(PathText);
    const std::size_t dot = path.find('.');
    return dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
}

// The name is everything after the first dot, so deeper levels stay in it: "Data.Grouping.Type"
// gives "Grouping.Type", and "StopAt" gives the whole path.
std::string_view TSettingsKey::Name() const {
    const std::string_view path(PathText);
    const std::size_t dot = path.find('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// Joins the list path and the index with a dot: Data.Series and 2 give "Data.Series.2". The index
// is not checked against the list's length or sign.
std::string ElementPath(const TListKey& list, int index) {
    return std::string(list.Path()) + "." + std::to_string(index);
}

// Adds the member's relative path after the element: Data.Series, 2 and SeriesEntry::Color give
// "Data.Series.2.Color".
std::string ElementPath(const TListKey& list, int index, const TSettingsKey& member) {
    return ElementPath(list, index) + "." + member.Path();
}

// The name is appended as given, so Application::Sections and "Actogram" give "Sections.Actogram".
std::string MemberPath(const TObjectKey& object, const std::string& name) {
    return std::string(object.Path()) + "." + name;
}

// Here the object is a path already built, so nested members chain: MemberPath("Dialogs.Actogram",
// DialogSize::Width) gives "Dialogs.Actogram.Width".
std::string MemberPath(const std::string& object, const TSettingsKey& member) {
    return object + "." + member.Path();
}

// Classifies by the code name rather than the path, because relative keys have bare paths such as
// "Start" or "Position" with nothing in them to mark them as relative.
bool IsRelativeKey(const TSettingsKeyEntry& entry) {
    // The outermost namespaces whose keys are relative. A new namespace of relative keys has to be
    // added here, or its keys count as chart paths. The set is built once, on the first call.
    static const std::set<std::string_view> relative{
        "SeriesEntry",    "Interval",    "Marker",      "AxisMember", "GroupingMember", "DatesMember",
        "DayNightMember", "LayoutGroup", "Application", "DialogSize", "Connection",     "CacheRecord"};
    const std::string_view name(entry.CodeName);
    // find("::") cuts the code name at its first separator: "SeriesEntry::Color" gives
    // "SeriesEntry" (true), "Data::Dates::StartDate" gives "Data" (false), and
    // "Application::Application::LoadADFPath" gives "Application" (true). A name without "::",
    // such as "StopAt", makes find return npos, and substr then keeps the whole name, which is not
    // in the set.
    return relative.contains(name.substr(0, name.find("::")));
}

// The code name comes from the same token as the key, so the two cannot disagree.
#define KEY_ENTRY(name)                                                                                      \
    TSettingsKeyEntry {                                                                                      \
        Keys::name, #name                                                                                    \
    }

// The entries hold references to the inline constexpr keys, which live for the whole program, so
// the references stay valid. The list is written by hand: a key declared in the header reaches the
// table only through a KEY_ENTRY line here, and this function does not check that each key appears
// or that it appears only once.
const std::vector<TSettingsKeyEntry>& SettingsKeyTable() {
    // Built on the first call and never changed afterwards. The entries follow the order of the
    // declarations in the header.
    static const std::vector<TSettingsKeyEntry> table{
        KEY_ENTRY(StopAt),
        KEY_ENTRY(Palette),
        KEY_ENTRY(Canvas::Width),
        KEY_ENTRY(Canvas::Height),
        KEY_ENTRY(Data::Dataset),
        KEY_ENTRY(Data::Channel),
        KEY_ENTRY(Data::DaysPerLine),
        KEY_ENTRY(Data::FillGaps),
        KEY_ENTRY(Data::LowerThreshold),
        KEY_ENTRY(Data::UpperThreshold),
        KEY_ENTRY(Data::RangeIndex),
        KEY_ENTRY(Data::StartDate),
        KEY_ENTRY(Data::EndDate),
        KEY_ENTRY(Data::UTCDelta),
        KEY_ENTRY(Data::Latitude),
        KEY_ENTRY(Data::Longitude),
        KEY_ENTRY(Data::Filename),
        KEY_ENTRY(Data::Series),
        KEY_ENTRY(Data::Intervals),
        KEY_ENTRY(Data::Dates::Object),
        KEY_ENTRY(Data::Dates::StartDate),
        KEY_ENTRY(Data::Dates::EndDate),
        KEY_ENTRY(Data::Grouping::Object),
        KEY_ENTRY(Data::Grouping::Type),
        KEY_ENTRY(Data::Grouping::Start),
        KEY_ENTRY(Data::Grouping::Step),
        KEY_ENTRY(Data::Grouping::Overlap),
        KEY_ENTRY(Data::DayNightRatio::Object),
        KEY_ENTRY(Data::DayNightRatio::Day),
        KEY_ENTRY(Data::DayNightRatio::Night),
        KEY_ENTRY(Data::Periodogram::Object),
        KEY_ENTRY(Data::Periodogram::Method),
        KEY_ENTRY(Data::Periodogram::MinPeriod),
        KEY_ENTRY(Data::Periodogram::MaxPeriod),
        KEY_ENTRY(Data::Periodogram::Bin),
        KEY_ENTRY(Data::Periodogram::Alpha),
        KEY_ENTRY(Axes::Object),
        KEY_ENTRY(Axes::LineWidth),
        KEY_ENTRY(Axes::LineColor),
        KEY_ENTRY(Axes::MarkWidth),
        KEY_ENTRY(Axes::FrameWidth),
        KEY_ENTRY(Axes::FrameColor),
        KEY_ENTRY(Axes::FontName),
        KEY_ENTRY(Axes::FontSize),
        KEY_ENTRY(Axes::FontColor),
        KEY_ENTRY(Axes::FontStyle),
        KEY_ENTRY(Axes::LowMarginX),
        KEY_ENTRY(Axes::HighMarginX),
        KEY_ENTRY(Axes::LowMarginY),
        KEY_ENTRY(Axes::HighMarginY),
        KEY_ENTRY(Axes::BackgroundColor),
        KEY_ENTRY(Axes::DistanceH),
        KEY_ENTRY(Axes::DistanceV),
        KEY_ENTRY(Axes::CustomDates),
        KEY_ENTRY(Axes::StartDate),
        KEY_ENTRY(Axes::EndDate),
        KEY_ENTRY(Axes::Bottom::Label),
        KEY_ENTRY(Axes::Left::Label),
        KEY_ENTRY(Axes::Top::Label),
        KEY_ENTRY(Axes::Right::Label),
        KEY_ENTRY(AxisLabel::FontName),
        KEY_ENTRY(AxisLabel::FontSize),
        KEY_ENTRY(AxisLabel::FontStyle),
        KEY_ENTRY(AxisLabel::FontColor),
        KEY_ENTRY(AxisBottom::Object),
        KEY_ENTRY(AxisBottom::Visible),
        KEY_ENTRY(AxisBottom::TextAngle),
        KEY_ENTRY(AxisBottom::DataFormat),
        KEY_ENTRY(AxisBottom::DistanceH),
        KEY_ENTRY(AxisBottom::DistanceV),
        KEY_ENTRY(AxisBottom::Start),
        KEY_ENTRY(AxisBottom::Step),
        KEY_ENTRY(AxisBottom::Min),
        KEY_ENTRY(AxisBottom::Max),
        KEY_ENTRY(AxisBottom::Markers),
        KEY_ENTRY(AxisLeft::Object),
        KEY_ENTRY(AxisLeft::Visible),
        KEY_ENTRY(AxisLeft::TextAngle),
        KEY_ENTRY(AxisLeft::DataFormat),
        KEY_ENTRY(AxisLeft::DistanceH),
        KEY_ENTRY(AxisLeft::DistanceV),
        KEY_ENTRY(AxisLeft::Start),
        KEY_ENTRY(AxisLeft::Step),
        KEY_ENTRY(AxisLeft::Min),
        KEY_ENTRY(AxisLeft::Max),
        KEY_ENTRY(AxisLeft::Markers),
        KEY_ENTRY(AxisTop::Object),
        KEY_ENTRY(AxisTop::Visible),
        KEY_ENTRY(AxisTop::TextAngle),
        KEY_ENTRY(AxisTop::DataFormat),
        KEY_ENTRY(AxisTop::DistanceH),
        KEY_ENTRY(AxisTop::DistanceV),
        KEY_ENTRY(AxisTop::Start),
        KEY_ENTRY(AxisTop::Step),
        KEY_ENTRY(AxisTop::Max),
        KEY_ENTRY(AxisRight::Object),
        KEY_ENTRY(AxisRight::Visible),
        KEY_ENTRY(AxisRight::TextAngle),
        KEY_ENTRY(AxisRight::DataFormat),
        KEY_ENTRY(AxisRight::DistanceH),
        KEY_ENTRY(AxisRight::DistanceV),
        KEY_ENTRY(AxisRight::Start),
        KEY_ENTRY(AxisRight::Step),
        KEY_ENTRY(AxisRight::Min),
        KEY_ENTRY(AxisRight::Max),
        KEY_ENTRY(AxisRight::Markers),
        KEY_ENTRY(AxisMember::Visible),
        KEY_ENTRY(AxisMember::TextAngle),
        KEY_ENTRY(AxisMember::DataFormat),
        KEY_ENTRY(AxisMember::Start),
        KEY_ENTRY(AxisMember::Step),
        KEY_ENTRY(AxisMember::Min),
        KEY_ENTRY(AxisMember::Max),
        KEY_ENTRY(AxisMember::Markers),
        KEY_ENTRY(Legend::Object),
        KEY_ENTRY(Legend::Visible),
        KEY_ENTRY(Legend::Width),
        KEY_ENTRY(Legend::FontName),
        KEY_ENTRY(Legend::FontSize),
        KEY_ENTRY(Legend::FontStyle),
        KEY_ENTRY(Legend::FontColor),
        KEY_ENTRY(Overlay::DayGridVisible),
        KEY_ENTRY(Overlay::DayGridColor),
        KEY_ENTRY(Overlay::DayGridOpacity),
        KEY_ENTRY(Overlay::DayGridData),
        KEY_ENTRY(Overlay::HourGridVisible),
        KEY_ENTRY(Overlay::HourGridColor),
        KEY_ENTRY(Overlay::HourGridOpacity),
        KEY_ENTRY(Overlay::HourGridData),
        KEY_ENTRY(Overlay::SunLinesVisible),
        KEY_ENTRY(Overlay::SunLinesColor),
        KEY_ENTRY(Overlay::SunLinesOpacity),
        KEY_ENTRY(Overlay::SunLinesData),
        KEY_ENTRY(GroupingMember::Type),
        KEY_ENTRY(GroupingMember::Start),
        KEY_ENTRY(GroupingMember::Step),
        KEY_ENTRY(GroupingMember::Overlap),
        KEY_ENTRY(DatesMember::StartDate),
        KEY_ENTRY(DatesMember::EndDate),
        KEY_ENTRY(DayNightMember::Day),
        KEY_ENTRY(DayNightMember::Night),
        KEY_ENTRY(SeriesEntry::Dataset),
        KEY_ENTRY(SeriesEntry::Channel),
        KEY_ENTRY(SeriesEntry::UTCDelta),
        KEY_ENTRY(SeriesEntry::StartDate),
        KEY_ENTRY(SeriesEntry::EndDate),
        KEY_ENTRY(SeriesEntry::Analysis),
        KEY_ENTRY(SeriesEntry::Description),
        KEY_ENTRY(SeriesEntry::Display),
        KEY_ENTRY(SeriesEntry::Axis),
        KEY_ENTRY(SeriesEntry::Color),
        KEY_ENTRY(SeriesEntry::LineWidth),
        KEY_ENTRY(SeriesEntry::DotSize),
        KEY_ENTRY(SeriesEntry::DotShape),
        KEY_ENTRY(SeriesEntry::PeakThreshold),
        KEY_ENTRY(SeriesEntry::ThresholdType),
        KEY_ENTRY(SeriesEntry::MinLength),
        KEY_ENTRY(SeriesEntry::Longitude),
        KEY_ENTRY(SeriesEntry::Latitude),
        KEY_ENTRY(Interval::Name),
        KEY_ENTRY(Interval::Position),
        KEY_ENTRY(Marker::Position),
        KEY_ENTRY(Application::ID),
        KEY_ENTRY(Application::Charts),
        KEY_ENTRY(Application::Sections),
        KEY_ENTRY(Application::Dialogs),
        KEY_ENTRY(Application::Connections),
        KEY_ENTRY(Application::DataCache),
        KEY_ENTRY(Application::Application::Object),
        KEY_ENTRY(Application::Application::LoadADFPath),
        KEY_ENTRY(Application::Application::SaveWorkspacePath),
        KEY_ENTRY(Application::Application::OpenWorkspacePath),
        KEY_ENTRY(Application::Application::ImportTextPath),
        KEY_ENTRY(DialogSize::Width),
        KEY_ENTRY(DialogSize::Height),
        KEY_ENTRY(LayoutGroup::StyleOnly),
        KEY_ENTRY(LayoutGroup::Values),
        KEY_ENTRY(Connection::Name),
        KEY_ENTRY(Connection::Host),
        KEY_ENTRY(Connection::Port),
        KEY_ENTRY(Connection::Database),
        KEY_ENTRY(Connection::Username),
        KEY_ENTRY(Connection::Password),
        KEY_ENTRY(CacheRecord::ID),
        KEY_ENTRY(CacheRecord::State),
        KEY_ENTRY(CacheRecord::Connection),
        KEY_ENTRY(CacheRecord::Host),
        KEY_ENTRY(CacheRecord::Port),
        KEY_ENTRY(CacheRecord::Database),
        KEY_ENTRY(CacheRecord::Username),
        KEY_ENTRY(CacheRecord::Password),
        KEY_ENTRY(CacheRecord::Animal),
        KEY_ENTRY(CacheRecord::AnimalName),
        KEY_ENTRY(CacheRecord::Code),
        KEY_ENTRY(CacheRecord::dt),
        KEY_ENTRY(CacheRecord::Collar),
        KEY_ENTRY(CacheRecord::StartDate),
        KEY_ENTRY(CacheRecord::EndDate),
        KEY_ENTRY(CacheRecord::Filename),
        KEY_ENTRY(CacheRecord::LoadDate),
    };
    // Returned by reference, so every caller shares the one static vector rather than getting a
    // copy.
    return table;
}
