#include "Views/Dialogs/RemoveFromNotificationWC.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Dialogs/CloseAlertForRemoveFromNotificationWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/HoverImageTracker.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/TitleBarButtons.h"
#include "Views/Main/WindowController.h"
#include "Views/Texts/DialogsLocalizable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr int WindowWidth = 820;
constexpr int WindowHeight = 600;
constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 460;
// The title bar the buttons and the name sit in, as high as the main
// window's tool bar.
constexpr int TitleBarHeight = 40;

} // namespace

// The window itself: its content reaches into the title bar, which holds
// the program's own red, yellow and green buttons and the product's name;
// its close goes through the review's closing rules, Escape reaches the
// review, and the review fills the rest.
class RemoveFromNotificationWC::Window : public MainDraggableWindow, private MainWindowEvents {
public:
    explicit Window(RemoveFromNotificationWC* owner)
        : MainDraggableWindow(this)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("RemoveFromNotificationWC"));
        setWindowTitle(PromoManager::getAppNameWithProSuffix());
        setMinimumSize(MinimumWidth, MinimumHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(WindowWidth, WindowHeight);
        m_title = new QLabel(PromoManager::getAppNameWithProSuffix(), this);
        m_title->setObjectName(QStringLiteral("RemoveFromNotificationWindowTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = m_title->font();
        font.setPointSize(13);
        font.setBold(true);
        m_title->setFont(font);
        m_titleBar = std::make_unique<TitleBarButtons>(this, TitleBarHeight);
        connect(m_titleBar->quit, &QToolButton::clicked, this, [this] {
            if (m_owner)
                m_owner->closeWithOkBlock({});
        });
        connect(m_titleBar->minimize, &QToolButton::clicked, this, [this] {
            if (m_owner)
                m_owner->minimizerButtonHandler();
        });
        connect(m_titleBar->fullScreen, &QToolButton::clicked, this, [this] {
            if (m_owner)
                m_owner->fullScreenButtonHandler();
        });
        setControllButtonsImages();
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [this] { cancelOperation(); });
    }
    void forget() { m_owner = nullptr; }

    const TitleBarButtons& titleBar() const { return *m_titleBar; }
    // Where the review goes: all of the window below the title bar.
    QRect reviewArea() const { return rect().adjusted(0, menuBarHeight() + TitleBarHeight, 0, 0); }

    // The program's menus, above the title bar unless the desktop shows
    // them in a global menu; sheets hang below them.
    void setMenuBar(QMenuBar* bar)
    {
        m_menuBar = bar;
        bar->show();
        setProperty(Platform::WidgetModalRunner::kSheetTopOffsetProperty, menuBarHeight());
        layOut();
    }
    QMenuBar* menuBar() const { return m_menuBar; }

    // The buttons' images and hover images for the modifier keys and the
    // window's state now.
    void setControllButtonsImages() { m_titleBar->setImages(isFullScreen(), WindowController::isOptionKeyHeld()); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Hidden by the program itself when it is done; a person's close
        // asks the review first.
        event->ignore();
        if (m_owner)
            m_owner->closeWithOkBlock({});
    }
    void resizeEvent(QResizeEvent* event) override
    {
        MainDraggableWindow::resizeEvent(event);
        layOut();
    }

private:
    int menuBarHeight() const
    {
        return m_menuBar && !m_menuBar->isNativeMenuBar() ? m_menuBar->sizeHint().height() : 0;
    }
    void layOut()
    {
        const int top = menuBarHeight();
        if (m_menuBar && top > 0)
            m_menuBar->setGeometry(0, 0, width(), top);
        m_title->setGeometry(0, top, width(), TitleBarHeight);
        m_titleBar->setTitleBarTop(top);
        if (m_owner && m_owner->removeDialogVC())
            m_owner->removeDialogVC()->setGeometry(reviewArea());
        m_titleBar->raise();
    }

    // MainWindowEvents: Escape reaches the review; the main window's key
    // notifications are not posted from here.
    void keyDown(QKeyEvent*) override { }
    void cancelOperation() override
    {
        if (m_owner && m_owner->removeDialogVC())
            m_owner->removeDialogVC()->escPressed();
    }
    void flagsChanged() override { setControllButtonsImages(); }
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) override
    {
        if ((oldState ^ newState) & Qt::WindowFullScreen) {
            setControllButtonsImages();
            m_titleBar->fullScreenTracking->setImage(QStringLiteral("btn_green"));
        }
    }
    void windowDidEndLiveResize() override { m_titleBar->fullScreenTracking->setImage(QStringLiteral("btn_green")); }
    void windowDidChangeBackingProperties() override
    {
        update();
        setControllButtonsImages();
    }

    RemoveFromNotificationWC* m_owner;
    QLabel* m_title = nullptr;
    std::unique_ptr<TitleBarButtons> m_titleBar;
    QPointer<QMenuBar> m_menuBar;
};

