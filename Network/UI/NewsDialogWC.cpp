/*
 * Runs the news window: creates it at the first display, fills it with the downloaded page or a
 * fallback text, and fits its frame to the page around a remembered anchor point. An automatic
 * display that finds the home folder inaccessible leaves a flag behind and is tried again when
 * access changes. Reloads, viewport resizes and the end of loading all meet in
 * recalculateWindowFrame(), which works from m_position, m_anchor and m_isLoaded. Clicked links go
 * through decidePolicyForNavigation(), which either acts on them itself or lets the window load
 * them.
 */
#include "Network/UI/NewsDialogWC.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Network/HTMLDownloader.h"
#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/PromoManager.h"
#include "Network/UI/NewsWindow.h"
#include "Network/UI/PageBrowser.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/WindowController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <utility>

namespace {

std::shared_ptr<HTMLDownloader> newsDownloader()
{
    return PromoManager::GetInstance()->getNewsDowloader();
}

QSize pageSize()
{
    const auto downloader = newsDownloader();
    return downloader ? HTMLDownloader::pageSizeOf(*downloader) : QSize();
}

} // namespace

namespace {

// Returns the pointer by reference, so that sharedController() can fill the slot and
// forgetSharedForTesting() can empty it.
NewsDialogWC*& sharedSlot()
{
    static NewsDialogWC* controller = nullptr;
    return controller;
}

} // namespace

NewsDialogWC* NewsDialogWC::sharedController()
{
    NewsDialogWC*& controller = sharedSlot();
    if (!controller)
        controller = new NewsDialogWC();
    return controller;
}

void NewsDialogWC::forgetSharedForTesting()
{
    delete std::exchange(sharedSlot(), nullptr);
}

QString NewsDialogWC::NewsHtmlChangedNotificationName()
{
    return PromoManager::kNewsHtmlChangedNotificationName;
}

NewsDialogWC::NewsDialogWC() = default;

NewsDialogWC::~NewsDialogWC()
{
    // The callback holds a bare this, so it has to be withdrawn before the object goes.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

void NewsDialogWC::loadWindow()
{
    // Closing only hides the window, so a later display stops here and reuses the page already
    // loaded.
    if (m_window)
        return;
    m_window = new NewsWindow();
    const QSize size = pageSize();
    m_window->resize(size.isEmpty() ? QSize(400, 401) : size);
    connect(m_window->browser(), &PageBrowser::linkRequested, this, [this](const QUrl& url) {
        if (decidePolicyForNavigation(url) == Navigation::LoadInWindow && m_window)
            m_window->browser()->setSource(url);
    });
    // Without this reset showAtPosition() would take the window for shown and ignore later
    // requests.
    connect(m_window, &NewsWindow::closed, this, [this] { m_visible = false; });
    reloadContent();
    Platform::NotificationCenter::defaultCenter().addObserver(
        m_observerToken, NewsHtmlChangedNotificationName(), [this](const Platform::Notification&) { reloadContent(); });
}

void NewsDialogWC::showAtPosition(const QPointF& point, const QPointF& anchor)
{
    if (m_visible)
        return;
    m_position = point;
    m_anchor = anchor;
    m_visible = true;
    loadWindow();
    // Starts fully transparent, so the move to the final frame below is not seen before the fade
    // begins.
    m_window->setWindowOpacity(0);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // The animation deletes itself when stopped and the QPointer then turns null, so only one
    // still running is reached here.
    if (m_fade)
        m_fade->stop();
    m_fade = new QPropertyAnimation(m_window, "windowOpacity", m_window);
    m_fade->setDuration(Platform::AnimationDuration::milliseconds(kFadeInSeconds));
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
    // A reused window is not reloaded, so it moves to the new point only through this call.
    recalculateWindowFrame();
    PromoManager::GetInstance()->markNewsAsReaded();
}

void NewsDialogWC::showAutomatically()
{
    if (DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue())
        showWindowAutomatically();
    else
        NSUserDefaultsPromoManagerDefaults::setIsNeedAutoShowNews(true);
}

void NewsDialogWC::notifyThatAccessToHomeFolderChanged()
{
    if (!NSUserDefaultsPromoManagerDefaults::isNeedAutoShowNews())
        return;
    // Cleared before the retry: if the folder is still inaccessible, showAutomatically() sets the
    // flag again and the display stays pending.
    NSUserDefaultsPromoManagerDefaults::setIsNeedAutoShowNews(false);
    showAutomatically();
}

void NewsDialogWC::showWindowAutomatically()
{
    QPointF point;
    QPointF anchor(0.5, 0.5);
    WindowController* main = AppDelegate::getMainWindowCtrlOfShared();
    if (main && main->window()) {
        // The news window's top-right corner 30 points inside the main window's.
        const QRect frame = main->window()->frameGeometry();
        point = QPointF(frame.x() + frame.width() - 30, frame.y() + 30);
        anchor = QPointF(1, 1);
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        point = screen ? QRectF(screen->availableGeometry()).center() : QPointF();
    }
    showAtPosition(QPointF(float(point.x()), float(point.y())), anchor);
}

void NewsDialogWC::reloadContent()
{
    if (!m_window)
        return;
    m_isLoaded = false;
    recalculateWindowFrame();
    const auto downloader = newsDownloader();
    const QUrl page = downloader ? downloader->getHtmlURL() : QUrl();
    if (page.isEmpty() || !m_window->browser()->loadPageFile(page))
        m_window->browser()->loadHtmlText(kFallbackHtml);
    registerFixForScroller();
    // The page has loaded once the main loop turns, as a web view reports it.
    const int generation = ++m_loadGeneration;
    // Only the latest reload may report its end. If two reloads take the numbers 4 and 5 before
    // the main queue runs, the call holding 4 no longer matches and does nothing.
    Platform::dispatchAsyncMain([self = QPointer<NewsDialogWC>(this), generation] {
        if (self && self->m_loadGeneration == generation)
            self->webViewDidFinishLoad();
    });
}

void NewsDialogWC::webViewDidFinishLoad()
{
    m_isLoaded = true;
    recalculateWindowFrame();
}

// Watches the browser's viewport, which narrows when a vertical scroll bar appears, so that the
// window can widen by the bar's width. It runs at each reload and moves the filter to the current
// viewport.
void NewsDialogWC::registerFixForScroller()
{
    if (m_contentView)
        m_contentView->removeEventFilter(this);
    m_contentView = m_window ? m_window->browser()->viewport() : nullptr;
    if (!m_contentView)
        return;
    m_contentView->installEventFilter(this);
    recalculateWindowFrame();
}

bool NewsDialogWC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentView && event->type() == QEvent::Resize) {
        // Put off to the main queue because the recalculation may resize the browser, and so the
        // viewport, whose resize event is still being handled here.
        Platform::dispatchAsyncMain([self = QPointer<NewsDialogWC>(this)] {
            if (self)
                self->recalculateWindowFrame();
        });
    }
    return QObject::eventFilter(watched, event);
}

