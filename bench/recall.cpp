// How many of the files real applications leave a scan finds, and with
// whom. Lays out the Mac of RealApplications.h (about 290 widely used
// applications of the tuning table and about 130 of the held-out table,
// their bundles and the files they leave, and a few removed applications
// whose files remain), scans it with the program's own scan
// (applications-list manager, applications search, separation, lists),
// then removes every bundle and scans again.
//
// With the applications installed, each file of an installed application is
// found with that application (right), with another installed application,
// with a leftover, or not at all; each file of a removed application is
// found as its leftover or not. With every bundle removed, each file is
// found as a leftover of its application's domain (the application's own,
// its vendor's or one of its identifiers), as another leftover, or not at
// all. Prints the tuning table's misses by kind of place, both tables'
// shares, a digest of the whole result (equal on every run), and last the
// ratios: "leftover ratio", "held-out leftover ratio", "held-out recall
// ratio" and "recall ratio: <found right / all>" for the installed scan of
// the tuning table. Rules are tuned to the tuning table's misses; the
// held-out table's totals decide.
#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Preamble.h"
#include "RealApplications.h"
#include "ScanOwners.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using RealApplications::Application;
using ScanOwners::Owner;
using ScanOwners::ownerOf;
using ScanOwners::scan;

// The vendors' domains of which the Mac has one application only: such a
// vendor's leftover is that application's.
QSet<QString> vendorsOfOneApplication(const std::vector<Application>& apps)
{
    QHash<QString, int> counts;
    for (const Application& app : apps) {
        const QStringList levels = app.bundleId.toLower().split(QLatin1Char('.'));
        for (qsizetype length = 1; length < levels.size(); ++length)
            ++counts[levels.mid(0, length).join(QLatin1Char('.'))];
    }
    QSet<QString> single;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() == 1)
            single.insert(it.key());
    }
    return single;
}

// Whether a leftover's domain is the application's own: its identifier or
// one below it (a helper's), one of its other identifiers, or, when the
// vendor has no other application here, the vendor's or one below the
// vendor's (a helper's or updater's sibling identifier: with no application
// of the vendor installed, it can be nobody else's). The vendor is two
// levels or more of the identifier, one only of an identifier of two.
bool isApplicationsDomain(const QString& identifier, const Application& app, const QSet<QString>& singleVendors)
{
    QStringList own { app.bundleId.toLower() };
    for (const QString& helper : app.helpers)
        own << helper.toLower();
    for (const QString& mine : own) {
        if (identifier == mine || identifier.startsWith(mine + QLatin1Char('.')))
            return true;
        const QStringList levels = mine.split(QLatin1Char('.'));
        for (qsizetype length = levels.size() > 2 ? 2 : 1; length < levels.size(); ++length) {
            const QString vendor = levels.mid(0, length).join(QLatin1Char('.'));
            if (singleVendors.contains(vendor)
                && (identifier == vendor || identifier.startsWith(vendor + QLatin1Char('.'))))
                return true;
        }
    }
    return false;
}

// Whether the domain is the vendor's of one of the application's
// identifiers (two levels or more, never a first component alone).
bool isVendorsDomain(const QString& identifier, const Application& app)
{
    if (!identifier.contains(QLatin1Char('.')))
        return false;
    QStringList own { app.bundleId.toLower() };
    for (const QString& helper : app.helpers)
        own << helper.toLower();
    return std::any_of(
        own.cbegin(), own.cend(), [&](const QString& mine) { return mine.startsWith(identifier + QLatin1Char('.')); });
}

// Says which owners and paths belong to the held-out table, so that what the
// benchmark prints about the tuning table never names them: a held-out
// application's identifier, one below it, or a vendor's of held-out
// applications only; a name of no domain that bears a held-out
// application's name, maker or executable.
class HeldOutNames {
public:
    HeldOutNames(const std::vector<Application>& tuning, const std::vector<Application>& heldOut)
    {
        for (const auto& [apps, identifiers] :
            { std::pair { &tuning, &m_tuning }, std::pair { &heldOut, &m_heldOut } }) {
            for (const Application& app : *apps) {
                identifiers->append(app.bundleId.toLower());
                for (const QString& helper : app.helpers)
                    identifiers->append(helper.toLower());
                for (const RealApplications::InnerBundle& inner : app.innerBundles)
                    identifiers->append(inner.bundleId.toLower());
            }
        }
        for (const Application& app : heldOut) {
            for (const QString& word : { app.name, app.vendor, app.executable }) {
                if (const QString folded = fold(word); folded.size() >= 3)
                    m_words.insert(folded);
            }
        }
    }

