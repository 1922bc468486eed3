/*
 * Shows a sheet that asks for disk access, with a bouncing icon that can be dragged out as a link
 * to the program's bundle. windowDidLoad sets up texts, geometry and connections, then starts the
 * bounce and a timer that tests for access. The close button and that timer both end in closeSelf,
 * while a drag that finishes with access granted is reported to the icon's listener, which is this
 * window.
 */
#include "Views/Dialogs/FullDiskAccessWindowController.h"
#include "Views/Controls/OpenFailureAlert.h"

#include "Core/FullDiskAccessManager.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButton.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int kLogoSide = 96;
constexpr double kBounceSeconds = 1.2;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The instructions' markup as rich text: the link to the privacy settings,
// the product's name in bold, centred lines.
QString richTextOfBody(const QString& body, const QUrl& link)
{
    QString html = body;
    // Only a bare tag is matched. The address is escaped because it goes inside a quoted
    // attribute; with no valid link the tag keeps no target and the text cannot be clicked.
    html.replace(QStringLiteral("<a>"),
        link.isValid() ? QStringLiteral("<a href=\"%1\" style=\"color:#3A78D6; text-decoration:none\">")
                             .arg(escaped(link.toString()))
                       : QStringLiteral("<a>"));
    // Rich text treats a newline as a plain space, so line breaks need their own tag.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div align=\"center\" style=\"line-height:140%\">") + html + QStringLiteral("</div>");
}

QString mainBundlePath()
{
    // The program runs from <bundle>/Contents/MacOS.
    QDir folder(QCoreApplication::applicationDirPath());
    // From /Applications/Name.app/Contents/MacOS the first step gives Contents and the second the
    // bundle itself.
    folder.cdUp();
    folder.cdUp();
    return folder.absolutePath();
}

} // namespace

DraggableLogoView::DraggableLogoView(QWidget* parent)
    : QLabel(parent)
    , m_bundleUrl(QUrl::fromLocalFile(mainBundlePath()))
{
    setCursor(Qt::OpenHandCursor);
    setAlignment(Qt::AlignCenter);
}

// Returns the icon's height above its resting place. Within a hop the height is k * step - 0.025 *
// step * step, which is back at zero after k / 0.025 steps: 1.5 / 0.025 = 60, the first hop's
// count. That hop peaks at step 30 with 22.5.
double DraggableLogoView::bounceOffsetAtStep(int step)
{
    // Four hops, each lower than the one before, then a rest.
    const struct {
        int count;
        double k;
    } hops[] = { { 60, 1.5 }, { 30, 0.75 }, { 15, 0.375 }, { 7, 0.1666 } };
    for (const auto& hop : hops) {
        if (step < hop.count)
            return hop.k * step - 0.025 * step * step;
        // Makes the step relative to the next hop: step 75 becomes 15 in the second, with a height
        // of 11.25 - 5.625 = 5.625. From step 112 on, all four hops are used up and the icon
        // rests.
        step -= hop.count;
    }
    return 0;
}

void DraggableLogoView::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({ m_bundleUrl });
    // The drag takes ownership of the data, and Qt disposes of the drag object once it has ended.
    drag->setMimeData(data);
    drag->setPixmap(pixmap());
    // Returns only after the drop or a cancel, so the test below sees the state the drag left
    // behind. Linking is the one action offered, not copying or moving the bundle.
    drag->exec(Qt::LinkAction, Qt::LinkAction);
    if (m_listener && FullDiskAccessManager::fullAccessGranted())
        m_listener->dragEndedWithAccessGranted();
}

FullDiskAccessWindowController::FullDiskAccessWindowController(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(Width, Height);
    m_titleLabel = new QLabel(this);
    m_textView = new QLabel(this);
    m_logoPlaceholder = new QWidget(this);
    // Created after the placeholder and therefore stacked above it. At the top of the first hop
    // the icon reaches y 164, above the placeholder's edge at 170.
    m_logoImageView = new DraggableLogoView(this);
    m_readMoreButton = new CustomButton(this);
    m_closeButton = new CustomButton(this);
    windowDidLoad();
}

