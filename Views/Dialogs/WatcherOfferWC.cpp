/*
 * Shows one shared popover with a recommendation or a suggestion and passes the user's answer to a
 * stored completion. A show call sets the texts and the completion, starts the fade-in, then sizes
 * and places the window. The buttons start the fade-out and then answer; a window that lost the
 * focus has closed itself and reports back through the delegate method. The completion block marks
 * an answer as still due, while the visible and fading flags decide whether a show call has to
 * bring the window up.
 */
#include "Views/Dialogs/WatcherOfferWC.h"

#include "Core/NSStringFileSize.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Image.h"
#include "Platform/Workspace/Workspace.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"
#include "Views/Dialogs/WatcherOfferWindow.h"
#include "Views/Texts/WatcherOfferWCLocalizable.h"

#include <QDateTime>
#include <QLabel>
#include <QTextDocument>
#include <QVariantAnimation>

#include <utility>

namespace {

constexpr int Margin = 18;
constexpr int CloseButtonSize = 16;
constexpr int ButtonHeight = 30;
constexpr int ButtonSpacing = 10;

const QString kShowAndSelectLeftoversNotificationName = QStringLiteral("ShowAndSelectLeftovers");
const QString kRemoveAppsInTrashNotificationName = QStringLiteral("RemoveAppsInTrash");

QColor textColor()
{
    return NSColorExtra::commonTextColor().toQColor();
}

// Elements that hold no application entry, or a null one, are left out. A missing key gives an
// invalid variant, whose list is empty, so the result is empty too.
std::vector<std::shared_ptr<AppsListEntry>> applicationsOf(const QVariant& value)
{
    std::vector<std::shared_ptr<AppsListEntry>> applications;
    for (const QVariant& element : value.toList()) {
        if (auto item = element.value<std::shared_ptr<AppsListEntry>>())
            applications.push_back(std::move(item));
    }
    return applications;
}

// The executables of the applications, together.
qint64 numberOfApplications(const std::vector<std::shared_ptr<AppsListEntry>>& applications)
{
    qint64 number = 0;
    for (const auto& application : applications) {
        const auto list = application->getDependencies();
        // An application without a dependency list or without a binaries group adds nothing to the
        // sum.
        const auto executables = list ? list->getGroupWithName(AppDependencyGroup::GetBinariesGroupName()) : nullptr;
        if (executables)
            number += executables->getCountOfItems();
    }
    return number;
}

QString sizeText(const QVariant& value)
{
    return NSStringFileSize::convertToStringFromFileSize(value.toULongLong());
}


// Returns a reference to the pointer itself, so that sharedController can fill the slot and
// forgetSharedForTesting can empty it.
WatcherOfferWC*& sharedSlot()
{
    static WatcherOfferWC* controller = nullptr;
    return controller;
}

} // namespace

WatcherOfferWC& WatcherOfferWC::sharedController()
{
    WatcherOfferWC*& controller = sharedSlot();
    if (!controller)
        controller = new WatcherOfferWC;
    return *controller;
}

void WatcherOfferWC::forgetSharedForTesting()
{
    // The slot is emptied before the destructor runs, so it never holds a pointer to a controller
    // being destroyed. Deleting null, when no controller was made, does nothing.
    delete std::exchange(sharedSlot(), nullptr);
}

WatcherOfferWC::~WatcherOfferWC()
{
    // The window has no parent to delete it. Its labels, buttons and fades are its children and go
    // with it, and its destructor cancels the delayed call it may still owe this delegate.
    delete m_window;
}

WatcherOfferWC::WatcherOfferWC()
{
    windowDidLoad();
}

