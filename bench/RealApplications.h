/*
 * Turns rows of a text table into planned applications and files for a SampleMac, with a label on
 * each file for later counting. applications() parses a row and sends each file entry through
 * pathOfToken(), which gives the place, and kindOfPlace(), which gives the label and asks
 * kindOfIdentifier() about names that look like bundle identifiers. plan() then picks the builder
 * call for a file from its finished path, not from its token, so a changed path can also change
 * what gets written. It only adds to the builder, and building is left to the caller. A new token
 * needs both a branch in pathOfToken() and a row in the map of kindOfPlace().
 */
#pragma once

// A Mac with widely used applications and the files they leave
// (RealApplicationsTable.h, and the held-out RealApplicationsHeldOutTable.h):
// a table read into applications and files, and laid out with the
// sample-Mac builder. Each file has a kind, so that a benchmark can tell
// which kinds of place its scan misses.

#include "RealApplicationsHeldOutTable.h"
#include "RealApplicationsTable.h"
#include "tests/fixtures/SampleMac.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace RealApplications {

// One place an application leaves something in. applications() fills it from a single table entry,
// and plan() reads only the path and the folder flag; the kind is carried along for reports.
struct File {
    QString path; // as written: "~/…" or absolute
    QString kind;
    // Taken from the trailing slash that pathOfToken() puts on folders. The slash itself is cut
    // off before the path is stored, so this flag is the only record of it.
    bool isFolder = false;
};

// An application shipped inside another's bundle (a login item, a helper).
struct InnerBundle {
    QString bundleId;
    QString path; // inside the outer bundle: "Contents/Library/LoginItems/X.app"
};

struct Application {
    QString bundleId;
    QString name;
    // Kept as the table gives it. The sibling check in kindOfIdentifier() derives the vendor from
    // bundleId and does not look here.
    QString vendor;
    // Empty when the binary is called like the application; plan() then falls back to the name for
    // launch agents.
    QString executable;
    // Without a trailing slash, since bundlePath() adds one. The table's "folder" option replaces
    // this default.
    QString folder = QStringLiteral("/Applications");
    QStringList helpers; // the Info.plist's privileged executables
    QStringList urlNames; // the Info.plist's URL-type names
    std::vector<InnerBundle> innerBundles;
    bool removed = false; // the files are on the Mac, the bundle never was
    std::vector<File> files;

    // Also answers for a removed application, where it names the place the bundle would have had;
    // plan() needs that for launch agents left behind.
    QString bundlePath() const { return folder + QLatin1Char('/') + name + QStringLiteral(".app"); }
};

// Given to NMH entries, whose file carries this application's identifier but lies in a folder that
// the argument names.
inline const QString NamedAfterIdentifierKind = QStringLiteral("named after the identifier, in another's folder");
// Fixed values rather than fresh ones, so that the ByHost and crash-reporter paths are the same in
// every run and results can be compared by path.
inline const QString HostUuid = QStringLiteral("5E0A7C1D-93B2-4F60-8C1E-2D4B6A9F0E37");
inline const QString ReportUuid = QStringLiteral("0B9D2E4C-6A71-4E38-9F05-C3D18A7B2E64");

