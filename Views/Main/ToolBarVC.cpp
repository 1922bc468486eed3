/*
 * Lays out and paints the strip and turns presses on its buttons into calls to the news, support
 * and help-desk windows. What it shows comes from PromoManager: the title is read again when the
 * program becomes active, the news state when one of two notifications arrives, and both once at
 * construction. Category changes are passed on to the applications list of a controller that is
 * set from outside.
 */
#include "Views/Main/ToolBarVC.h"

#include "Core/AppNotification.h"
#include "Network/PromoManager.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/ToolvaneDialogWC.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Widgets/ApplicationActivation.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/ToolBarLocalizable.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

// Posted when a new news page was downloaded.
const QString kNewsHtmlChangedNotificationName = QStringLiteral("news-html-changed-notification");
constexpr int kButtonSize = 28;

QToolButton* toolButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    return button;
}

} // namespace

ToolBarVC::ToolBarVC(QWidget* parent)
    : QWidget(parent)
    , m_labelTitle(new QLabel(this))
    , m_newsButton(toolButton(this))
    , m_newsBadge(new QLabel(this))
    , m_supportButton(toolButton(this))
    , m_helpDeskButton(toolButton(this))
{
    m_labelTitle->setAlignment(Qt::AlignCenter);
    m_labelTitle->setFont(MainWindowStyle::fontWithName(QStringLiteral("HelveticaNeue-Medium"), 14));
    QPalette title = m_labelTitle->palette();
    title.setColor(QPalette::WindowText, MainWindowStyle::toolbarTitleTextColor());
    m_labelTitle->setPalette(title);
    // Mouse events pass through the title to the strip, so a press on the text counts as a press
    // on the background.
    m_labelTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_newsButton->setToolTip(ToolBarLocalizable::newsTooltip());
    m_helpDeskButton->setToolTip(ToolBarLocalizable::helpDeskTooltip());
    // The badge overlaps the news button; a click on it has to reach the button.
    m_newsBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_supportButton->setIcon(
        QIcon(MainWindowStyle::imageNamed(QStringLiteral("btn_support"), m_supportButton->iconSize(), 2)));
    m_helpDeskButton->setIcon(
        QIcon(MainWindowStyle::imageNamed(QStringLiteral("btn_helpdesk"), m_helpDeskButton->iconSize(), 2)));
    m_supportButton->setObjectName(QStringLiteral("supportButton"));
    m_helpDeskButton->setObjectName(QStringLiteral("helpDeskButton"));
    connect(m_newsButton, &QToolButton::clicked, this, &ToolBarVC::newsButtonPressed);
    connect(m_supportButton, &QToolButton::clicked, this, &ToolBarVC::supportButtonPressed);
    connect(m_helpDeskButton, &QToolButton::clicked, this, &ToolBarVC::helpDeskButtonPressed);

    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, kNewsHtmlChangedNotificationName,
        [this](const Platform::Notification&) { updateNewsButtonAppearance(); });
    center.addObserver(m_observerToken, AppNotification::NewsWasMarkedAsReadNotificationName(),
        [this](const Platform::Notification&) { updateNewsButtonAppearance(); });
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            updateToolbarInterface();
    });
    updateToolbarInterface();
    updateNewsButtonAppearance();
}

ToolBarVC::~ToolBarVC()
{
    // The observer blocks capture this, so they must go before the object does. The connection to
    // qApp needs no such step, as this is its context object and Qt ends it.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void ToolBarVC::updateToolbarInterface()
{
    m_supportButton->setToolTip(ToolBarLocalizable::premiumSupportTooltip());
    m_labelTitle->setText(PromoManager::getAppNameWithProSuffix());
}

void ToolBarVC::updateNewsButtonAppearance()
{
    const bool fresh = PromoManager::GetInstance()->isHasFreshNews();
    m_newsButton->setVisible(fresh);
    // Hidden until it has been placed below, and left hidden when there is no fresh news.
    m_newsBadge->setVisible(false);
    if (!fresh)
        return;
    m_newsButton->setIcon(QIcon(MainWindowStyle::imageNamed(QStringLiteral("btn_news1"), m_newsButton->iconSize(), 2)));
    // A quarter of the badge lies outside the button's top right corner.
    const QRect button = m_newsButton->geometry();
    const QSize badge = m_newsBadge->size();
    // QRect::right() is left + width - 1, hence the + 1. For a button at x 100, y 6, 28 wide, and
    // a badge of 16 by 16, the badge goes to x 128 - 12 = 116 and y 6 - 4 = 2, so 4 points stick
    // out at the right and the top.
    m_newsBadge->move(int(button.right() + 1 - 0.75 * badge.width()), int(button.top() - 0.25 * badge.height()));
    m_newsBadge->setVisible(true);
    // The badge is a sibling of the button, which lets it reach past the button's edge, but its
    // place on top has to be secured by raising it.
    m_newsBadge->raise();
}

void ToolBarVC::newsButtonPressed()
{
    // The news window's top-right corner 5 points below the button's bottom-right corner.
    const QPoint corner = m_newsButton->mapToGlobal(QPoint(m_newsButton->width(), m_newsButton->height()));
    NewsDialogWC::sharedController()->showAtPosition(QPointF(corner.x(), corner.y() + 5), QPointF(1, 1));
    // The news state is read again after the window was asked to show, so the button goes once no
    // fresh news is left.
    updateNewsButtonAppearance();
}

void ToolBarVC::supportButtonPressed()
{
    Platform::ApplicationActivation::activateIgnoringOtherApps();
    SupportDialogWC::pleaseShowWindow();
}

void ToolBarVC::helpDeskButtonPressed()
{
    ToolvaneDialogWC::pleaseShowWindow();
}

void ToolBarVC::onCategorySwitch(CategorySwitchInterface*, unsigned selectedType)
{
    // The QPointer turns null when the applications screen is deleted; a switch is then ignored,
    // as it is before setController().
    if (m_controller)
        m_controller->appsListVC()->showScreenState(selectedType);
}

void ToolBarVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), MainWindowStyle::toolbarBackgroundColor());
    painter.fillRect(QRect(0, height() - 1, width(), 1), MainWindowStyle::bottomBarSeparatorColor());
}

void ToolBarVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Equal margins of 120 keep the title centred in the strip and clear of the buttons, which
    // take 16 + 3 * 28 + 2 * 6 = 112 at the right. Below a width of 240 the title gets no width
    // rather than a negative one.
    m_labelTitle->setGeometry(120, 0, qMax(0, width() - 240), height());
    const int y = (height() - kButtonSize) / 2;
    // From the right edge inwards: in a strip of 800 by 40, help desk is at x 756, support at 722
    // and news at 688, all at y 6.
    m_helpDeskButton->setGeometry(width() - 16 - kButtonSize, y, kButtonSize, kButtonSize);
    m_supportButton->setGeometry(width() - 16 - 2 * kButtonSize - 6, y, kButtonSize, kButtonSize);
    m_newsButton->setGeometry(width() - 16 - 3 * kButtonSize - 12, y, kButtonSize, kButtonSize);
}

void ToolBarVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}