void WatcherOfferWC::windowDidLoad()
{
    m_window = new WatcherOfferWindow;
    m_window->setWatcherOfferWindowDelegate(this);
    m_markup = std::make_shared<MarkupTextBridge>();
    const QString all = MarkupTextBridge::DefaultTag();
    m_markup->setDefaultParagraphStyleWithAlignment(Platform::TextAlignment::Left, all);
    m_markup->setFont(NSFontOpenSans::openSansWithSize(13), all);
    m_markup->setForegroundColor(NSColorExtra::commonTextColor(), all);
    m_markup->setFont(NSFontOpenSans::openSansSemiboldWithSize(13), QStringLiteral("b"));

    // The loop runs over the addresses of the members, so the assignment at its end fills the
    // members themselves. Word wrap is needed for layoutContent, which asks each label for its
    // height at a given width.
    for (QPointer<QLabel>* label : { &m_titleLabel, &m_subtitleLabel, &m_infoLabel }) {
        QLabel* made = new QLabel(m_window);
        made->setWordWrap(true);
        made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        *label = made;
    }
    // The note keeps this font and colour, since displayInfoText changes just its text and whether
    // it shows.
    m_infoLabel->setFont(NSFontOpenSans::openSansWithSize(11));
    m_infoLabel->setStyleSheet(QStringLiteral("color: #8a8d96;"));
    m_noButton = new WatcherOfferNoCustomButton(m_window);
    m_yesButton = new WatcherOfferYesCustomButton(m_window);
    m_noButton->awakeFromNib();
    m_yesButton->awakeFromNib();
    m_noButton->setTitle(WatcherOfferWCLocalizable::noButtonTitle());
    m_yesButton->setTitle(WatcherOfferWCLocalizable::yesButtonTitle());
    m_closeButton = new Platform::Button(m_window);
    m_closeButton->setImage(Platform::Image::named(QStringLiteral("btn_close_search")));
    m_closeButton->setAlternateImage(Platform::Image::named(QStringLiteral("btn_close_search_click")));
    m_closeButton->setFlat(true);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    connect(m_noButton, &QAbstractButton::clicked, this, &WatcherOfferWC::noButtonPressed);
    connect(m_yesButton, &QAbstractButton::clicked, this, &WatcherOfferWC::yesButtonPressed);
    connect(m_closeButton, &QAbstractButton::clicked, this, &WatcherOfferWC::closeButtonPressed);
}

// Defined here because the header only forward-declares the button class, and the conversion to
// the base pointer needs the full type.
Platform::Button* WatcherOfferWC::yesButton() const
{
    return m_yesButton;
}

Platform::Button* WatcherOfferWC::noButton() const
{
    return m_noButton;
}

// The markup becomes a text document first and then HTML, which the label draws as rich text.
// Names and sizes put into the markup go through prepareString in the callers.
void WatcherOfferWC::setMarkedUpText(QLabel* label, const QString& markup)
{
    QTextDocument document;
    m_markup->convertString(markup).fillDocument(document);
    label->setTextFormat(Qt::RichText);
    label->setText(document.toHtml());
}

// The plain format makes the label show characters such as < as they are, so callers pass names
// unprepared. Format, font and colour are set on each call because the same labels also serve the
// marked-up texts.
void WatcherOfferWC::setPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(NSFontOpenSans::openSansWithSize(13));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColor());
    label->setPalette(palette);
    label->setText(text);
}

void WatcherOfferWC::showControllerAtPosition(const QPoint& point, int type, const QVariantMap& info)
{
    // With an answer still due, this call only closes the popover: the pending completion gets
    // ResponseClosedWithoutAnswer, and the new type and info are dropped.
    if (m_completionBlock) {
        hideItself();
        completedWithResponse(ResponseClosedWithoutAnswer);
        return;
    }
    showControllerAtPosition(point);
    switch (type) {
    case 0:
        showRecommTypeOne();
        break;
    case 1:
        showRecommTypeTwo(info);
        break;
    // Any type other than 0 and 1 lands here, not just 2.
    default:
        showRecommTypeThree(info);
        break;
    }
    // Placed after the texts are set, because the window's height is computed from them.
    placeAtPosition(point);
}

void WatcherOfferWC::showRecommTypeOne()
{
    // Offered once: the button does not come back for it.
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    const QString appName
        = Platform::Workspace::localizedNameOfApplication(Platform::Bundle::mainBundle()->bundlePath());
    setPlainText(m_titleLabel, WatcherOfferWCLocalizable::recommTypeOneTitle());
    setPlainText(m_subtitleLabel, WatcherOfferWCLocalizable::recommTypeOneDescriptionWithAppName(appName));
    displayInfoText(WatcherOfferWCLocalizable::infoLabelText());
    // Only Yes changes the setting; No, the close button and a lost focus leave it as it was.
    m_completionBlock = [](int response) {
        if (response == ResponseYes)
            NSUserDefaultsSettings::setMonitorTrashFolder(true);
    };
}

