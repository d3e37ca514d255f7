#pragma once
// Keyboard use of a dialog or a settings page: labels lead to their fields, every label, button and
// group box gets an access key of its own, and Tab follows the layout.

#include <QString>

class QWidget;

// Gives each label the field beside it as buddy, marks an access key in the text of every label with a
// buddy, button and titled group box under scope (keys already marked are kept where unique; letters in
// reservedKeys are left to the controls around scope), and orders the tab chain as the layouts place the
// controls: rows from top to bottom, each from left to right.
void PrepareKeyboardAccess(QWidget* scope, const QString& reservedKeys = QString());

// The access key marked in a control's text ('&' before it), lower case; a null character without one.
QChar AccessKeyOf(const QString& text);
