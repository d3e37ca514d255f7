#include "data/Windows1252.h"

#include <gtest/gtest.h>

namespace {

// A link is JSON text; in a Windows-1252 file what that code page cannot hold becomes a \u escape, and
// reading turns exactly those escapes back.
TEST(Windows1252JSON, CharactersOutsideTheCodePageBecomeEscapesAndComeBack) {
    const struct {
        const char* Name;
        std::string Link;
        std::string Stored;
    } cases[] = {
        {"plain", R"({"Filename":"\/data\/fox.adf"})", R"({"Filename":"\/data\/fox.adf"})"},
        {"Windows-1252", "\"Fuchs \u00E9 \u20AC\"", "\"Fuchs \xE9 \x80\""},
        {"Cyrillic", "\"\u0416\u0443\u043A\"", R"("\u0416\u0443\u043A")"},
        {"CJK", "\"\u72D0\u72F8\"", R"("\u72D0\u72F8")"},
        {"beyond the plane", "\"\U0001F98A\"", R"("\uD83E\uDD8A")"},
        {"escaped backslash before u", R"("a\\u0416")", R"("a\\u0416")"},
        {"escapes of the code page's own", R"("\u00E9\u001F")", R"("\u00E9\u001F")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8JSONToWindows1252(c.Link), c.Stored) << c.Name;
        EXPECT_EQ(Windows1252JSONToUtf8(c.Stored), c.Link) << c.Name;
    }
}

TEST(Windows1252JSON, OlderStoredTextsReadAsBefore) {
    for (const std::string stored :
         {std::string("{\"Filename\":\"C:\\data\\?.adf\"}"), std::string("\"\\uD800\""),
          std::string("\"\\u04\""), std::string("\"\\"), std::string("\xE9")}) {
        EXPECT_EQ(Windows1252JSONToUtf8(stored), Windows1252ToUtf8(stored)) << stored;
    }
}

} // namespace
