/*
 * Runs the program's life from launch to exit: it installs the services, routes opened files,
 * makes the windows and ends the process. Opened applications go to the drag and drop manager,
 * while other files are tried as messages from the helper and lead to the review window.
 * m_needCreateWindowController decides whether launch makes the main window at once or leaves that
 * to a block queued on the main queue. Quitting passes through the review window, if there is one,
 * and then waits for running removals.
 */
#include "Views/Main/AppDelegate.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/MacOSVersion.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/Quelmar.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Views/Main/AutoSelectByDmgWindowInteractor.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Network/PromoManager.h"
#include "Network/UI/NetworkWindows.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/UserNotifications/UserNotificationCenter.h"
#include "Views/Controls/CrashAlertPresenter.h"
#include "Views/Controls/ReportSavePanel.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Dialogs/PrefPaneAlertSheetPresenter.h"
#include "Views/Dialogs/PreremovalCloseAlertPresenter.h"
#include "Views/Dialogs/RemovalAlertsPresenter.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/RemoveFromNotificationWindow.h"
#include "Views/Main/StartScanningInLaunchedAppManager.h"
#include "Views/Main/WindowController.h"
#include "Views/Texts/DialogsLocalizable.h"
#include "Views/Texts/UserNotificationsLocalizable.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace {

// The category starts at warning level, so the qCInfo lines below stay silent unless logging rules
// turn them on.
Q_LOGGING_CATEGORY(lcDelegate, "brisko.app-delegate", QtWarningMsg)

AppDelegate* s_shared = nullptr;

// This program's type in the launch handshake.
constexpr int kLaunchedAppType = 2;
// Counted from the latest start, since registerAdviceToClean replaces the pending reminder at each
// launch.
constexpr int kReminderDays = 28;

// The product's edition that once ran sandboxed left its Application Support
// folder inside its container, under two spellings of its name.
const QString kOldContainerSupport
    = QStringLiteral("Library/Containers/com.oruvex.Brisko/Data/Library/Application Support/");

// Takes the items either as one typed vector or as a list of single variants. Elements that are
// null or of another type are skipped, and a value that is neither form gives an empty vector,
// which removeAppItem ignores.
std::vector<std::shared_ptr<AppsListEntry>> appItemsOf(const QVariant& value)
{
    if (value.canConvert<std::vector<std::shared_ptr<AppsListEntry>>>())
        return value.value<std::vector<std::shared_ptr<AppsListEntry>>>();
    std::vector<std::shared_ptr<AppsListEntry>> items;
    for (const QVariant& element : value.toList()) {
        if (auto item = element.value<std::shared_ptr<AppsListEntry>>())
            items.push_back(std::move(item));
    }
    return items;
}

// The program is drawn in its light look whatever the desktop's theme (the
// Mac's systems before dark mode were always light).
void applyLightAppearance()
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    // Read after the style is set, so that the palette is the one of the style now in force.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// A path of a start's command line taken plain and absolute, as a drop gives
// it: against the start's folder, without "." or a trailing "/". A ".." is
// what the system makes of it, the folder above where the path has led so
// far, links included: dropping the name before it would name another file.
QString plainAbsolutePath(const QString& given)
{
    const QString absolute = QDir::current().absoluteFilePath(given);
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only the part up to the last ".." needs the file system. What follows holds no "..", so
    // cleanPath can tidy it as text without changing which file is meant.
    const qsizetype lastUp = parts.lastIndexOf(QStringLiteral(".."));
    if (lastUp < 0)
        return QDir::cleanPath(absolute);
    // For "/a/b/../c/./d/" this resolves "/a/b/..". If b is a real folder in a real /a, that is
    // "/a" and the result is "/a/c/d"; if b links to "/x/y", it is "/x" and the result is
    // "/x/c/d".
    const QString above
        = QFileInfo(QLatin1Char('/') + parts.first(lastUp + 1).join(QLatin1Char('/'))).canonicalFilePath();
    // Nothing there: no file the list knows either.
    if (above.isEmpty())
        return absolute;
    return QDir::cleanPath(above + QLatin1Char('/') + parts.sliced(lastUp + 1).join(QLatin1Char('/')));
}

} // namespace

