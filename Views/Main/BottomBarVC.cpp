/*
 * Keeps the bottom bar in step with the selection for removal and offers recommendations.
 * Notifications about a changed selection or changed container data lead to one refresh, which
 * reads a summary from a replaceable provider and sets the label, the marked-up text and the
 * Remove button from it. A press on Remove goes to the delegate. Recommendations and scan
 * locations arrive through small forwarder objects that the bar owns and that may outlive it. The
 * recommendation button's visibility decides where the label starts, so changes to it are followed
 * by a new layout.
 */
#include "Views/Main/BottomBarVC.h"

#include "Core/AppNotification.h"
#include "Core/NSStringFileSize.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PreferenceItem.h"
#include "Core/ScanLocationManager.h"
#include "Core/ScanLocationManagerListener.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/Leftovers/RecommendationListenerProtocol.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/UI/Image.h"
#include "Views/Controls/BlinkingButton.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarProtocol.h"
#include "Views/Main/BottomBarStatusLabel.h"
#include "Views/Dialogs/WatcherOfferWC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/BottomBarLocalizable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// The bar's face towards the recommendations, which hold it weakly.
class RecommendationForwarder : public RecommendationListenerProtocol {
public:
    explicit RecommendationForwarder(BottomBarVC* bar)
        : m_bar(bar)
    {
    }
    void showAlertButtonForRecommendationType(int32_t type, const QVariantMap& info) override
    {
        if (m_bar)
            m_bar->showAlertButtonForRecommendationType(type, info);
    }

private:
    // Becomes null when the bar is destroyed, so a late call through a forwarder still held
    // elsewhere does nothing.
    QPointer<BottomBarVC> m_bar;
};

BottomBarVC::SelectionSummary trashManagerSummary()
{
    const auto trash = TrashManager::sharedInstance();
    BottomBarVC::SelectionSummary summary;
    summary.countOfSelectedApps = trash->countOfSelectedApps();
    summary.countOfPartlySelectedApps = trash->countOfPartlySelectedApps();
    summary.countOfSelectedItems = trash->countOfSelectedItems();
    // A negative total becomes 0 before the cast; cast directly, -1 would turn into the largest
    // unsigned value.
    summary.totalSize = uint64_t(std::max<int64_t>(0, trash->totalSize()));
    summary.isAllSizeKnown = trash->isAllSizeKnown();
    return summary;
}

BottomBarVC::SelectionSummaryProvider& provider()
{
    // One provider serves all bars in the process. It is created on first use, with the removal's
    // own counts as the default.
    static BottomBarVC::SelectionSummaryProvider instance = trashManagerSummary;
    return instance;
}

class LocationForwarder : public ScanLocationManagerListener {
public:
    explicit LocationForwarder(BottomBarVC* bar)
        : m_bar(bar)
    {
    }
    void locationManager(ScanLocationManager&, const QStringList& foundLocations) override
    {
        if (m_bar)
            m_bar->locationManagerFoundLocations(foundLocations);
    }

private:
    QPointer<BottomBarVC> m_bar;
};

// Escaped as a value inside marked-up text.
QString prepared(QString text)
{
    // The ampersand must go first. "a<b" becomes "a&lt;b"; in the other order the ampersand of
    // "&lt;" would be escaped again, giving "a&amp;lt;b".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return text;
}

constexpr int kButtonWidth = 132;
constexpr int kButtonHeight = 34;
constexpr int kAlertButtonSize = 28;
constexpr int kAlertButtonSpacing = 14;

} // namespace

