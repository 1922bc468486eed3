/*
 * Gives the cell one title label and stretches it over the cell at each resize, leaving
 * LeadingMargin free on both sides.
 */
#include "Views/Details/ExtGroupLabel.h"

#include "Views/Details/ExtGroupTitleParts.h"

#include <QLabel>

ExtGroupLabel::ExtGroupLabel(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_textField(ExtGroupTitleParts::makeTitleLabel(this))
{
}

void ExtGroupLabel::resizeEvent(QResizeEvent* event)
{
    Platform::TableCellView::resizeEvent(event);
    m_textField->setGeometry(ExtGroupTitleParts::textRect(*this, ExtGroupTitleParts::LeadingMargin));
}
