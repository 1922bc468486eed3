/*
 * Runs a support form: a formatted message, a text box, a checkbox for attaching a report, and
 * buttons to send or close. One shared controller owns the window, which is built in the
 * constructor and afterwards only shown and closed, so typed text survives between showings. The
 * checkbox writes its state to the user defaults, and sending reads it from there along with the
 * text. The window closes after sending only if the mail could be composed.
 */
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Controls/OpenFailureAlert.h"

#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/PromoManager.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyleDefaultModifier.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Texts/EmailLocalizable.h"
#include "Views/Texts/SupportDialogLocalizable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int kMargin = 24;
constexpr int kMessageWidth = SupportDialogWC::kWindowWidth - 2 * kMargin;

} // namespace

namespace {

// Returns a reference to the pointer itself, so that shared() can fill it and
// forgetSharedForTesting() can clear it.
SupportDialogWC*& sharedSlot()
{
    static SupportDialogWC* controller = nullptr;
    return controller;
}

} // namespace

SupportDialogWC* SupportDialogWC::shared()
{
    // Lives for the whole run, made on the main thread.
    SupportDialogWC*& controller = sharedSlot();
    if (!controller)
        controller = new SupportDialogWC;
    return controller;
}

// The slot is emptied before the old controller is destroyed, and the next shared() makes a new
// one. With no controller yet, this deletes null, which does nothing.
void SupportDialogWC::forgetSharedForTesting()
{
    delete std::exchange(sharedSlot(), nullptr);
}

SupportDialogWC::SupportDialogWC()
    : m_window(new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint))
    , m_textView(new QPlainTextEdit(m_window))
    , m_message(new TQTextViewContainer(m_window))
    , m_attachmentCheckbox(new PreferencesCheckboxButton(m_window))
    , m_sendButton(new SupportDialogCustomButton(m_window))
    , m_closeDialogButton(new SupportDialogCustomButton(m_window))
{
    m_window->setObjectName(QStringLiteral("SupportDialogWindow"));
    m_window->setFixedSize(kWindowWidth, kWindowHeight);
    m_message->awakeFromNib();
    m_attachmentCheckbox->awakeFromNib();
    m_sendButton->awakeFromNib();
    m_closeDialogButton->awakeFromNib();
    // Their class gives the texts; the two backgrounds tell the default
    // button from the other.
    m_sendButton->applyModifier(CustomButtonStyleDefaultModifier::blueButtonStyle());
    m_closeDialogButton->applyModifier(CustomButtonStyleDefaultModifier::lightGrayButtonStyle());
    for (SupportDialogCustomButton* button : { m_sendButton, m_closeDialogButton })
        button->setMinimumSize(120, 32);
    layOut();
    windowDidLoad();
    connect(m_sendButton, &QAbstractButton::clicked, this, [this] { sendButtonPressed(); });
    connect(m_attachmentCheckbox, &QAbstractButton::clicked, this, [this] { checkboxClick(); });
    connect(m_closeDialogButton, &QAbstractButton::clicked, this, [this] { closeByShortcut(); });
    // The platform's usual close key works as the close button does.
    auto* close = new QShortcut(QKeySequence::Close, m_window);
    connect(close, &QShortcut::activated, this, [this] { closeByShortcut(); });
}

// The window has no parent to delete it. Its child widgets, layouts and shortcut go with it.
SupportDialogWC::~SupportDialogWC()
{
    delete m_window;
}

void SupportDialogWC::layOut()
{
    auto* rows = new QVBoxLayout(m_window);
    rows->setContentsMargins(kMargin, kMargin, kMargin, 20);
    rows->setSpacing(12);
    rows->addWidget(m_message);
    m_textView->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 13.0));
    // Only the text box has a stretch factor, so it takes the height that the other rows leave.
    rows->addWidget(m_textView, 1);
    rows->addWidget(m_attachmentCheckbox, 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // The stretch before the buttons pushes them to the right edge, with the send button last.
    buttons->addStretch(1);
    buttons->addWidget(m_closeDialogButton);
    buttons->addWidget(m_sendButton);
    rows->addLayout(buttons);
}

// Fills in the texts and the saved checkbox state. This happens once per controller, so later
// changes to the setting made elsewhere do not reach the checkbox.
void SupportDialogWC::windowDidLoad()
{
    using Texts = SupportDialogLocalizable;
    m_window->setWindowTitle(Texts::windowTitleWith(PromoManager::getAppName()));

    m_markupBridge = std::make_shared<MarkupTextBridge>();
    // Font, colour and paragraph style are all set for the default tag, and must be in place
    // before convertString() applies them.
    const QString whole = MarkupTextBridge::DefaultTag();
    Platform::ParagraphStyle paragraph = MarkupTextStyles::defaultParagraph();
    paragraph.lineSpacing = 4.0;
    paragraph.alignment = Platform::TextAlignment::Left;
    paragraph.lineBreakMode = Platform::LineBreakMode::WordWrapping;
    m_markupBridge->setParagraphStyle(paragraph, whole);
    m_markupBridge->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 14.0), whole);
    m_markupBridge->setForegroundColor(Platform::Color::controlTextColor(), whole);
    m_message->setText(m_markupBridge->convertString(MarkupTextBridge::prepareString(Texts::message())));
    // Measured after the text is set, at the width it will have. The height is rounded up, for
    // instance 50.2 to 51, so that the last line is not cut.
    m_message->setFixedSize(kMessageWidth, int(std::ceil(m_message->sizeForWidth(kMessageWidth).height())));

    m_attachmentCheckbox->setTitle(Texts::checkboxTitle());
    m_sendButton->setTitle(Texts::sendButtonTitle());
    m_closeDialogButton->setTitle(Texts::closeButtonTitle());
    m_attachmentCheckbox->setOn(NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport());

    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, NSColorExtra::properColorWithRed(1, 1, 1, 1).toQColor());
    m_window->setPalette(palette);
}

// Centres the window at each call, within the part of the primary screen that system bars leave
// free. Without a screen it keeps its position but is still shown.
void SupportDialogWC::pleaseShowWindow()
{
    QWidget* window = shared()->m_window;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    // Showing alone does not bring forward a window that is already open behind others, so it is
    // also raised and activated.
    window->show();
    window->raise();
    window->activateWindow();
}

// Replaces whatever the user had typed, whereas pleaseShowWindow() alone keeps it.
void SupportDialogWC::pleaseShowWindowWithEnteredMessage(const QString& message)
{
    pleaseShowWindow();
    shared()->m_textView->setPlainText(message);
}

void SupportDialogWC::sendButtonPressed()
{
    // The form stays with what was typed until a mail program has it.
    if (!PromoManager::GetInstance()->composeEmailOfType(EmailLocalizable::subjectPremiumSupport(),
            m_textView->toPlainText(), NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport())) {
        OpenFailureAlert::tellMailNotComposed(m_window);
        return;
    }
    m_window->close();
}

// Stores the choice at each click, because sendButtonPressed() asks the defaults and not the
// checkbox.
void SupportDialogWC::checkboxClick()
{
    NSUserDefaultsPromoManagerDefaults::setIsNeedToAttachProfileReport(m_attachmentCheckbox->isOn());
}

// Serves the close button and the shortcut alike. The text is not cleared, so it is there when the
// form is shown again.
void SupportDialogWC::closeByShortcut()
{
    m_window->close();
}
