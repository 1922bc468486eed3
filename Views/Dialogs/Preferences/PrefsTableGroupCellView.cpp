/*
 * Shows a section's title in one label that fills the cell but for ten points at either side,
 * refitted at each resize.
 */
#include "Views/Dialogs/Preferences/PrefsTableGroupCellView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"

#include <QLabel>

PrefsTableGroupCellView::PrefsTableGroupCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_textField(DependenciesCellParts::makeLabel(
          this, FontName::openSansSemibold, 12, NSColorExtra::commonTextColor().toQColor()))
{
    m_textField->setTextInteractionFlags(Qt::NoTextInteraction);
}

void PrefsTableGroupCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    // Below 20 points of cell width the label gets 0, not a negative width.
    m_textField->setGeometry(10, 0, std::max(0, width() - 20), height());
}