AppDelegate::AppDelegate()
    : m_dragAndDropManager(std::make_unique<DragAndDropManager>())
{
    s_shared = this;
    // Lets eventFilter see the application's activation, which is how applicationDidBecomeActive
    // gets called.
    if (qApp)
        qApp->installEventFilter(this);
    // Claims the reminder alone and answers false for other requests. The box is opened from the
    // main queue, after the presenter has returned.
    Platform::UserNotificationCenter::current().setInAppPresenter([this](const Platform::UserNotificationRequest& r) {
        if (r.identifier != reminderIdentifier())
            return false;
        Platform::DispatchQueue::main()->async([this] { presentReminderInApp(); });
        return true;
    });
    Platform::UserNotificationCenter::current().setActionHandler([this](const QString& request, const QString&) {
        if (request == reminderIdentifier())
            makeMainWindowActive();
    });
}

AppDelegate::~AppDelegate()
{
    // The observer, the presenter and the action handler all capture this, so each is taken back
    // before the object goes.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    Platform::UserNotificationCenter::current().setInAppPresenter(nullptr);
    Platform::UserNotificationCenter::current().setActionHandler(nullptr);
    // If another delegate has been made since, its place as the shared one is kept.
    if (s_shared == this)
        s_shared = nullptr;
}

AppDelegate* AppDelegate::shared()
{
    return s_shared;
}

WindowController* AppDelegate::getMainWindowCtrlOfShared()
{
    return s_shared ? s_shared->getMainWindowCtrl() : nullptr;
}

void AppDelegate::processOpenPaths(const QVariantList& paths)
{
    QStringList texts;
    for (const QVariant& path : paths) {
        // Entries that are not strings are dropped rather than converted.
        if (path.typeId() == QMetaType::QString)
            texts << path.toString();
    }
    processOpenPaths(texts);
}

void AppDelegate::processOpenPaths(const QStringList& paths)
{
    QStringList applications;
    for (const QString& given : paths) {
        // A start's command line may name a file relative to its folder or
        // with a trailing "/": the list knows applications by plain
        // absolute paths, as a drop gives them.
        const QString path = given.isEmpty() ? given : plainAbsolutePath(given);
        // Applications are gathered and handed over together after the loop; each other path is
        // handled on its own at once.
        if (ApplicationDirectoryUtils::isApplicationAtPath(path))
            applications << path;
        else
            processWatcherMessageWithPath(path);
    }
    if (applications.isEmpty())
        return;
    // Set after the loop, so that an application among the paths wins over a helper's file, which
    // clears the flag: launch then makes the main window.
    m_needCreateWindowController = true;
    m_dragAndDropManager->uninstallPaths(applications);
}

void AppDelegate::processWatcherMessageWithPath(const QString& path)
{
    // Launch must not make the main window yet; the block queued at the end of this method decides
    // whether it is needed.
    m_needCreateWindowController = false;
    WatcherMessage message;
    if (!m_removeFromNotificationFactory) {
        // Reading a message deletes it: without the window that reviews
        // it, it stays for a start that can.
        qCWarning(lcDelegate)
            << "The review of removals asked for by the helper is not available; showing the main window";
    } else if (message.loadFromPath(path) && !message.getPathsForRemove().empty()) {
        removePaths(message.getPathsForRemove());
    } else {
        qCInfo(lcDelegate) << "Opened file is no message from the helper:" << path;
    }
    // The order on the queue matters: removePaths above has queued its block first, so by now the
    // review window exists if there was anything to review. If it does not, the main window is
    // shown instead, and the start does not end up without a window.
    Platform::DispatchQueue::main()->async([this] {
        if (!m_pFastRemoveWC)
            createWindowController();
    });
}

// Makes the review window's controller on first need and keeps it for later requests. It can still
// be null afterwards, without a factory or when the factory returns none, so callers test
// m_pFastRemoveWC before using it.
void AppDelegate::ensureFastRemoveController()
{
    if (m_pFastRemoveWC)
        return;
    if (!m_removeFromNotificationFactory) {
        qCWarning(lcDelegate)
            << "The review of removals asked for by the helper is not available; showing the main window";
        return;
    }
    m_pFastRemoveWC = m_removeFromNotificationFactory();
    // The menu bar joins its window once it is made.
    if (m_pFastRemoveWC)
        emit fastRemoveControllerCreated(m_pFastRemoveWC.get());
}