// "sibling identifiers" for a file named after an identifier of the
// application's vendor that is neither the application's nor one below it
// (a helper's, an updater's), "other domains" for one of another domain;
// empty for the application's own identifiers and for other names.
inline QString kindOfIdentifier(const QString& token, const QString& argument, const Application& app)
{
    // Two or more labels joined by dots, without spaces or slashes: "com.acme.editor" passes,
    // while "Acme" and "Acme Editor" do not and so keep the kind of their place.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9_-]+)+$"));
    // Both parts are optional and stand in this order: ten capitals or digits with a dot, then
    // "group.". "AB12CD34EF.group.com.acme.editor" becomes "com.acme.editor", and a name with
    // neither part is left as it is.
    static const QRegularExpression prefix(QStringLiteral("^([A-Z0-9]{10}\\.)?(group\\.)?"));
    // The tokens whose argument may be an identifier. The others, such as WK or GS, keep the kind
    // of their place even when they are given a foreign identifier.
    static const QStringList tokens { QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("CT"),
        QStringLiteral("ASC"), QStringLiteral("GC"), QStringLiteral("LA"), QStringLiteral("GA"), QStringLiteral("LD"),
        QStringLiteral("PH"), QStringLiteral("SS"), QStringLiteral("HS"), QStringLiteral("AS"), QStringLiteral("L") };
    // An empty argument means the application's own identifier, which pathOfToken() fills in, so
    // there is nothing foreign to report.
    if (argument.isEmpty() || !tokens.contains(token))
        return {};
    QString name = argument.section(QLatin1Char('/'), -1);
    // Has to come before the lower-casing below, because the pattern accepts only capitals in the
    // ten-character part.
    name.remove(prefix);
    if (!identifier.match(name).hasMatch())
        return {};
    const QString own = app.bundleId.toLower();
    const QString lower = name.toLower();
    // The added dot keeps neighbours apart: for "com.acme.editor", "com.acme.editor.helper" is its
    // own, but "com.acme.editor2" is not and goes on to the vendor check.
    if (lower == own || lower.startsWith(own + QLatin1Char('.')))
        return {};
    // A declared helper counts as the application's own although its identifier need not begin
    // with the application's. This is why the options of a row must be read before its files.
    for (const QString& helper : app.helpers) {
        if (lower == helper.toLower())
            return {};
    }
    // The vendor: the first two levels of a longer identifier, the first of
    // one of two levels.
    const QString vendor = own.section(QLatin1Char('.'), 0, own.count(QLatin1Char('.')) >= 2 ? 1 : 0);
    // With "com.acme.editor" the vendor is "com.acme", so "com.acme.updater" is a sibling and
    // "org.other.tool" falls to the other domains. With "acme.editor" the vendor is "acme". The
    // dot again stops "com.acmesoft.tool" from matching.
    if (lower.startsWith(vendor + QLatin1Char('.')))
        return QStringLiteral("sibling identifiers");
    return QStringLiteral("other domains");
}

