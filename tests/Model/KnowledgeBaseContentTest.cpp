// The knowledge base the program ships: what the built bundle's "auth.cer"
// holds, read through the same readers the program uses.
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBXMLCommon.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace KnowledgeBaseContentTestFile {

namespace {

// A file that can't be opened and data that can't be decompressed both give null, so the caller
// has one check for every failing step.
std::shared_ptr<KBXMLDocument> loadEmbeddedDocument()
{
    QFile file(TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Resources/auth.cer"));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const std::optional<QByteArray> plain = DataDecompressor::decompressData(file.readAll());
    return plain ? KBXMLDocument::initWithData(*plain) : nullptr;
}

class KnowledgeBaseContentTest : public ::testing::Test {
protected:
    // Runs before each test, so every test parses its own document. After a fatal failure here
    // gtest skips the test body, which is why the tests use document without a null check.
    void SetUp() override
    {
        document = loadEmbeddedDocument();
        ASSERT_NE(document, nullptr) << "the embedded knowledge base does not decode and parse";
    }

    // The raw elements of a section, for checks of what a reader would
    // silently drop.
    QList<QDomElement> elements(const QString& section, const QStringList& names) const
    {
        // Each name goes one level down from the section. With "domains" and the names d, g, f,
        // the search takes the section's d children, then their g children, then the f children of
        // those. Elements of these names at other levels are not found.
        QList<QDomElement> found { KBXMLCommon::firstChildElementNamed(document->root(), section) };
        for (const QString& name : names) {
            QList<QDomElement> next;
            for (const QDomElement& parent : found) {
                KBXMLCommon::forEachChildElement(parent, [&](const QDomElement& child) {
                    if (child.tagName() == name) {
                        next.append(child);
                    }
                });
            }
            // Only the last level is kept; the parents were needed just to reach it.
            found = next;
        }
        return found;
    }

    // Every removal script, before and after removal, with its domain.
    void forEachRemovalScript(const std::function<void(const QString&, const KBXMLScript&)>& action) const
    {
        document->customScripts()->iterateBundleScripts([&](const std::shared_ptr<KBXMLBundleScripts>& bundle) {
            const QString id = bundle->domainIdentifier()->uniqueIdentifier();
            // Either container may be null when a bundle has scripts for one side only. The
            // scripts before removal are visited first, and both kinds are passed on under the
            // same identifier.
            for (const auto& container : { bundle->preremovalScripts(), bundle->postremovalScripts() }) {
                if (container) {
                    container->iterateScripts([&](const std::shared_ptr<KBXMLScript>& script) { action(id, *script); });
                }
            }
        });
    }

    std::shared_ptr<KBXMLDocument> document;
};

// --- a model of how a search rule decides about one item -------------------

enum class Kind { File, Folder, Package };

// The values an item has when no filter applies to it. A group of -1 means none, and an item
// without a group is not handed over, even though separate starts as true.
struct Decision {
    bool separate = true;
    bool goDeeper = true;
    int group = -1;
    bool isSystem = false;
};

// Every condition a filter sets must hold, and one it leaves unset always passes. Depth 1 is a
// direct child of the folder where the rule starts; a negative deep accepts any depth.
bool filterApplies(const KBXMLRuleFilter& filter, const QString& name, Kind kind, int depth)
{
    if (filter.deep() >= 0 && filter.deep() != depth) {
        return false;
    }
    const bool isDir = kind != Kind::File;
    // Type 1 accepts files only, 2 plain folders but not packages, and 3 packages only. Any other
    // value accepts all three kinds.
    switch (filter.fileType()) {
    case 1:
        if (isDir) {
            return false;
        }
        break;
    case 2:
        if (kind != Kind::Folder) {
            return false;
        }
        break;
    case 3:
        if (kind != Kind::Package) {
            return false;
        }
        break;
    default:
        break;
    }
    // Null means that the filter sets no such condition. An empty name that isn't null would still
    // be compared and would match no real item. All three comparisons are case-sensitive, unlike
    // the one for the folder names of sub-rules.
    return (filter.name().isNull() || filter.name() == name)
        && (filter.namePrefix().isNull() || name.startsWith(filter.namePrefix()))
        && (filter.nameSuffix().isNull() || name.endsWith(filter.nameSuffix()));
}

// Goes through the filters in the rule's order and lets a later one override an earlier one,
// property by property. If one filter gives group 10 and a later one gives only isSystem, the
// result has both.
Decision decide(const KBXMLRule& rule, const QString& name, Kind kind, int depth)
{
    Decision decision;
    // The first callback takes sub-rules; null leaves them out, as only the filters decide about
    // this item.
    rule.iterateSubItemsWithSubRulesAction(nullptr, [&](const std::shared_ptr<KBXMLRuleFilter>& filter) {
        if (!filterApplies(*filter, name, kind, depth)) {
            return;
        }
        decision.separate = filter->separate().value_or(decision.separate);
        decision.goDeeper = filter->goDeeper().value_or(decision.goDeeper);
        // Since -1 stands for "not set", a later filter can replace a group but not take it away.
        // To keep an item from being handed over it has to turn separate off.
        if (filter->group() != -1) {
            decision.group = filter->group();
        }
        decision.isSystem = filter->isSystem().value_or(decision.isSystem);
    });
    return decision;
}

// What every walk that reaches the item hands over: a group word, prefixed
// with "system " for a system file. The folders above the item are plain
// folders.
void collectHandOvers(const KBXMLRule& rule, const QString& start, const QString& item, Kind kind, QStringList& out)
{
    // The added slash makes the start match whole folder names, so "~/Library/Logs" does not take
    // in "~/Library/Logs2/a". It also means that the start folder itself is never an item of its
    // own rule.
    if (!item.startsWith(start + u'/')) {
        return;
    }
    // From the start "~/Library/Preferences", the item "~/Library/Preferences/ByHost/a.plist"
    // gives the components "ByHost" and "a.plist", so its depth is 2. Levels count from 1, which
    // is why the component at a level has the index level - 1.
    const QStringList components = item.mid(start.size() + 1).split(u'/');
    const int depth = int(components.size());
    for (int level = 1; level <= depth; ++level) {
        // A negative deep sets no limit. With a deep of 1 the walk sees direct children only, and
        // anything further down needs a sub-rule.
        if (rule.deep() >= 0 && level > rule.deep()) {
            return; // the tree ends above the item
        }
        const bool isItem = level == depth;
        const QString& name = components.at(level - 1);
        const Decision decision = decide(rule, name, isItem ? kind : Kind::Folder, level);
        if (isItem) {
            // Both are needed. An item that is reached but has no group, or is not separate, adds
            // nothing, and the same goes for a folder that is only passed through.
            if (decision.separate && decision.group != -1) {
                const QString word = [&] {
                    // The position in this list is the group number, so the order must not change:
                    // 3 gives "application-support", 10 "preferences" and 14 "login-items". A
                    // number past the end is written as digits, which makes an unknown group
                    // visible in the failed comparison.
                    static const QStringList words { "binaries", "preference-panes", "kernel-extensions",
                        "application-support", "plugins", "shared", "library", "growl", "caches", "containers",
                        "preferences", "logs", "cookies", "crash-reports", "login-items" };
                    return decision.group < words.size() ? words.at(decision.group) : QString::number(decision.group);
                }();
                out.append(decision.isSystem ? QStringLiteral("system ") + word : word);
            }
            return;
        }
        // Sub-rules start below a folder of their name at their depth.
        const QString folder = start + u'/' + components.mid(0, level).join(u'/');
        // Sub-rules are tried before goDeeper is looked at, so a folder the outer rule does not
        // enter can still be searched by a sub-rule. If both walks reach the item, both may add a
        // word.
        rule.iterateSubItemsWithSubRulesAction(
            [&](const std::shared_ptr<KBXMLRule>& subRule) {
                // The level counts from the start of the enclosing rule, and the name is compared
                // without regard to case.
                if (subRule->fdeep() == level && name.compare(subRule->fname(), Qt::CaseInsensitive) == 0) {
                    // The folder becomes the new start and levels begin at 1 again. For
                    // "~/Library/Caches/com.apple.helpd/Generated/a", a sub-rule of the caches
                    // rule that starts at "com.apple.helpd" sees "Generated" at level 1 and "a" at
                    // level 2.
                    collectHandOvers(*subRule, folder, item, kind, out);
                }
            },
            nullptr);
        // Ends this rule's walk only. Whatever the sub-rules have added stays in the list.
        if (!decision.goDeeper) {
            return;
        }
    }
}

// The words come in the order of the rules, and repeated ones are kept, so a comparison with a
// one-word list also proves that no second walk hands the item over. Paths are compared as text
// without expanding "~", so an item must be written the way the rules write it.
QStringList handOvers(KBXMLDocument& document, const QString& item, Kind kind)
{
    QStringList out;
    document.rules()->iterateRules(
        [&](const std::shared_ptr<KBXMLRule>& rule) { collectHandOvers(*rule, rule->path(), item, kind, out); });
    return out;
}

// --- checks of rule-language texts ------------------------------------------

const QSet<QString>& actionWords()
{
    // The words are matched exactly, including case. An action added here is only checked for
    // having an operand, unless checkRule gets a branch for it.
    static const QSet<QString> words { "and", "or", "!", "compare", "contains", "excludes", "=", "hasPrefix",
        "hasSuffix", "<", ">", "regexp" };
    return words;
}

// Problems of one custom-domain rule: unknown actions, operands of the wrong
// kind, expressions that do not compile.
void checkRule(const QJsonArray& rule, const QString& where, QStringList& problems)
{
    // An empty array and a first element that isn't a string both give an empty action, which the
    // next check reports as unknown.
    const QString action = rule.isEmpty() ? QString() : rule.at(0).toString();
    if (!actionWords().contains(action)) {
        problems.append(where + ": unknown action " + QJsonDocument(rule).toJson(QJsonDocument::Compact));
        // Without a known action there is no telling what its operands should be, so they are left
        // alone.
        return;
    }
    // Tests the position and the kind before descending. The rule ["!"] has no element 1, so it is
    // reported as "! wants a rule at 1".
    const auto subRule = [&](qsizetype at) {
        if (at >= rule.size() || !rule.at(at).isArray()) {
            problems.append(where + ": " + action + " wants a rule at " + QString::number(at));
            return;
        }
        checkRule(rule.at(at).toArray(), where, problems);
    };
    if (action == "and" || action == "or") {
        if (rule.size() < 2) {
            problems.append(where + ": " + action + " without operands");
        }
        // Starts at 1 because element 0 is the action itself.
        for (qsizetype at = 1; at < rule.size(); ++at) {
            subRule(at);
        }
    } else if (action == "!") {
        subRule(1);
    } else if (action == "compare") {
        // Reading past the end of a QJsonArray gives an undefined value, which is no string, so no
        // size check is needed. A bare ["compare"] yields two problems: the missing key here and
        // the missing rule at 2.
        if (!rule.at(1).isString()) {
            problems.append(where + ": compare without a key");
        }
        subRule(2);
    } else if (action == "=" && rule.size() > 2) {
        subRule(2); // the counted and "all" forms of an array test
    } else if (action == "=" && rule.size() > 1 && rule.at(1).isArray()) {
        // With three or more elements, "=" is checked above through its element 2. Here it has
        // just an array operand, whose elements are rules themselves. A plain operand, as in ["=",
        // "a"], falls through to the last branch and passes.
        for (const QJsonValue& element : rule.at(1).toArray()) {
            // An element that isn't an array turns into an empty one and is then reported as an
            // unknown action.
            checkRule(element.toArray(), where, problems);
        }
    } else if (action == "regexp") {
        const QRegularExpression expression(rule.at(1).toString());
        // A missing operand becomes an empty pattern, which does compile, so only the string check
        // catches it.
        if (!rule.at(1).isString() || !expression.isValid()) {
            problems.append(where + ": expression does not compile: " + rule.at(1).toString());
        }
    } else if (rule.size() < 2) {
        // Reached by the actions without a branch of their own, and by "=" when it stands alone.
        problems.append(where + ": " + action + " without an operand");
    }
}

} // namespace

TEST_F(KnowledgeBaseContentTest, EverySectionIsPresentAndHasEntries)
{
    int rules = 0, separators = 0, domains = 0, groups = 0, definitions = 0, scripts = 0;
    ASSERT_TRUE(document->rules());
    document->rules()->iterateRules([&](const auto&) { ++rules; });
    // Asserts the section before using it, since a missing one is a null pointer and the next line
    // would dereference it.
    ASSERT_TRUE(document->separators());
    document->separators()->iterateDomainSeparators([&](const auto&) { ++separators; });
    ASSERT_TRUE(document->domains());
    document->domains()->iterateDomains([&](const auto&) { ++domains; });
    ASSERT_TRUE(document->domainGroups());
    document->domainGroups()->iterateDomainGroups([&](const auto&) { ++groups; });
    ASSERT_TRUE(document->customDomains());
    document->customDomains()->iterateOverCustomDomains([&](const auto&) { ++definitions; });
    ASSERT_TRUE(document->customScripts());
    document->customScripts()->iterateBundleScripts([&](const auto&) { ++scripts; });
    ASSERT_TRUE(document->systemSkipList());

    // Every element of the source reaches a reader: one that does not (a
    // missing or unusable identifier, a missing name) would silently vanish.
    EXPECT_EQ(rules, elements("rules", { "rule" }).size());
    EXPECT_EQ(separators, elements("separators", { "d" }).size());
    EXPECT_EQ(domains, elements("domains", { "d" }).size());
    EXPECT_EQ(groups, elements("domainGroups", { "g" }).size());
    EXPECT_EQ(definitions, elements("CustomDomains", { "CustomDomainDefinition" }).size());
    EXPECT_EQ(scripts, elements("customScripts", { "scripts" }).size());
    EXPECT_EQ(document->systemSkipList()->items().size(), elements("skipList", { "f" }).size());
    // The comparisons above would also hold with zero on both sides, so an empty section has to be
    // ruled out separately.
    for (const int count : { rules, separators, domains, groups, definitions, scripts }) {
        EXPECT_GT(count, 0);
    }
    EXPECT_GT(document->systemSkipList()->items().size(), 3);
}

TEST_F(KnowledgeBaseContentTest, StandardPlacesAreSearchedWithTheirGroups)
{
    struct Case {
        const char* item;
        Kind kind;
        QStringList expected; // what the rules hand over; empty: nothing
    };
    // The items are texts for the model above and need not exist on disk. The kind has to be given
    // because nothing looks it up, and it changes the result: the two CrashReporter entries for
    // Sketchbook are a file and a folder. Many rows come in pairs, a container folder that must
    // yield nothing and an entry inside it that must yield a group.
    const std::vector<Case> cases {
        { "~/Library/Application Support/Sketchbook", Kind::Folder, { "application-support" } },
        // A vendor's folder and the application's folder inside it.
        { "~/Library/Application Support/Beatgrid/Metronome Studio", Kind::Folder, { "application-support" } },
        // The platform's crash-report folder keeps a file per application.
        { "~/Library/Application Support/CrashReporter", Kind::Folder, {} },
        { "~/Library/Application Support/CrashReporter/Sketchbook_5E0A7C1D-93B2-4F60-8C1E-2D4B6A9F0E37.plist",
            Kind::File, { "crash-reports" } },
        // Some applications keep a folder of reports there.
        { "~/Library/Application Support/CrashReporter/Sketchbook", Kind::Folder, { "crash-reports" } },
        // A browser's native-messaging hosts, each another application's,
        // in its folder or in its vendor's.
        { "~/Library/Application Support/Stellar/NativeMessagingHosts/com.inkwellsoft.Quillnote.json", Kind::File,
            { "application-support" } },
        { "~/Library/Application Support/Google/Chrome/NativeMessagingHosts/com.inkwellsoft.Quillnote.json", Kind::File,
            { "application-support" } },
        // Help books' caches, below the caches' depth.
        { "~/Library/Caches/com.apple.helpd/Generated/com.pixelforge.Sketchbook.help*2.1", Kind::Folder, { "caches" } },
        { "~/Library/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/Sketchbook Help*2.1", Kind::File,
            { "caches" } },
        { "~/Library/Caches/com.apple.helpd/SDMHelpData/Other/English", Kind::Folder, {} },
        // The platform's background downloads keep a folder per application.
        { "~/Library/Caches/com.apple.nsurlsessiond/Downloads/com.pixelforge.Sketchbook", Kind::Folder, { "caches" } },
        // The cloud services keep an entry per application, extension or
        // cloud container, beside entries of their own.
        { "~/Library/Caches/CloudKit/com.pixelforge.Sketchbook", Kind::Folder, { "caches" } },
        { "~/Library/Caches/CloudKit/CloudKitMetadata", Kind::File, {} },
        { "~/Library/Application Support/FileProvider/com.pixelforge.Sketchbook.Files", Kind::Folder,
            { "application-support" } },
        { "~/Library/Preferences/com.apple.FileProvider/com.pixelforge.Sketchbook.Files", Kind::Folder,
            { "preferences" } },
        { "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.pixelforge.Sketchbook", Kind::Folder,
            { "application-support" } },
        { "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.pixelforge.Sketchbook.plist",
            Kind::File, { "application-support" } },
        { "~/Library/Application Support/CloudDocs/session/db", Kind::Folder, {} },
        { "~/Library/Caches/com.pixelforge.Sketchbook", Kind::Folder, { "caches" } },
        { "~/Library/Caches/com.pixelforge.Sketchbook/Cache.db", Kind::File, {} },
        { "~/Library/Preferences/com.pixelforge.Sketchbook.plist", Kind::File, { "preferences" } },
        { "~/Library/Preferences/com.pixelforge.Sketchbook.plist.lockfile", Kind::File, { "preferences" } },
        // Settings files of programs made for other platforms.
        { "~/Library/Preferences/sketchbook.ini", Kind::File, { "preferences" } },
        { "~/Library/Preferences/com.pixelforge.Sketchbook.cfg", Kind::File, { "preferences" } },
        { "~/Library/Preferences/.DS_Store", Kind::File, {} },
        { "~/Library/Preferences/.GlobalPreferences.plist", Kind::File, { "system preferences" } },
        { "~/Library/Preferences/ByHost", Kind::Folder, {} },
        { "~/Library/Preferences/ByHost/com.tinyloop.ClipKeeper.8A1F3C52-7E2B-4D19-9C6A-0B5D2E7F4A13.plist", Kind::File,
            { "preferences" } },
        { "~/Library/Preferences/ByHost/.GlobalPreferences.8A1F3C52-7E2B-4D19-9C6A-0B5D2E7F4A13.plist", Kind::File,
            { "system preferences" } },
        { "~/Library/Containers/com.inkwellsoft.Quillnote", Kind::Folder, { "containers" } },
        { "~/Library/Group Containers/7QX4K2M9ZP.com.harborlight.shared", Kind::Folder, { "containers" } },
        { "~/Library/Application Scripts/com.inkwellsoft.Quillnote", Kind::Folder, { "containers" } },
        { "~/Library/Logs/Sketchbook", Kind::Folder, { "logs" } },
        // Crash reports are their own group, not logs.
        { "~/Library/Logs/DiagnosticReports", Kind::Folder, {} },
        { "~/Library/Logs/DiagnosticReports/MetronomeStudio_2024-03-14-101522_Sample-Mac.crash", Kind::File,
            { "crash-reports" } },
        { "~/Library/Logs/DiagnosticReports/Retired", Kind::Folder, {} },
        { "~/Library/Cookies/com.harborlight.TidewaterMail.binarycookies", Kind::File, { "cookies" } },
        { "~/Library/HTTPStorages/org.stellar.browser", Kind::Folder, { "cookies" } },
        { "~/Library/WebKit/org.stellar.browser", Kind::Folder, { "caches" } },
        { "~/Library/Saved Application State/com.pixelforge.Sketchbook.savedState", Kind::Folder, { "library" } },
        { "~/Library/LaunchAgents/com.tinyloop.ClipKeeper.launcher.plist", Kind::File, { "login-items" } },
        { "~/Library/Internet Plug-Ins/StellarMeet.plugin", Kind::Package, { "plugins" } },
        { "~/Library/PreferencePanes/Glowbar.prefPane", Kind::Package, { "preference-panes" } },
        { "~/Library/Screen Savers/Drift.saver", Kind::Package, { "plugins" } },
        { "~/Library/Services/Compress with Archivist.workflow", Kind::Package, { "plugins" } },
        { "~/Library/Audio/Plug-Ins/Components", Kind::Folder, {} },
        { "~/Library/Audio/Plug-Ins/Components/Beatgrid Reverb.component", Kind::Package, { "plugins" } },
        { "/Library/Application Support/Vaultline", Kind::Folder, { "application-support" } },
        { "/Library/Application Support/Lumen Office/Fonts", Kind::Folder, { "application-support" } },
        { "/Library/Caches/com.vaultline.client", Kind::Folder, { "caches" } },
        { "/Library/Preferences/com.vaultline.client.plist", Kind::File, { "preferences" } },
        { "/Library/Logs/Vaultline", Kind::Folder, { "logs" } },
        { "/Library/Logs/DiagnosticReports/Vaultline_2024-05-02-183047_Sample-Mac.crash", Kind::File,
            { "crash-reports" } },
        { "/Library/LaunchAgents/com.lumensoft.update.plist", Kind::File, { "login-items" } },
        { "/Library/LaunchDaemons/com.vaultline.helper.plist", Kind::File, { "login-items" } },
        { "/Library/PrivilegedHelperTools/com.vaultline.helper", Kind::File, { "library" } },
        { "/Library/Extensions/VaultlineTunnel.kext", Kind::Package, { "kernel-extensions" } },
        { "/Library/Internet Plug-Ins/StellarMeet.plugin", Kind::Package, { "plugins" } },
        { "/Library/PreferencePanes/Glowbar.prefPane", Kind::Package, { "preference-panes" } },
        { "/Library/Screen Savers/Drift.saver", Kind::Package, { "plugins" } },
        { "/Library/Services/Compress with Archivist.workflow", Kind::Package, { "plugins" } },
        { "/Users/Shared/Beatgrid", Kind::Folder, { "shared" } },
    };
    for (const Case& c : cases) {
        // Compares the full list, so a second word or a word of another group fails as much as a
        // missing one.
        EXPECT_EQ(handOvers(*document, QString::fromUtf8(c.item), c.kind), c.expected) << c.item;
    }
}

TEST_F(KnowledgeBaseContentTest, PlatformApplicationsAreSystemDomains)
{
    QSet<QString> system, notSystem;
    document->domains()->iterateDomains([&](const std::shared_ptr<KBXMLDomain>& domain) {
        // Inside the callback a failed assertion only ends the visit to this domain; the iteration
        // goes on with the next.
        ASSERT_TRUE(domain->domain());
        const QString id = domain->domain()->uniqueIdentifier();
        // The flag has three states. An unset one equals neither true nor false, so such a domain
        // lands in neither set.
        if (domain->isSystem() == true) {
            system.insert(id);
        } else if (domain->isSystem() == false) {
            notSystem.insert(id);
        }
    });
    for (const char* bundleId : { "com.apple", "com.apple.safari", "com.apple.mail", "com.apple.finder",
             "com.apple.systempreferences", "com.apple.terminal", "com.apple.textedit", "com.apple.preview" }) {
        EXPECT_TRUE(system.contains(QStringLiteral("bi:") + bundleId)) << bundleId;
    }
    // Only the platform's own domains are system domains.
    for (const QString& id : system) {
        // The dot after the second prefix matters: without it an identifier such as
        // "bi:com.applepie" would pass as one of the platform's.
        EXPECT_TRUE(id == "bi:com.apple" || id.startsWith("bi:com.apple.")) << qPrintable(id);
    }
    // The vendor's store applications can be removed.
    for (const char* id : { "bi:com.apple.iwork.pages", "bi:com.apple.dt.xcode" }) {
        EXPECT_TRUE(notSystem.contains(QString::fromUtf8(id))) << id;
    }
    // One identifier may appear in several entries. The intersection finds those that are marked
    // as system in one entry and as removable in another.
    EXPECT_TRUE((system & notSystem).isEmpty());
}

TEST_F(KnowledgeBaseContentTest, PathsAreAbsoluteOrInTheHomeFolder)
{
    QStringList paths;
    document->rules()->iterateRules([&](const std::shared_ptr<KBXMLRule>& rule) { paths.append(rule->path()); });
    // Taken from the raw elements and not from a reader, so an entry that a reader drops is
    // checked as well.
    for (const QDomElement& file : elements("domains", { "d", "g", "f" })) {
        paths.append(KBXMLCommon::elementText(file));
    }
    for (const auto& item : document->systemSkipList()->items()) {
        paths.append(item->path());
    }
    document->domainGroups()->iterateDomainGroups([&](const std::shared_ptr<KBXMLDomainGroup>& group) {
        // The path of a group is optional, and null means that it has none.
        if (!group->path().isNull()) {
            paths.append(group->path());
        }
    });
    for (const QString& path : paths) {
        // "~" alone is the home folder's own rule.
        EXPECT_TRUE(path.startsWith("/") || path.startsWith("~/") || path == "~") << qPrintable(path);
        // Looks for ".." as a whole component, so a name like "a..b" is allowed.
        EXPECT_FALSE(path.contains("/../") || path.endsWith("/..") || path.contains("//")) << qPrintable(path);
        EXPECT_FALSE(path.endsWith("/")) << qPrintable(path); // exact comparisons would never match
        EXPECT_EQ(path, path.trimmed()) << qPrintable(path);
    }

    // Sub-rules start at a folder of the walk: a name, not a path.
    std::function<void(const KBXMLRule&)> checkSubRules = [&](const KBXMLRule& rule) {
        rule.iterateSubItemsWithSubRulesAction(
            [&](const std::shared_ptr<KBXMLRule>& subRule) {
                // Levels in a walk start at 1, so a sub-rule with a depth of 0 or less would never
                // be entered.
                EXPECT_GT(subRule->fdeep(), 0);
                // The name is compared with a single path component, which is never empty in a
                // well-formed path and never contains a slash.
                EXPECT_FALSE(subRule->fname().isEmpty() || subRule->fname().contains(u'/'));
                checkSubRules(*subRule);
            },
            nullptr);
    };
    document->rules()->iterateRules([&](const std::shared_ptr<KBXMLRule>& rule) { checkSubRules(*rule); });
}

TEST_F(KnowledgeBaseContentTest, CustomDomainRulesAreWellFormed)
{
    // Collected over all definitions, so that one run shows every broken rule and not just the
    // first.
    QStringList problems;
    document->customDomains()->iterateOverCustomDomains(
        [&](const std::shared_ptr<KBXMLCustomDomainDefinition>& definition) {
            const QString id = definition->domainId()->uniqueIdentifier();
            EXPECT_TRUE(std::dynamic_pointer_cast<DomainCustomIdentifier>(definition->domainId())) << qPrintable(id);
            QJsonParseError error {};
            const QJsonDocument json = QJsonDocument::fromJson(definition->rawJSON().toUtf8(), &error);
            // A text can be valid JSON and still be an object, so the array is asked for
            // separately.
            if (error.error != QJsonParseError::NoError || !json.isArray()) {
                problems.append(id + ": not a JSON array: " + error.errorString());
                // Leaves the callback for this definition only; the next one is still checked.
                return;
            }
            checkRule(json.array(), id, problems);
        });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join("\n"));
}

TEST_F(KnowledgeBaseContentTest, RemovalScriptsAreValidShell)
{
    // Without this count the test would pass if there were no scripts to visit.
    int count = 0;
    forEachRemovalScript([&](const QString& id, const KBXMLScript& script) {
        ++count;
        EXPECT_FALSE(script.scriptContent().trimmed().isEmpty()) << qPrintable(id);
        // Null means that the script has no version expression, so there is nothing to compile.
        if (!script.versionRegexp().isNull()) {
            EXPECT_TRUE(QRegularExpression(script.versionRegexp()).isValid())
                << qPrintable(id) << ": " << qPrintable(script.versionRegexp());
        }
        // No reference may survive into the text the shell gets.
        EXPECT_FALSE(script.scriptContent().contains(QRegularExpression("&[a-z#0-9]+;"))) << qPrintable(id);
        // The check above matches "&amp;" and "&#38;" but not "a && b;", because a lower-case
        // letter, a digit or "#" must follow the "&" directly. A script therefore has to put a
        // space after a single "&" when a command and a semicolon follow.
        QProcess shell;
        // With -n bash parses the text without running it, and a syntax error gives a non-zero
        // exit code.
        shell.start(
            QStringLiteral("/bin/bash"), { QStringLiteral("-n"), QStringLiteral("-c"), script.scriptContent() });
        // The limit is in milliseconds. A failure leaves only the callback, so the remaining
        // scripts are still tested.
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 0) << qPrintable(id) << ": " << shell.readAllStandardError().constData();
    });
    EXPECT_GT(count, 0);
}

