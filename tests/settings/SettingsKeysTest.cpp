/*
 * Checks the table of settings keys against the template layout, the source tree and the charts'
 * range checks. LayoutKeys reads resources/SectionLayout.json into a map from key path to the
 * chart kinds that name it. SourceText joins the sources so that a key can be found in use by its
 * Keys:: name. The tests then check that code names match paths, that member keys agree with the
 * full keys of their objects, and how typed reads and writes behave. They also check that every
 * number key has a finite range and that range errors name the offending key. The concepts make
 * reading or writing a key as the wrong kind of value fail at build time.
 */
#include "settings/SettingsKeys.h"
#include "settings/SettingsFragment.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Reads the whole file in binary mode, so line endings reach the caller unchanged.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every key the template layout names, with the chart kinds naming it.
std::map<std::string, std::set<std::string>> LayoutKeys() {
    // The layout is an object of chart kinds, each an object of groups, and each group holds a
    // "Values" array of key paths. at() throws for a group without "Values", which fails the test.
    const nlohmann::json layout =
        nlohmann::json::parse(ReadText(std::string(LUMEROC_SOURCE_DIR) + "/resources/SectionLayout.json"));
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& [kind, groups] : layout.items()) {
        for (const auto& [group, section] : groups.items()) {
            for (const auto& value : section.at("Values")) {
                // A key named by several kinds collects all of them, and the set keeps each kind
                // once.
                keys[value.get<std::string>()].insert(kind);
            }
        }
    }
    return keys;
}

// The sources outside the table itself, where a key in use is named.
std::string SourceText() {
    std::string text;
    // Only SettingsKeys files directly in src/settings are skipped, for both .cpp and .h. A file
    // of that name in any other folder is still read.
    const std::filesystem::path table = std::filesystem::path(LUMEROC_SOURCE_DIR) / "src" / "settings";
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(LUMEROC_SOURCE_DIR) + "/src")) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            (path.parent_path() == table && path.stem() == "SettingsKeys")) {
            continue;
        }
        text += ReadText(path);
        // The newline keeps the last name of one file from running into the first name of the
        // next.
        text += '\n';
    }
    return text;
}

// Tries each occurrence in turn and accepts the first one not followed by a letter, digit or
// underscore. Only the end is checked. For "Keys::Palette" in "Keys::PaletteSize; Keys::Palette;",
// the first hit is followed by 'S' and skipped, and the second, followed by ';', is accepted.
bool NamesIdentifier(const std::string& text, const std::string& name) {
    // Resuming at at + 1 also finds occurrences that overlap the previous one.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if (end == text.size() ||
            !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
            return true;
        }
    }
    return false;
}

// Turns a qualified code name into a dotted path, so "Data::Grouping::Step" becomes
// "Data.Grouping.Step".
std::string Dotted(std::string codeName) {
    // Each replacement shortens the string by one. The search resumes at the dot just written,
    // which cannot begin a "::".
    for (std::size_t at = codeName.find("::"); at != std::string::npos; at = codeName.find("::", at)) {
        codeName.replace(at, 2, ".");
    }
    return codeName;
}

// A key read or written as another kind of value than it holds does not compile.
template <class Key>
concept ReadsAsBoolean = requires(const TSettingsHandle& handle, const Key& key) {
    handle.Boolean(key);
};
template <class Key>
concept ReadsAsNumber = requires(const TSettingsHandle& handle, const Key& key) {
    handle.Number(key);
};
template <class Key>
concept WritesNumber = requires(TSettingsFragment& fragment, const Key& key) {
    fragment.Number(key, 1.0);
};
// Each assertion checks both sides: the matching key kind compiles and other kinds do not. An
// overload that accepted any key would therefore break the build here.
static_assert(ReadsAsBoolean<TBooleanKey> && !ReadsAsBoolean<TNumberKey> && !ReadsAsBoolean<TTextKey>);
static_assert(ReadsAsNumber<TNumberKey> && !ReadsAsNumber<TBooleanKey> && !ReadsAsNumber<TListKey>);
static_assert(WritesNumber<TNumberKey> && !WritesNumber<TTextKey> && !WritesNumber<TObjectKey>);

} // namespace