// The kind of place a path stands for, for the per-kind report.
inline QString kindOfPlace(const QString& token, const QString& argument, const Application& app)
{
    static const QRegularExpression teamPrefix(QStringLiteral("^[A-Z0-9]{10}\\."));
    // A letter directly followed by two to four digits at the end, with further dotted numbers
    // allowed: "Studio2024" and "Tool12.3" match, "Tool5" and "Studio 2024" do not.
    static const QRegularExpression versioned(QStringLiteral("[A-Za-z][0-9]{2,4}(\\.[0-9]+)*$"));
    // Splits a number off the application's own name: "Editor Pro 12" captures "Editor Pro".
    static const QRegularExpression nameVersion(QStringLiteral("^(.*\\S)\\s+[0-9]+$"));
    const QString last = argument.section(QLatin1Char('/'), -1);
    const QRegularExpressionMatch nameMatch = nameVersion.match(app.name);
    // The second case is the reverse of the first: the application has the number and its folder
    // lacks it, as with "Editor 5" and a folder "editor". Without the hasMatch() test an empty
    // last part would equal the empty capture and count as versioned.
    const bool isVersioned = versioned.match(last).hasMatch()
        || (nameMatch.hasMatch() && last.compare(nameMatch.captured(1), Qt::CaseInsensitive) == 0);
    // Looks at the whole argument, while the version test above sees only its last part.
    const bool isTwoLevels = argument.contains(QLatin1Char('/'));
    if ((token == QLatin1String("AS") || token == QLatin1String("C") || token == QLatin1String("L"))
        && !argument.isEmpty()) {
        // Goes before the two-level test, so "Acme/Studio2024" is reported as versioned. Both also
        // go before the identifier check further down, so a versioned or nested name under AS, C
        // or L never reaches it.
        if (isVersioned)
            return QStringLiteral("versioned names");
        if (isTwoLevels)
            return QStringLiteral("vendor folders, two levels");
    }
    // The fallback by token alone. Several tokens share one text on purpose, so that a report adds
    // them up as one kind; the texts must then match exactly.
    static const QHash<QString, QString> kinds {
        { QStringLiteral("P"), QStringLiteral("preferences") },
        { QStringLiteral("PL"), QStringLiteral("preferences lock files") },
        { QStringLiteral("BH"), QStringLiteral("ByHost preferences") },
        { QStringLiteral("C"), QStringLiteral("caches") },
        { QStringLiteral("AS"), QStringLiteral("application support") },
        { QStringLiteral("SS"), QStringLiteral("saved state") },
        { QStringLiteral("SSX"), QStringLiteral("saved state") },
        { QStringLiteral("HS"), QStringLiteral("HTTP storages") },
        { QStringLiteral("WK"), QStringLiteral("WebKit") },
        { QStringLiteral("CT"), QStringLiteral("containers") },
        { QStringLiteral("ASC"), QStringLiteral("application scripts") },
        { QStringLiteral("GC"), QStringLiteral("group containers") },
        { QStringLiteral("L"), QStringLiteral("logs") },
        { QStringLiteral("LF"), QStringLiteral("logs") },
        { QStringLiteral("LA"), QStringLiteral("user launch agents") },
        { QStringLiteral("GA"), QStringLiteral("launch agents, /Library") },
        { QStringLiteral("LD"), QStringLiteral("launch daemons") },
        { QStringLiteral("PH"), QStringLiteral("privileged helper tools") },
        { QStringLiteral("GS"), QStringLiteral("application support, /Library") },
        { QStringLiteral("GCA"), QStringLiteral("caches, /Library") },
        { QStringLiteral("GL"), QStringLiteral("logs, /Library") },
        { QStringLiteral("GP"), QStringLiteral("preferences, /Library") },
        { QStringLiteral("RD"), QStringLiteral("recent documents") },
        { QStringLiteral("RD3"), QStringLiteral("recent documents") },
        { QStringLiteral("CR"), QStringLiteral("crash-reporter caches") },
        { QStringLiteral("SC"), QStringLiteral("crash-reporter caches") },
        { QStringLiteral("CRP"), QStringLiteral("crash-reporter caches") },
        { QStringLiteral("DR"), QStringLiteral("diagnostic reports") },
        { QStringLiteral("DRR"), QStringLiteral("diagnostic reports") },
        { QStringLiteral("H"), QStringLiteral("home dot folders") },
        { QStringLiteral("LIB"), QStringLiteral("vendor folders in Library") },
        { QStringLiteral("GLIB"), QStringLiteral("vendor folders in Library") },
        { QStringLiteral("HB"), QStringLiteral("help-book caches") },
        { QStringLiteral("HI"), QStringLiteral("help-book caches") },
        { QStringLiteral("CRF"), QStringLiteral("crash-reporter folders") },
        { QStringLiteral("DG"), QStringLiteral("diagnostic reports") },
        { QStringLiteral("NMH"), NamedAfterIdentifierKind },
        { QStringLiteral("US"), QStringLiteral("shared folders") },
    };
    // Tested before the identifiers, so a group container with a team prefix gets this kind
    // whoever the identifier after the prefix belongs to.
    if (token == QLatin1String("GC") && teamPrefix.match(argument).hasMatch())
        return QStringLiteral("group containers, team prefix");
    // An empty answer means "nothing special about the name", and the search goes on to the kind
    // of the place.
    if (const QString kind = kindOfIdentifier(token, argument, app); !kind.isEmpty())
        return kind;
    if (token == QLatin1String("LIB") && isVersioned)
        return QStringLiteral("versioned names");
    // Each token that pathOfToken() knows has a row above, so "other" appears only for one that
    // was added there and not here.
    return kinds.value(token, QStringLiteral("other"));
}

