/*
 * Shows the progress of a scan as an animated picture, a spinner and one line of text. Reports
 * from the separator reach a registered listener, move to the main queue and enter
 * setCurrentScanningDirectory(), which queues once more before showText() stores the full text and
 * layoutViews() shortens it to fit. The picture is decoded in the background, and a request
 * counter lets only the newest result through. Weak pointers guard the queued text changes,
 * because the pane may be gone when they run.
 */
#include "Views/Details/DependenciesScanningStateViewController.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ScanningDirectoryNameListener.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Views/Details/AnimatedPictureView.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Main/AppDelegate.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Main/WindowController.h"
#include "Views/Texts/ScanningStateLocalizable.h"

#include <QFile>
#include <QLabel>
#include <QPointer>

namespace {

// Held weakly by the separator; reaches the pane, if it still exists, on
// the main queue.
class ScanningLineForwarder : public ScanningDirectoryNameListener {
public:
    explicit ScanningLineForwarder(DependenciesScanningStateViewController* pane)
        : m_pane(pane)
    {
    }

    void onScanningDirectoryChangedWithDirectoryName(const QString& directoryName) override { show(directoryName); }
    void onStartSearchingForDependencies() override
    {
        show(ScanningStateLocalizable::scanningDirectoryDescriptionForScanningServiceFiles());
    }

private:
    void show(const QString& text)
    {
        // The block captures a copy of the weak pointer and not the forwarder, so it does not
        // depend on the forwarder still existing when it runs.
        QPointer<DependenciesScanningStateViewController> pane = m_pane;
        Platform::DispatchQueue::main()->async([pane, text] {
            if (pane)
                pane->setCurrentScanningDirectory(text);
        });
    }

    QPointer<DependenciesScanningStateViewController> m_pane;
};

qreal mainWindowScale()
{
    const WindowController* controller = AppDelegate::getMainWindowCtrlOfShared();
    // Without a main window the scale counts as 1.0, which selects the plain picture.
    return controller && controller->window() ? controller->window()->devicePixelRatioF() : 1.0;
}

} // namespace

DependenciesScanningStateViewController::DependenciesScanningStateViewController(QWidget* parent)
    : QWidget(parent)
    , m_gifView(new AnimatedPictureView(this))
    , m_textLabel(new QLabel(this))
    , m_progressIndicator(new SpinningProgressIndicator(this, 18))
    , m_listener(std::make_shared<ScanningLineForwarder>(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, MainWindowStyle::dependenciesBackgroundColor());
    setPalette(background);

    m_textLabel->setObjectName(QStringLiteral("scanningLine"));
    m_textLabel->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans"), 14));
    QPalette text = m_textLabel->palette();
    text.setColor(QPalette::WindowText, MainWindowStyle::commonTextColor());
    m_textLabel->setPalette(text);
    m_textLabel->setAlignment(Qt::AlignCenter);
    // This already lays out the views, so the picture view, label and spinner must all exist by
    // now.
    showText(ScanningStateLocalizable::scanningDirectoryDescriptionForScanningApplications());
    m_progressIndicator->startAnimation();
    reloadAnimation();
    Platform::NotificationCenter::defaultCenter().addObserver(m_backingObserver,
        MainDraggableWindow::didChangeBackingPropertiesNotificationName(),
        [this](const Platform::Notification&) { reloadAnimation(); });

    // Registered last, once the widgets that a report changes are set up.
    DependenciesTreeSeparator::setSharedScanningDirectoryNameListener(m_listener);
}

DependenciesScanningStateViewController::~DependenciesScanningStateViewController() = default;

void DependenciesScanningStateViewController::onScanningDirectoryChangedWithDirectoryName(const QString& name)
{
    // Takes the same route as the separator's own reports, so a direct call also ends up on the
    // main queue.
    m_listener->onScanningDirectoryChangedWithDirectoryName(name);
}

void DependenciesScanningStateViewController::onStartSearchingForDependencies()
{
    m_listener->onStartSearchingForDependencies();
}