// Every path the layout names must be in the table. Its section must be the text before the first
// dot and its name the rest, and a path without a dot has an empty section.
TEST(SettingsKeys, EveryLayoutKeyIsInTheTableWithItsSectionAndSpelling) {
    std::map<std::string, const TSettingsKey*> table;
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        // emplace keeps the first entry when a path is repeated in the table.
        table.emplace(entry.Key.Path(), &entry.Key);
    }
    for (const auto& [path, kinds] : LayoutKeys()) {
        const auto found = table.find(path);
        // The set is never empty, because each path entered the map together with a kind, so
        // begin() always names one kind using the key.
        ASSERT_TRUE(found != table.end()) << path << " of " << *kinds.begin() << " is not in the table";
        const std::size_t dot = path.find('.');
        EXPECT_EQ(found->second->Section(), dot == std::string::npos ? "" : path.substr(0, dot)) << path;
        EXPECT_EQ(found->second->Name(), dot == std::string::npos ? path : path.substr(dot + 1)) << path;
    }
}

TEST(SettingsKeys, EveryTableKeyIsNamedByTheLayoutOrUsedByTheCode) {
    const auto layout = LayoutKeys();
    const std::string sources = SourceText();
    std::set<std::string> codeNames;
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        // insert reports false for a code name seen before, which catches duplicate rows in the
        // table.
        EXPECT_TRUE(codeNames.insert(entry.CodeName).second) << entry.CodeName << " is in the table twice";
        // Only keys the layout does not name must appear in the sources, and they must appear as
        // the whole identifier "Keys::" plus their code name.
        if (!layout.contains(entry.Key.Path())) {
            EXPECT_TRUE(NamesIdentifier(sources, std::string("Keys::") + entry.CodeName))
                << entry.Key.Path() << " (Keys::" << entry.CodeName << ") is neither in the layout nor used";
        }
    }
}

// A constant named after one key but spelling another (copied and half edited) would read the wrong value.
TEST(SettingsKeys, ConstantsAreNamedAfterTheirPath) {
    // Members of list entries and layout groups, and the application's settings, are relative to their
    // entry, group or the root.
    const std::set<std::string> relative{"SeriesEntry",    "Interval",    "Marker",         "AxisMember",
                                         "GroupingMember", "DatesMember", "DayNightMember", "LayoutGroup",
                                         "Application",    "DialogSize",  "Connection",     "CacheRecord"};
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        // For example, "Data::Grouping::Object" becomes "Data.Grouping.Object", keeps "Data"
        // because it is not relative, then loses ".Object" to give "Data.Grouping".
        // "SeriesEntry::Color" gives "Color".
        std::string expected = Dotted(entry.CodeName);
        const std::string first = expected.substr(0, expected.find('.'));
        if (relative.contains(first)) {
            // Removes the relative prefix together with the dot after it.
            expected.erase(0, first.size() + 1);
        }
        if (expected.ends_with(".Object")) {
            // 7 is the length of ".Object".
            expected.erase(expected.size() - 7);
        }
        EXPECT_EQ(entry.Key.Path(), expected) << entry.CodeName;
    }
}

