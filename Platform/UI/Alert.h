#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/UI/Image.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Platform {

// One button of an alert. Its tag is what running the alert answers when
// it is chosen.
struct AlertButton {
    QString title;
    long tag = 0;
    // "\r" answers Return, "\x1b" Escape; empty: no key.
    QString keyEquivalent;
    // The accessibility identifier ("uaid:…"), empty for none.
    QString identifier;
};

// What an alert shows, as the Mac's alert objects hold it: message,
// informative text, buttons, an optional suppression check box and an
// optional accessory view. Made here, run by the ModalRunner (a real
// window-modal dialog, or a test's answer). Held through std::shared_ptr:
// set-up code edits the same alert.
class Alert {
public:
    enum class Style { Warning = 0, Informational = 1, Critical = 2 };

    // What running an alert answers: the button's tag. Buttons added with
    // addButtonWithTitle get 1000, 1001, 1002, …; the classic constructor
    // gives 1 (default), 0 (alternate) and -1 (other).
    static constexpr long FirstButtonReturn = 1000;
    static constexpr long SecondButtonReturn = 1001;
    static constexpr long ThirdButtonReturn = 1002;
    static constexpr long DefaultReturn = 1;
    static constexpr long AlternateReturn = 0;
    static constexpr long OtherReturn = -1;
    // Answered when an alert is taken down without a button (its window
    // closed with it).
    static constexpr long ModalResponseAbort = -1001;

    Alert() = default;

    // The classic form: a null default title gives the button "OK", a null
    // alternate or other title adds no such button. The texts are shown as
    // given (never read as a format).
    static std::shared_ptr<Alert> alertWithMessageText(const QString& message, const QString& defaultButton,
        const QString& alternateButton, const QString& otherButton, const QString& informativeText);
    // The alert for an error, as the Mac makes it: its description as the
    // message, its recovery suggestion ("NSLocalizedRecoverySuggestion") as
    // the informative text, and a button for each of its recovery options
    // ("NSLocalizedRecoveryOptions"), else "OK".
    static std::shared_ptr<Alert> alertWithError(const Error& error);

    QString messageText;
    QString informativeText;
    Style alertStyle = Style::Warning;
    // None: the application's icon.
    Image icon;
    bool showsSuppressionButton = false;
    // Empty: the platform's own title.
    QString suppressionButtonTitle;
    // The state of the suppression box, read after the alert has run.
    bool suppressionButtonChecked = false;
    // A widget shown between the texts and the buttons; the alert does not
    // own it.
    QPointer<QObject> accessoryView;
    // The accessibility identifier of the alert's window.
    QString windowIdentifier;
    // The content of the alert's window draws through a layer of its own.
    bool contentViewWantsLayer = false;

    static QString defaultSuppressionButtonTitle() { return QStringLiteral("Do not show this message again"); }
    QString shownSuppressionButtonTitle() const;

    // Appends a button: tag 1000 + its position, Return for the first,
    // Escape for one titled "Cancel".
    AlertButton& addButtonWithTitle(const QString& title);
    QList<AlertButton>& buttons() { return m_buttons; }
    const QList<AlertButton>& buttons() const { return m_buttons; }
    // The position of the button with that tag, -1 when none has it.
    qsizetype indexOfButtonWithTag(long tag) const;

    // Runs through the shared ModalRunner.
    long runModal();
    void beginSheetModalForWindow(QObject* window, std::function<void(long response)> completion);

private:
    QList<AlertButton> m_buttons;
};

} // namespace Platform