    bool isHeldOut(const QString& identifier) const
    {
        if (!identifier.contains(QLatin1Char('.'))) {
            const QString folded = fold(identifier);
            return std::any_of(
                m_words.cbegin(), m_words.cend(), [&](const QString& word) { return folded.contains(word); });
        }
        const auto within
            = [&](const QString& mine) { return identifier == mine || identifier.startsWith(mine + QLatin1Char('.')); };
        const auto above = [&](const QString& mine) { return mine.startsWith(identifier + QLatin1Char('.')); };
        if (std::any_of(m_heldOut.cbegin(), m_heldOut.cend(), within))
            return true;
        return std::any_of(m_heldOut.cbegin(), m_heldOut.cend(), above)
            && std::none_of(m_tuning.cbegin(), m_tuning.cend(), above);
    }

    QString owner(const QString& identifier) const
    {
        return isHeldOut(identifier) ? QStringLiteral("a held-out application") : identifier;
    }

private:
    static QString fold(const QString& text)
    {
        QString folded;
        for (const QChar character : text.toLower()) {
            if (character.isLetterOrNumber())
                folded.append(character);
        }
        return folded;
    }

    QStringList m_tuning;
    QStringList m_heldOut;
    QSet<QString> m_words;
};

struct Tally {
    int all = 0;
    int right = 0;
    int toOtherInstalled = 0;
    int asLeftover = 0; // installed scan: found as a leftover instead
    int toOtherLeftover = 0;
    int notFound = 0;
};

double share(int part, int all)
{
    return all == 0 ? 0.0 : 100.0 * part / all;
}

QString expanded(const QString& path)
{
    return SampleMac::expandPath(path);
}

// What the two scans made of one table's files.
struct Measurement {
    Tally installed;
    Tally removed; // files of the applications removed before the first scan
    Tally gone; // every file, every bundle removed
    QMap<QString, std::pair<Tally, Tally>> kinds; // installed, gone
    QStringList misses;
    QMap<QString, int> otherInstalledByRule; // files given to another installed application
    int ownDomain = 0; // of the files found as leftovers, those of the application's own domain
};

// The rule that placed a file last, the others that placed it before, and
// where its node lies from the owner's: a count's key, naming no file.
QString placingOf(const Owner& owner)
{
    QStringList earlier;
    for (int rule = 1; rule < int(PlacingRule::Count); ++rule) {
        if ((owner.rules & (1u << rule)) && PlacingRule(rule) != owner.rule)
            earlier << QString::fromLatin1(DepFileItem::placingRuleName(PlacingRule(rule)));
    }
    const QString where = owner.node == owner.identifier             ? QStringLiteral("the owner's node")
        : owner.node.startsWith(owner.identifier + QLatin1Char('.')) ? QStringLiteral("a node below the owner's")
        : owner.node.isEmpty()                                       ? QStringLiteral("no node")
                                                                     : QStringLiteral("a node elsewhere");
    return QStringLiteral("by %1%2%3, on %4")
        .arg(QString::fromLatin1(DepFileItem::placingRuleName(owner.rule)),
            owner.nameOf.isEmpty() ? QString() : QStringLiteral(" (") + owner.nameOf + u')',
            earlier.isEmpty() ? QString() : QStringLiteral(" (before: ") + earlier.join(QStringLiteral(", ")) + u')',
            where);
}