void WatcherOfferWC::showRecommTypeTwo(const QVariantMap& info)
{
    // The date is stored when the recommendation is shown, in seconds since the epoch, so it
    // counts whatever the answer will be.
    NSUserDefaultsSettings::setLastRecommendationTwoDate(uint64_t(QDateTime::currentSecsSinceEpoch()));
    const auto applications = applicationsOf(info.value(RecommendationsManager::kAppItemsInTrashKey));
    // This number counts executables, not applications: two applications with 1 and 3 binaries
    // give 4, while the title names just the first of them.
    const qint64 number = numberOfApplications(applications);
    const QString name
        = applications.empty() ? WatcherOfferWCLocalizable::defaultAppName() : applications.front()->displayName();
    setMarkedUpText(m_titleLabel,
        WatcherOfferWCLocalizable::recommTypeTwoTitleWithAppName(MarkupTextBridge::prepareString(name), number));
    setMarkedUpText(m_subtitleLabel,
        WatcherOfferWCLocalizable::recommTypeTwoDescriptionWithAppName(
            MarkupTextBridge::prepareString(PromoManager::getAppName()),
            MarkupTextBridge::prepareString(sizeText(info.value(RecommendationsManager::kTotalSizeKey))), number));
    displayInfoText(QString());
    // The map is captured by value, so it can still be posted when the answer comes, long after
    // the caller's map is gone.
    m_completionBlock = [info](int response) {
        if (response == ResponseYes)
            Platform::NotificationCenter::defaultCenter().post(kRemoveAppsInTrashNotificationName, info);
    };
}

void WatcherOfferWC::showRecommTypeThree(const QVariantMap& info)
{
    NSUserDefaultsSettings::setLastRecommendationThreeDate(uint64_t(QDateTime::currentSecsSinceEpoch()));
    // The title is marked up while the description is plain, so only the size needs preparing.
    setMarkedUpText(m_titleLabel,
        WatcherOfferWCLocalizable::recommTypeThreeTitleWithSize(
            MarkupTextBridge::prepareString(sizeText(info.value(RecommendationsManager::kLeftoversSizeKey)))));
    setPlainText(m_subtitleLabel, WatcherOfferWCLocalizable::recommTypeThreeDescription());
    displayInfoText(QString());
    m_completionBlock = [](int response) {
        if (response == ResponseYes)
            Platform::NotificationCenter::defaultCenter().post(kShowAndSelectLeftoversNotificationName);
    };
}

void WatcherOfferWC::showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
    const QPoint& point, qint64 appsCount, Completion completion)
{
    // Here both sides get an answer: the new completion is told at once that it was closed without
    // an answer, then the popover is hidden and the pending one is told the same.
    if (m_completionBlock) {
        if (completion)
            completion(ResponseClosedWithoutAnswer);
        hideItself();
        completedWithResponse(ResponseClosedWithoutAnswer);
        return;
    }
    // Stored only after the check above, which would otherwise take the new completion for a
    // pending one.
    m_completionBlock = std::move(completion);
    showControllerAtPosition(point);
    setPlainText(m_titleLabel,
        WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsTitleWithAppName(
            PromoManager::getAppName(), appsCount));
    setPlainText(m_subtitleLabel, WatcherOfferWCLocalizable::suggestionToAddRunningAppFolderIntoLocationsDescription());
    displayInfoText(QString());
    placeAtPosition(point);
}

