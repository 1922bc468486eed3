/*
 * Creates and arranges the widgets the preference tabs share, so that fonts, colours and spacing
 * match between tabs. The make functions return a new widget owned by the parent they are given,
 * while the layout functions place widgets that exist already.
 */
#include "Views/Dialogs/Preferences/PreferencesParts.h"

#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace PreferencesParts {

QLabel* makeLabel(QWidget* parent, double size, bool wraps)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    label->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, size));
    setCommonTextColor(*label);
    return label;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
// QLabel draws its text in the WindowText role.
void setCommonTextColor(QWidget& view)
{
    QPalette palette = view.palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::commonTextColor().toQColor());
    view.setPalette(palette);
}

QWidget* makeTableFrame(QWidget* parent, QWidget* table)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("preferencesTableFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one frame; a bare border rule would pass to the widgets inside it,
    // the table included.
    frame->setStyleSheet(QStringLiteral("#preferencesTableFrame { border: 1px solid #D5DAE5; background: white; }"));
    auto* layout = new QVBoxLayout(frame);
    // One point on each side, as wide as the border, keeps the table from covering it.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(table);
    return frame;
}

QToolButton* makeSquareButton(QWidget* parent, const QString& title)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setFixedSize(24, 22);
    // A click leaves the keyboard focus where it was, for example on the table.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 15));
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #C9CED9; background: white; color: #4C4E54; padding: 0 0 2px 0; }"
        "QToolButton:pressed { background: #E7EBF3; }"
        "QToolButton:disabled { color: #B9BDC7; }"));
    return button;
}

QVBoxLayout* layOutTableTab(
    QWidget& tab, QWidget* title, QWidget* table, QWidget* plus, QWidget* minus, QWidget* description)
{
    auto* rows = new QVBoxLayout(&tab);
    rows->setContentsMargins(kMargin, 24, kMargin, 24);
    rows->setSpacing(8);
    rows->addWidget(title);
    // The stretch of 1 gives the tab's spare height to the table. The layout also moves the table
    // from its old parent into the new frame.
    rows->addWidget(makeTableFrame(&tab, table), 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(plus);
    buttons->addWidget(minus);
    buttons->addSpacing(12);
    buttons->addWidget(description, 1);
    rows->addLayout(buttons);
    return rows;
}

// In a cell of 300 by 24 the icon stands at (10, 2), the button at x = 274, and the name runs from
// 38 to 266, 228 wide. A cell too narrow for the name gives it width 0, not a negative one.
void layOutEntryCell(const QWidget& cell, QLabel& icon, QLabel& name, Platform::Button& revealButton)
{
    constexpr int margin = 10;
    constexpr int iconSide = 20;
    constexpr int buttonSide = 16;
    const int middle = cell.height() / 2;
    icon.setGeometry(margin, middle - iconSide / 2, iconSide, iconSide);
    const int buttonX = cell.width() - margin - buttonSide;
    revealButton.setGeometry(buttonX, middle - buttonSide / 2, buttonSide, buttonSide);
    const int textX = margin + iconSide + 8;
    name.setGeometry(textX, 0, std::max(0, buttonX - 8 - textX), cell.height());
}

} // namespace PreferencesParts