// "names", when given, tells how a miss names the owner a file went to.
Measurement measure(const std::vector<Application>& apps, const QHash<QString, Owner>& withApps,
    const QHash<QString, Owner>& withoutApps, const QSet<QString>& singleVendors, const HeldOutNames* names)
{
    const auto ownerName = [names](const QString& identifier) { return names ? names->owner(identifier) : identifier; };
    Measurement result;
    for (const Application& app : apps) {
        for (const RealApplications::File& file : app.files) {
            const QString path = expanded(file.path);
            auto& [kindInstalled, kindGone] = result.kinds[file.kind];
            // The first scan.
            const std::optional<Owner> first = ownerOf(path, withApps);
            Tally& tally = app.removed ? result.removed : result.installed;
            ++tally.all;
            ++kindInstalled.all;
            QString verdict;
            if (!first) {
                ++tally.notFound;
                ++kindInstalled.notFound;
                verdict = QStringLiteral("not found");
            } else if (!first->isLeftover && first->identifier == app.bundleId.toLower() && !app.removed) {
                ++tally.right;
                ++kindInstalled.right;
            } else if (!first->isLeftover) {
                ++tally.toOtherInstalled;
                ++kindInstalled.toOtherInstalled;
                ++result.otherInstalledByRule[placingOf(*first)];
                verdict = QStringLiteral("to installed ") + ownerName(first->identifier);
            } else if (app.removed && isApplicationsDomain(first->identifier, app, singleVendors)) {
                ++tally.right;
                ++kindInstalled.right;
            } else {
                ++tally.asLeftover;
                ++kindInstalled.asLeftover;
                verdict = QStringLiteral("as leftover ") + ownerName(first->identifier);
            }
            if (!verdict.isEmpty())
                result.misses
                    << QStringLiteral("installed  %1 [%2] %3: %4").arg(app.bundleId, file.kind, file.path, verdict);
            // The second scan.
            const std::optional<Owner> second = ownerOf(path, withoutApps);
            ++result.gone.all;
            ++kindGone.all;
            verdict.clear();
            if (!second) {
                ++result.gone.notFound;
                ++kindGone.notFound;
                verdict = QStringLiteral("not found");
            } else if (second->isLeftover && isApplicationsDomain(second->identifier, app, singleVendors)) {
                ++result.gone.right;
                ++kindGone.right;
                ++result.ownDomain;
            } else if (second->isLeftover && isVendorsDomain(second->identifier, app)) {
                ++result.gone.right;
                ++kindGone.right;
            } else if (!second->isLeftover) {
                ++result.gone.toOtherInstalled;
                ++kindGone.toOtherInstalled;
                verdict = QStringLiteral("to installed ") + ownerName(second->identifier);
            } else {
                ++result.gone.toOtherLeftover;
                ++kindGone.toOtherLeftover;
                verdict = QStringLiteral("as leftover ") + ownerName(second->identifier);
            }
            if (!verdict.isEmpty())
                result.misses
                    << QStringLiteral("removed    %1 [%2] %3: %4").arg(app.bundleId, file.kind, file.path, verdict);
        }
    }
    return result;
}

void printKinds(const Measurement& measurement)
{
    std::printf("\nmisses by kind             files  installed: not right (other app, leftover, not found)  "
                "removed: not as leftover (other, not found)\n");
    for (auto it = measurement.kinds.cbegin(); it != measurement.kinds.cend(); ++it) {
        const Tally& first = it.value().first;
        const Tally& second = it.value().second;
        std::printf("  %-28s %4d   %4d (%d, %d, %d)   %4d (%d, %d)\n", qPrintable(it.key()), first.all,
            first.all - first.right, first.toOtherInstalled, first.asLeftover, first.notFound,
            second.all - second.right, second.toOtherLeftover + second.toOtherInstalled, second.notFound);
    }
}

// The shares of one table; "prefix" names the table in every line.
void printShares(const Measurement& m, const char* prefix)
{
    std::printf("%sinstalled applications: %d files; right %.1f %%, another installed application %.1f %% (%d "
                "files), a leftover %.1f %%, not found or system %.1f %%\n",
        prefix, m.installed.all, share(m.installed.right, m.installed.all),
        share(m.installed.toOtherInstalled, m.installed.all), m.installed.toOtherInstalled,
        share(m.installed.asLeftover, m.installed.all), share(m.installed.notFound, m.installed.all));
    std::printf("%sapplications removed before the scan: %d files; as their leftovers %.1f %%, to an installed "
                "application %d files, another leftover %.1f %%, not found %.1f %%\n",
        prefix, m.removed.all, share(m.removed.right, m.removed.all), m.removed.toOtherInstalled,
        share(m.removed.asLeftover, m.removed.all), share(m.removed.notFound, m.removed.all));
    std::printf("%severy bundle removed: %d files; as their leftovers %.1f %% (the application's own %.1f %%, its "
                "vendor's %.1f %%), another leftover %.1f %%, not found %.1f %%\n",
        prefix, m.gone.all, share(m.gone.right, m.gone.all), share(m.ownDomain, m.gone.all),
        share(m.gone.right - m.ownDomain, m.gone.all), share(m.gone.toOtherLeftover, m.gone.all),
        share(m.gone.notFound, m.gone.all));
}

double ratio(const Tally& tally)
{
    return tally.all ? double(tally.right) / tally.all : 0.0;
}

