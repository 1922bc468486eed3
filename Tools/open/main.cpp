// open — opens files and applications, as the Mac's tool does.
//
//   open [-a APPLICATION] [--] [PATH]...
//
// With BRISKO_AUTOMATION_LOG set (tests), each request is recorded there
// ("open PATH", "open -a NAME" or "open -a NAME PATH") instead of opened;
// otherwise it goes to the platform's workspace: an application bundle is
// launched, anything else opened with the desktop's program. An address
// ("scheme:…") is opened as one; the address of a System Preferences pane
// ("x-apple.systempreferences:PANE?ANCHOR") has nothing to open it here and
// is always recorded: in BRISKO_AUTOMATION_LOG, else in the stand-ins' own
// record, "~/Library/Logs/Automation stand-ins.log". A missing path or an
// application that cannot be found fails with status 1.
#include "Platform/Workspace/URLOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <cstdio>

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "open: %s\n", message.toUtf8().constData());
    std::exit(1);
}

// The application bundle of that name (with or without ".app") or path.
QString findApplication(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return QFileInfo(name).isDir() ? name : QString();
    const QString bundle = name.endsWith(QLatin1String(".app")) ? name : name + QStringLiteral(".app");
    for (const QString& folder : { QStringLiteral("/Applications"), QStringLiteral("/System/Applications"),
             QStringLiteral("/Applications/Utilities"), QStringLiteral("/System/Library/CoreServices") }) {
        const QString path = folder + QLatin1Char('/') + bundle;
        if (QFileInfo(path).isDir())
            return path;
    }
    return QString();
}

QString standInsRecord()
{
    return qEnvironmentVariable("HOME") + QStringLiteral("/Library/Logs/Automation stand-ins.log");
}

bool record(const QString& line, bool always = false)
{
    QString log = qEnvironmentVariable("BRISKO_AUTOMATION_LOG");
    if (log.isEmpty() && always)
        log = standInsRecord();
    if (log.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(log).path());
    QFile file(log);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fail(QStringLiteral("cannot record to %1").arg(log));
    file.write(line.toUtf8() + '\n');
    return true;
}

bool isAddress(const QString& argument)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(argument).hasMatch();
}

bool isPaneAddress(const QString& argument)
{
    return argument.startsWith(QLatin1String("x-apple.systempreferences:"), Qt::CaseInsensitive);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString applicationName;
    QStringList paths;
    // An address is one given before "--": what follows it are paths only.
    QSet<QString> addresses;
    bool optionsEnded = false;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && argument == QLatin1String("-a") && i + 1 < arguments.size())
            applicationName = arguments.at(++i);
        else if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            fail(QStringLiteral("unknown option %1").arg(argument));
        else {
            paths << argument;
            if (!optionsEnded && isAddress(argument))
                addresses.insert(argument);
        }
    }
    if (applicationName.isEmpty() && paths.isEmpty())
        fail(QStringLiteral("nothing to open"));
    QString applicationPath;
    if (!applicationName.isEmpty()) {
        applicationPath = findApplication(applicationName);
        if (applicationPath.isEmpty())
            fail(QStringLiteral("Unable to find application named '%1'").arg(applicationName));
    }
    for (const QString& path : paths) {
        if (!addresses.contains(path) && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            fail(QStringLiteral("The file %1 does not exist.").arg(path));
    }
    const QString prefix
        = applicationName.isEmpty() ? QStringLiteral("open") : QStringLiteral("open -a ") + applicationName;
    if (paths.isEmpty()) {
        if (!record(prefix) && !Platform::URLOpener::shared()->launchApplication(applicationPath))
            fail(QStringLiteral("cannot launch %1").arg(applicationPath));
        return 0;
    }
    for (const QString& path : paths) {
        const bool address = addresses.contains(path);
        if (record(prefix + QLatin1Char(' ') + path, address && isPaneAddress(path)))
            continue;
        if (address) {
            if (!Platform::URLOpener::shared()->openURL(QUrl(path)))
                fail(QStringLiteral("cannot open %1").arg(path));
            continue;
        }
        const bool opened = path.endsWith(QLatin1String(".app")) && applicationName.isEmpty()
            ? Platform::URLOpener::shared()->launchApplication(path)
            : Platform::URLOpener::shared()->openURL(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        if (!opened)
            fail(QStringLiteral("cannot open %1").arg(path));
    }
    return 0;
}
