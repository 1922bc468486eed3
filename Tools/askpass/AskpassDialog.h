#pragma once

#include <QDialog>

class QLineEdit;

// The administrator prompt: the message ("Brisko wants to make changes."),
// a password field, Cancel and OK.
class AskpassDialog : public QDialog {
    Q_OBJECT
public:
    explicit AskpassDialog(const QString& message, QWidget* parent = nullptr);

    QString password() const;

private:
    QLineEdit* m_password;
};
