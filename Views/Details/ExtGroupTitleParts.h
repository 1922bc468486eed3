#pragma once

#include <QRect>

class QLabel;
class QWidget;

// What the section title cells of the extensions outline share: the
// title's font, colour and place.
namespace ExtGroupTitleParts {

constexpr int LeadingMargin = 16;

QLabel* makeTitleLabel(QWidget* parent);
// The title's place in the cell when it starts at x.
QRect textRect(const QWidget& cell, int x);

} // namespace ExtGroupTitleParts