// The path a token stands for; empty for an unknown token.
inline QString pathOfToken(const QString& token, const QString& argument, const QString& id)
{
    const QString library = QStringLiteral("~/Library/");
    // Branches that use `arg` work without an argument: a bare "P" for "com.acme.editor" gives
    // "~/Library/Preferences/com.acme.editor.plist". Those that use `argument` itself have no such
    // fallback and need one in the table, and those that use `id` alone ignore the argument.
    const QString arg = argument.isEmpty() ? id : argument;
    if (token == QLatin1String("P"))
        return library + QStringLiteral("Preferences/") + arg + QStringLiteral(".plist");
    if (token == QLatin1String("PL"))
        return library + QStringLiteral("Preferences/") + id + QStringLiteral(".plist.lockfile");
    if (token == QLatin1String("BH"))
        return library + QStringLiteral("Preferences/ByHost/") + id + QLatin1Char('.') + HostUuid
            + QStringLiteral(".plist");
    // The closing slash is what makes applications() treat a path as a folder; a branch without it
    // stands for a file.
    if (token == QLatin1String("C"))
        return library + QStringLiteral("Caches/") + arg + QLatin1Char('/');
    if (token == QLatin1String("AS"))
        return library + QStringLiteral("Application Support/") + arg + QLatin1Char('/');
    if (token == QLatin1String("SS"))
        return library + QStringLiteral("Saved Application State/") + arg + QStringLiteral(".savedState/");
    if (token == QLatin1String("SSX"))
        return library + QStringLiteral("Saved Application State/") + id + QStringLiteral(".SavedState/");
    if (token == QLatin1String("HS"))
        return library + QStringLiteral("HTTPStorages/") + arg + QLatin1Char('/');
    if (token == QLatin1String("WK"))
        return library + QStringLiteral("WebKit/") + arg + QLatin1Char('/');
    if (token == QLatin1String("CT"))
        return library + QStringLiteral("Containers/") + arg + QLatin1Char('/');
    if (token == QLatin1String("ASC"))
        return library + QStringLiteral("Application Scripts/") + arg + QLatin1Char('/');
    if (token == QLatin1String("GC"))
        return library + QStringLiteral("Group Containers/") + arg + QLatin1Char('/');
    if (token == QLatin1String("L"))
        return library + QStringLiteral("Logs/") + arg + QLatin1Char('/');
    if (token == QLatin1String("LF"))
        return library + QStringLiteral("Logs/") + arg;
    if (token == QLatin1String("LA"))
        return library + QStringLiteral("LaunchAgents/") + arg + QStringLiteral(".plist");
    if (token == QLatin1String("GA"))
        return QStringLiteral("/Library/LaunchAgents/") + arg + QStringLiteral(".plist");
    if (token == QLatin1String("LD"))
        return QStringLiteral("/Library/LaunchDaemons/") + arg + QStringLiteral(".plist");
    if (token == QLatin1String("PH"))
        return QStringLiteral("/Library/PrivilegedHelperTools/") + arg;
    if (token == QLatin1String("GS"))
        return QStringLiteral("/Library/Application Support/") + arg + QLatin1Char('/');
    if (token == QLatin1String("GCA"))
        return QStringLiteral("/Library/Caches/") + arg + QLatin1Char('/');
    if (token == QLatin1String("GL"))
        return QStringLiteral("/Library/Logs/") + arg + QLatin1Char('/');
    // One token for two shapes: an argument with a space is taken as a folder's name, any other as
    // the identifier of a property list.
    if (token == QLatin1String("GP"))
        return QStringLiteral("/Library/Preferences/") + arg
            + (argument.contains(QLatin1Char(' ')) ? QStringLiteral("/") : QStringLiteral(".plist"));
    // The two differ only in the extension. The identifier is put in lower case here, unlike in
    // the other branches.
    if (token == QLatin1String("RD") || token == QLatin1String("RD3"))
        return library
            + QStringLiteral("Application Support/com.apple.sharedfilelist/"
                             "com.apple.LSSharedFileList.ApplicationRecentDocuments/")
            + id.toLower() + (token == QLatin1String("RD") ? QStringLiteral(".sfl2") : QStringLiteral(".sfl3"));
    if (token == QLatin1String("CR"))
        return library + QStringLiteral("Caches/com.plausiblelabs.crashreporter.data/") + id + QLatin1Char('/');
    if (token == QLatin1String("SC"))
        return library + QStringLiteral("Caches/SentryCrash/") + arg + QLatin1Char('/');
    if (token == QLatin1String("CRP"))
        return library + QStringLiteral("Application Support/CrashReporter/") + arg + QLatin1Char('_') + ReportUuid
            + QStringLiteral(".plist");
    if (token == QLatin1String("DR"))
        return library + QStringLiteral("Logs/DiagnosticReports/") + arg + QStringLiteral("-2025-03-14-101530.ips");
    if (token == QLatin1String("DRR"))
        return library + QStringLiteral("Logs/DiagnosticReports/Retired/") + arg
            + QStringLiteral("-2024-11-02-084411.ips");
    // Adds nothing at the end, so the table decides: "H:.acme/" is a folder and "H:.acmerc" a
    // file.
    if (token == QLatin1String("H"))
        return QStringLiteral("~/") + argument;
    if (token == QLatin1String("LIB"))
        return library + argument + QLatin1Char('/');
    if (token == QLatin1String("GLIB"))
        return QStringLiteral("/Library/") + argument + QLatin1Char('/');
    if (token == QLatin1String("HB"))
        return library + QStringLiteral("Caches/com.apple.helpd/Generated/") + argument + QLatin1Char('/');
    if (token == QLatin1String("HI"))
        return library + QStringLiteral("Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/")
            + argument;
    if (token == QLatin1String("CRF"))
        return library + QStringLiteral("Application Support/CrashReporter/") + argument + QLatin1Char('/');
    if (token == QLatin1String("DG"))
        return library + QStringLiteral("Logs/DiagnosticReports/") + argument
            + QStringLiteral("_2025-03-14-101530_Studio.cpu_resource.diag");
    // The argument names the folder of the other application, and the identifier of this one names
    // the file in it.
    if (token == QLatin1String("NMH"))
        return library + QStringLiteral("Application Support/") + argument + QStringLiteral("/NativeMessagingHosts/")
            + id + QStringLiteral(".json");
    if (token == QLatin1String("US"))
        return QStringLiteral("/Users/Shared/") + argument + QLatin1Char('/');
    return {};
}