// A short digest of where every file went in both scans: equal digests,
// equal results.
QByteArray digestOf(const QHash<QString, Owner>& first, const QHash<QString, Owner>& second)
{
    QStringList lines;
    for (const auto* owners : { &first, &second }) {
        QStringList scan;
        for (auto it = owners->cbegin(); it != owners->cend(); ++it)
            scan << it.key() + QLatin1Char(' ') + it.value().identifier
                    + (it.value().isLeftover ? QStringLiteral(" l") : QString());
        scan.sort();
        lines << scan << QStringLiteral("--");
    }
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .left(16);
}

// The tuning table's applications that are not held-out ones too: none of
// their files is a held-out application's, nor lies in or holds another
// application's (what would count twice).
std::vector<Application> withoutHeldOutOnes(
    const std::vector<Application>& tuning, const std::vector<Application>& heldOut, int* leftOut)
{
    QHash<QString, QSet<QString>> listed; // a held-out path: the identifiers listing it
    QHash<QString, QSet<QString>> above; // a folder above held-out paths: their identifiers
    for (const Application& app : heldOut) {
        for (const RealApplications::File& file : app.files) {
            listed[file.path] << app.bundleId;
            // A host named after an identifier lies in another's folder.
            if (file.kind == RealApplications::NamedAfterIdentifierKind)
                continue;
            for (QString at = file.path.section(QLatin1Char('/'), 0, -2); at.count(QLatin1Char('/')) > 1;
                 at = at.section(QLatin1Char('/'), 0, -2))
                above[at] << app.bundleId;
        }
    }
    const auto byAnother = [](const QSet<QString>& identifiers, const QString& own) {
        return identifiers.size() > 1 || (identifiers.size() == 1 && !identifiers.contains(own));
    };
    std::vector<Application> kept;
    for (const Application& app : tuning) {
        const bool shared = std::any_of(app.files.cbegin(), app.files.cend(), [&](const RealApplications::File& file) {
            if (listed.contains(file.path) || byAnother(above.value(file.path), app.bundleId))
                return true;
            if (file.kind == RealApplications::NamedAfterIdentifierKind)
                return false;
            for (QString at = file.path.section(QLatin1Char('/'), 0, -2); at.count(QLatin1Char('/')) > 1;
                 at = at.section(QLatin1Char('/'), 0, -2)) {
                if (byAnother(listed.value(at), app.bundleId))
                    return true;
            }
            return false;
        });
        if (shared)
            ++*leftOut;
        else
            kept.push_back(app);
    }
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("recall", Bench::InSandbox | Bench::WithKnowledgeBase))
        return status;
    // "-v": every miss of the tuning table, naming a held-out application
    // that got a file only as "a held-out application"; "--held-out-misses":
    // the held-out table's, which are not looked at while rules are changed
    // (its totals by kind are, with "--held-out-kinds").
    const bool verbose = argc > 1 && QByteArray(argv[1]) == "-v";
    const bool heldOutMisses = argc > 1 && QByteArray(argv[1]) == "--held-out-misses";
    // "--held-out-kinds": the held-out table's totals by kind of place, and
    // no application's misses.
    const bool heldOutKinds = heldOutMisses || (argc > 1 && QByteArray(argv[1]) == "--held-out-kinds");

    const std::vector<Application> heldOut = RealApplications::applications(RealApplicationsHeldOutTable);
    // The tables are written apart, so one application may be in both: the
    // tuning table's copy is left out unnamed (naming it would show a
    // held-out application).
    int sharedWithHeldOut = 0;
    const std::vector<Application> tuning
        = withoutHeldOutOnes(RealApplications::applications(), heldOut, &sharedWithHeldOut);
    std::vector<Application> apps = tuning;
    apps.insert(apps.end(), heldOut.begin(), heldOut.end());
    SampleMac mac;
    RealApplications::plan(mac, apps, true);
    Platform::Error error;
    if (!mac.build(&error)) {
        std::fprintf(stderr, "recall: the Mac could not be laid out: %s\n",
            qPrintable((error.isNull() ? mac.refusal() : error).localizedDescription()));
        return 70;
    }
    int installed = 0;
    int files = 0;
    // A file is one application's: a path two applications list, or one
    // inside another listed path, would count for both; except a file named
    // after an application's identifier in another application's folder,
    // which is the case to measure. A held-out path or application is not
    // named in the complaint.
    const HeldOutNames names(tuning, heldOut);
    struct Listing {
        QString bundleId;
        bool heldOut = false;
    };
    const auto named = [](const QString& path, const Listing& by) {
        return by.heldOut ? QStringLiteral("a path of a held-out application")
                          : QStringLiteral("%1 of %2").arg(path, by.bundleId);
    };
    QHash<QString, Listing> listedBy;
    QSet<QString> namedAfterIdentifier;
    for (size_t index = 0; index < apps.size(); ++index) {
        const Application& app = apps[index];
        const Listing listing { app.bundleId, index >= tuning.size() };
        installed += app.removed ? 0 : 1;
        files += int(app.files.size());
        for (const RealApplications::File& file : app.files) {
            if (const auto found = listedBy.constFind(file.path); found != listedBy.cend()) {
                std::fprintf(stderr, "recall: %s is listed again as %s\n", qPrintable(named(file.path, found.value())),
                    qPrintable(named(file.path, listing)));
                return 65;
            }
            listedBy.insert(file.path, listing);
            if (file.kind == RealApplications::NamedAfterIdentifierKind)
                namedAfterIdentifier.insert(file.path);
        }
    }
    for (auto it = listedBy.cbegin(); it != listedBy.cend(); ++it) {
        for (QString above = it.key().section(QLatin1Char('/'), 0, -2); above.count(QLatin1Char('/')) > 1;
             above = above.section(QLatin1Char('/'), 0, -2)) {
            const auto outer = listedBy.constFind(above);
            if (outer != listedBy.cend() && outer->bundleId != it->bundleId
                && !namedAfterIdentifier.contains(it.key())) {
                std::fprintf(stderr, "recall: %s lies in %s\n", qPrintable(named(it.key(), it.value())),
                    qPrintable(named(above, outer.value())));
                return 65;
            }
        }
    }
    if (sharedWithHeldOut > 0)
        std::printf("tuning applications left out, being held-out ones too: %d\n", sharedWithHeldOut);
    std::printf("Mac: %zu applications (%d installed, %zu removed earlier; %zu of the held-out table), %d files they "
                "left\n",
        apps.size(), installed, apps.size() - size_t(installed), heldOut.size(), files);
    // Files a second old are not trusted yet (see the scan benchmark).
    Platform::RunLoop::runUntil([] { return false; }, 3.0);

    const QHash<QString, Owner> withApps = scan();
    if (argc > 2 && QByteArray(argv[1]) == "-r" && QByteArray(argv[2]) == "installed")
        std::printf("%s\n", qPrintable(DependenciesTreeSeparator::GetInstance()->createReport()));
    for (const Application& app : apps) {
        if (!app.removed)
            Platform::FileManager::defaultManager().removeItemAtPath(app.bundlePath());
    }
    Platform::RunLoop::runUntil([] { return false; }, 3.0);
    const QHash<QString, Owner> withoutApps = scan();
    // "-r": the separator's report of the second scan ("-r installed": of
    // the first), for finding out why.
    if (argc == 2 && QByteArray(argv[1]) == "-r")
        std::printf("%s\n", qPrintable(DependenciesTreeSeparator::GetInstance()->createReport()));

    const QSet<QString> singleVendors = vendorsOfOneApplication(apps);
    const Measurement tuned = measure(tuning, withApps, withoutApps, singleVendors, &names);
    const Measurement held = measure(heldOut, withApps, withoutApps, singleVendors, nullptr);
    if (verbose || heldOutMisses) {
        for (const QString& line : (verbose ? tuned : held).misses)
            std::printf("%s\n", qPrintable(line));
    }
    printKinds(heldOutKinds ? held : tuned);
    std::printf("\n");
    printShares(tuned, "");
    printShares(held, "held-out ");
    if (heldOutKinds) {
        // Counts only: which rule gave files to another installed
        // application, never which files.
        for (const auto& [measurement, prefix] : { std::pair { &tuned, "" }, std::pair { &held, "held-out " } }) {
            for (auto it = measurement->otherInstalledByRule.cbegin(); it != measurement->otherInstalledByRule.cend();
                 ++it)
                std::printf("%sfiles given to another installed application %s: %d\n", prefix, qPrintable(it.key()),
                    it.value());
        }
    }
    std::printf("files given to another installed application: %d\n",
        tuned.installed.toOtherInstalled + tuned.removed.toOtherInstalled);
    std::printf("held-out files given to another installed application: %d\n",
        held.installed.toOtherInstalled + held.removed.toOtherInstalled);
    std::printf("result digest: %s\n", digestOf(withApps, withoutApps).constData());
    std::printf("leftover ratio: %.4f\n", ratio(tuned.gone));
    std::printf("held-out leftover ratio: %.4f\n", ratio(held.gone));
    std::printf("held-out recall ratio: %.4f\n", ratio(held.installed));
    std::printf("recall ratio: %.4f\n", ratio(tuned.installed));
    return 0;
}
