#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class MarkupTextBridge;
class PreferencesCheckboxButton;
class QPlainTextEdit;
class QWidget;
class SupportDialogCustomButton;
class TQTextViewContainer;

// The form for a message to the maker's support: an explanation, the
// user's text, whether the diagnostic report goes with it, and Preview &
// Send, which hands the message to the user's mail program (nothing is
// sent from here). One controller per run; closing keeps the typed text.
class SupportDialogWC : public QObject {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 520;
    static constexpr int kWindowHeight = 420;

    static SupportDialogWC* shared();
    // For tests that run many cases in one process: the window goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();
    // Shows the window centred on the screen, in front.
    static void pleaseShowWindow();
    // The same with the text in place of whatever was typed before.
    static void pleaseShowWindowWithEnteredMessage(const QString& message);

    void sendButtonPressed();
    void checkboxClick();
    void closeByShortcut();

    QWidget* window() const { return m_window; }
    QPlainTextEdit* textView() const { return m_textView; }
    TQTextViewContainer* message() const { return m_message; }
    PreferencesCheckboxButton* attachmentCheckbox() const { return m_attachmentCheckbox; }
    SupportDialogCustomButton* sendButton() const { return m_sendButton; }
    SupportDialogCustomButton* closeDialogButton() const { return m_closeDialogButton; }

private:
    SupportDialogWC();
    ~SupportDialogWC() override;
    void layOut();
    void windowDidLoad();

    QPointer<QWidget> m_window;
    QPlainTextEdit* m_textView;
    TQTextViewContainer* m_message;
    PreferencesCheckboxButton* m_attachmentCheckbox;
    SupportDialogCustomButton* m_sendButton;
    SupportDialogCustomButton* m_closeDialogButton;
    std::shared_ptr<MarkupTextBridge> m_markupBridge;
};
