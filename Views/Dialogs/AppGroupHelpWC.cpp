/*
 * Shows a single reusable balloon with a message and a close button above a given point. Each
 * request goes through showControllerAtPosition, which shows the balloon if needed, sets the text
 * and then computes size and place from it. The m_visible flag, not the widget's real visibility,
 * decides whether a request shows the balloon, and it outlasts a close by a short grace period.
 */
#include "Views/Dialogs/AppGroupHelpWC.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int Margin = 14;
constexpr int CloseSide = 14;
constexpr int ArrowOffset = 35;

} // namespace

AppGroupHelpWC::AppGroupHelpWC()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    // Closing must only hide the balloon, because the shared instance is used again for the next
    // message.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setFont(FontsFactory::fontWithName(FontName::openSans, 13));
    m_closeButton = new Platform::Button(this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeButtonPressed(); });
}

namespace {

// The guarded pointer becomes null when the balloon is deleted, so sharedController then makes a
// new one instead of returning a dangling pointer.
QPointer<AppGroupHelpWC>& sharedSlot()
{
    static QPointer<AppGroupHelpWC> shared;
    return shared;
}

} // namespace

AppGroupHelpWC* AppGroupHelpWC::sharedController()
{
    QPointer<AppGroupHelpWC>& shared = sharedSlot();
    if (!shared)
        shared = new AppGroupHelpWC;
    return shared;
}

void AppGroupHelpWC::forgetSharedForTesting()
{
    delete sharedSlot().data();
}

void AppGroupHelpWC::showControllerAtPosition(const QPoint& point, const QString& message)
{
    if (message.isEmpty())
        return;
    AppGroupHelpWC* balloon = sharedController();
    balloon->fadeIn();
    // The text has to be set before placeAbove, which derives the balloon's height from it.
    balloon->m_messageLabel->setText(message);
    QPalette palette = balloon->m_messageLabel->palette();
    palette.setColor(QPalette::WindowText, NSColorExtra::properColorWithRed(62 / 255.f, 62 / 255.f, 62 / 255.f, 1));
    balloon->m_messageLabel->setPalette(palette);
    balloon->m_closeButton->setImage(Platform::Image::named(QStringLiteral("btn_close_search")));
    balloon->m_closeButton->setAlternateImage(Platform::Image::named(QStringLiteral("btn_close_search_click")));
    balloon->placeAbove(point);
}

void AppGroupHelpWC::fadeIn()
{
    // A request while shown (or just closed by the click that makes it)
    // replaces the text without showing the balloon again.
    if (m_visible)
        return;
    m_visible = true;
    show();
}

void AppGroupHelpWC::placeAbove(const QPoint& point)
{
    // The text gets 300 - 28 - 14 - 6 = 252 points. Text 50 high makes a balloon of 78; text 30
    // high would give 58 and is raised to 64. For the point (500, 400) and height 64 the balloon
    // moves to (235, 301), so it ends at x = 535 and y = 365.
    const int textWidth = Width - 2 * Margin - CloseSide - 6;
    const int textHeight = m_messageLabel->heightForWidth(textWidth);
    const int height = std::max(MinimumHeight, textHeight + 2 * Margin);
    resize(Width, height);
    m_messageLabel->setGeometry(Margin, Margin, textWidth, height - 2 * Margin);
    m_closeButton->setGeometry(Width - 8 - CloseSide, 8, CloseSide, CloseSide);
    // The Mac's origin is the bottom-left corner: the balloon's bottom edge
    // lies 35 points above the point.
    move(point.x() - Width + ArrowOffset, point.y() - ArrowOffset - height);
}

void AppGroupHelpWC::hideItself()
{
    close();
}

void AppGroupHelpWC::hideEvent(QHideEvent* event)
{
    // A popup closes on the mouse press outside it, before the pressed control acts. The flag
    // therefore stays set for 100 ms, and fadeIn ignores a request from that same click. If the
    // balloon is visible again when the time is up, the flag is kept.
    QWidget::hideEvent(event);
    QPointer<AppGroupHelpWC> self(this);
    Platform::DispatchQueue::main()->after(VisibilityGrace / 1000.0, [self] {
        if (self && !self->isVisible())
            self->m_visible = false;
    });
}

void AppGroupHelpWC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NSColorExtra::properColorWithRed(241 / 255.f, 243 / 255.f, 247 / 255.f, 1).toQColor());
    painter.setPen(QColor(0xd3, 0xda, 0xde));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