void AppDelegate::removePaths(const std::vector<std::shared_ptr<PathForRemove>>& paths)
{
    // The block takes its own copy of the vector: the message that processWatcherMessageWithPath
    // read it from is destroyed before the block runs.
    Platform::DispatchQueue::main()->async([this, paths] {
        if (paths.empty())
            return;
        ensureFastRemoveController();
        if (m_pFastRemoveWC)
            m_pFastRemoveWC->addPathsForRemove(paths);
    });
}

void AppDelegate::removeAppItem(const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    // Feeds the same controller as removePaths, so applications and single paths asked for
    // together end up in one review. An empty list returns before a controller is made.
    Platform::DispatchQueue::main()->async([this, items] {
        if (items.empty())
            return;
        ensureFastRemoveController();
        if (m_pFastRemoveWC)
            m_pFastRemoveWC->addAppItemsForRemove(items);
    });
}

void AppDelegate::onAppInTrashNeedRemove(const QVariantMap& userInfo)
{
    removeAppItem(appItemsOf(userInfo.value(appItemsInTrashKey())));
}

void AppDelegate::applicationDidFinishLaunching()
{
    // Meanwhile the font database fills, which the main window's first
    // text waits for, and the images of its first screen are read.
    FontsFactory::fillFontDatabaseAhead();
    // The images are worth reading ahead only when this launch itself makes the main window,
    // further down.
    if (m_needCreateWindowController)
        WindowController::readImagesAhead();
    NSUserDefaultsSettings::activateMonitorTrashFolder();
    registerAdviceToClean();
    AutoSelectByDmgWindowInteractor::install();
    AutoSelectByDmgManager::shared().scanDownloads();
    applyLightAppearance();
    // The presenter first, so that a crash an earlier run left is offered.
    Quelmar::setAlertPresenter(std::make_shared<CrashAlertPresenter>());
    // These presenters are in place before Quelmar starts and before the first window is made.
    ReportSavePanel::install();
    PreremovalCloseAlertPresenter::install();
    RemovalAlertsPresenter::install(this);
    PrefPaneAlertSheetPresenter::install();
    Quelmar::start();
    fixPreviousBadDecisions();
    NSUserDefaultsSettings::restartMonitorTrashFolderIfNeeded();
    NetworkWindows::install();
    PromoManager::GetInstance();
    // Read while the main window is made; the scan waits for it.
    KnowledgeBase::readSharedInstanceAhead();
    // Skipped when the program was started with just a helper's file; the block queued by
    // processWatcherMessageWithPath then chooses the window.
    if (m_needCreateWindowController)
        createWindowController();
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken, removeAppsInTrashNotificationName(),
        [this](const Platform::Notification& notification) { onAppInTrashNeedRemove(notification.userInfo); });
    // Queued, so that the others are told only after this method has returned.
    Platform::DispatchQueue::main()->async([this] { tellOtherApplicationsThatAppStarted(); });
}

// Asks the review window first, if there is one. Should it refuse, m_terminating is still false,
// so a later call can ask again; once the end is under way, further calls do nothing.
void AppDelegate::terminate()
{
    if (m_terminating)
        return;
    if (!m_pFastRemoveWC) {
        endWhenNoTryRuns();
        return;
    }
    // The answer may come after the delegate is gone.
    const QPointer<AppDelegate> self(this);
    m_pFastRemoveWC->closeBeforeTermination([self](bool mayEnd) {
        if (self && mayEnd)
            self->endWhenNoTryRuns();
    });
}

void AppDelegate::terminateApplication()
{
    if (s_shared) {
        s_shared->terminate();
        return;
    }
    // Without a delegate there is no review window to ask, only running removals to wait for.
    RemoverDisplayInfo::whenNoTryRuns([] { QCoreApplication::exit(0); });
}

