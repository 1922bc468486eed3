#pragma once

// The real applications' file lists: for each application its bundle's
// name and identifier, its version and the paths it leaves (as its
// uninstall notes give them, with shell globs and version interpolations).
// Read here into applications and concrete paths, and laid out with the
// sample-Mac builder as the applications leave them.
//
// The lists are not part of the repository: a folder holding the lists'
// file is given to the benchmark (bench/run realapps).

#include "tests/fixtures/SampleMac.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace FileLists {

inline const QString DefaultFolder = QStringLiteral("/work/shared/data/real-apps");
inline const QString FolderVariable = QStringLiteral("BRISKO_REAL_APPS");
inline const QString ListsFileName = QStringLiteral("casks.json");
inline const QString HostUuid = QStringLiteral("5E0A7C1D-93B2-4F60-8C1E-2D4B6A9F0E37");
inline const QString ReportUuid = QStringLiteral("0B9D2E4C-6A71-4E38-9F05-C3D18A7B2E64");
inline const QString ReportStamp = QStringLiteral("2025-03-14-101530");

struct Path {
    QString path; // "~/…" or absolute, concrete
    bool isFolder = false;
};

struct Application {
    QString token; // the list's name of the application
    QString name; // the bundle is "<name>.app" in /Applications
    QString bundleId;
    QString version;
    bool heldOut = false;
    std::vector<Path> paths;

    QString bundlePath() const { return QStringLiteral("/Applications/") + name + QStringLiteral(".app"); }
    // The first two levels of an identifier of three or more; the whole
    // identifier of one of two.
    QString vendor() const
    {
        const QString lower = bundleId.toLower();
        return lower.count(QLatin1Char('.')) >= 2 ? lower.section(QLatin1Char('.'), 0, 1) : lower;
    }
};

// The application's half: a hash of its token, fixed once, so that the
// rules are tuned on one half and the other decides.
inline bool isHeldOut(const QString& token)
{
    return (QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).at(0) & 1) != 0;
}

// "#{version}", "#{version.major}", "#{version.csv.second}", … evaluated
// against the version; empty when a method is not known.
inline std::optional<QString> evaluateVersion(const QString& expression, const QString& version)
{
    static const QRegularExpression leading(QStringLiteral("^([^.,:]+)(?:[.]([^.,:]+)(?:[.]([^.,:]+))?)?"));
    QStringList methods = expression.split(QLatin1Char('.'));
    if (methods.isEmpty() || methods.takeFirst() != QLatin1String("version"))
        return std::nullopt;
    QString value = version;
    QStringList list;
    bool isList = false;
    for (const QString& method : methods) {
        const QRegularExpressionMatch parts = leading.match(value);
        if (method == QLatin1String("csv")) {
            list = value.split(QLatin1Char(','));
            isList = true;
            continue;
        }
        if (isList && (method == QLatin1String("first") || method == QLatin1String("second"))) {
            const int index = method == QLatin1String("first") ? 0 : 1;
            if (index >= list.size())
                return std::nullopt;
            value = list[index];
            isList = false;
        } else if (isList) {
            return std::nullopt;
        } else if (method == QLatin1String("major")) {
            value = parts.captured(1);
        } else if (method == QLatin1String("minor")) {
            value = parts.captured(2);
        } else if (method == QLatin1String("patch")) {
            value = parts.captured(3);
        } else if (method == QLatin1String("major_minor")) {
            value = parts.captured(1) + (parts.captured(2).isEmpty() ? QString() : u'.' + parts.captured(2));
        } else if (method == QLatin1String("before_comma")) {
            value = value.section(QLatin1Char(','), 0, 0);
        } else if (method == QLatin1String("after_comma")) {
            value = value.section(QLatin1Char(','), 1);
        } else if (method == QLatin1String("no_dots")) {
            value.remove(QLatin1Char('.'));
        } else if (method == QLatin1String("dots_to_underscores")) {
            value.replace(QLatin1Char('.'), QLatin1Char('_'));
        } else if (method == QLatin1String("dots_to_hyphens")) {
            value.replace(QLatin1Char('.'), QLatin1Char('-'));
        } else {
            return std::nullopt;
        }
    }
    if (isList || value.isEmpty())
        return std::nullopt;
    return value;
}

