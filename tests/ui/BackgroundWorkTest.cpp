/*
 * Tests that saving and opening a workspace of about ten years of samples keep the main window's
 * event loop running, show a progress bar while they work, and that a cancel pressed as soon as
 * the bar appears leaves no file. Before each test, the fixture starts and shows the window and
 * opens the generated recording. A 10 ms timer runs only around the call under test; it counts
 * ticks, notes whether the bar was visible, and optionally clicks Cancel. The first test resets
 * the counters by hand before it opens the saved file.
 */
#include "ui/MainWindow.h"

#include "app/AppTestSupport.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Ten years of 64-s samples (mode 3) with restless values, so that compressing them takes a while.
std::string WriteTenYears(const TAppEnvironment& environment) {
    // 1350 records of 64 s make 86400 s, one day, and 3653 days give 4,931,550 records, above the
    // 4,900,000 that the tests require.
    constexpr std::uint32_t RecordCount = 3653u * 1350u;
    std::vector<std::uint8_t> image = EncodeADFHeader({.Collar = 1, .ModeCode = 3});
    image.reserve(ADFHeaderSize + std::size_t{RecordCount} * ADFRecordSize);
    // Seconds divided by 64 give the first index in 64-second intervals, and each record adds one
    // to it.
    const std::uint32_t first = 315532800u / 64; // 2010-01-01
    std::uint32_t random = 12345;
    for (std::uint32_t k = 0; k < RecordCount; ++k) {
        // A linear congruential step; the unsigned arithmetic wraps modulo 2^32, so the data is
        // the same on every run.
        random = random * 1664525u + 1013904223u;
        // In every third block of 600 records, activity takes the top 7 bits (0–127); in the other
        // blocks it takes the top 2 bits (0–3). Records 0–599 are wide, 600–1799 narrow, and
        // 1800–2399 wide again.
        const auto activity = static_cast<std::uint8_t>((k / 600) % 3 == 0 ? random >> 25 : random >> 30);
        // Channel 2 is half the activity plus 0–7, and the temperature byte is 110 to 117.
        AppendADFRecord(image, first + k, activity, static_cast<std::uint8_t>(activity / 2 + (random >> 29)),
                        static_cast<std::uint8_t>(110 + (random >> 29)));
    }
    const std::string path = environment.Files.File("decade.adf");
    // The bytes are copied into the unsigned-char vector that WriteBinaryFile takes.
    WriteBinaryFile(path, {image.begin(), image.end()});
    return path;
}

class BackgroundWorkTest : public ::testing::Test {
protected:
    BackgroundWorkTest() {
        Window.StartUp({});
        Window.show();
        Window.Form().OpenFiles({WriteTenYears(Environment)});
        // The timer counts the turns of the event loop and notes whether the progress was on show.
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            ++Ticks;
            Shown = Shown || Bar()->isVisible();
            // Cancel is clicked on every tick while the bar is visible, starting with the first.
            if (CancelWhenShown && Bar()->isVisible()) {
                Window.findChild<QPushButton*>(QStringLiteral("CancelWork"))->click();
            }
        });
    }
    QProgressBar* Bar() const { return Window.findChild<QProgressBar*>(QStringLiteral("WorkProgress")); }

    TAppEnvironment Environment;
    TMainWindow Window;
    QTimer Timer;
    int Ticks = 0;
    bool Shown = false;
    bool CancelWhenShown = false;
};

TEST_F(BackgroundWorkTest, SavingATenYearWorkspaceKeepsTheWindowResponsive) {
    ASSERT_EQ(Window.Form().Datasets().Count(), 1);
    ASSERT_GT(Window.Form().Datasets()[0].SampleCount(), 4'900'000);
    const std::string target = Environment.Files.File("decade.lmr");
    Environment.Dialogs.SaveFileNames.push_back(target);
    Timer.start();
    ASSERT_TRUE(Window.Form().SaveWorkspaceAsCommand());
    Timer.stop();
    // Three 10 ms ticks can only fire while the save is running if the event loop kept turning
    // during it.
    EXPECT_GE(Ticks, 3) << "the event loop went on while the file was compressed";
    EXPECT_TRUE(Shown) << "the progress was shown";
    // The bar is hidden again once the work ends.
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(Window.Form().WorkspaceFile(), target);
    EXPECT_TRUE(std::filesystem::exists(target));

    // Opened again through the worker, it is the same workspace.
    Ticks = 0;
    Shown = false;
    Timer.start();
    ASSERT_TRUE(Window.Form().OpenWorkspace(target));
    Timer.stop();
    EXPECT_TRUE(Shown);
    ASSERT_EQ(Window.Form().Datasets().Count(), 1);
    EXPECT_GT(Window.Form().Datasets()[0].SampleCount(), 4'900'000);
}

TEST_F(BackgroundWorkTest, ACancelledSaveWritesNothingAndSaysNothing) {
    const std::string target = Environment.Files.File("cancelled.lmr");
    Environment.Dialogs.SaveFileNames.push_back(target);
    const std::size_t messages = Environment.Dialogs.Messages.size();
    CancelWhenShown = true;
    Timer.start();
    // The queued target is the name this save would write to, which is why its absence below is
    // checked.
    EXPECT_FALSE(Window.Form().SaveWorkspace(""));
    Timer.stop();
    EXPECT_FALSE(std::filesystem::exists(target));
    // A cancelled save leaves the form without a workspace file.
    EXPECT_EQ(Window.Form().WorkspaceFile(), "");
    // The question whether to leave out the dataset without charts is the only one asked.
    EXPECT_EQ(Environment.Dialogs.Messages.size(), messages + 1);
}

} // namespace
