/*
 * Places a fixed-size icon and the title beside it by hand at each resize.
 */
#include "Views/Details/GroupLabelWithIconCell.h"

#include "Views/Details/ExtGroupTitleParts.h"

#include <QLabel>

GroupLabelWithIconCell::GroupLabelWithIconCell(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_titleLabel(ExtGroupTitleParts::makeTitleLabel(this))
    , m_titleImage(new QLabel(this))
{
    m_titleImage->setScaledContents(true);
    // Clicks on the icon go through to the cell beneath.
    m_titleImage->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupLabelWithIconCell::resizeEvent(QResizeEvent* event)
{
    Platform::TableCellView::resizeEvent(event);
    const int x = ExtGroupTitleParts::LeadingMargin;
    m_titleImage->setGeometry(x, (height() - IconSide) / 2, IconSide, IconSide);
    // The text starts at 16 + 16 + 8 = 40, and textRect() takes the right margin off its width.
    m_titleLabel->setGeometry(ExtGroupTitleParts::textRect(*this, x + IconSide + 8));
}