// The text with every "#{…}" evaluated; none when one cannot be.
inline std::optional<QString> interpolated(const QString& text, const QString& version)
{
    static const QRegularExpression interpolation(QStringLiteral("#\\{([^}]*)\\}"));
    QString result;
    qsizetype at = 0;
    for (auto it = interpolation.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<QString> value = evaluateVersion(match.captured(1).trimmed(), version);
        if (!value)
            return std::nullopt;
        result += text.mid(at, match.capturedStart() - at) + *value;
        at = match.capturedEnd();
    }
    return result + text.mid(at);
}

// A glob as a regular expression matching whole names, ignoring case.
inline QRegularExpression globExpression(const QString& glob)
{
    QString pattern;
    for (const QChar character : glob) {
        if (character == u'*')
            pattern += QStringLiteral(".*");
        else if (character == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(character));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
}

// The identifier a name stands for: without a signing team's prefix and
// the endings of the places that name files after identifiers.
inline QString identifierPartOf(QString name)
{
    static const QRegularExpression team(QStringLiteral("^([A-Z0-9]{10}\\.|group\\.)"));
    static const QRegularExpression ending(
        QStringLiteral("\\.(plist|savedstate|binarycookies|sfl[0-9]?|lockfile|help\\*.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    name.remove(team);
    name.remove(ending);
    return name;
}

// A signing team's identifier of ten upper-case letters and digits, the
// same for every run.
inline QString teamOf(const QString& token)
{
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const QByteArray hash = QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
    QString team;
    for (int index = 0; index < 10; ++index)
        team += QChar::fromLatin1(letters[uchar(hash.at(index)) % 32]);
    return team;
}

// The concrete name an application leaves for a name with globs, in the
// folder it lies in: a signing team for a leading "*" of a container, the
// host's identifier in ByHost, a report's stamp in the report folders, the
// version after a help book's "*", otherwise the application's identifier
// where the glob allows it, else nothing, else a number. `taken` says
// which names are already listed.
inline QString concreteName(const QString& glob, const QString& folder, const Application& app,
    const std::function<bool(const QString&)>& taken)
{
    QString name = glob;
    // Character classes: their first character.
    static const QRegularExpression characterClass(QStringLiteral("\\[([^\\]])[^\\]]*\\]"));
    name.replace(characterClass, QStringLiteral("\\1"));
    name.replace(u'?', u'x');
    if (!name.contains(u'*'))
        return name;
    const QString place = folder.section(u'/', -1);
    if (name.startsWith(u'*')
        && (place == QLatin1String("Group Containers") || place == QLatin1String("Application Scripts")
            || place == QLatin1String("Containers"))) {
        name = teamOf(app.token) + (name.at(1) == u'.' ? QString() : QStringLiteral(".")) + name.mid(1);
    }
    if (place == QLatin1String("ByHost"))
        name.replace(QStringLiteral("*"), name.endsWith(u'*') ? HostUuid + QStringLiteral(".plist") : HostUuid);
    if (place == QLatin1String("DiagnosticReports") || place == QLatin1String("Retired"))
        name.replace(QStringLiteral("_*"), u'_' + ReportStamp + QStringLiteral("_Mac"))
            .replace(QStringLiteral("-*"), u'-' + ReportStamp);
    if (place == QLatin1String("CrashReporter"))
        name.replace(QStringLiteral("_*"), u'_' + ReportUuid);
    if (folder.contains(QStringLiteral("com.apple.helpd"))) {
        static const QRegularExpression helpBook(QStringLiteral("(help|Help)\\*$"));
        name.replace(helpBook, QStringLiteral("\\1*1.0"));
        if (name.count(u'*') == 1 && !name.endsWith(u'*'))
            return name; // the book's own "*" before its version
    }
    name.replace(QStringLiteral(".sfl*"), QStringLiteral(".sfl3"));
    // The Mac names every entry of these folders "<identifier><ending>": a
    // glob ending in "*" there matches the rest of the identifier and the
    // ending ("….Tool*" and "….Tool.*" alike).
    static const std::pair<QLatin1String, QLatin1String> endings[] {
        { QLatin1String("Saved Application State"), QLatin1String(".savedState") },
        { QLatin1String("com.apple.LSSharedFileList.ApplicationRecentDocuments"), QLatin1String(".sfl3") },
    };
    for (const auto& [folderName, ending] : endings) {
        if (place.compare(folderName, Qt::CaseInsensitive) != 0 || !name.endsWith(u'*')
            || name.contains(ending, Qt::CaseInsensitive))
            continue;
        if (name.endsWith(QStringLiteral(".*")))
            name.chop(2);
        name += ending;
    }
    if (!name.contains(u'*'))
        return name;
    // The application's identifier, where the glob spells it around one
    // "*" (in any case).
    const qsizetype star = name.indexOf(u'*');
    const QString before = name.left(star);
    const QString after = name.mid(star + 1);
    if (!after.contains(u'*') && app.bundleId.startsWith(before, Qt::CaseInsensitive)
        && app.bundleId.size() > before.size()) {
        const QString candidate = before + app.bundleId.mid(before.size()) + after;
        if (!taken(candidate))
            return candidate;
    }
    const auto sensible = [](const QString& candidate) {
        return !candidate.isEmpty() && !candidate.contains(QStringLiteral("..")) && !candidate.endsWith(u'.')
            && !candidate.endsWith(u'-') && !candidate.endsWith(u'_') && !candidate.startsWith(u'.')
            && !candidate.contains(QStringLiteral("-.")) && !candidate.contains(QStringLiteral("_."));
    };
    QString empty = name;
    empty.remove(u'*');
    if (sensible(empty) && !taken(empty))
        return empty;
    for (int number = 1;; ++number) {
        QString candidate = name;
        candidate.replace(QStringLiteral("*"), QString::number(number));
        if (!taken(candidate))
            return candidate;
    }
}

// Whether the name is a file's rather than a folder's: by the endings of
// files applications leave, and the privileged helper tools' place.
inline bool isFileName(const QString& path)
{
    static const QRegularExpression fileEnding(
        QStringLiteral(
            "\\.(plist|binarycookies|sfl[0-9]?|log|json|txt|ini|cfg|conf|db|sqlite|sqlite3|xml|yaml|yml|toml|"
            "lock|lockfile|diag|ips|crash|plcrash|dat|bom|sh|pid|key|pem|csv|html|js|md|rtf|data)$"),
        QRegularExpression::CaseInsensitiveOption);
    // A help book's index is a file named after the book.
    return fileEnding.match(path).hasMatch() || path.contains(QStringLiteral("/PrivilegedHelperTools/"))
        || path.contains(QStringLiteral("/HelpSDMIndexFile/"));
}

// The Library's own folders in the case the Mac writes them: the Mac's file
// system ignores case, the sandbox's does not, so "~/Library/Webkit" is laid
// out as "~/Library/WebKit".
inline QString inLibraryCase(const QString& path)
{
    static const QStringList folders { QStringLiteral("Application Scripts"), QStringLiteral("Application Support"),
        QStringLiteral("Autosave Information"), QStringLiteral("Caches"), QStringLiteral("Containers"),
        QStringLiteral("Cookies"), QStringLiteral("Group Containers"), QStringLiteral("HTTPStorages"),
        QStringLiteral("LaunchAgents"), QStringLiteral("LaunchDaemons"), QStringLiteral("Logs"),
        QStringLiteral("Preferences"), QStringLiteral("PrivilegedHelperTools"),
        QStringLiteral("Saved Application State"), QStringLiteral("WebKit") };
    for (const QString& library : { QStringLiteral("~/Library/"), QStringLiteral("/Library/") }) {
        if (!path.startsWith(library))
            continue;
        const QString first = path.mid(library.size()).section(u'/', 0, 0);
        for (const QString& folder : folders) {
            if (first.compare(folder, Qt::CaseInsensitive) == 0)
                return library + folder + path.mid(library.size() + first.size());
        }
    }
    return path;
}

// Where the Mac has a path the sandbox lays out: "/var" is "/private/var";
// none for places the sample Mac does not write (the system's /usr, /etc).
inline std::optional<QString> placeOnTheMac(QString path)
{
    path = inLibraryCase(path);
    if (path.startsWith(QStringLiteral("/var/")))
        path.prepend(QStringLiteral("/private"));
    if (path.startsWith(QStringLiteral("/Applications/")) && path.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive))
        return std::nullopt; // a bundle: the applications are laid out as such
    if (!SampleMac::isAllowedPath(path))
        return std::nullopt;
    return path;
}

struct Reading {
    std::vector<Application> applications;
    int leftOut = 0; // without an identifier or a bundle name that can be made
    int pathsNotLaidOut = 0; // outside the places the sandbox lays out, or not evaluable
};

// The identifier an application's bundle has: the lists' own, its
// interpolations evaluated; for a pattern, the name of the application's
// listed paths that it matches most often (the shorter first), else the
// pattern without its "*" and the separator before it. None when that is
// no identifier.
inline std::optional<QString> bundleIdentifierOf(
    const QString& listed, const QStringList& paths, const QString& version)
{
    std::optional<QString> id = interpolated(listed, version);
    if (!id)
        return std::nullopt;
    if (id->contains(u'*')) {
        const QRegularExpression pattern = globExpression(*id);
        QHash<QString, int> counts;
        for (const QString& path : paths) {
            const QString name = identifierPartOf(path.section(u'/', -1));
            if (!name.contains(u'*') && pattern.match(name).hasMatch())
                ++counts[name];
        }
        QString best;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const int bestCount = counts.value(best);
            if (best.isEmpty() || it.value() > bestCount
                || (it.value() == bestCount
                    && (it.key().size() < best.size() || (it.key().size() == best.size() && it.key() < best))))
                best = it.key();
        }
        if (best.isEmpty()) {
            best = *id;
            best.remove(u'*');
            while (!best.isEmpty() && QStringLiteral(".-_#").contains(best.back()))
                best.chop(1);
        }
        id = best;
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)+$"));
    if (!identifier.match(*id).hasMatch())
        return std::nullopt;
    return id;
}

inline QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& entry : value.toArray())
        list << entry.toString();
    return list;
}