void AppDelegate::endWhenNoTryRuns()
{
    // Sets the flag and reads its old value in one step, so the exit is asked for just once even
    // if several answers allow it.
    if (std::exchange(m_terminating, true))
        return;
    if (RemoverDisplayInfo::isAnyTryRunning())
        qCInfo(lcDelegate) << "The program ends once the removals still running have ended";
    // The callback captures nothing, so it does not depend on the delegate still being there.
    RemoverDisplayInfo::whenNoTryRuns([] { QCoreApplication::exit(0); });
}

// Replaces the pending reminder with a fresh one, which restarts the countdown at each launch.
// Without the removals, reminders from earlier starts could still be pending next to the new one.
void AppDelegate::registerAdviceToClean()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime fireDate = now.addDays(kReminderDays);
    const QString title = UserNotificationsLocalizable::adviceToCleanTitle();
    const QString body = UserNotificationsLocalizable::adviceToCleanDescriptionWithAppName(PromoManager::getAppName());

    auto& center = Platform::UserNotificationCenter::current();
    // Two removals for the two forms made below: the older one is marked in its user info, and
    // both carry the identifier.
    center.removePendingNotificationRequestsWithUserInfoKey(reminderIdentifier());
    center.removePendingNotificationRequestsWithIdentifiers({ reminderIdentifier() });

    Platform::NotificationCategory category { reminderIdentifier(),
        { { reminderCheckActionIdentifier(), UserNotificationsLocalizable::adviceToCleanCheckButton(), true } } };
    Platform::UserNotificationRequest request;
    request.identifier = reminderIdentifier();
    request.title = title;
    request.body = body;
    request.defaultSound = true;
    // For 28 days this is 2,419,200 seconds. addDays keeps the local time of day, so a clock
    // change on the way makes it longer or shorter by the shift, usually 3,600.
    request.timeInterval = double(now.msecsTo(fireDate)) / 1000.0;
    request.repeats = true;
    if (MacOSVersion::GetInstance().is_10_14_orHigher()) {
        request.categoryIdentifier = reminderIdentifier();
    } else {
        // The older centre's reminder: Check and Later buttons, found again
        // by its user info.
        category.actions.append(
            { QStringLiteral("Later"), UserNotificationsLocalizable::adviceToCleanLaterButton(), false });
        request.categoryIdentifier = reminderIdentifier();
        request.userInfo.insert(reminderIdentifier(), true);
    }
    // The category goes first, so that the buttons are known when the request that names it is
    // added.
    center.setNotificationCategories({ category });
    center.addNotificationRequest(request);
}

void AppDelegate::presentReminderInApp()
{
    auto* box = new QMessageBox(QMessageBox::Information, UserNotificationsLocalizable::adviceToCleanTitle(),
        UserNotificationsLocalizable::adviceToCleanDescriptionWithAppName(PromoManager::getAppName()));
    // The box has no parent and open() returns at once, so it must delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* check
        = box->addButton(Platform::LiteralTitle::forQt(UserNotificationsLocalizable::adviceToCleanCheckButton()),
            QMessageBox::AcceptRole);
    box->addButton(Platform::LiteralTitle::forQt(UserNotificationsLocalizable::adviceToCleanLaterButton()),
        QMessageBox::RejectRole);
    connect(box, &QMessageBox::buttonClicked, this, [this, check](QAbstractButton* clicked) {
        // The other button, or closing the box, only dismisses the reminder.
        if (clicked == check)
            makeMainWindowActive();
    });
    box->open();
}

// Removes the two old support folders from the container in the user's home. It goes on only if
// the container's path, with links resolved, equals the resolved home plus the fixed rest; a
// missing container resolves to an empty path and ends it here.
void AppDelegate::fixPreviousBadDecisions()
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    if (home.isEmpty())
        return;
    // Reached through a link on the way, a folder of that name would be
    // another one (the user's own Application Support, say): only the
    // container's real folder is looked in.
    const QString support = PathsGenerator::joinPath(home, kOldContainerSupport.chopped(1));
    // The home itself may be a link: with "/u/me" leading to "/data/me", both sides of the
    // comparison start with "/data/me" and still match.
    const QString realHome = QFileInfo(home).canonicalFilePath();
    if (realHome.isEmpty()
        || QFileInfo(support).canonicalFilePath()
            != PathsGenerator::joinPath(realHome, kOldContainerSupport.chopped(1)))
        return;
    // U+200C has no width, so both names look alike on screen yet are different folders.
    const QString withJoiner = QStringLiteral("Bris") + QChar(0x200C) + QStringLiteral("ko");
    for (const QString& name : { withJoiner, QStringLiteral("Brisko") })
        Platform::FileManager::defaultManager().removeItemAtPath(PathsGenerator::joinPath(support, name));
}

