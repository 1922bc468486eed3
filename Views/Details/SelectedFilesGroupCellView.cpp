/*
 * Shows a group's name in one label, laid out again on each resize with 16 points free on both
 * sides; below a width of 32 the label gets width zero, not a negative one.
 */
#include "Views/Details/SelectedFilesGroupCellView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"

#include <QLabel>

namespace {

constexpr int TextX = 16;

} // namespace

SelectedFilesGroupCellView::SelectedFilesGroupCellView(QWidget* parent)
    : Platform::TableCellView(parent)
{
    m_textField = DependenciesCellParts::makeLabel(
        this, FontName::openSansSemibold, 11, NSColorExtra::selectedFilesHeaderCellTextColor().toQColor());
}

void SelectedFilesGroupCellView::resizeEvent(QResizeEvent* event)
{
    Platform::TableCellView::resizeEvent(event);
    m_textField->setGeometry(TextX, 0, std::max(0, width() - 2 * TextX), height());
}
