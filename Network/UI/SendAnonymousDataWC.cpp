/*
 * Builds the consent window, shows it and passes the answer on. The choice starts as false and
 * only yesButtonPressed() makes it true. Both buttons merely close the window; closeEvent() then
 * leads to windowWillClose(), which stores the choice and calls the statistics sender. The window
 * is kept after closing, and showIfNeeded() brings the same one back.
 */
#include "Network/UI/SendAnonymousDataWC.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Network/PromoSettings.h"
#include "Network/ServerCommunication.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Texts/SendAnonymousDataWCLocalizable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// With a Width of 440 these leave 440 - 2 * 20 - 64 - 16 = 320 for the text.
constexpr int IconSize = 64;
constexpr int Margin = 20;
constexpr int Spacing = 16;
// The explanation wraps at the width of the column beside the icon.
constexpr int TextWidth = SendAnonymousDataWC::Width - 2 * Margin - IconSize - Spacing;

// The :default rules colour the accept button. They come after the plain :pressed rule with equal
// weight and would override it, so a pressed default button needs the combined :default:pressed
// rule.
const char* const ButtonStyle = R"(
QPushButton {
    font-size: 13px; color: #202226; background: #ffffff;
    border: 1px solid #c3c7d0; border-radius: 5px; padding: 3px 14px; min-width: 62px; min-height: 17px;
}
QPushButton:pressed { background: #e9ecf2; }
QPushButton:default {
    color: #ffffff; border: 1px solid #2e66b3;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4c8fe0, stop:1 #3674c9);
}
QPushButton:default:pressed { background: #2b62ae; }
QPushButton:focus { outline: none; }
)";

// The QPointer turns null when the window is deleted, so showIfNeeded() then makes a new one and
// shared() returns null.
QPointer<SendAnonymousDataWC>& sharedWindow()
{
    static QPointer<SendAnonymousDataWC> window;
    return window;
}

// Asks for an icon of IconSize times the ratio and marks the pixmap with that ratio: at 2.0 it
// requests 128 pixels, laid out as 64. Without a bundle the pixmap is null and the label stays
// blank at its fixed size.
QPixmap applicationIcon(qreal ratio)
{
    const auto bundle = Platform::Bundle::mainBundle();
    if (!bundle)
        return {};
    QPixmap pixmap
        = QPixmap::fromImage(Platform::WorkspaceIcons::iconImageForFile(bundle->bundlePath(), int(IconSize * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

SendAnonymousDataWC::SendAnonymousDataWC()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_icon(new QLabel)
    , m_titleTextField(new QLabel)
    , m_descriptionTextViewContainer(new TQTextViewContainer)
    , m_acceptButton(new QPushButton)
    , m_declineButton(new QPushButton)
{
    setObjectName(QStringLiteral("SendAnonymousDataWC"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QString::fromLatin1(ButtonStyle));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(Margin, Margin, Margin, 18);
    outer->setSpacing(Spacing);
    m_icon->setFixedSize(IconSize, IconSize);
    m_icon->setPixmap(applicationIcon(2.0));
    outer->addWidget(m_icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addLayout(column, 1);
    m_titleTextField->setWordWrap(true);
    m_titleTextField->setTextFormat(Qt::PlainText);
    m_titleTextField->setFont(FontsFactory::fontWithName(FontName::helveticaNeueBold, 13));
    column->addWidget(m_titleTextField);
    m_descriptionTextViewContainer->awakeFromNib();
    column->addWidget(m_descriptionTextViewContainer);
    column->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_declineButton);
    buttons->addWidget(m_acceptButton);
    column->addLayout(buttons);

    // The accept button is the window's default: Return agrees.
    m_acceptButton->setDefault(true);
    m_acceptButton->setAutoDefault(false);
    // With autoDefault on, a focused decline button would answer Return itself instead of leaving
    // the key to keyPressEvent().
    m_declineButton->setAutoDefault(false);
    connect(m_acceptButton, &QPushButton::clicked, this, &SendAnonymousDataWC::yesButtonPressed);
    connect(m_declineButton, &QPushButton::clicked, this, &SendAnonymousDataWC::noButtonPressed);
    // The texts must be in place before the size is fixed below, because heightForWidth() measures
    // the wrapped title and the description.
    windowDidLoad();

    setFixedWidth(Width);
    setFixedHeight(outer->heightForWidth(Width));
}

SendAnonymousDataWC* SendAnonymousDataWC::shared()
{
    return sharedWindow();
}

void SendAnonymousDataWC::forgetSharedForTesting()
{
    delete sharedWindow().data();
}

void SendAnonymousDataWC::showIfNeeded()
{
    if (!sharedWindow())
        sharedWindow() = new SendAnonymousDataWC();
    SendAnonymousDataWC* window = sharedWindow();
    // Shown before it is centred, since frameGeometry() can include the title bar only once the
    // window system has given the window its frame.
    window->show();
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // move() places the outer frame, so it takes the corner of the centred frame, not that of
        // the contents.
        window->move(frame.topLeft());
    }
    window->raise();
    window->activateWindow();
}

void SendAnonymousDataWC::windowDidLoad()
{
    m_sendAnonymousDataChoice = false;
    configureSendAnonymousDataDescriptionTextField();
    setWindowTitle(SendAnonymousDataWCLocalizable::windowTitle());
    m_titleTextField->setText(SendAnonymousDataWCLocalizable::messageTitle());
    QPalette palette = m_titleTextField->palette();
    // Fixed to black because paintEvent() fills a fixed light background, on which the light text
    // of a dark system palette would be hard to read.
    palette.setColor(QPalette::WindowText, Qt::black);
    m_titleTextField->setPalette(palette);
    m_acceptButton->setText(SendAnonymousDataWCLocalizable::acceptButton());
    m_declineButton->setText(SendAnonymousDataWCLocalizable::declineButton());
}

void SendAnonymousDataWC::configureSendAnonymousDataDescriptionTextField()
{
    // The bridge and its styles are made on the first call and kept; another call would only
    // convert and measure the text again.
    if (!m_markup) {
        m_markup = std::make_shared<MarkupTextBridge>();
        const QString whole = MarkupTextBridge::DefaultTag();
        Platform::ParagraphStyle paragraph = MarkupTextStyles::defaultParagraph();
        paragraph.lineSpacing = 4.0;
        paragraph.alignment = Platform::TextAlignment::Left;
        paragraph.lineBreakMode = Platform::LineBreakMode::WordWrapping;
        m_markup->setParagraphStyle(paragraph, whole);
        m_markup->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12.0), whole);
        m_markup->setForegroundColor(Platform::Color::black(), whole);
        m_markup->setCursor(Qt::ArrowCursor, whole);
        const QString link = QStringLiteral("link");
        // The float divisor matters: in integers 46 / 255 is 0, as are the other two, and the link
        // would be black.
        m_markup->setForegroundColor(NSColorExtra::properColorWithRed(46 / 255.f, 108 / 255.f, 182 / 255.f, 1.0), link);
        m_markup->setLink(PromoSettings::getSendAnonymousDataTermsURL(), link);
    }
    // No delegate: a click on the link opens the terms page as any link does.
    m_descriptionTextViewContainer->setText(
        m_markup->convertString(SendAnonymousDataWCLocalizable::messageDescription()));
    // The height is rounded up so that the last line is not cut: 50.2 becomes 51.
    m_descriptionTextViewContainer->setFixedSize(
        TextWidth, int(std::ceil(m_descriptionTextViewContainer->sizeForWidth(TextWidth).height())));
}

void SendAnonymousDataWC::yesButtonPressed()
{
    // Set before close(), which runs closeEvent() and stores the choice before it returns.
    m_sendAnonymousDataChoice = true;
    close();
}

void SendAnonymousDataWC::noButtonPressed()
{
    close();
}

void SendAnonymousDataWC::closeEvent(QCloseEvent* event)
{
    // The buttons and the title bar's close control all end here, so the answer is handled in one
    // place.
    QWidget::closeEvent(event);
    windowWillClose();
}

void SendAnonymousDataWC::windowWillClose()
{
    // Stored before the sender is called, so that it finds the new answer in the settings.
    NSUserDefaultsSettings::setSendAnonymousData(m_sendAnonymousDataChoice);
    ServerCommunication::shared().sendCollectedRemovedData();
}

void SendAnonymousDataWC::keyPressEvent(QKeyEvent* event)
{
    // Qt passes Return on to a default button only inside a QDialog. This is a plain QWidget, so
    // both Return and the keypad's Enter are handled here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        yesButtonPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SendAnonymousDataWC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf4, 0xf5, 0xf8));
}