void AppDelegate::createWindowController()
{
    // Both the launch and the block queued for a helper's file may call this; the first call makes
    // the window.
    if (m_windowController)
        return;
    m_windowController = std::make_unique<WindowController>();
    // The menu bar joins the window here, above its content.
    emit mainWindowControllerCreated(m_windowController.get());
    QWidget* window = m_windowController->window();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->geometry() : QRect();
    // On a 1440 by 900 screen at the origin, a window of 800 by 600 goes to x = (1440 - 800) / 2 =
    // 320 and y = (900 - 600) / 2 - 30 = 120.
    const QSize size = window->size();
    // Centred, and raised by 30 points.
    window->setGeometry(QRect(
        QPoint(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2 - 30),
        size));
    m_windowController->showWindow();
}

void AppDelegate::tellOtherApplicationsThatAppStarted()
{
    auto& handshake = StartScanningInLaunchedAppManager::shared();
    // The block is set before the launch is announced, and does nothing.
    handshake.setStartScaningBlock([] {});
    handshake.appWithTypeDidFinishLaunching(kLaunchedAppType);
}

// Brings the main window forward on activation only when no other window is on show, so that a
// visible review window, for one, is not covered.
void AppDelegate::applicationDidBecomeActive()
{
    if (!m_windowController)
        return;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        // Qt counts a minimized window as visible, hence the second test: with nothing but
        // minimized windows, the main one comes forward.
        if (window->isVisible() && !window->isMinimized())
            return;
    }
    m_windowController->makeKeyAndOrderFront();
}

void AppDelegate::makeMainWindowActive()
{
    // There is none when the start led to the review window alone, and then nothing is brought
    // forward.
    if (!m_windowController)
        return;
    m_windowController->makeKeyAndOrderFront();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object also sees the events of its other objects, so the
    // receiver is checked too. The event is then passed on as usual.
    if (watched == qApp && event->type() == QEvent::ApplicationActivate)
        applicationDidBecomeActive();
    return QObject::eventFilter(watched, event);
}

void AppDelegate::showConfirmationFinderAlertUsingWindow(
    QWidget* window, bool aboutApplications, std::function<void(bool confirmed)> completion)
{
    // Without a window to carry the sheet, or once the user has asked not to be asked, the answer
    // is yes and completion runs before this method returns. In the other case it runs later, when
    // the sheet is answered.
    if (!window || NSUserDefaultsSettings::dontShowConfirmationFinderAlert()) {
        if (completion)
            completion(true);
        return;
    }
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(aboutApplications
            ? DialogsLocalizable::finderAlertAboutApplicationsTitle()
            : DialogsLocalizable::finderAlertAboutItemsTitle(),
        DialogsLocalizable::finderAlertConfirmButtonTitle(), DialogsLocalizable::finderAlertCancelButtonTitle(),
        aboutApplications ? DialogsLocalizable::finderAlertAboutApplicationsText()
                          : DialogsLocalizable::finderAlertAboutItemsText());
    // The box to stop asking shows from the second time on.
    alert->showsSuppressionButton = NSUserDefaultsSettings::wasConfirmationFinderAlertShown();
    alert->beginSheetModalForWindow(window, [alert, completion](long response) {
        // Recorded on the answer, whichever it is, so the next alert offers the box to stop
        // asking.
        NSUserDefaultsSettings::setWasConfirmationFinderAlertShown(true);
        // Saved with either button; from then on the branch at the top confirms without a sheet.
        if (alert->suppressionButtonChecked)
            NSUserDefaultsSettings::setDontShowConfirmationFinderAlert(true);
        if (completion)
            completion(response == Platform::Alert::DefaultReturn);
    });
}
