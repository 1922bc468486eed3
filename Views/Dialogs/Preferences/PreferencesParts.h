#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QToolButton;
class QWidget;

namespace Platform {
class Button;
}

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
// Lays out an entry cell of the tables: the icon at the left, the reveal
// button at the right, the name between them.
// Lays out a table tab: the title, the framed table, and under it the "+"
// and "−" buttons with their description; returns the rows for what follows.
QVBoxLayout* layOutTableTab(
    QWidget& tab, QWidget* title, QWidget* table, QWidget* plus, QWidget* minus, QWidget* description);
void layOutEntryCell(const QWidget& cell, QLabel& icon, QLabel& name, Platform::Button& revealButton);

} // namespace PreferencesParts
