/*
 * Tests of the palette editor helpers. These parse a typed size, map palette entries to pixels of
 * the drawn strip and back, draw the selection frame, recognise the fill mode of a palette,
 * reverse its entries and turn colours into greys.
 */
#include "app/editing/PaletteEditing.h"

#include <gtest/gtest.h>

namespace {

// Red is held in the low byte and blue in the high byte, so 0x0000FF is red.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, White = 0xFFFFFF, Black = 0;

TEST(PaletteEditingTest, SizesFromTwoTo1024) {
    struct {
        const char* Text;
        std::optional<int> Size;
    } const cases[] = {{"2", 2},
                       {"1024", 1024},
                       {"16", 16},
                       {"0", std::nullopt},
                       {"1", std::nullopt},
                       {"1025", std::nullopt},
                       {"2000000000", std::nullopt},
                       {"-5", std::nullopt},
                       {"abc", std::nullopt},
                       {"", std::nullopt},
                       {"2.5", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePaletteSize(c.Text), c.Size) << c.Text;
    }
}

TEST(PaletteEditingTest, EntriesUnderPixelsAndTheSelectionFrame) {
    // 256 entries on 512 pixels: entry 10 covers pixels 20 and 21.
    EXPECT_EQ(EntryPixels(10, 512, 256), (std::pair{20, 22}));
    // Pixels beyond either end of the strip fall back to the first or last entry, for example -7
    // gives 0 and 900 gives 255.
    EXPECT_EQ(EntryAtPixel(21, 512, 256), 10);
    EXPECT_EQ(EntryAtPixel(-7, 512, 256), 0);
    EXPECT_EQ(EntryAtPixel(900, 512, 256), 255);
    // Entries 10 to 12 cover pixels 20 to 26, and the frame lies one pixel outside them, from 19
    // to 27. The order of the two entries does not matter, and a frame around all entries stays
    // within the 512 pixels.
    EXPECT_EQ(SelectionFrame(12, 10, 512, 256), (std::pair{19, 27}));
    EXPECT_EQ(SelectionFrame(0, 255, 512, 256), (std::pair{0, 512}));
}

TEST(PaletteEditingTest, TheClosestFillModeDescribesThePalette) {
    for (const TPaletteFillMode mode :
         {TPaletteFillMode::RGB, TPaletteFillMode::HSLClockwise, TPaletteFillMode::HSLCounterClockwise}) {
        // A palette filled from blue to red with any of the three blending modes is recognised as
        // that same mode.
        EXPECT_EQ(ClosestFillMode(TPalette(64, mode, Blue, Red)), mode) << static_cast<int>(mode);
    }
    EXPECT_EQ(ClosestFillMode(TPalette(16, TPaletteFillMode::Solid, Red, Red)), TPaletteFillMode::Solid);
}

TEST(PaletteEditingTest, ReversingTwiceRestoresThePalette) {
    TPalette palette(7, TPaletteFillMode::HSLClockwise, Blue, Red);
    // The text form is compared after two reversals, so every entry has to come back, not just the
    // two ends.
    const std::string before = palette.ToText();
    ReverseEntries(palette);
    EXPECT_EQ(palette.GetColor(0), Blue);
    EXPECT_EQ(palette.GetColor(6), Red);
    ReverseEntries(palette);
    EXPECT_EQ(palette.ToText(), before);
}

TEST(PaletteEditingTest, GreysKeepTheLuminance) {
    EXPECT_EQ(GreyOf(White), White);
    EXPECT_EQ(GreyOf(Black), Black);
    // The same grey value is used in all three channels.
    EXPECT_EQ(GreyOf(Red), 0x4C4C4Cu); // 0.299 × 255 = 76.2
}

} // namespace