// Reads the lists of the folder; none, with the reason, when they cannot be
// read.
inline std::optional<Reading> read(const QString& folder, QString* why)
{
    QFile file(folder + u'/' + ListsFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1 cannot be read: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isArray()) {
        *why = QStringLiteral("%1 is no list of applications: %2").arg(file.fileName(), error.errorString());
        return std::nullopt;
    }
    Reading reading;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        Application app;
        app.token = object.value(QStringLiteral("token")).toString();
        app.version = object.value(QStringLiteral("version")).toString();
        QStringList listed;
        for (const char* key : { "zap_trash", "zap_delete", "uninstall_delete" })
            listed << strings(object.value(QLatin1String(key)));
        const std::optional<QString> bundleName
            = interpolated(strings(object.value(QStringLiteral("apps"))).value(0), app.version);
        const std::optional<QString> id
            = bundleIdentifierOf(object.value(QStringLiteral("bundle_id")).toString(), listed, app.version);
        if (app.token.isEmpty() || !id || !bundleName || !bundleName->endsWith(QStringLiteral(".app"))
            || bundleName->size() <= 4) {
            ++reading.leftOut;
            continue;
        }
        app.bundleId = *id;
        app.name = bundleName->chopped(4);
        app.heldOut = isHeldOut(app.token);
        // Concrete paths first, so that a glob's instance is told apart from
        // them.
        QSet<QString> taken;
        QStringList globs;
        std::vector<QString> concrete;
        for (const QString& written : listed) {
            std::optional<QString> path = interpolated(written, app.version);
            while (path && path->size() > 1 && path->endsWith(u'/'))
                path->chop(1);
            if (!path || path->isEmpty()) {
                ++reading.pathsNotLaidOut;
                continue;
            }
            if (path->contains(u'*') || path->contains(u'?') || path->contains(u'['))
                globs << *path;
            else if (!taken.contains(path->toLower())) {
                taken.insert(path->toLower());
                concrete.push_back(*path);
            }
        }
        for (const QString& glob : globs) {
            // A glob that a concrete path of the application matches only
            // sweeps up what is listed already.
            const QRegularExpression pattern = globExpression(glob);
            if (std::any_of(concrete.cbegin(), concrete.cend(),
                    [&](const QString& path) { return pattern.match(path).hasMatch(); }))
                continue;
            QStringList parts = glob.split(u'/');
            QString folder;
            for (qsizetype index = 0; index < parts.size(); ++index) {
                if (index > 0) {
                    const bool isLast = index == parts.size() - 1;
                    parts[index] = concreteName(parts[index], folder, app, [&](const QString& name) {
                        return isLast && taken.contains((folder + u'/' + name).toLower());
                    });
                }
                folder += (index > 0 ? QStringLiteral("/") : QString()) + parts[index];
            }
            if (!taken.contains(folder.toLower())) {
                taken.insert(folder.toLower());
                concrete.push_back(folder);
            }
        }
        QSet<QString> placedPaths;
        for (const QString& path : concrete) {
            const std::optional<QString> placed = placeOnTheMac(path);
            if (!placed) {
                ++reading.pathsNotLaidOut;
                continue;
            }
            if (!placedPaths.contains(placed->toLower())) {
                placedPaths.insert(placed->toLower());
                app.paths.push_back({ *placed, !isFileName(*placed) });
            }
        }
        reading.applications.push_back(app);
    }
    return reading;
}

} // namespace FileLists
