/*
 * Draws checkable menu items without the base style's check box and paints a check mark of its own
 * when the item is on. Everything else goes on to a base style of the same kind as the
 * application's.
 */
#include "Platform/UI/Widgets/MenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace Platform {

namespace {

// The check column of the base style's menu items.
constexpr int kCheckMarkLeft = 7;
constexpr int kCheckMarkWidth = 14;

} // namespace

// Naming the style makes the proxy create its own base instance, so it does not take ownership of
// the application's style object.
MenuStyle::MenuStyle()
    : QProxyStyle(QApplication::style()->name())
{
}

void MenuStyle::applyTo(QMenu& menu)
{
    // Made on first use, once the application's style is set.
    static MenuStyle* shared = new MenuStyle;
    menu.setStyle(shared);
    for (QMenu* submenu : menu.findChildren<QMenu*>())
        submenu->setStyle(shared);
}

void MenuStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->checkType == QStyleOptionMenuItem::NotCheckable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style draws a copy that claims not to be checkable, so it paints background, text
    // and shortcut but no box. The mark is then painted on top.
    QStyleOptionMenuItem plain = *item;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked)
        return;
    painter->save();
    const bool selected = item->state.testFlag(State_Selected) && item->state.testFlag(State_Enabled);
    painter->setPen(item->palette.color(item->state.testFlag(State_Enabled) ? QPalette::Active : QPalette::Disabled,
        selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item->font);
    // The mark is centred in a fixed column at the item's left edge: for an item starting at x 0
    // it spans 14 pixels from x 7.
    const QRect mark(item->rect.left() + kCheckMarkLeft, item->rect.top(), kCheckMarkWidth, item->rect.height());
    painter->drawText(mark, Qt::AlignCenter, QString(QChar(0x2713)));
    painter->restore();
}

} // namespace Platform