void NewsDialogWC::recalculateWindowFrame()
{
    if (!m_window)
        return;
    PageBrowser* browser = m_window->browser();
    const QRect window = m_window->geometry();
    // The scroll bar's width is what the viewport lacks: a browser 615 wide with a viewport of 600
    // gives 15, which is added to the page's width.
    const int scroller = m_contentView ? std::max(0, browser->width() - m_contentView->width()) : 0;
    const int border = window.height() - browser->height();
    const QSize page = pageSize();
    // One pixel narrower until the page has loaded, so the end of loading changes the frame and
    // lays the page out again: 599, then 600 for a page 600 wide.
    const double width = scroller + page.width() - (m_isLoaded ? 0 : 1);
    const double height = border + page.height();
    // The anchor's y counts from the bottom, as the Mac measures it.
    const double x = float(m_position.x() - m_anchor.x() * width);
    // For the point (500, 400) and a frame of 400 by 300, anchor (1, 1) gives the origin (100,
    // 400) and anchor (0.5, 0.5) gives (300, 250).
    const double y = float(m_position.y() - (1 - m_anchor.y()) * height);
    const QRect frame(qRound(x), qRound(y), qRound(width), qRound(height));
    // Ends the cycle of resize event and recalculation once the frame has settled.
    if (frame == window)
        return;
    m_window->setGeometry(frame);
    browser->setGeometry(m_window->rect());
}

NewsDialogWC::Navigation NewsDialogWC::decidePolicyForNavigation(const QUrl& url)
{
    // A file outside the page's folder is dropped here and does not reach the system's opener
    // below.
    if (url.scheme() == QLatin1String("file"))
        return m_window && m_window->browser()->isInsidePageFolder(url) ? Navigation::LoadInWindow : Navigation::Ignore;
    if (url.toString(QUrl::FullyEncoded) == QLatin1String("app://close")) {
        if (m_window)
            m_window->close();
        return Navigation::Close;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        Platform::URLOpener::shared()->openURL(url);
        return Navigation::OpenOutside;
    }
    return Navigation::Ignore;
}