// A removal runs the scripts of every application it removes, then the
// ending of applications and the unlocking of locked files, as one joined
// shell script: a script that ends the shell would leave every part after it
// undone. Run here on a Mac without the applications' jobs, as a removal may
// meet it.
TEST_F(KnowledgeBaseContentTest, RemovalScriptsLetThePartsJoinedAfterThemRun)
{
    // Must not contain a single quote, because the echo command below puts it between two of them.
    const QString marker = QStringLiteral("the next part ran");
    QStringList stopping;
    forEachRemovalScript([&](const QString& id, const KBXMLScript& script) {
        // Each script gets a joined script of its own, so the list of failures names exactly those
        // that end the shell.
        const auto joined = CompoundBashScript::makeCompoundBashScript();
        joined->append(std::make_shared<CustomBashScript>(script.scriptContent(), false));
        joined->append(
            std::make_shared<CustomBashScript>(QStringLiteral("echo '") + marker + QLatin1Char('\''), false));
        QString text;
        // Built off the main thread, as a task builds it.
        std::thread([&] { text = joined->buildScript(); }).join();
        // The join above has finished by now, so the text written on the other thread can be read
        // without a lock.
        QProcess shell;
        // Unlike the syntax test, this executes the removal scripts for real on the machine that
        // runs the tests.
        shell.start(QStringLiteral("/bin/bash"), { QStringLiteral("-c"), text });
        ASSERT_TRUE(shell.waitForFinished(30000)) << qPrintable(id);
        // Only the marker counts, not the exit code. A command in the script may fail, as when a
        // job it wants to stop isn't there, provided that the shell still reaches the echo. A
        // plain "exit 0" would end it before that and put the identifier on the list.
        if (!QString::fromUtf8(shell.readAllStandardOutput()).contains(marker)) {
            stopping.append(id);
        }
    });
    EXPECT_TRUE(stopping.isEmpty()) << "scripts that end the joined script: " << qPrintable(stopping.join(", "));
}

