// askpass — the administrator password prompt that the sudo stand-in
// shows: the window of the Mac's security agent, built as the bundle
// "SecurityAgent.app" (identifier "com.apple.SecurityAgent"), so that the
// window list knows it under that identifier.
//
//   askpass MESSAGE [--screenshot PATH]
//
// Shows MESSAGE ("Brisko wants to make changes."), a password field, OK and
// Cancel (Platform::PasswordPrompt), and checks the password against the
// sample Mac's administrator password itself: a wrong one shakes the prompt
// and asks again, three tries in all. The accepted password is printed on
// the standard output (status 0); Cancel prints nothing (status 1), nor
// three wrong passwords (status 3). Each time the prompt asks, its message
// is appended to the file named by BRISKO_ASKPASS_LOG, and the line
// "(brought to the front)" when another program brought it to the front.
// Tests answer without a window through BRISKO_ASKPASS_ANSWER: one answer
// a line, "cancel" or "password:" and the text typed, taken in turn for
// each try (the last one again for the tries after it). --screenshot
// saves the prompt as a PNG and cancels.
#include "Platform/Security/AdministratorPassword.h"
#include "Platform/UI/Widgets/PasswordPrompt.h"
#include "Platform/Workspace/Workspace.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kRefused = 3;

void log(const QString& line)
{
    const QString path = qEnvironmentVariable("BRISKO_ASKPASS_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8().replace('\n', ' ') + '\n');
}

bool isAdministratorPassword(const QString& password)
{
    const passwd* user = getpwuid(getuid());
    return user && user->pw_name
        && Platform::AdministratorPassword::verify(QString::fromLocal8Bit(user->pw_name), password);
}

// The parent of a process, from /proc/<pid>/stat (after the name, which
// may hold blanks and parentheses: the state, then the parent); 0 when it
// cannot be read.
pid_t parentOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.read(4096);
    const qsizetype nameEnd = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(nameEnd + 1).simplified().split(' ');
    return nameEnd < 0 || fields.size() < 2 ? 0 : pid_t(fields.at(1).toInt());
}

// The application that asks for the password: the nearest process up from
// this one that runs from an application bundle other than the prompt's
// own. The prompt speaks for it ("Brisko wants to make changes."), so its
// name titles the window; a null text when there is none.
QString askingApplicationName()
{
    const QString ownBundle
        = Platform::Workspace::applicationBundlePathForExecutable(QCoreApplication::applicationFilePath());
    pid_t pid = getppid();
    for (int depth = 0; pid > 1 && depth < 16; ++depth, pid = parentOf(pid)) {
        const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        const QString bundle = Platform::Workspace::applicationBundlePathForExecutable(executable);
        if (!bundle.isEmpty() && bundle != ownBundle)
            return Platform::Workspace::localizedNameOfApplication(bundle);
    }
    return {};
}

int answer(const QString& password)
{
    std::fputs((password + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

// The tries of a test, without a window.
int answerFromTheEnvironment(const QString& message, const QStringList& answers)
{
    for (int attempt = 0; attempt < Platform::PasswordPrompt::kTries; ++attempt) {
        log(message);
        const QString& given = answers.at(std::min<qsizetype>(attempt, answers.size() - 1));
        if (given == QLatin1String("cancel"))
            return 1;
        if (!given.startsWith(QLatin1String("password:"))) {
            std::fprintf(stderr, "askpass: unknown answer \"%s\"\n", given.toUtf8().constData());
            return 1;
        }
        if (isAdministratorPassword(given.mid(9)))
            return answer(given.mid(9));
    }
    return kRefused;
}

} // namespace

int main(int argc, char** argv)
{
    const QString message = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Password:");
    const QString given = qEnvironmentVariable("BRISKO_ASKPASS_ANSWER");
    if (!given.isEmpty())
        return answerFromTheEnvironment(message, given.split(QLatin1Char('\n')));

    QApplication application(argc, argv);
    const auto prompt = Platform::PasswordPrompt::create(message, isAdministratorPassword);
    prompt->setWindowTitle(askingApplicationName());
    log(message);
    QObject::connect(prompt.get(), &Platform::PasswordPrompt::askingAgain, [&] { log(message); });
    QObject::connect(
        prompt.get(), &Platform::PasswordPrompt::broughtToFront, [] { log(QStringLiteral("(brought to the front)")); });
    if (argc == 4 && QByteArray(argv[2]) == "--screenshot") {
        prompt->show();
        QApplication::processEvents();
        return prompt->grab().save(QString::fromLocal8Bit(argv[3])) ? 1 : 2;
    }
    prompt->exec();
    switch (prompt->outcome()) {
    case Platform::PasswordPrompt::Outcome::Accepted:
        return answer(prompt->password());
    case Platform::PasswordPrompt::Outcome::Refused:
        return kRefused;
    default:
        return 1;
    }
}
