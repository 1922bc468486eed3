/*
 * Keeps a single flat button centred in its cell and words it after the stored extensions filter.
 * Nothing here watches that setting, so updateButtonTitle has to be called after the filter
 * changes.
 */
#include "Views/Details/ShowCoreExtCellView.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Platform/UI/LiteralTitle.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QPushButton>

ShowCoreExtCellView::ShowCoreExtCellView(QWidget* parent)
    : Platform::TableCellView(parent)
    , m_displayCoreExtensionButton(new QPushButton(this))
{
    m_displayCoreExtensionButton->setFlat(true);
    m_displayCoreExtensionButton->setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    m_displayCoreExtensionButton->setFocusPolicy(Qt::NoFocus);
    m_displayCoreExtensionButton->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 12));
    m_displayCoreExtensionButton->setStyleSheet(
        QStringLiteral("QPushButton { color: #468dd6; border: none; padding: 0 4px; }"
                       "QPushButton:pressed { color: #2f6fb4; }"));
    updateButtonTitle();
}

void ShowCoreExtCellView::updateButtonTitle()
{
    m_displayCoreExtensionButton->setText(Platform::LiteralTitle::forQt(
        NSUserDefaultsSettings::extItemsFilterType() == 1 ? ExtensionsLocalizable::hideCoreExtensions()
                                                          : ExtensionsLocalizable::showCoreExtensions()));
    // A new title changes the button's preferred size, so it must be centred again; null asks for
    // the layout alone.
    resizeEvent(nullptr);
}

void ShowCoreExtCellView::resizeEvent(QResizeEvent* event)
{
    // The base class gets real events only, never the null from updateButtonTitle. A button of 140
    // by 20 in a cell of 400 by 30 lands at 130, 5.
    if (event)
        Platform::TableCellView::resizeEvent(event);
    const QSize hint = m_displayCoreExtensionButton->sizeHint();
    m_displayCoreExtensionButton->setGeometry(
        (width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
}