TEST_F(KnowledgeBaseContentTest, WordTablesCanMatch)
{
    static const QSet<QString> types { "originalName", "lowercaseName", "alphanumericName", "nameComponent" };
    document->separators()->iterateDomainSeparators([&](const std::shared_ptr<KBXMLDomainSeparator>& domain) {
        // A separator entry may lack an identifier; the fallback text only serves the failure
        // messages.
        const QString owner = domain->domainIdentifier() ? domain->domainIdentifier()->uniqueIdentifier()
                                                         : QStringLiteral("(excluded)");
        domain->iterateTypedSeparators([&](const std::shared_ptr<KBXMLTypedSeparator>& table) {
            const QString type = table->separatorType();
            EXPECT_TRUE(types.contains(type)) << qPrintable(owner) << ": " << qPrintable(type);
            table->iterateSeparatorWords([&](const std::shared_ptr<KBXMLSeparatorWord>& reader) {
                const QString word = reader->word();
                const QString where = owner + " " + type + " \"" + word + "\"";
                // The checks use EXPECT, so one bad word does not hide the others. The message
                // names the owner, the table and the word in quotes, which makes stray spaces
                // visible.
                EXPECT_FALSE(word.isEmpty()) << qPrintable(where);
                EXPECT_EQ(word, word.trimmed()) << qPrintable(where);
                // Names are lower-cased before these three tables are looked
                // up, and the tables compare exactly.
                if (type != "originalName") {
                    // A word such as "Notes" would never equal the lower-cased "notes" and would
                    // be a dead entry.
                    EXPECT_EQ(word, word.toLower()) << qPrintable(where);
                }
                if (type == "alphanumericName") {
                    // Only ASCII letters and digits are allowed, so "photo-lab" and accented
                    // letters fail here.
                    EXPECT_TRUE(QRegularExpression("^[a-z0-9]+$").match(word).hasMatch()) << qPrintable(where);
                }
                if (type == "nameComponent") {
                    // A word with a space or a dot is refused, while one with a hyphen passes:
                    // "photo lab" fails and "photo-lab" does not.
                    EXPECT_FALSE(word.contains(u' ') || word.contains(u'.')) << qPrintable(where);
                }
            });
        });
    });
}