BottomBarVC::BottomBarVC(QWidget* parent)
    : NSViewWindowNotDraggable(parent)
    , m_statusLabel(new BottomBarStatusLabel(this))
    , m_removeButton(new QPushButton(this))
    , m_alertButton(new BlinkingButton(this))
    , m_locationListener(std::make_shared<LocationForwarder>(this))
    , m_recommendationListener(std::make_shared<RecommendationForwarder>(this))
{
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        m_removeButton, UIAccessibilityID::buttonShowSelectedItems());
    m_removeButton->setText(Platform::LiteralTitle::forQt(BottomBarLocalizable::remove()));
    m_removeButton->setCursor(Qt::PointingHandCursor);
    m_removeButton->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans-Semibold"), 14));
    m_removeButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #3d82d6; border: 1px solid #2f6fbd; border-radius: 5px; }"
        "QPushButton:hover { background: #3577c8; }"
        "QPushButton:pressed { background: #2c66ad; }"
        "QPushButton:disabled { color: #f4f5fa; background: #b7c9e1; border-color: #aabcd6; }"));
    connect(m_removeButton, &QPushButton::clicked, this, &BottomBarVC::removeButtonPressed);
    m_alertButton->setImage(Platform::Image::named(QStringLiteral("btn_recommendation")));
    m_alertButton->setAlternateImage(Platform::Image::named(QStringLiteral("btn_recommendation_click")));
    m_alertButton->setFlat(true);
    m_alertButton->setCursor(Qt::PointingHandCursor);
    m_alertButton->setFocusPolicy(Qt::NoFocus);
    m_alertButton->setHidden(true);
    connect(m_alertButton, &QAbstractButton::clicked, this, &BottomBarVC::alertButtonPressed);
    // Gives the label and the button their first state, since the observers below act only on
    // later changes.
    updateRemoveStatus();

    // The listener is added before the rescan is requested, so it is already in place for the
    // results.
    ScanLocationManager::shared().addListener(m_locationListener);
    ScanLocationManager::shared().requestRescan();
    auto& center = Platform::NotificationCenter::defaultCenter();
    // The three observers share one token, which lets the destructor remove them together.
    center.addObserver(m_observerToken, AppNotification::ItemSelectionChangedNotificationName(),
        [this](const Platform::Notification&) { updateRemoveStatus(); });
    center.addObserver(m_observerToken, AppNotification::ContainerDataChangedNotificationName(),
        [this](const Platform::Notification&) { updateRemoveStatus(); });
    center.addObserver(m_observerToken, NSUserDefaultsSettings::kHideRecommendationWithTypeNotificationName,
        [this](const Platform::Notification& notification) { hideAlertButtonWithType(notification.userInfo); });
}

BottomBarVC::~BottomBarVC()
{
    // The observer blocks hold a plain pointer to the bar, so they must be gone before the bar is.
    // The forwarders hold a guarded pointer instead.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    ScanLocationManager::shared().removeListener(m_locationListener);
}

void BottomBarVC::setSelectionSummaryProvider(SelectionSummaryProvider value)
{
    // An empty function brings the default back, so the provider can be called without a test.
    // Bars that already exist show the new figures at their next refresh.
    provider() = value ? std::move(value) : SelectionSummaryProvider(trashManagerSummary);
}

// Reads the summary once, so text, visibility and button state come from the same figures. With
// three whole applications selected and a known size, the runs are the application count, " - "
// and the bold size. One partly selected application is enough to switch the count from
// applications to files.
void BottomBarVC::updateRemoveStatus()
{
    const SelectionSummary summary = provider()();
    QList<BottomBarStatusLabel::Run> runs;
    runs.append({ summary.countOfPartlySelectedApps < 1
            ? BottomBarLocalizable::applicationsSelectedCount(summary.countOfSelectedApps)
            : BottomBarLocalizable::filesSelectedCount(summary.countOfSelectedItems),
        false });
    m_statusMarkedUpText = prepared(runs.first().text);
    // The size is left out while some sizes are unknown, as the sum would be too small, and when
    // it is 0.
    if (summary.totalSize != 0 && summary.isAllSizeKnown) {
        const QString size = NSStringFileSize::convertToStringFromFileSize(summary.totalSize);
        runs.append({ QStringLiteral(" - "), false });
        runs.append({ size, true });
        m_statusMarkedUpText += QStringLiteral(" - <b>%1</b>").arg(prepared(size));
    }
    m_statusLabel->setRuns(runs);
    // The label hides only when there is neither size nor item, while the button depends on the
    // item count alone.
    m_statusLabel->setHidden(summary.totalSize == 0 && summary.countOfSelectedItems == 0);
    m_removeButton->setEnabled(summary.countOfSelectedItems != 0);
}

void BottomBarVC::removeButtonPressed()
{
    if (m_delegate)
        m_delegate->bottomBarRemoveButtonPressed(this, m_removeButton);
}

void BottomBarVC::showAppInFinderPressed()
{
    // The controller is held by a guarded pointer and may be gone or not set, and its list may be
    // missing too.
    if (m_controller && m_controller->appsListVC())
        m_controller->appsListVC()->showInFinderSelectedApp();
}