void DependenciesScanningStateViewController::setCurrentScanningDirectory(const QString& text)
{
    // The change is queued even for a caller on the main queue, so the label may still hold the
    // old text when this returns.
    QPointer<DependenciesScanningStateViewController> self = this;
    Platform::DispatchQueue::main()->async([self, text] {
        if (!self)
            return;
        // Only an exact match is replaced; the path of a folder inside the Trash is shown as it
        // is.
        if (text == PathsGenerator::GetInstance().buildTrashDirectory())
            self->showText(ScanningStateLocalizable::scanningDirectoryDescriptionForScanningApplications());
        else
            self->showText(text);
    });
}

void DependenciesScanningStateViewController::showText(const QString& text)
{
    m_textLabel->setToolTip(text);
    // The label itself holds the shortened text, so the full one is kept as a property. Each
    // layout shortens it afresh, and a widened pane shows more of it again.
    m_textLabel->setProperty("fullText", text);
    layoutViews();
}

void DependenciesScanningStateViewController::reloadAnimation()
{
    m_gifView->removeAllAnimations();
    // The scale is truncated: 1.5 becomes 1 and takes the plain picture, 2.0 takes the @2x one.
    const bool retina = int(mainWindowScale()) > 1;
    // Only the latest request shows its frames.
    const int request = ++m_animationRequest;
    GIFAnimation::decodeInBackground(gifResource(retina ? QStringLiteral("mondrake_AppStore_movie3_resized@2x")
                                                        : QStringLiteral("mondrake_AppStore_movie3_resized")),
        false, this, [this, request](GIFAnimation animation) {
            // If requests 1 and 2 overlap and 1 finishes last, it no longer equals the counter and
            // its frames are dropped.
            if (request == m_animationRequest)
                m_gifView->setAnimation(std::move(animation));
        });
}

GIFAnimation DependenciesScanningStateViewController::createGIFAnimation(const QByteArray& data)
{
    return createGIFAnimation(data, false);
}

GIFAnimation DependenciesScanningStateViewController::createGIFAnimation(
    const QByteArray& data, bool showOnlyFirstFrame)
{
    return GIFAnimation::fromData(data, showOnlyFirstFrame);
}

QByteArray DependenciesScanningStateViewController::gifResource(const QString& name)
{
    const QString path = MainWindowStyle::resourcePath(name, QStringLiteral("gif"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void DependenciesScanningStateViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void DependenciesScanningStateViewController::layoutViews()
{
    // Centres the picture, then lifts it by 30: a height of 600 gives 150 - 30 = 120, and the text
    // line starts at 120 + 300 + 8 = 428.
    const int gifTop = (height() - m_gifViewHeight) / 2 + m_gifViewYPos;
    m_gifView->setGeometry(0, gifTop, width(), m_gifViewHeight);
    const int lineTop = gifTop + m_gifViewHeight + 8;
    const int spinner = m_progressIndicator->width();
    // Keeps 80 free for the sides and 10 between spinner and text. A pane 500 wide with a spinner
    // of 18 leaves 392; a very narrow pane gives 0, not a negative width.
    const int available = qMax(0, width() - 80 - spinner - 10);
    const QString full = m_textLabel->property("fullText").toString();
    const QString shown = m_textLabel->fontMetrics().elidedText(full, Qt::ElideMiddle, available);
    m_textLabel->setText(shown);
    const int textWidth = qMin(available, m_textLabel->fontMetrics().horizontalAdvance(shown) + 4);
    // Centres spinner and text as one group: in that pane a text width of 200 gives (500 - 200 -
    // 18 - 10) / 2 = 136, and the text starts at 164.
    const int left = (width() - textWidth - spinner - 10) / 2;
    m_progressIndicator->move(left, lineTop + (24 - spinner) / 2);
    m_textLabel->setGeometry(left + spinner + 10, lineTop, textWidth, 24);
}
