/*
 * Shows a downloaded page in a titled window, centred on the screen and sized to the page. A
 * request first goes through the event loop and then waits until no modal dialog is active; only
 * then is the single window created or brought forward. The automatic path asks beforehand whether
 * the page's version is still due. Links reach decidePolicyForNavigation(), which lets only files
 * of the page's folder load in the window.
 */
#include "Network/UI/ToolvaneDialogWC.h"

#include "Network/HTMLDownloader.h"
#include "Network/NSUserDefaultsToolvaneDefaults.h"
#include "Network/PromoManager.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/PageBrowser.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Workspace/URLOpener.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// How long a display waits for a modal dialog to end before it looks again.
constexpr int kModalRetryMs = 250;

QPointer<ToolvaneDialogWC>& sharedWindow()
{
    static QPointer<ToolvaneDialogWC> window;
    return window;
}

std::shared_ptr<HTMLDownloader> toolvaneDownloader()
{
    return PromoManager::GetInstance()->getToolvaneDownloader();
}

// Looks again every kModalRetryMs while a modal dialog is active: one that ends after 600 ms is
// noticed at the check at about 750 ms. With qApp as context, a pending check is dropped when the
// application object goes.
void showWhenNoModalRuns()
{
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalRetryMs, qApp, &showWhenNoModalRuns);
        return;
    }
    ToolvaneDialogWC::pleaseShowWindowSafe();
}

} // namespace

QString ToolvaneDialogWC::ToolvaneHtmlChangedNotificationName()
{
    return PromoManager::kToolvaneHtmlChangedNotificationName;
}

ToolvaneDialogWC::ToolvaneDialogWC()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , m_pBrowser(new PageBrowser(this))
    , m_hiddenCloseButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("ToolvaneDialogWC"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(PromoManager::getAppNameWithProSuffix());
    // The window's own close command (Command-W), as a button nobody sees.
    m_hiddenCloseButton->setShortcut(QKeySequence::Close);
    // Shrunk to nothing instead of hidden, because Qt does not trigger the shortcut of a hidden
    // widget.
    m_hiddenCloseButton->setFixedSize(0, 0);
    m_hiddenCloseButton->setFlat(true);
    m_hiddenCloseButton->setFocusPolicy(Qt::NoFocus);
    connect(m_hiddenCloseButton, &QPushButton::clicked, this, [this] { hiddenCloseButtonPressed(); });
    connect(m_pBrowser, &PageBrowser::linkRequested, this, [this](const QUrl& url) {
        if (decidePolicyForNavigation(url))
            m_pBrowser->setSource(url);
    });
    const QSize page = HTMLDownloader::pageSizeOf(*toolvaneDownloader());
    resize(page.isEmpty() ? QSize(733, 381) : page);
    // The browser must match the window before reloadContent(), which takes any difference in
    // height for a border and would add it to the page's height.
    m_pBrowser->setGeometry(rect());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Comes after the centring, since reloadContent() resizes the window around its present
    // centre.
    reloadContent();
    Platform::NotificationCenter::defaultCenter().addObserver(m_observerToken, ToolvaneHtmlChangedNotificationName(),
        [this](const Platform::Notification&) { onHtmlChanged(); });
}

ToolvaneDialogWC::~ToolvaneDialogWC()
{
    // The observer's callback captures this, so it must not outlive the window.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
}

ToolvaneDialogWC* ToolvaneDialogWC::shared()
{
    return sharedWindow();
}

void ToolvaneDialogWC::forgetSharedForTesting()
{
    delete sharedWindow().data();
}

void ToolvaneDialogWC::pleaseShowWindow()
{
    // The zero timer lets the caller finish first; the window comes up in a later turn of the
    // event loop.
    QTimer::singleShot(0, qApp, &showWhenNoModalRuns);
}

void ToolvaneDialogWC::pleaseShowWindowSafe()
{
    if (!sharedWindow())
        sharedWindow() = new ToolvaneDialogWC();
    ToolvaneDialogWC* window = sharedWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void ToolvaneDialogWC::pleaseShowWindowIfNeedAutomatically()
{
    const int version = toolvaneDownloader()->getVersion();
    if (NSUserDefaultsToolvaneDefaults::isNeedShowToolvaneDialogAutomaticallyWithVersion(version)) {
        // The version is recorded at the request, not at the display, which a modal dialog may
        // still hold up.
        NSUserDefaultsToolvaneDefaults::notifyToolvaneDialogDataThatShowedAutomaticallyVersion(version);
        pleaseShowWindow();
        return;
    }
    NSUserDefaultsToolvaneDefaults::notifyAboutToolvaneTryToShowAutomatically();
}

void ToolvaneDialogWC::closeToolvaneWC()
{
    if (sharedWindow())
        sharedWindow()->close();
}

void ToolvaneDialogWC::reloadContent()
{
    const QRect frame = geometry();
    const int border = frame.height() - m_pBrowser->height();
    const QSize page = HTMLDownloader::pageSizeOf(*toolvaneDownloader());
    const QSize size(page.width(), border + page.height());
    const QPointF centre = QRectF(frame).center();
    // Keeps the centre in place: a frame at (100, 100) of 733 by 381 has its centre at (466.5,
    // 290.5), so a page of 533 by 281 puts the origin at (200, 150). QRectF keeps the halves that
    // QRect's integer centre would lose.
    const QPoint origin(qRound(centre.x() - size.width() / 2.0), qRound(centre.y() - size.height() / 2.0));
    setGeometry(QRect(origin, size));
    m_pBrowser->setGeometry(rect());
    const QUrl url = toolvaneDownloader()->getHtmlURL();
    // A missing address and a file that cannot be shown both end in the news window's fallback
    // text.
    if (url.isEmpty() || !m_pBrowser->loadPageFile(url))
        m_pBrowser->loadHtmlText(NewsDialogWC::kFallbackHtml);
}

bool ToolvaneDialogWC::decidePolicyForNavigation(const QUrl& url)
{
    if (url.scheme() == QLatin1String("file"))
        return m_pBrowser->isInsidePageFolder(url);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        Platform::URLOpener::shared()->openURL(url);
    // False also after an address was opened outside, so that the browser keeps its present page.
    return false;
}

void ToolvaneDialogWC::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolvaneDialogWC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With the browser as high as the window, the border computed in reloadContent() is zero.
    m_pBrowser->setGeometry(rect());
}
