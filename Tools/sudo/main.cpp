// sudo — runs a command as the sandbox's root, after asking for the
// administrator's password.
//
//   sudo [-A] [-p PROMPT] [--] COMMAND [ARG]...
//
// Already root (uid 0 of a user namespace of ours): the command runs as it
// is. Otherwise the askpass program ($SUDO_ASKPASS, else "askpass" beside
// this program) is asked with the prompt; the answer is checked against the
// sample Mac's administrator password (Platform::AdministratorPassword),
// three tries in all, as sudo gives them. Our askpass checks the password
// itself and asks again in its own window; its status 3 says that it had
// three wrong passwords. A right password runs the command as root of a
// nested user namespace (unshare --map-root-user), where permission bits no
// longer bind it on the Mac's files while nothing outside the sandbox
// becomes reachable. Cancel or three wrong passwords run nothing: status 1.
//
// When BRISKO_SUDO_READY_FD names an open descriptor, one word is written
// to it: "ok" once the password was accepted, so that a starter learns
// that the command now runs; "refused" after three wrong passwords;
// "cancelled" when none was given. The real sudo is never called.
#include "Platform/Security/AdministratorPassword.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char* message)
{
    std::fprintf(stderr, "sudo: %s\n", message);
    std::exit(1);
}

struct Options {
    QString prompt = QStringLiteral("Password:");
    int first = 0; // index of the command in argv
};

Options parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "--") {
            ++i;
            break;
        }
        if (option == "-A")
            continue;
        if (option == "-p" && i + 1 < argc)
            options.prompt = QString::fromUtf8(argv[++i]);
        else
            fail(("unknown option " + option).c_str());
    }
    if (i >= argc)
        fail("usage: sudo [-A] [-p prompt] [--] command [arg ...]");
    options.first = i;
    return options;
}

QString askpassProgram(const char* self)
{
    const QString configured = qEnvironmentVariable("SUDO_ASKPASS");
    if (!configured.isEmpty())
        return configured;
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const QString exe = length > 0 ? QString::fromUtf8(path, int(length)) : QString::fromLocal8Bit(self);
    return QFileInfo(exe).path() + QStringLiteral("/askpass");
}

constexpr int kTries = 3;
// The status of our askpass after three wrong passwords of its own.
constexpr int kAskpassRefused = 3;

struct Answer {
    enum Kind { Password, Cancelled, Refused } kind = Cancelled;
    QString password;
};

// What the prompt answered.
Answer askPassword(const QString& program, const QString& prompt)
{
    QProcess askpass;
    askpass.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    askpass.start(program, { prompt });
    askpass.closeWriteChannel();
    if (!askpass.waitForStarted(-1) || !askpass.waitForFinished(-1) || askpass.exitStatus() != QProcess::NormalExit)
        return {};
    if (askpass.exitCode() == kAskpassRefused)
        return { Answer::Refused, {} };
    if (askpass.exitCode() != 0)
        return {};
    QByteArray answer = askpass.readAllStandardOutput().left(4096);
    if (answer.endsWith('\n'))
        answer.chop(1);
    return { Answer::Password, QString::fromUtf8(answer) };
}

void announce(const char* word)
{
    bool ok = false;
    const int fd = qEnvironmentVariable("BRISKO_SUDO_READY_FD").toInt(&ok);
    if (!ok || fd < 3)
        return;
    const std::string line = std::string(word) + "\n";
    (void)!write(fd, line.data(), line.size());
    close(fd);
}

void announceReady()
{
    announce("ok");
}

// Asks until the password is right, three tries; false when it was not.
bool askUntilAccepted(const QString& program, const QString& prompt, const QString& userName)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const Answer answer = askPassword(program, prompt);
        if (answer.kind == Answer::Cancelled) {
            announce("cancelled");
            std::fprintf(stderr, "sudo: no password was provided\n");
            return false;
        }
        if (answer.kind == Answer::Refused)
            break;
        if (Platform::AdministratorPassword::verify(userName, answer.password))
            return true;
        if (attempt + 1 < kTries)
            std::fprintf(stderr, "Sorry, try again.\n");
    }
    announce("refused");
    std::fprintf(stderr, "sudo: %d incorrect password attempts\n", kTries);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    if (geteuid() == 0) {
        announceReady();
        unsetenv("BRISKO_SUDO_READY_FD");
        execvp(argv[options.first], argv + options.first);
        std::fprintf(stderr, "sudo: %s: %s\n", argv[options.first], std::strerror(errno));
        return 127;
    }
    const passwd* user = getpwuid(getuid());
    if (!user || !user->pw_name)
        fail("you do not exist in the passwd database");
    const QString userName = QString::fromLocal8Bit(user->pw_name);
    {
        QCoreApplication application(argc, argv);
        if (!askUntilAccepted(askpassProgram(argv[0]), options.prompt, userName))
            return 1;
    }
    setenv("SUDO_UID", std::to_string(getuid()).c_str(), 1);
    setenv("SUDO_GID", std::to_string(getgid()).c_str(), 1);
    setenv("SUDO_USER", user->pw_name, 1);
    announceReady();
    unsetenv("BRISKO_SUDO_READY_FD");
    std::vector<char*> command { const_cast<char*>("/usr/bin/unshare"), const_cast<char*>("--map-root-user"),
        const_cast<char*>("--") };
    for (int i = options.first; i < argc; ++i)
        command.push_back(argv[i]);
    command.push_back(nullptr);
    execv(command.front(), command.data());
    std::fprintf(stderr, "sudo: cannot become root: %s\n", std::strerror(errno));
    return 1;
}