std::shared_ptr<RemoveFromNotificationWC> RemoveFromNotificationWC::create()
{
    return std::make_shared<RemoveFromNotificationWC>();
}

RemoveFromNotificationWC::RemoveFromNotificationWC()
    : m_removeData(std::make_shared<RemoveFromNotificationInfoData>())
{
}

RemoveFromNotificationWC::~RemoveFromNotificationWC()
{
    // Released from inside the review's own calls: the window and the
    // review go on a later turn of the main loop.
    if (m_window) {
        m_window->forget();
        m_window->hide();
        m_window->deleteLater();
    }
}

void RemoveFromNotificationWC::setMenuBarMaker(MenuBarMaker maker)
{
    m_menuBarMaker = std::move(maker);
    giveMenuBar();
}

void RemoveFromNotificationWC::giveMenuBar()
{
    if (!m_window || m_window->menuBar() || !m_menuBarMaker)
        return;
    if (QMenuBar* bar = m_menuBarMaker(m_window))
        m_window->setMenuBar(bar);
}

QWidget* RemoveFromNotificationWC::window() const
{
    return m_window.data();
}

SelectedFilesVC* RemoveFromNotificationWC::removeDialogVC() const
{
    return m_removeDialogVC.data();
}

namespace {

// A bundle of the application other than the one the message names is
// still installed: one that is there and not in the Trash.
bool hasOtherCopyInstalled(const AppsListEntry& item, const QString& namedPath)
{
    const auto list = item.getDependencies();
    const auto binaries = list ? list->getGroupWithName(AppDependencyGroup::GetBinariesGroupName()) : nullptr;
    for (int64_t index = 0; binaries && index < binaries->getCountOfItems(); ++index) {
        const QString path = binaries->getItemWithIndex(index)->getPath();
        if (path != namedPath && NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path)
            && !PathsGenerator::GetInstance().pathInTrash(path))
            return true;
    }
    return false;
}

// Another application that is still installed claims the file too: it
// stays, whatever the request asks for.
bool isSharedWithAnInstalledApplication(const AppDependencyItem& related, const AppsListEntry& item)
{
    std::set<std::shared_ptr<AppsContainer>> holders;
    related.addAppItemsToSet(holders);
    return std::any_of(holders.begin(), holders.end(), [&item](const std::shared_ptr<AppsContainer>& holder) {
        return holder.get() != &item && !holder->isLeftover() && !holder->isGroupContainer();
    });
}

} // namespace

void RemoveFromNotificationWC::addPathsForRemove(const std::vector<std::shared_ptr<PathForRemove>>& paths)
{
    const auto manager = AppsListManager::GetInstance();
    // The related files of an application another copy of which is still
    // installed are that copy's too: only the bundle named goes.
    std::vector<NamedApplication> applications;
    auto addApplication = [&applications](const std::shared_ptr<AppsListEntry>& item, const QString& namedPath) {
        const auto same = [&item](const NamedApplication& earlier) { return earlier.item == item; };
        if (item && !hasOtherCopyInstalled(*item, namedPath)
            && std::none_of(applications.begin(), applications.end(), same))
            applications.push_back({ item, namedPath, {} });
    };
    for (const auto& path : paths) {
        if (!path)
            continue;
        m_removeData->itemsCollector().addItem(FastRemoveItem::initWithPathForRemove(path));
        if (!manager || !ApplicationDirectoryUtils::isApplicationAtPath(path->path()))
            continue;
        const auto identifier = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path->path());
        if (!identifier)
            continue;
        for (const auto& list : { manager->getList(), manager->getLeftovers() }) {
            if (list)
                addApplication(list->getAppWithIdentifier(identifier), path->path());
        }
    }
    for (NamedApplication& application : applications) {
        application.files = addRelatedFilesOf(*application.item);
        m_namedApplications.push_back(std::move(application));
    }
    makeKeyAndShow();
}

