/*
 * Builds the title label and works out its rectangle for the title cells.
 */
#include "Views/Details/ExtGroupTitleParts.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"

#include <QLabel>

#include <algorithm>

namespace ExtGroupTitleParts {

QLabel* makeTitleLabel(QWidget* parent)
{
    return DependenciesCellParts::makeLabel(
        parent, FontName::helveticaNeueMedium, 12, NSColorExtra::commonTextColor().toQColor());
}

QRect textRect(const QWidget& cell, int x)
{
    // With x = 16 a cell 200 wide gives a 168 wide title; max() stops a very narrow cell from
    // giving a negative width.
    return QRect(x, 0, std::max(0, cell.width() - x - LeadingMargin), cell.height());
}

} // namespace ExtGroupTitleParts