void WatcherOfferWC::showControllerAtPosition(const QPoint&)
{
    // A popover fading out comes back instead of closing under the new one.
    if (m_visible && !m_fadingOut)
        return;
    m_visible = true;
    m_fadingOut = false;
    // Stopping an animation does not emit finished, so the handler of a fade-out, which would
    // close the window, no longer runs.
    if (m_fade)
        m_fade->stop();
    // Set before show, so that the window does not flash at full opacity before the first step of
    // the fade.
    m_window->setWindowOpacity(0);
    m_window->show();
    auto* fade = new QVariantAnimation(m_window);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(Platform::AnimationDuration::milliseconds(FadeInDuration));
    QPointer<WatcherOfferWindow> window = m_window;
    connect(fade, &QVariantAnimation::valueChanged, m_window,
        [window](const QVariant& value) { window->setWindowOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, m_window, [window] {
        window->setWindowOpacity(1.0);
        window->update();
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Leaves the completion alone; the callers run it afterwards. The window counts as visible until
// the fade ends, with m_fadingOut telling a show call that it may bring it back.
void WatcherOfferWC::hideItself()
{
    RecommendationsManager::sharedManager().someRecommendationProcessed();
    Platform::NotificationCenter::defaultCenter().post(
        NSUserDefaultsSettings::kHideRecommendationWithTypeNotificationName);
    if (m_fade)
        m_fade->stop();
    m_fadingOut = true;
    auto* fade = new QVariantAnimation(m_window);
    // Starts from the present opacity: a popover closed at 0.4 during its fade-in goes from 0.4 to
    // 0 without a jump.
    fade->setStartValue(m_window->windowOpacity());
    fade->setEndValue(0.0);
    fade->setDuration(Platform::AnimationDuration::milliseconds(FadeOutDuration));
    QPointer<WatcherOfferWindow> window = m_window;
    connect(fade, &QVariantAnimation::valueChanged, m_window,
        [window](const QVariant& value) { window->setWindowOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        m_window->close();
        m_visible = false;
        m_fadingOut = false;
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void WatcherOfferWC::displayInfoText(const QString& text)
{
    m_infoLabel->setText(text);
    m_infoLabel->setHidden(text.isEmpty());
}

void WatcherOfferWC::yesButtonPressed()
{
    // Hiding comes before the answer. If the completion shows the popover again, the show call
    // finds it fading out and revives it; in the other order it would see a visible window, do
    // nothing, and the hiding would then close it.
    hideItself();
    completedWithResponse(ResponseYes);
}

void WatcherOfferWC::noButtonPressed()
{
    hideItself();
    completedWithResponse(ResponseNo);
}

void WatcherOfferWC::closeButtonPressed()
{
    hideItself();
    completedWithResponse(ResponseClose);
}

void WatcherOfferWC::completedWithResponse(int response)
{
    // Cleared first: the block may show the popover again.
    const Completion block = std::move(m_completionBlock);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. A
    // completion therefore runs at most once, and a later call finds nothing to run.
    m_completionBlock = nullptr;
    if (block)
        block(response);
}

// The window has already closed itself by now, so the notices of hideItself are repeated here
// without its fade. If a button has answered before, no completion is left to run.
void WatcherOfferWC::watcherOfferWindowShouldBeClosedAutomatically(WatcherOfferWindow&)
{
    RecommendationsManager::sharedManager().someRecommendationProcessed();
    Platform::NotificationCenter::defaultCenter().post(
        NSUserDefaultsSettings::kHideRecommendationWithTypeNotificationName);
    m_visible = false;
    completedWithResponse(ResponseClosedWithoutAnswer);
}

void WatcherOfferWC::placeAtPosition(const QPoint& point)
{
    // The layout sets the height used on the next line. For the point (200, 800) and a height of
    // 160, the window goes to (190, 605) and its lower edge lies at 765, 35 above the point.
    layoutContent();
    m_window->move(point.x() - OffsetLeft, point.y() - OffsetUp - m_window->height());
    m_window->raise();
    m_window->activateWindow();
}

void WatcherOfferWC::layoutContent()
{
    const int textWidth = Width - 2 * Margin;
    // The title is narrower to leave room for the close button: 380 - 36 = 344 for the texts, 344
    // - 16 - 8 = 320 for the title.
    const int titleWidth = textWidth - CloseButtonSize - 8;
    int y = Margin;
    const int titleHeight = m_titleLabel->heightForWidth(titleWidth);
    m_titleLabel->setGeometry(Margin, y, titleWidth, titleHeight);
    y += titleHeight + 8;
    const int subtitleHeight = m_subtitleLabel->heightForWidth(textWidth);
    m_subtitleLabel->setGeometry(Margin, y, textWidth, subtitleHeight);
    y += subtitleHeight;
    // isHidden tells the label's own state; isVisible would also be false whenever the window is
    // off screen.
    if (!m_infoLabel->isHidden()) {
        const int infoHeight = m_infoLabel->heightForWidth(textWidth);
        m_infoLabel->setGeometry(Margin, y + 10, textWidth, infoHeight);
        y += 10 + infoHeight;
    }
    y += 16;
    // Buttons are at least 74 wide and are laid out from the right edge. With both at 74, Yes
    // starts at 380 - 18 - 74 = 288 and No at 288 - 10 - 74 = 204.
    const int yesWidth = std::max(74, m_yesButton->sizeHint().width());
    const int noWidth = std::max(74, m_noButton->sizeHint().width());
    m_yesButton->setGeometry(Width - Margin - yesWidth, y, yesWidth, ButtonHeight);
    m_noButton->setGeometry(Width - Margin - yesWidth - ButtonSpacing - noWidth, y, noWidth, ButtonHeight);
    m_closeButton->setGeometry(Width - Margin + 6 - CloseButtonSize, Margin - 6, CloseButtonSize, CloseButtonSize);
    const int bottomMargin = m_infoLabel->isHidden() ? BottomMarginWithoutNote : Margin;
    // The arrow's strip is added below the body. A title of 20 and a subtitle of 40 without a note
    // put the buttons at 18 + 20 + 8 + 40 + 16 = 102, and the height is 102 + 30 + 19 + 9 = 160.
    m_window->resize(Width, y + ButtonHeight + bottomMargin + WatcherOfferWindow::ArrowHeight);
}