void RemoveFromNotificationWC::addAppItemsForRemove(const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    for (const auto& item : items) {
        if (item)
            addRelatedFilesOf(*item);
    }
    makeKeyAndShow();
}

std::vector<std::shared_ptr<FastRemoveItem>> RemoveFromNotificationWC::addRelatedFilesOf(const AppsListEntry& item)
{
    std::vector<std::shared_ptr<FastRemoveItem>> added;
    const auto list = item.getDependencies();
    if (!list)
        return added;
    // In the order of the groups' types, so that the review is the same
    // from one run to the next.
    QStringList names = list->getFastNamesOfGroups();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return AppDependencyGroup::GetGroupTypeByName(a) < AppDependencyGroup::GetGroupTypeByName(b);
    });
    for (const QString& name : names) {
        const auto group = list->getGroupWithName(name);
        if (!group)
            continue;
        for (int64_t index = 0; index < group->getCountOfItems(); ++index) {
            const auto related = group->getItemWithIndex(index);
            if (!related || related->checkIsRemovedByUser() || isSharedWithAnInstalledApplication(*related, item))
                continue;
            added.push_back(FastRemoveItem::initWithDependencyItem(related, name));
            m_removeData->itemsCollector().addItem(added.back());
        }
    }
    return added;
}

bool RemoveFromNotificationWC::withdrawFilesOfApplicationsInstalledAgain()
{
    std::vector<std::shared_ptr<FastRemoveItem>> withdrawn;
    std::erase_if(m_namedApplications, [&withdrawn](const NamedApplication& named) {
        if (!hasOtherCopyInstalled(*named.item, named.path))
            return false;
        withdrawn.insert(withdrawn.end(), named.files.begin(), named.files.end());
        return true;
    });
    if (withdrawn.empty())
        return false;
    m_removeData->itemsCollector().removeItems(withdrawn);
    return true;
}

