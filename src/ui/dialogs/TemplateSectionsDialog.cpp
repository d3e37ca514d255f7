/*
 * Shows the given section names as a flat list of check boxes, all checked, and reports the
 * indices of the boxes still checked. DialogSectionChooser wraps the dialog in a TSectionChooser,
 * which shows it modally over a parent and returns nullopt when it is cancelled.
 */
#include "ui/dialogs/TemplateSectionsDialog.h"

#include "ui/KeyboardAccess.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TTemplateSectionsDialog::TTemplateSectionsDialog(const std::vector<std::string>& sections, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select settings to save"));
    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("SectionList"));
    List->setHeaderLabels({QStringLiteral("Settings section")});
    // The items have no children, so the indentation for expansion markers is turned off.
    List->setRootIsDecorated(false);
    for (const std::string& name : sections) {
        auto* item = new QTreeWidgetItem(List, {QString::fromStdString(name)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, Qt::Checked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List);
    layout->addWidget(buttons);
    PrepareKeyboardAccess(this);
}

std::vector<int> TTemplateSectionsDialog::CheckedSections() const {
    std::vector<int> checked;
    // Items are added in the order of `sections`, so index i names the same section in both.
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        if (List->topLevelItem(i)->checkState(0) == Qt::Checked) {
            checked.push_back(i);
        }
    }
    return checked;
}

TSectionChooser DialogSectionChooser(QWidget* parent) {
    return [parent](const std::vector<std::string>& names) -> std::optional<std::vector<int>> {
        TTemplateSectionsDialog dialog(names, parent);
        // Cancel returns nullopt. Accepting with nothing checked returns an empty vector, so the
        // caller can tell the two apart.
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.CheckedSections();
    };
}
