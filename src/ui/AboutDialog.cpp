/*
 * Shows a modal "About" dialog whose read-only text begins with the program name and VersionText,
 * followed by a short description of what the program computes. A Close button accepts the dialog.
 * The dialog has a fixed size of 440 by 320 pixels, so longer text scrolls inside the text box
 * instead of growing the window.
 */
#include "ui/AboutDialog.h"

#include "platform/Version.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TAboutDialog::TAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("AboutText"));
    text->setReadOnly(true);
    text->setPlainText(
        QStringLiteral("Lumeroc ") + QString::fromStdString(VersionText()) +
        QStringLiteral(
            "\n\n"
            "Activity rhythms of collared animals: actograms, statistical charts, rhythm analysis, time "
            "budgets "
            "and cosinor plots from activity data files and database downloads.\n\n"
            "Rhythm analysis: the degree of functional coupling (DFC) and the harmonic part are computed as "
            "published in the chronobiological literature, from the power spectrum of 30-minute activity "
            "sums "
            "with Fisher's test of significance.\n\n"
            "Icons: drawn for Lumeroc.\n\n"
            "Please send questions and problem reports to the maintainers of your installation."));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Close accepts rather than rejects, so a caller using exec gets QDialog::Accepted.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    setFixedSize(440, 320);
}
