// launchctl — loads and unloads launchd jobs over Platform::LaunchdJobStore.
//
//   launchctl load [-w] [-F] PLIST...
//   launchctl unload [-w] [-F] PLIST...
//   launchctl list [LABEL]
//
// A job whose property list lies in a LaunchDaemons folder of /Library or
// /System/Library belongs to the system's domain, which only root changes;
// every other job to the user's. -w writes the job's "Disabled" override
// (false on load, true on unload); -F loads a disabled job anyway. Jobs are
// recorded as loaded, not started. Every failure is reported and ends with
// status 1.
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

using Platform::LaunchdJobStore;
using Domain = LaunchdJobStore::Domain;

void report(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// Ends the program with status 1 and never returns, so callers need no path for bad options.
// parseOptions reaches it before a single property list has been handled.
[[noreturn]] void usage(const QString& problem)
{
    report(QStringLiteral("launchctl: ") + problem);
    report(QStringLiteral("usage: launchctl load|unload [-w] [-F] plist ... | launchctl list [label]"));
    std::exit(1);
}

// Compares only the folder directly holding the file. A relative path is first made absolute
// against the working directory, so "a.plist" given from inside /Library/LaunchDaemons is still a
// system job.
Domain domainOfPlist(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder == QLatin1String("/Library/LaunchDaemons") || folder == QLatin1String("/System/Library/LaunchDaemons")
        ? Domain::System
        : Domain::User;
}

// Shared by load and unload, though only loadOne looks at force.
struct Options {
    bool write = false;
    bool force = false;
    QStringList paths;
};

// Options may stand before, between or after the paths and hold for all of them. Letters can be
// joined, so -wF sets both, and after "--" an argument starting with a dash is a path.
Options parseOptions(const QStringList& arguments)
{
    Options options;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            options.paths << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        for (const QChar flag : argument.mid(1)) {
            if (flag == QLatin1Char('w'))
                options.write = true;
            else if (flag == QLatin1Char('F'))
                options.force = true;
            else
                usage(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    if (options.paths.isEmpty())
        usage(QStringLiteral("no property list given"));
    return options;
}

// One plist to load or unload: its contents, job, label and domain.
struct Request {
    QString path;
    // The contents as read, kept beside the job because loadOne takes the "Disabled" default from
    // here.
    QVariantMap plist;
    QVariantMap job;
    // Taken from the converted job; together with the domain it identifies the job in the store.
    QString label;
    Domain domain = Domain::User;
};

// Reads the plist and, with -w, writes the job's override; false after
// reporting why not.
bool prepare(const QString& path, const Options& options, bool disabling, Request& request)
{
    // An unreadable file and one whose top level is not a dictionary end in the same message, as
    // does a dictionary the store can't turn into a job.
    const std::optional<QVariant> value = Platform::PropertyList::readFile(path);
    const std::optional<QVariantMap> made = value && value->typeId() == QMetaType::QVariantMap
        ? LaunchdJobStore::jobFromPropertyList(value->toMap())
        : std::nullopt;
    if (!made) {
        report(QStringLiteral("%1: Invalid property list").arg(path));
        return false;
    }
    request = { path, value->toMap(), *made, made->value(QStringLiteral("Label")).toString(), domainOfPlist(path) };
    // Must come before the override is written, so that a refused request changes nothing.
    if (request.domain == Domain::System && geteuid() != 0) {
        report(QStringLiteral("%1: Permission denied").arg(path));
        return false;
    }
    if (options.write && !LaunchdJobStore::setDisabledOverride(request.domain, request.label, disabling)) {
        report(QStringLiteral("%1: cannot write the override").arg(path));
        return false;
    }
    return true;
}

// Relies on prepare() having written the override first: with -w the lookup below already finds
// false, so a job whose plist says "Disabled" loads without -F.
bool loadOne(const QString& path, const Options& options)
{
    Request request;
    if (!prepare(path, options, false, request))
        return false;
    // An override, when there is one, beats the plist in both directions. Without one the plist's
    // own key decides, and a missing key counts as not disabled.
    const bool disabled = LaunchdJobStore::disabledOverride(request.domain, request.label)
                              .value_or(request.plist.value(QStringLiteral("Disabled")).toBool());
    if (disabled && !options.force) {
        report(QStringLiteral("%1: service disabled").arg(path));
        return false;
    }
    // Reported, but counted as success, so the exit status stays 0. Any -w override has been
    // written by now.
    if (LaunchdJobStore::jobDictionary(request.domain, request.label)) {
        report(QStringLiteral("%1: service already loaded").arg(path));
        return true;
    }
    if (!LaunchdJobStore::loadJob(request.domain, request.job)) {
        report(QStringLiteral("%1: cannot record the job").arg(path));
        return false;
    }
    return true;
}

// Needs the property list to be readable still, since the label and domain come from it. With -w
// the override is set to true even if the job turns out not to be loaded.
bool unloadOne(const QString& path, const Options& options)
{
    Request request;
    if (!prepare(path, options, true, request))
        return false;
    // As with a job loaded twice, the message does not make the command fail.
    if (!LaunchdJobStore::jobDictionary(request.domain, request.label)) {
        report(QStringLiteral("%1: Could not find specified service").arg(path));
        return true;
    }
    if (!LaunchdJobStore::unloadJob(request.domain, request.label)) {
        report(QStringLiteral("%1: cannot record the job").arg(path));
        return false;
    }
    return true;
}

// Shows one domain only, chosen by the effective user: root sees the system's jobs, and everyone
// else the user's.
int list(const QStringList& arguments)
{
    const Domain domain = geteuid() == 0 ? Domain::System : Domain::User;
    if (arguments.isEmpty()) {
        // Jobs are recorded but not started, so the process column is always a dash and the status
        // 0.
        std::printf("PID\tStatus\tLabel\n");
        for (const QVariantMap& job : LaunchdJobStore::copyAllJobDictionaries(domain))
            std::printf("-\t0\t%s\n", job.value(QStringLiteral("Label")).toString().toUtf8().constData());
        return 0;
    }
    if (arguments.size() != 1)
        usage(QStringLiteral("list takes one label"));
    const std::optional<QVariantMap> job = LaunchdJobStore::jobDictionary(domain, arguments.first());
    if (!job) {
        report(QStringLiteral("Could not find service \"%1\" in domain for port").arg(arguments.first()));
        return 1;
    }
    std::printf("{\n");
    for (auto it = job->begin(); it != job->end(); ++it) {
        // Lists are printed one quoted item to a line within parentheses and booleans as bare
        // words. Everything else goes through toString() and is quoted, so the number 5 appears as
        // "5".
        QString value = it.value().toString();
        if (it.value().typeId() == QMetaType::QVariantList)
            value = QStringLiteral("(\n\t\t\"") + it.value().toStringList().join(QStringLiteral("\";\n\t\t\""))
                + QStringLiteral("\";\n\t)");
        else if (it.value().typeId() == QMetaType::Bool)
            value = it.value().toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            value = QLatin1Char('"') + value + QLatin1Char('"');
        std::printf("\t\"%s\" = %s;\n", it.key().toUtf8().constData(), value.toUtf8().constData());
    }
    std::printf("};\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Without arguments value(0) gives an empty string instead of failing, which the check below
    // reports as a missing command.
    const QString command = arguments.value(0);
    arguments = arguments.mid(1);
    if (command == QLatin1String("list"))
        return list(arguments);
    if (command != QLatin1String("load") && command != QLatin1String("unload"))
        usage(
            command.isEmpty() ? QStringLiteral("missing command") : QStringLiteral("unknown command %1").arg(command));
    // All options are checked before the first path is handled, so a mistyped flag leaves every
    // job untouched.
    const Options options = parseOptions(arguments);
    bool ok = true;
    // The call stands left of "&& ok" so that it runs for each path even after an earlier one
    // failed. With the operands swapped, the first failure would skip the rest.
    for (const QString& path : options.paths)
        ok = (command == QLatin1String("load") ? loadOne(path, options) : unloadOne(path, options)) && ok;
    return ok ? 0 : 1;
}
