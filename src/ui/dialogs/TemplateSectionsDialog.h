#pragma once
// "Select settings to save": the style sections of a chart kind with check boxes, all checked.

#include "app/Templates.h"

#include <QDialog>

class QTreeWidget;
class QWidget;

class TTemplateSectionsDialog : public QDialog {
    Q_OBJECT
public:
    TTemplateSectionsDialog(const std::vector<std::string>& sections, QWidget* parent = nullptr);

    QTreeWidget* SectionList() const { return List; }
    // Indices of the checked sections, in list order.
    std::vector<int> CheckedSections() const;

private:
    QTreeWidget* List;
};

// The chooser BuildTemplate asks, showing the dialog over `parent`.
TSectionChooser DialogSectionChooser(QWidget* parent);
