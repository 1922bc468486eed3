#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// A message for the user's mail program to open, unsent.
struct MailMessage {
    QStringList recipients;
    QString subject;
    QString body;
    // Paths of files to attach.
    QStringList attachments;
};

// The system's compose-e-mail service: hands a message to the desktop's
// mail composer ("xdg-email", found on the PATH), which opens it in the
// user's mail program for the user to send. Every part of the message goes
// as an argument of its own, never through a shell.
class MailComposer {
public:
    static inline const QString kComposerProgram = QStringLiteral("xdg-email");

    // The name the service goes by in menus.
    static QString serviceTitle() { return QStringLiteral("Email"); }

    // Answers whether the desktop's composer started; without one nothing
    // is tried.
    static bool compose(const MailMessage& message);
    // The composer's arguments for the message, in order. A recipient the
    // composer would take for an option is left out.
    static QStringList argumentsForMessage(const MailMessage& message);
};

} // namespace Platform