TEST_F(KnowledgeBaseContentTest, DomainGroupsNameDistinctMembers)
{
    // Shared by all groups, so a repeated member is found both within one group and across two.
    QSet<QString> members;
    document->domainGroups()->iterateDomainGroups([&](const std::shared_ptr<KBXMLDomainGroup>& group) {
        const QString id = group->domainId()->uniqueIdentifier();
        EXPECT_TRUE(id.startsWith("g:")) << qPrintable(id);
        EXPECT_FALSE(group->name().isEmpty()) << qPrintable(id);
        int count = 0;
        group->iterateOverSubdomains([&](const std::shared_ptr<KBXMLSubdomain>& member) {
            ++count;
            // A domain listed twice belongs only to the later group.
            EXPECT_FALSE(members.contains(member->domainId()->uniqueIdentifier()))
                << qPrintable(member->domainId()->uniqueIdentifier());
            // Inserted after the check, as otherwise every member would count as its own
            // duplicate.
            members.insert(member->domainId()->uniqueIdentifier());
        });
        // Fails for a group with a single member, and for one whose members were all dropped while
        // reading.
        EXPECT_GE(count, 2) << qPrintable(id);
    });
    // Two fixed members as a spot check that real identifiers were read; with no groups at all,
    // the checks above would pass without looking at anything.
    EXPECT_TRUE(members.contains("bi:com.lumensoft.writer") && members.contains("bi:com.lumensoft.sheets"));
}

} // namespace KnowledgeBaseContentTestFile
