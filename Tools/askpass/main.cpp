// askpass — the administrator prompt the sudo stand-in shows.
//
//   askpass MESSAGE [--screenshot PATH]
//
// Shows MESSAGE ("Brisko wants to make changes."), a password field, Cancel
// and OK; OK prints the password on the standard output (status 0), Cancel
// prints nothing (status 1). Every request is appended, as its message, to
// the file named by BRISKO_ASKPASS_LOG. Tests answer without a window
// through BRISKO_ASKPASS_ANSWER: "cancel", or "password:" followed by the
// text typed. --screenshot saves the prompt as a PNG and cancels.
#include "AskpassDialog.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

void logRequest(const QString& message)
{
    const QString log = qEnvironmentVariable("BRISKO_ASKPASS_LOG");
    if (log.isEmpty())
        return;
    QFile file(log);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(message.toUtf8().replace('\n', ' ') + '\n');
}

int answer(const QString& password)
{
    std::fputs((password + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QString message = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Password:");
    logRequest(message);
    const QString given = qEnvironmentVariable("BRISKO_ASKPASS_ANSWER");
    if (given == QLatin1String("cancel"))
        return 1;
    if (given.startsWith(QLatin1String("password:")))
        return answer(given.mid(9));
    if (!given.isEmpty()) {
        std::fprintf(stderr, "askpass: unknown answer \"%s\"\n", given.toUtf8().constData());
        return 1;
    }

    QApplication application(argc, argv);
    AskpassDialog dialog(message);
    if (argc == 4 && QByteArray(argv[2]) == "--screenshot") {
        dialog.show();
        QApplication::processEvents();
        return dialog.grab().save(QString::fromLocal8Bit(argv[3])) ? 1 : 2;
    }
    if (dialog.exec() != QDialog::Accepted)
        return 1;
    return answer(dialog.password());
}
