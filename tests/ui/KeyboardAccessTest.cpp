// Working the window from the keyboard: every menu and menu entry has an access key of its own, every
// page of every settings dialog gives its labels, buttons and groups keys that clash neither with each
// other nor with the dialog's buttons, a label's key reaches its field, and Tab follows the rows.

#include "ui/KeyboardAccess.h"
#include "app/AppTestSupport.h"
#include "charts/ChrActogram.h"
#include "charts/ChrCosinor.h"
#include "charts/ChrStatistical.h"
#include "charts/ChrTimeBudget.h"
#include "charts/Palette.h"
#include "charts/TestDataset.h"
#include "data/DateTimeFormats.h"
#include "ui/FindControl.h"
#include "ui/MainWindow.h"
#include "ui/dialogs/DlgActogramSettings.h"
#include "ui/dialogs/DlgCosinorSettings.h"
#include "ui/dialogs/DlgStatChartSettings.h"
#include "ui/dialogs/DlgTimeBudgetSettings.h"
#include "ui/dialogs/OutputOptionsDialog.h"
#include "ui/frames/FrmDataSettings.h"
#include "ui/frames/FrmSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The keyed controls under `scope`, each with its key; labels without a field count as unkeyed text.
std::vector<std::pair<QString, QChar>> AccessKeys(const QWidget* scope) {
    std::vector<std::pair<QString, QChar>> keys;
    for (const QLabel* label : scope->findChildren<QLabel*>()) {
        if (label->buddy()) {
            keys.emplace_back(label->text(), AccessKeyOf(label->text()));
        }
    }
    for (const QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            keys.emplace_back(button->text(), AccessKeyOf(button->text()));
        }
    }
    for (const QGroupBox* group : scope->findChildren<QGroupBox*>()) {
        if (!group->title().isEmpty()) {
            keys.emplace_back(group->title(), AccessKeyOf(group->title()));
        }
    }
    return keys;
}

// Reports a key used twice (or reserved by the controls around) and, where every control must have
// one, a control without.
void ExpectUniqueKeys(const std::vector<std::pair<QString, QChar>>& keys, const QString& reserved,
                      const std::string& where, bool everyOne) {
    QMap<QChar, QString> used;
    for (const QChar c : reserved) {
        used[c] = QStringLiteral("(around)");
    }
    for (const auto& [text, key] : keys) {
        if (key.isNull()) {
            continue;
        }
        EXPECT_FALSE(used.contains(key))
            << where << ": '" << QString(key).toStdString() << "' in \"" << text.toStdString() << "\" and \""
            << used[key].toStdString() << "\"";
        used[key] = text;
    }
    for (const auto& [text, key] : keys) {
        EXPECT_TRUE(!everyOne || !key.isNull())
            << where << ": no access key in \"" << text.toStdString() << "\"";
    }
}

TEST(KeyboardAccess, MenusAndTheirEntriesHaveKeysOfTheirOwn) {
    TAppEnvironment environment;
    TMainWindow window;
    window.StartUp({});
    std::vector<std::pair<QString, QChar>> titles;
    for (const QAction* menu : window.menuBar()->actions()) {
        titles.emplace_back(menu->text(), AccessKeyOf(menu->text()));
        std::vector<std::pair<QString, QChar>> entries;
        for (const QAction* entry : menu->menu()->actions()) {
            if (!entry->isSeparator()) {
                entries.emplace_back(entry->text(), AccessKeyOf(entry->text()));
            }
        }
        ExpectUniqueKeys(entries, QString(), menu->text().toStdString(), true);
    }
    ExpectUniqueKeys(titles, QString(), "menu bar", true);
    EXPECT_EQ(window.menuBar()->actions().front()->text(), "&File");
}

class SettingsDialogKeysTest : public ::testing::Test {
protected:
    SettingsDialogKeysTest() { PaletteList().ResetToBuiltIn(); }