void BottomBarVC::tryToShowRecommendationsAfterSomeDelay()
{
    // The queued block holds the listener weakly. If the bar goes before the block runs, the lock
    // fails and nothing is asked for, unless someone else still holds the listener.
    std::weak_ptr<RecommendationListenerProtocol> listener = m_recommendationListener;
    Platform::DispatchQueue::main()->async([listener] {
        if (const auto held = listener.lock())
            RecommendationsManager::sharedManager().tryToShowRecommendationWithListener(held);
    });
}

void BottomBarVC::showAlertButtonForRecommendationType(int type, const QVariantMap& info)
{
    // The recommendation on the button stays until it is dealt with.
    if (!m_alertButton->isHidden())
        return;
    // Type and info are kept for the press on the button and for matching a later request to hide
    // it.
    m_recommType = type;
    m_recommInfo = info;
    m_alertButton->setHidden(false);
    // The summary has to move right to make room for the button.
    layoutSubviews();
}

void BottomBarVC::hideAlertButtonWithType(const QVariantMap& userInfo)
{
    // A notification about another type leaves the button as it is.
    if (!userInfo.isEmpty()
        && userInfo.value(NSUserDefaultsSettings::kHideRecommendationTypeKey).toInt() != m_recommType)
        return;
    // Reached with an empty info, whatever the type shown, or with an info that names the type
    // shown.
    m_alertButton->setHidden(true);
    layoutSubviews();
}

bool BottomBarVC::isAlertButtonHidden() const
{
    // Tells whether the button itself was hidden, not whether it can be seen now: in a window not
    // yet on screen it still counts as shown.
    return m_alertButton->isHidden();
}

void BottomBarVC::alertButtonPressed()
{
    // The figures of the lists as they are now, as the overview gives them.
    const auto current
        = RecommendationsManager::sharedManager().currentInfoOfRecommendationType(m_recommType, m_recommInfo);
    // No current info means the recommendation no longer applies, so the button goes away and no
    // popover opens.
    if (!current) {
        m_alertButton->setHidden(true);
        layoutSubviews();
        return;
    }
    // The fresh info replaces the stored one, so the popover and the next press start from it.
    m_recommInfo = *current;
    // The anchor is the button's lower left corner in screen coordinates.
    WatcherOfferWC::sharedController().showControllerAtPosition(
        m_alertButton->mapToGlobal(QPoint(0, m_alertButton->height())), m_recommType, m_recommInfo);
}

void BottomBarVC::locationManagerFoundLocations(const QStringList& locations)
{
    m_additionalLocations = locations;
}

bool BottomBarVC::shouldShowAddLocationSuggestion() const
{
    // Both are needed: at least one location from the latest report, and the preference still on.
    return !m_additionalLocations.isEmpty()
        && UserDefaultsSettings::showSuggestionToAddRunningAppFolderPreference()->value();
}

void BottomBarVC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The top row of pixels is the separator; the bar's colour fills the rest from row 1 down.
    painter.fillRect(QRect(0, 0, width(), 1), MainWindowStyle::bottomBarSeparatorColor());
    painter.fillRect(QRect(0, 1, width(), height() - 1), MainWindowStyle::bottomBarColor());
}

void BottomBarVC::resizeEvent(QResizeEvent* event)
{
    NSViewWindowNotDraggable::resizeEvent(event);
    layoutSubviews();
}

void BottomBarVC::layoutSubviews()
{
    // Everything is placed from the right: at a width of 800 the button starts at 648, 20 short of
    // the edge.
    const int buttonX = width() - kButtonWidth - 20;
    m_removeButton->setGeometry(buttonX, (height() - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    // The recommendation button opens its popover over the window, so it
    // stands at the left end, before the summary.
    m_alertButton->setGeometry(16, (height() - kAlertButtonSize) / 2, kAlertButtonSize, kAlertButtonSize);
    const int labelX = m_alertButton->isHidden() ? 20 : 16 + kAlertButtonSize + kAlertButtonSpacing;
    // At a width of 800 the label runs from 20 for 608, or from 58 for 570 while the
    // recommendation button shows, ending 20 before the Remove button. On a very narrow bar the
    // width stops at 0 and does not go negative.
    m_statusLabel->setGeometry(labelX, (height() - 30) / 2, qMax(0, buttonX - 20 - labelX), 30);
}

void BottomBarVC::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}
