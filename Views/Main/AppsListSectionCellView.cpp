/*
 * Shows a section title in one label that is laid out again at each resize.
 */
#include "Views/Main/AppsListSectionCellView.h"

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QLabel>

AppsListSectionCellView::AppsListSectionCellView(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_textField(new QLabel(this))
{
    m_textField->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 12));
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::commonTextColor().toQColor());
    m_textField->setPalette(palette);
}

void AppsListSectionCellView::resizeEvent(QResizeEvent* event)
{
    Platform::TableCellView::resizeEvent(event);
    // The label keeps 16 points free on both sides: a width of 200 leaves 168, and a width below
    // 32 gives 0, not a negative size.
    m_textField->setGeometry(16, 0, std::max(width() - 32, 0), height());
}