// A section writes the members of an object (an axis, the grouping) relative to it, and the charts read them
// by their full paths: both names must agree on the kind of value and its range, or a value one side takes
// the other refuses.
TEST(SettingsKeys, MemberKeysAgreeWithTheFullKeysOfTheirObjects) {
    struct TCase {
        const char* Members;
        std::vector<const TObjectKey*> Objects;
    };
    const TCase cases[] = {
        {"AxisMember::",
         {&Keys::AxisBottom::Object, &Keys::AxisLeft::Object, &Keys::AxisTop::Object,
          &Keys::AxisRight::Object}},
        {"GroupingMember::", {&Keys::Data::Grouping::Object}},
        {"DatesMember::", {&Keys::Data::Dates::Object}},
        {"DayNightMember::", {&Keys::Data::DayNightRatio::Object}},
    };
    // By path, so a member's relative path joined to an object's path finds the full key, if there
    // is one.
    std::map<std::string, const TSettingsKey*> byPath;
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        byPath.emplace(entry.Key.Path(), &entry.Key);
    }
    for (const TCase& c : cases) {
        int members = 0;
        for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
            // Members are recognised by their code-name prefix, such as "AxisMember::" for the
            // four axes.
            if (!std::string_view(entry.CodeName).starts_with(c.Members)) {
                continue;
            }
            ++members;
            EXPECT_TRUE(IsRelativeKey(entry)) << entry.CodeName;
            int counterparts = 0;
            for (const TObjectKey* object : c.Objects) {
                const auto found = byPath.find(MemberPath(object->Path(), entry.Key));
                if (found == byPath.end()) {
                    continue;
                }
                ++counterparts;
                const TSettingsKey& full = *found->second;
                // ASSERT ends the test on a kind mismatch before the static_casts below, which
                // would otherwise treat a key as the wrong class.
                ASSERT_EQ(full.ValueType(), entry.Key.ValueType()) << full.Path();
                if (full.ValueType() == TSettingsKeyType::Number) {
                    EXPECT_EQ(static_cast<const TNumberKey&>(full).Minimum,
                              static_cast<const TNumberKey&>(entry.Key).Minimum)
                        << full.Path();
                    EXPECT_EQ(static_cast<const TNumberKey&>(full).Maximum,
                              static_cast<const TNumberKey&>(entry.Key).Maximum)
                        << full.Path();
                }
            }
            EXPECT_GT(counterparts, 0) << entry.CodeName << " is a member of none of its objects";
        }
        // A prefix matching no entry would make its case check nothing, so at least one member is
        // required.
        EXPECT_GT(members, 0) << c.Members;
    }
}

// Member keys are not paths of a chart's settings: a top-level member of the same name is no setting and is
// not checked against the member's range.
TEST(SettingsKeys, MemberKeysAreCheckedOnlyWhereTheyBelong) {
    // The top-level "Min", "Day" and "Width" share names with member keys but are no key's full
    // path. Values far outside the members' ranges therefore raise nothing there, while the same
    // values under "AxisLeft" or "Data.DayNightRatio" do.
    EXPECT_FALSE(SettingsRangeError(TSettingsHandle(R"({"Min":1e300,"Day":500,"Width":-1})")));
    EXPECT_TRUE(SettingsRangeError(TSettingsHandle(R"({"AxisLeft":{"Min":1e300}})")));
    EXPECT_TRUE(SettingsRangeError(TSettingsHandle(R"({"Data":{"DayNightRatio":{"Day":500}}})")));
}

TEST(SettingsKeys, SectionIsThePartBeforeTheFirstDot) {
    struct Case {
        const TSettingsKey& Key;
        const char* Section;
        const char* Name;
    };
    const Case cases[] = {
        {Keys::Data::StartDate, "Data", "StartDate"},
        {Keys::Axes::Left::Label, "Axes", "Left.Label"},
        {Keys::Data::Grouping::Step, "Data", "Grouping.Step"},
        {Keys::Palette, "", "Palette"},
        {Keys::SeriesEntry::Color, "", "Color"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Key.Section(), c.Section) << c.Key.Path();
        EXPECT_EQ(c.Key.Name(), c.Name) << c.Key.Path();
    }
    // ElementPath puts the list index between the list's path and the member's relative path.
    EXPECT_EQ(ElementPath(Keys::Data::Series, 2, Keys::SeriesEntry::Color), "Data.Series.2.Color");
}

TEST(SettingsKeys, TypedReadsGiveTheDefaultForMissingAndNullValues) {
    TSettingsHandle handle(
        R"({"Data":{"Channel":2.5,"Latitude":null,"StartDate":"7"},"Legend":{"Visible":"true"},)"
        R"("Palette":12})");
    // Only a missing member or null falls back to the default. A number is returned as it is, and
    // numeric text converts.
    EXPECT_EQ(handle.Number(Keys::Data::Channel, 9), 2.5);
    EXPECT_EQ(handle.Integer(Keys::Data::Channel, 9), 2); // ties to even, as the variant rounds
    EXPECT_EQ(handle.Number(Keys::Data::Latitude, 9), 9);
    EXPECT_EQ(handle.Number(Keys::Data::Longitude, 9), 9);
    // Text "7" is read as the integer 7, no default being passed.
    EXPECT_EQ(handle.Integer(Keys::Data::StartDate), 7);
    // The text "true" reads as true. The missing boolean after it reads as false.
    EXPECT_TRUE(handle.Boolean(Keys::Legend::Visible));
    EXPECT_FALSE(handle.Boolean(Keys::Overlay::DayGridVisible));
    // The number 12 read as text gives "12", and a missing text reads as empty.
    EXPECT_EQ(handle.Text(Keys::Palette), "12");
    EXPECT_EQ(handle.Text(Keys::Overlay::DayGridData), "");
}

