#pragma once

#include "Platform/UI/Widgets/AlertDialog.h"

#include <QPointer>

#include <functional>
#include <memory>

class QLineEdit;
class QPropertyAnimation;
class QTimer;

namespace Platform {

// The administrator password prompt, drawn as the program's alerts are:
// the lock icon, the message ("Brisko wants to make changes."), "Enter
// your password to allow this.", a password field, OK (the default, at the
// right, Return) and Cancel (Escape). OK checks the password: a wrong one
// shakes the prompt, empties the field and asks again; the third wrong one
// ends the prompt, refused. While on screen the prompt is in the window
// list, and comes to the front when another program asks it to.
class PasswordPrompt : public AlertDialog {
    Q_OBJECT
public:
    enum class Outcome { Open, Accepted, Cancelled, Refused };
    static constexpr int kTries = 3;
    // How long the shake lasts, in milliseconds.
    static constexpr int kShakeDuration = 400;
    // Its record in the window list.
    static inline const QString WindowListIdentifier = QStringLiteral("password-prompt");

    using Check = std::function<bool(const QString& password)>;

    static std::unique_ptr<PasswordPrompt> create(const QString& message, Check check, QWidget* parent = nullptr);
    ~PasswordPrompt() override;

    Outcome outcome() const { return m_outcome; }
    // The password that was accepted.
    const QString& password() const { return m_password; }
    // The wrong passwords typed so far.
    int wrongTries() const { return m_wrongTries; }
    QLineEdit* passwordField() const { return m_field; }
    bool isShaking() const;

    void accept() override;

signals:
    // A wrong password was typed and the prompt asks again.
    void askingAgain();
    // Another program asked the prompt to come to the front, and it came.
    void broughtToFront();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PasswordPrompt(std::shared_ptr<Alert> alert, QWidget* accessory, QLineEdit* field, Check check, QWidget* parent);
    void shake();
    void answerActivationRequest();

    std::shared_ptr<Alert> m_alert;
    QPointer<QWidget> m_accessory;
    QLineEdit* m_field;
    Check m_check;
    Outcome m_outcome = Outcome::Open;
    QString m_password;
    int m_wrongTries = 0;
    QPropertyAnimation* m_shake = nullptr;
    QTimer* m_activationPoll = nullptr;
};

} // namespace Platform
