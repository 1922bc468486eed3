/*
 * Builds a table row with a fixed-size icon at the left and a name beside it.
 */
#include "Views/Dialogs/ApplicationToCloseCellView.h"

#include "Views/Controls/Styling/FontsFactory.h"

#include <QHBoxLayout>
#include <QLabel>

ApplicationToCloseCellView::ApplicationToCloseCellView(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_appNameLabel(new QLabel(this))
    , m_appIconView(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);
    m_appIconView->setFixedSize(kIconSize, kIconSize);
    m_appNameLabel->setFont(FontsFactory::systemFontOfSize(13));
    layout->addWidget(m_appIconView);
    // The stretch gives the name all the width that the icon and the margins leave.
    layout->addWidget(m_appNameLabel, 1);
}