TEST(SettingsKeys, FragmentsWriteTheKeysAsFilesSpellThem) {
    TSettingsFragment fragment;
    fragment.Number(Keys::Canvas::Width, 600)
        .Boolean(Keys::Legend::Visible, false)
        .String(Keys::Axes::Left::Label, "Date")
        .OptionalNumber(Keys::Data::Latitude, "x")
        .Json(Keys::Data::Series, "[]");
    // Typed writers take keys and write their full dotted paths as member names, in call order.
    // OptionalNumber with "x" writes null.
    EXPECT_EQ(fragment.Object(),
              R"({"Canvas.Width":600,"Legend.Visible":false,"Axes.Left.Label":"Date","Data.Latitude":null,)"
              R"("Data.Series":[]})");
}

// The ranges the charts check settings against: a range that is empty or unbounded would refuse every value
// of its key or let a hostile one through.
TEST(SettingsKeys, EveryNumberKeyHasAFiniteRangeHoldingItsDefaults) {
    for (const TSettingsKeyEntry& entry : SettingsKeyTable()) {
        if (entry.Key.ValueType() != TSettingsKeyType::Number) {
            continue;
        }
        const auto& key = static_cast<const TNumberKey&>(entry.Key);
        EXPECT_TRUE(std::isfinite(key.Minimum) && std::isfinite(key.Maximum)) << entry.CodeName;
        // A strict inequality: equal bounds would allow a single value and reversed ones none.
        EXPECT_LT(key.Minimum, key.Maximum) << entry.CodeName;
    }
    // Values the program itself writes.
    EXPECT_TRUE(Keys::Data::Channel.Contains(-1));
    EXPECT_TRUE(Keys::Data::StartDate.Contains(-1));
    EXPECT_TRUE(Keys::Canvas::Width.Contains(600));
    // Width holds 600 but not 10001, and a NaN font size must be refused.
    EXPECT_FALSE(Keys::Canvas::Width.Contains(10001));
    EXPECT_FALSE(Keys::Axes::FontSize.Contains(std::nan("")));
}

TEST(SettingsKeys, RangeErrorNamesTheFirstKeyOutsideItsRange) {
    struct TCase {
        const char* Settings;
        const char* Named;
    };
    // A null or a numeric string such as "12" passes. A non-numeric string or an array is an
    // error, and inside lists the named path includes the element's index.
    const TCase cases[] = {
        {R"({"Axes":{"FontSize":12,"LineWidth":1}})", nullptr},
        {R"({"Axes":{"FontSize":null}})", nullptr},
        {R"({"Axes":{"FontSize":"12"}})", nullptr},
        {R"({"Axes":{"FontSize":"huge"}})", "Axes.FontSize"},
        {R"({"Axes":{"FontSize":[12]}})", "Axes.FontSize"},
        {R"({"Canvas":{"Width":0}})", "Canvas.Width"},
        {R"({"Data":{"Series":[{"Channel":0},{"LineWidth":1e308}]}})", "Data.Series.1.LineWidth"},
        {R"({"AxisLeft":{"Markers":[{"Position":-1e308}]}})", "AxisLeft.Markers.0.Position"},
    };
    for (const TCase& c : cases) {
        const std::optional<std::string> error = SettingsRangeError(TSettingsHandle(c.Settings));
        if (c.Named == nullptr) {
            EXPECT_FALSE(error) << c.Settings << ": " << error.value_or("");
        } else {
            ASSERT_TRUE(error) << c.Settings;
            // The offending path must appear in double quotes within the message.
            EXPECT_NE(error->find('"' + std::string(c.Named) + '"'), std::string::npos) << *error;
        }
    }
}