// The applications of a table (the tuning table for none).
inline std::vector<Application> applications(const char* table = RealApplicationsTable)
{
    // A row reads identifier|name|vendor|files|options, the last field being optional. From
    // "com.acme.editor|Editor|Acme|P;AS:Acme/Data|helpers=com.acme.helper" come one preferences
    // file and the folder "~/Library/Application Support/Acme/Data", of the kind "vendor folders,
    // two levels".
    std::vector<Application> result;
    const QStringList lines = QString::fromUtf8(table).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Empty fields are kept, unlike empty lines, because the fields are told apart by
        // position.
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 4 || fields[0].isEmpty())
            continue;
        Application app;
        app.bundleId = fields[0];
        app.name = fields[1];
        app.vendor = fields[2];
        // Read before the files in field 3, since kindOfPlace() looks at app.helpers. value(4)
        // gives an empty string for a row of four fields, and the loop then does nothing.
        for (const QString& option : fields.value(4).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = option.section(QLatin1Char('='), 0, 0);
            // Everything after the first "=", so a value may itself contain that sign. "removed"
            // works with no value at all.
            const QString value = option.section(QLatin1Char('='), 1);
            if (key == QLatin1String("exe"))
                app.executable = value;
            else if (key == QLatin1String("helpers"))
                app.helpers = value.split(QLatin1Char(','));
            else if (key == QLatin1String("urls"))
                app.urlNames = value.split(QLatin1Char(','));
            else if (key == QLatin1String("folder"))
                app.folder = value;
            else if (key == QLatin1String("removed"))
                app.removed = true;
            else if (key == QLatin1String("inner")) {
                // Each item is identifier@path, with the path counted from the outer bundle.
                for (const QString& inner : value.split(QLatin1Char(',')))
                    app.innerBundles.push_back(
                        { inner.section(QLatin1Char('@'), 0, 0), inner.section(QLatin1Char('@'), 1) });
            }
        }
        // Order and repeats are kept as in the table; nothing merges two entries that lead to the
        // same path.
        for (const QString& entry : fields[3].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString token = entry.section(QLatin1Char(':'), 0, 0);
            QString argument = entry.section(QLatin1Char(':'), 1);
            // Filled in before both calls below, so the path and the kind are worked out from the
            // same text: "$id.helper" becomes "com.acme.editor.helper" and is recognised as the
            // application's own.
            argument.replace(QStringLiteral("$id"), app.bundleId).replace(QStringLiteral("$name"), app.name);
            // An unknown token is skipped without a message, so a mistyped one shows only as a
            // file that is absent from the result.
            QString path = pathOfToken(token, argument, app.bundleId);
            if (path.isEmpty())
                continue;
            File file;
            file.isFolder = path.endsWith(QLatin1Char('/'));
            if (file.isFolder)
                path.chop(1);
            file.path = path;
            file.kind = kindOfPlace(token, argument, app);
            app.files.push_back(file);
        }
        result.push_back(app);
    }
    return result;
}

