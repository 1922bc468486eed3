#pragma once

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// The small widgets the preference tabs are made of, made alike.
namespace PreferencesParts {

// Margins of the tabs' content.
constexpr int kMargin = 30;

// A text field in the common text colour.
QLabel* makeLabel(QWidget* parent, double size, bool wraps = false);
void setCommonTextColor(QWidget& view);
// The frame with a 1-point border that a table stands in.
QWidget* makeTableFrame(QWidget* parent, QWidget* table);
// The square "+" and "−" buttons under a table.
QToolButton* makeSquareButton(QWidget* parent, const QString& title);

} // namespace PreferencesParts