void RemoveFromNotificationWC::makeKeyAndShow()
{
    if (!m_window) {
        m_window = new Window(this);
        m_pCloseAlertWC = CloseAlertForRemoveFromNotificationWC::create();
        giveMenuBar();
        // Centred on the screen the first time it comes up.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    if (!showFreshReview())
        m_requestGrewDuringTry = true;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool RemoveFromNotificationWC::showFreshReview()
{
    // A running removal keeps its review; what arrived meanwhile is held by
    // the collector and shown once the try has ended.
    if (m_removeDialogVC && !m_removeDialogVC->isPossibleToClose())
        return false;
    putFreshReview();
    return true;
}

void RemoveFromNotificationWC::putFreshReview()
{
    m_requestGrewDuringTry = false;
    if (m_removeDialogVC) {
        m_removeDialogVC->hide();
        m_removeDialogVC->deleteLater();
    }
    // The model outlives its reviews: what the last one removed is not
    // what the fresh one has removed.
    m_removeData->setIsSuccessfullyRemoved(false);
    m_removeDialogVC = new SelectedFilesVC(m_window);
    m_removeDialogVC->setPresenterController(shared_from_this());
    m_removeDialogVC->setRemoveFromNotificationInfo(m_removeData);
    m_removeDialogVC->setGeometry(m_window->reviewArea());
    m_removeDialogVC->awakeFromNib();
    m_removeDialogVC->show();
    // The first button's Return works within the review.
    m_removeDialogVC->outlineView()->setFocus();
}

void RemoveFromNotificationWC::onReviewTryEnded()
{
    if (m_requestGrewDuringTry)
        showFreshReview();
}

bool RemoveFromNotificationWC::replaceReviewBeforeTry()
{
    // The review's rows are what the user sees and confirms: files taken
    // out of the request must leave the rows before anything is removed.
    if (!withdrawFilesOfApplicationsInstalledAgain())
        return false;
    putFreshReview();
    return true;
}

void RemoveFromNotificationWC::processCloseActionWithCompletion(std::function<void()> completion)
{
    closeWindow(std::move(completion));
}

void RemoveFromNotificationWC::closeBeforeTermination(std::function<void(bool)> answer)
{
    if (!m_removeDialogVC || !m_window || !m_window->isVisible()) {
        answer(true);
        return;
    }
    if (Platform::ModalRunner::shared()->attachedSheet(m_window)) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    if (m_removeDialogVC->isPossibleToClose()) {
        answer(true);
        return;
    }
    // Stops the removal and asks; Yes closes the window through this
    // controller, No goes on removing.
    m_removeDialogVC->hideAnimationWithCompletion(std::move(answer));
}

void RemoveFromNotificationWC::closeWithOkBlock(const std::function<void()>& /*block*/)
{
    if (!m_removeDialogVC) {
        closeWindow();
        return;
    }
    // The review stops a running removal and asks first; when it agrees it
    // has the window closed through its presenter, this controller.
    m_removeDialogVC->hideAnimationWithCompletion({});
}

bool RemoveFromNotificationWC::isFirstResponderAndHasSelectedItem() const
{
    return m_removeDialogVC && m_removeDialogVC->hasSelectedAppAndFirstResponder();
}

void RemoveFromNotificationWC::minimizerButtonHandler()
{
    if (!m_window)
        return;
    m_window->showMinimized();
    m_window->titleBar().minimizeTracking->setHovered(false);
    m_window->titleBar().minimizeTracking->setImage(QStringLiteral("btn_yellow"));
}

void RemoveFromNotificationWC::fullScreenButtonHandler()
{
    if (!m_window)
        return;
    m_window->titleBar().fullScreenTracking->setHovered(false);
    // Option outside full screen zooms; otherwise full screen is toggled.
    if (WindowController::isOptionKeyHeld() && !m_window->isFullScreen()) {
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
        return;
    }
    if (m_window->isFullScreen())
        m_window->showNormal();
    else
        m_window->showFullScreen();
}

QToolButton* RemoveFromNotificationWC::quitButton() const
{
    return m_window ? m_window->titleBar().quit : nullptr;
}

QToolButton* RemoveFromNotificationWC::minimizeButton() const
{
    return m_window ? m_window->titleBar().minimize : nullptr;
}

QToolButton* RemoveFromNotificationWC::fullScreenButton() const
{
    return m_window ? m_window->titleBar().fullScreen : nullptr;
}

HoverImageTracker* RemoveFromNotificationWC::fullScreenButtonTracking() const
{
    return m_window ? m_window->titleBar().fullScreenTracking : nullptr;
}

void RemoveFromNotificationWC::refreshTitleBarButtons()
{
    if (m_window)
        m_window->setControllButtonsImages();
}

void RemoveFromNotificationWC::releaseByDelegate()
{
    AppDelegate* delegate = AppDelegate::shared();
    if (delegate && delegate->getFastRemoveCtrl().get() == this)
        delegate->closeFastRemoveCtrl();
}

void RemoveFromNotificationWC::closeWindow(std::function<void()> closed)
{
    const auto self = shared_from_this();
    AppDelegate* delegate = AppDelegate::shared();
    if (delegate && delegate->isMainWindowOpened()) {
        delegate->makeMainWindowActive();
        const auto runner = Platform::ModalRunner::shared();
        if (QObject* sheet = m_window ? runner->attachedSheet(m_window) : nullptr)
            runner->endSheet(sheet, Platform::Alert::ModalResponseAbort);
        if (m_window)
            m_window->hide();
        releaseByDelegate();
        if (closed)
            closed();
        return;
    }
    if (NSUserDefaultsSettings::dontShowAlertForRemoveFromNotification()) {
        AppDelegate::terminateApplication();
        return;
    }
    std::weak_ptr<RemoveFromNotificationWC> weakSelf = self;
    if (!m_pCloseAlertWC)
        m_pCloseAlertWC = CloseAlertForRemoveFromNotificationWC::create();
    // The sheet keeps the choice whichever button was pressed.
    m_pCloseAlertWC->showForWindow(m_window, [weakSelf, closed](long response) {
        const auto controller = weakSelf.lock();
        if (response != CloseAlertForRemoveFromNotificationWC::kResponseYes) {
            AppDelegate::terminateApplication();
            return;
        }
        if (AppDelegate* delegate = AppDelegate::shared())
            delegate->createWindowController();
        if (!controller)
            return;
        if (controller->m_window)
            controller->m_window->hide();
        controller->releaseByDelegate();
        if (closed)
            closed();
    });
}
