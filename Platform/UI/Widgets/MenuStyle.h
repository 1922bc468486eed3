#pragma once

#include <QProxyStyle>

class QMenu;

namespace Platform {

// The look of the Mac's menus where Qt's style differs: an item that can be
// checked shows a check mark when it is on and nothing when it is off
// (no empty boxes down the menu).
class MenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style for the menu and its submenus; one shared style object.
    static void applyTo(QMenu& menu);

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

private:
    MenuStyle();
};

} // namespace Platform
