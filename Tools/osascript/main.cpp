// osascript — runs the AppleScript forms the program sends to Finder,
// System Preferences and System Events, read from the standard input (a
// here-document), from -e lines or from a script file.
//
//   osascript [-e LINE]... | osascript [FILE]
//
// Finder's delete moves items to the user's Trash (refusing locked ones),
// "locked" is the user-immutable flag, login items are the user's session
// login items; a pane (and its anchor) is shown through "open" with its
// address ("x-apple.systempreferences:PANE?ANCHOR"), which records it; open,
// reveal, activation and the login items asked for or removed are recorded
// in the file named by BRISKO_AUTOMATION_LOG, else in the stand-ins' own
// record, "~/Library/Logs/Automation stand-ins.log", where a user of the
// demo Mac sees what was asked. Applications listed (comma-separated) in
// BRISKO_OSASCRIPT_DENY refuse control with error -1743. What the script
// logs goes to the standard error. An error that no "try" catches, or a
// form this stand-in does not know, fails with status 1.
#include "ScriptInterpreter.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <cstdio>

namespace {

[[noreturn]] void usage(const char* problem)
{
    std::fprintf(stderr, "osascript: %s\nusage: osascript [-e statement]... | osascript [file]\n", problem);
    std::exit(1);
}

QByteArray readSource(int argc, char** argv)
{
    QByteArray source;
    bool fromLines = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = argv[i];
        if (argument == "-e") {
            if (++i >= argc)
                usage("missing statement after -e");
            source += QByteArray(argv[i]) + '\n';
            fromLines = true;
        } else if (argument.startsWith('-') || fromLines || i != argc - 1) {
            usage((QByteArray("unknown argument ") + argument).constData());
        } else {
            QFile file(QString::fromLocal8Bit(argument));
            if (!file.open(QIODevice::ReadOnly))
                usage((QByteArray("cannot read ") + argument).constData());
            return file.readAll();
        }
    }
    if (fromLines)
        return source;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        usage("cannot read the standard input");
    return input.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray bytes = readSource(argc, argv);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString source = utf8.decode(bytes);
    if (utf8.hasError())
        usage("the script is not UTF-8 text");

    ScriptInterpreter::Options options;
    options.deniedApplications
        = qEnvironmentVariable("BRISKO_OSASCRIPT_DENY").split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.recordPath = qEnvironmentVariable("BRISKO_AUTOMATION_LOG");
    if (options.recordPath.isEmpty())
        options.recordPath = qEnvironmentVariable("HOME") + QStringLiteral("/Library/Logs/Automation stand-ins.log");
    ScriptInterpreter interpreter(options);
    QString problem;
    if (!interpreter.load(source, problem)) {
        std::fprintf(stderr, "syntax error: %s (-2741)\n", problem.toUtf8().constData());
        return 1;
    }
    if (const auto failure = interpreter.run()) {
        std::fprintf(
            stderr, "execution error: %s (%lld)\n", failure->message.toUtf8().constData(), (long long)failure->number);
        return 1;
    }
    return 0;
}