void FullDiskAccessWindowController::windowDidLoad()
{
    // The white palette colour is painted by Qt only with this set when the window is a child of
    // another widget.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_closeButton->setTitle(ExtensionsLocalizable::fullDiskAccessWindowCloseButtonTitle());
    m_closeButton->setImage(Platform::Image::named(QStringLiteral("CustomButtonBG100")));
    m_closeButton->setAlternateImage(Platform::Image::named(QStringLiteral("CustomButtonBG100_click")));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeSelf(); });
    m_logoImageView->setListener(this);

    QFont title = font();
    title.setPixelSize(17);
    title.setBold(true);
    m_titleLabel->setFont(title);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(ExtensionsLocalizable::fullDiskAccessWindowTitle());

    QFont body = font();
    body.setPixelSize(13);
    m_textView->setFont(body);
    m_textView->setWordWrap(true);
    m_textView->setTextFormat(Qt::RichText);
    // With this on, the label would open links itself and not emit linkActivated.
    m_textView->setOpenExternalLinks(false);
    connect(m_textView, &QLabel::linkActivated, this,
        [](const QString& link) { Platform::URLOpener::shared()->openURL(QUrl(link)); });
    // The name is escaped before it goes in, because the body is treated as markup from then on.
    m_textView->setText(
        richTextOfBody(ExtensionsLocalizable::fullDiskAccessWindowBody(escaped(PromoManager::getAppName())),
            FullDiskAccessManager::fullDiskAccessUrl()));

    m_readMoreButton->setTitle(ExtensionsLocalizable::fullDiskAccessWindowReadMoreButtonTitle());
    m_readMoreButton->setImage(Platform::Image::named(QStringLiteral("CustomButtonBG100")));
    m_readMoreButton->setAlternateImage(Platform::Image::named(QStringLiteral("CustomButtonBG100_click")));
    connect(m_readMoreButton, &QAbstractButton::clicked, this, [this] { readMorePressed(); });

    // The program's own icon, drawn from its resources.
    QPixmap logo = QPixmap::fromImage(
        Platform::Image::named(QStringLiteral("AppIcon")).image(QSizeF(2 * kLogoSide, 2 * kLogoSide)));
    // The icon is requested at 192 pixels a side; a ratio of 2 makes it cover 96 points, the size
    // of its label.
    logo.setDevicePixelRatio(2);
    m_logoImageView->setPixmap(logo);

    m_titleLabel->setGeometry(20, 22, Width - 40, 26);
    m_textView->setGeometry(30, 58, Width - 60, 100);
    // This widget only marks a place: paintEvent draws the rounded box from its geometry.
    m_logoPlaceholder->setGeometry((Width - 140) / 2, 170, 140, 124);
    const QRect logoRect((Width - kLogoSide) / 2, 186, kLogoSide, kLogoSide);
    m_logoImageView->setGeometry(logoRect);
    m_readMoreButton->setGeometry(20, Height - 48, 110, 30);
    m_closeButton->setGeometry(Width - 130, Height - 48, 110, 30);

    // The bounce: the icon rises and falls in four hops, then rests.
    m_bounce = new QVariantAnimation(this);
    m_bounce->setStartValue(0);
    // One loop runs through the whole steps from 0 to the last in 1200 ms, and it repeats until
    // closeSelf stops it.
    m_bounce->setEndValue(DraggableLogoView::BounceSteps - 1);
    m_bounce->setDuration(int(kBounceSeconds * 1000));
    m_bounce->setLoopCount(-1);
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this, logoRect](const QVariant& value) {
        // Counted from the captured resting place and not from the current position, so the
        // offsets do not add up. y grows downwards, hence the subtraction; a height of 5.625 is
        // cut to 5 and gives y 181.
        m_logoImageView->move(logoRect.x(), logoRect.y() - int(DraggableLogoView::bounceOffsetAtStep(value.toInt())));
    });
    m_bounce->start();

    // Access may be granted elsewhere than by a drag: the sheet closes by
    // itself once the protected folder can be read.
    m_accessCheck = new QTimer(this);
    m_accessCheck->setInterval(1000);
    connect(m_accessCheck, &QTimer::timeout, this, [this] {
        if (FullDiskAccessManager::fullAccessGranted())
            closeSelf();
    });
    m_accessCheck->start();
}

void FullDiskAccessWindowController::closeSelf()
{
    // The button and the timer can each get here, and the flag makes sure the sheet is ended only
    // once.
    if (m_closed)
        return;
    m_closed = true;
    m_accessCheck->stop();
    m_bounce->stop();
    Platform::ModalRunner::shared()->endSheet(this, Platform::ModalRunner::ModalResponseOK);
}

void FullDiskAccessWindowController::readMorePressed()
{
    OpenFailureAlert::openMakersPage(QStringLiteral("/mac-brisko/disk-permission"), false, this);
}

void FullDiskAccessWindowController::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sheet's edge, over a white window.
    painter.setPen(QColor(0xC9, 0xCD, 0xD8));
    painter.setBrush(Qt::NoBrush);
    // The half-point insets put the thin line on whole pixels. The top side lies at -1, outside
    // the widget, so only the left, right and bottom edges show.
    painter.drawRect(QRectF(rect()).adjusted(0.5, -1, -0.5, -0.5));
    painter.setPen(QColor(0xE1, 0xE4, 0xEB));
    painter.setBrush(QColor(0xF6, 0xF7, 0xFA));
    painter.drawRoundedRect(QRectF(m_logoPlaceholder->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