// Plans every file, and the bundles of the applications not marked
// removed when `withBundles`.
inline void plan(SampleMac& mac, const std::vector<Application>& apps, bool withBundles)
{
    // Files are planned for every application, whatever happens to its bundle; that is how
    // leftovers without an application come about.
    for (const Application& app : apps) {
        if (withBundles && !app.removed) {
            SampleMac::Application bundle;
            bundle.name = app.name;
            bundle.bundleId = app.bundleId;
            bundle.folder = app.folder;
            bundle.executable = app.executable;
            if (!app.helpers.isEmpty()) {
                QVariantMap helpers;
                // macOS expects a dictionary here, from the helper's identifier to the code
                // requirement it has to meet. The keys are what matters to kindOfIdentifier() and
                // the launch daemons below.
                for (const QString& helper : app.helpers)
                    helpers.insert(helper, QStringLiteral("identifier \"%1\" and anchor apple generic").arg(helper));
                bundle.extraInfo.insert(QStringLiteral("SMPrivilegedExecutables"), helpers);
            }
            if (!app.urlNames.isEmpty()) {
                QVariantList types;
                // The scheme is the part after the last dot: "com.acme.link" gives "link", and a
                // name without dots serves as its own scheme.
                for (const QString& url : app.urlNames)
                    types << QVariantMap { { QStringLiteral("CFBundleURLName"), url },
                        { QStringLiteral("CFBundleURLSchemes"), QVariantList { url.section(QLatin1Char('.'), -1) } } };
                bundle.extraInfo.insert(QStringLiteral("CFBundleURLTypes"), types);
            }
            mac.addApplication(bundle);
            // Inner bundles go in as applications of their own, whose folder lies inside the outer
            // bundle. They stay within this branch, as there is no outer bundle to hold them
            // otherwise.
            for (const InnerBundle& inner : app.innerBundles) {
                SampleMac::Application helper;
                // Cuts off ".app", so the table's path has to end in it:
                // "Contents/Library/LoginItems/X.app" gives the name "X" and, below, the folder up
                // to "LoginItems".
                helper.name = inner.path.section(QLatin1Char('/'), -1).chopped(4);
                helper.bundleId = inner.bundleId;
                helper.folder = app.bundlePath() + QLatin1Char('/') + inner.path.section(QLatin1Char('/'), 0, -2);
                mac.addApplication(helper);
            }
        }
        for (const File& file : app.files) {
            const QString name = file.path.section(QLatin1Char('/'), -1);
            if (file.isFolder) {
                // Tested first, so a folder never reaches the checks by name below, even if its
                // name ends in ".plist".
                mac.addFolder(file.path, 2048);
            } else if (file.path.contains(QStringLiteral("/LaunchAgents/"))
                || file.path.contains(QStringLiteral("/LaunchDaemons/"))) {
                // Cuts off ".plist", which pathOfToken() puts on all three launchd tokens, to
                // leave the job's label.
                const QString label = name.chopped(6);
                // A job labelled like a declared helper starts the tool of that name; any other
                // starts the application's main binary. The comparison heeds case, so the table
                // must spell both alike. For a removed application the program points to a bundle
                // that is not laid out.
                const QString program = app.helpers.contains(label)
                    ? QStringLiteral("/Library/PrivilegedHelperTools/") + label
                    : app.bundlePath() + QStringLiteral("/Contents/MacOS/")
                        + (app.executable.isEmpty() ? app.name : app.executable);
                mac.addLaunchAgent(file.path, label, { program });
            } else if (name.endsWith(QStringLiteral(".plist")) && file.path.contains(QStringLiteral("/Preferences/"))) {
                // Takes in ByHost files and those under /Library too. A lock file ends in
                // ".lockfile" and a crash-reporter list lies outside Preferences, so both go to
                // the plain files below.
                mac.addPreferences(
                    file.path, { { QStringLiteral("NSWindow Frame main"), QStringLiteral("0 0 800 600") } });
            } else {
                mac.addFile(file.path, file.path.contains(QStringLiteral("PrivilegedHelperTools")) ? 65536 : 1024);
            }
        }
    }
}

} // namespace RealApplications
