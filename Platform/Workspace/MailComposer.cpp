/*
 * Turns a message into a command line for the desktop's mail composer and starts that program on
 * its own, with its output discarded. Building the arguments is kept apart from starting the
 * process, so the list can be had without running anything.
 */
#include "Platform/Workspace/MailComposer.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcMail, "brisko.mail-composer", QtWarningMsg)

} // namespace

QStringList MailComposer::argumentsForMessage(const MailMessage& message)
{
    // Every value follows its option as an argument of its own, so that no
    // text of the message is read as an option.
    QStringList arguments { QStringLiteral("--utf8") };
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    for (const QString& attachment : message.attachments)
        arguments << QStringLiteral("--attach") << attachment;
    // Recipients come last and have no option in front of them, so one that starts with "-" could
    // be read as an option itself.
    for (const QString& recipient : message.recipients) {
        if (!recipient.isEmpty() && !recipient.startsWith(QLatin1Char('-')))
            arguments << recipient;
    }
    return arguments;
}

bool MailComposer::compose(const MailMessage& message)
{
    const QString program = QStandardPaths::findExecutable(kComposerProgram);
    if (program.isEmpty()) {
        qCInfo(lcMail) << "No mail composer on this system";
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(argumentsForMessage(message));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The composer runs on after the process object is gone. True means only that it started, not
    // that a message was opened or sent.
    return process.startDetached();
}

} // namespace Platform
