#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class MarkupTextBridge;
class QLabel;
class QPushButton;
class TQTextViewContainer;

// The question whether diagnostic and usage information may be shared,
// asked once, the first time records of removed items wait and the user has
// never decided. Not modal. However it closes, the answer is stored (No
// unless Agree was pressed) and the statistics sender sends or drops what
// waits.
class SendAnonymousDataWC : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 440;

    // Creates the window on first use and keeps it; every call brings the
    // program and the window to the front, centred on the screen.
    static void showIfNeeded();
    // None before the first showIfNeeded.
    static SendAnonymousDataWC* shared();
    // For tests that run many cases in one process: the window goes, and
    // the next use makes it anew, as the first one of a run does.
    static void forgetSharedForTesting();

    void yesButtonPressed();
    void noButtonPressed();

    bool sendAnonymousDataChoice() const { return m_sendAnonymousDataChoice; }
    QLabel* titleTextField() const { return m_titleTextField; }
    TQTextViewContainer* descriptionTextViewContainer() const { return m_descriptionTextViewContainer; }
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* declineButton() const { return m_declineButton; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SendAnonymousDataWC();

    void windowDidLoad();
    void configureSendAnonymousDataDescriptionTextField();
    void windowWillClose();

    QLabel* m_icon;
    QLabel* m_titleTextField;
    TQTextViewContainer* m_descriptionTextViewContainer;
    QPushButton* m_acceptButton;
    QPushButton* m_declineButton;
    std::shared_ptr<MarkupTextBridge> m_markup;
    bool m_sendAnonymousDataChoice = false;
};