    // Every page of the dialog of each kind, with the dialog's own buttons around it.
    void
    ForEachPage(const std::function<void(TSettingsDialog&, TSettingsFrame&, const std::string&)>& check) {
        struct TKind {
            std::string Name;
            std::function<std::unique_ptr<TActivityChart>()> Chart;
        };
        const TKind kinds[] = {
            {"actogram", [] { return std::make_unique<TActogram>(); }},
            {"by date", [] { return std::make_unique<TStatisticalChart>("Date"); }},
            {"by time", [] { return std::make_unique<TStatisticalChart>("Time"); }},
            {"rhythm", [] { return std::make_unique<TStatisticalChart>("Rhythm"); }},
            {"cosinor", [] { return std::make_unique<TCosinorChart>(); }},
            {"time budget", [] { return std::make_unique<TTimeBudgetChart>(); }},
        };
        for (const TKind& kind : kinds) {
            std::unique_ptr<TActivityChart> chart = kind.Chart();
            Recording.Adopt(*chart);
            chart->AttachImage(&Image);
            std::unique_ptr<TSettingsDialog> dialog;
            if (kind.Name == "actogram") {
                dialog = std::make_unique<TActogramSettingsDialog>(*chart, AppSettings);
            } else if (kind.Name == "cosinor") {
                dialog = std::make_unique<TCosinorSettingsDialog>(*chart, AppSettings);
            } else if (kind.Name == "time budget") {
                dialog = std::make_unique<TTimeBudgetSettingsDialog>(*chart, AppSettings);
            } else {
                dialog = std::make_unique<TStatChartSettingsDialog>(*chart, AppSettings);
            }
            dialog->show();
            if (auto* series = qobject_cast<TSeriesChartSettingsDialog*>(dialog.get())) {
                series->AddSeries();
            }
            for (QTreeWidgetItemIterator it(dialog->SectionTree()); *it; ++it) {
                auto* frame = qobject_cast<TSettingsFrame*>((*it)->data(0, Qt::UserRole).value<QObject*>());
                ASSERT_NE(frame, nullptr);
                check(*dialog, *frame, kind.Name + " / " + (*it)->text(0).toStdString());
            }
            dialog.reset();
        }
    }

    TAppEnvironment Environment;
    TTestDataset Recording{EncodeDate(2011, 5, 3), 6, 300, [](int day, int) { return 10 + day; }};
    TOffscreenImage Image;
    TSettings AppSettings;
};

TEST_F(SettingsDialogKeysTest, EveryPageHasKeysOfItsOwnBesideTheDialogButtons) {
    ForEachPage([](TSettingsDialog& dialog, TSettingsFrame& frame, const std::string& where) {
        const QString around =
            QString(AccessKeyOf(dialog.TemplateButton()->text())) + AccessKeyOf(dialog.ApplyButton()->text());
        EXPECT_EQ(around, "ta");
        // A crowded page may run out of letters for a few controls, never give one twice.
        ExpectUniqueKeys(AccessKeys(&frame), around, where, false);
    });
}

TEST_F(SettingsDialogKeysTest, TabFollowsTheRowsOfEveryPage) {
    ForEachPage([](TSettingsDialog& dialog, TSettingsFrame& frame, const std::string& where) {
        dialog.ShowFrame(&frame);
        QApplication::processEvents();
        // The controls in the order Tab visits them, from the first of the page.
        std::vector<QWidget*> chain;
        QWidget* first = nullptr;
        for (QWidget* widget = dialog.nextInFocusChain(); widget != &dialog;
             widget = widget->nextInFocusChain()) {
            if (frame.isAncestorOf(widget) && widget->isVisibleTo(&frame) &&
                (widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr) {
                if (!first) {
                    first = widget;
                }
                chain.push_back(widget);
            }
        }
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const QRect before(chain[i - 1]->mapTo(&frame, QPoint()), chain[i - 1]->size());
            const QRect after(chain[i]->mapTo(&frame, QPoint()), chain[i]->size());
            // The next stop is further right on the same row, or on a row further down.
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            EXPECT_TRUE(sameRow ? after.left() >= before.left() : after.top() >= before.top())
                << where << ": " << chain[i - 1]->objectName().toStdString() << " then "
                << chain[i]->objectName().toStdString();
        }
    });
}

TEST(KeyboardAccess, ALabelsKeyReachesItsField) {
    TAppEnvironment environment;
    TTestDataset recording{EncodeDate(2011, 5, 3), 6, 300, [](int day, int) { return 10 + day; }};
    TActogram chart;
    recording.Adopt(chart);
    TOffscreenImage image;
    chart.AttachImage(&image);
    TSettings settings;
    TActogramSettingsDialog dialog(chart, settings);
    dialog.show();
    const auto* data = Section<TDataSettingsFrm>(dialog, "Data");
    const auto labelOf = [data](const char* text) -> const QLabel* {
        for (const QLabel* label : data->findChildren<QLabel*>()) {
            if (QString(label->text()).remove('&') == QLatin1String(text)) {
                return label;
            }
        }
        return nullptr;
    };
    for (const auto& [text, field] :
         {std::pair{"Dataset", "DatasetBox"}, std::pair{"Channel", "ChannelBox"}}) {
        const QLabel* label = labelOf(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->buddy(), Control<QComboBox>(data, field)) << text;
        EXPECT_FALSE(AccessKeyOf(label->text()).isNull()) << text;
    }
    TOutputOptionsDialog output(600, 500);
    ExpectUniqueKeys(AccessKeys(&output), QString(), "output options", true);
}

} // namespace
