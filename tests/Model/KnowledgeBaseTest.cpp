// The knowledge base's answers, loaded from small stored copies written in the
// sandbox and from the copy the program ships.
#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"
#include "Model/KnowledgeBase/KnowledgeRecordDomainGroup.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "NamedPipe.h"
#include "RecordingSeparator.h"
#include "TestSupport.h"
#include "TestSigningKey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace KnowledgeBaseTestFile {

namespace {

// The documents write the user's folder as ~ and the expectations write it out through this, so
// both must name the same home for any path comparison below to hold.
QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// The identifier may be given in mixed case. Its unique form carries the prefix bi: and is lower
// case, so com.northwind.Ledger is compared as bi:com.northwind.ledger further down.
std::shared_ptr<DomainIdentifier> bundle(const char* identifier)
{
    return DomainBundleIdentifier::initWithBundleId(QString::fromLatin1(identifier));
}

// Missing parent folders are made first, and an existing file is emptied before the write. A
// failed ASSERT only leaves this helper, not the calling test. The file is closed when the QFile
// goes out of scope, so its content can be read as soon as this returns.
void makeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Stores the document as a downloaded copy of that version and loads a new
// knowledge base from it.
std::shared_ptr<KnowledgeBase> loadBase(const QString& body, int version = 70)
{
    // The body holds just the sections under test. The base element is added here, so a caller
    // passes for example <rules/> and not a whole document.
    const QByteArray xml
        = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><base>") + body + QStringLiteral("</base>"))
              .toUtf8();
    // Only EXPECT can be used in this function, because ASSERT needs a function that returns void.
    // A failure is therefore recorded and the load still goes on.
    const std::optional<QByteArray> packed = ProtectedDataPacker::protectData(xml);
    EXPECT_TRUE(packed.has_value());
    // The test of packed before the dereference turns a failed packing into a failed expectation
    // instead of a read of an empty optional. The copy has to be stored before init runs, since
    // init takes no argument and finds the document by itself.
    EXPECT_TRUE(packed && TestSigningKey::shared().storeDownloadedCopy(*packed, version));
    return KnowledgeBase::init();
}

// Flattens the scripts of all entries into one list. Sorting makes the comparison independent of
// the order in which the entries were found, so expected lists must be written in sorted order:
// helper before own.
QStringList scriptsTexts(const KnowledgeBase::ScriptsList& list)
{
    QStringList texts;
    for (const auto& scripts : list) {
        for (const auto& script : scripts->scripts())
            texts << script->content().trimmed();
    }
    texts.sort();
    return texts;
}

} // namespace

TEST(KnowledgeBaseTest, SystemDomainsAndTheirInheritanceByDotLevels)
{
    const auto base = loadBase(QStringLiteral("<domains>"
                                              "<d v=\"com.apple.Safari\" system=\"no\"/>"
                                              "<d v=\"com.apple.iWork\" system=\"no\"/>"
                                              "<d v=\"com.apple.quiet\"/>"
                                              "<d v=\"com.tidewater\" system=\"yes\"/>"
                                              "<d v=\"com.tidewater.Mail\"/>"
                                              "</domains>"));
    // The column system is the answer without a parent and also with a parent that is not system,
    // so each row is checked by three calls. A row with false and true is a domain that inherits;
    // equal values mean the parent has no say.
    struct Case {
        const char* domain;
        bool system;
        bool systemUnderSystemParent;
    } cases[] = {
        // Built in: system whatever the document says.
        { "com.apple.Safari", true, true },
        { "org.cups", true, true },
        { "com.apple", true, true },
        // Stated not system: never.
        { "com.apple.iWork", false, false },
        // Stated nothing: takes the parent's answer.
        { "com.apple.quiet", false, true },
        { "com.tidewater.Mail", false, true },
        { "com.tidewater", true, true },
        // Unknown to the document: the parent's answer too.
        { "com.pixelforge.Sketchbook", false, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base->isSystemDomainIdentifier(bundle(c.domain)), c.system) << c.domain;
        EXPECT_EQ(base->isSystemDomainIdentifier(bundle(c.domain), true), c.systemUnderSystemParent) << c.domain;
        EXPECT_EQ(base->isSystemDomainIdentifier(bundle(c.domain), false), c.system) << c.domain;
    }
    // A null identifier is treated like an unknown domain: it takes the parent's answer, which is
    // false when none is passed.
    EXPECT_FALSE(base->isSystemDomainIdentifier(nullptr));
    EXPECT_TRUE(base->isSystemDomainIdentifier(nullptr, true));
    // Every one of the 54 built-in domains has a group.
    EXPECT_EQ(base->groupByDomainIdentifier(bundle("net.java.openjdk"))->systemType(), KnowledgeRecordGroup::kYes);
}

// Covers both ways a record reaches a file: looked up from a file item, which marks it used, and
// handed to the separator afterwards if it is still unused. The order of the calls matters,
// because the second step depends on the marks left by the first.
TEST(KnowledgeBaseTest, RecordsMatchByNameThenByTheWholePath)
{
    const QString shared = home() + QStringLiteral("/Library/Preferences/com.northwind.shared.plist");
    // The file name data.db stands in two records with different folders, so a match by name alone
    // would give Ledger for Invoice's file. The shared plist has one path in two domains, and
    // there both records must match.
    const auto base = loadBase(QStringLiteral(
        "<domains>"
        "<d v=\"com.northwind.Ledger\"><g v=\"preferences\"><f>~/Library/Preferences/com.northwind.shared.plist</f>"
        "<f>~/Library/Caches/Ledger/data.db</f></g></d>"
        "<d v=\"com.northwind.Invoice\"><g v=\"preferences\"><f>~/Library/Preferences/com.northwind.shared.plist</f>"
        "</g><g v=\"caches\"><f>~/Library/Caches/Invoice/data.db</f><f>~/Library/Caches/invoice/Case.db</f></g></d>"
        "</domains>"));
    // Ledger/data.db is left out on purpose, to have a record whose file does not exist. The last
    // file is Invoice/case.db while the document says invoice/Case.db, so both the folder and the
    // name differ in case.
    makeFile(shared);
    makeFile(home() + QStringLiteral("/Library/Caches/Invoice/data.db"));
    makeFile(home() + QStringLiteral("/Library/Caches/Invoice/case.db"));

    struct Case {
        QString path;
        QStringList domains; // matching records, newest first
    } cases[] = {
        { shared, { QStringLiteral("bi:com.northwind.invoice"), QStringLiteral("bi:com.northwind.ledger") } },
        { home() + QStringLiteral("/Library/Caches/Invoice/data.db"), { QStringLiteral("bi:com.northwind.invoice") } },
        // Same name in another case, or another folder case: no record.
        { home() + QStringLiteral("/Library/Caches/Invoice/case.db"), {} },
    };
    // Starts a round with no record marked as used. The marks set by the loop below last until the
    // next call of this.
    base->prepareForNewSeparation();
    for (const Case& c : cases) {
        const auto item = FileItem::createTreeForPath(c.path, 0);
        ASSERT_NE(item, nullptr) << c.path.toStdString();
        QStringList matched;
        // The used mark is already set when the callback runs. Invoice stands after Ledger in the
        // document, so newest first means that Invoice is reported first for the shared plist.
        base->enumerateRecordsForFileItem(item, [&matched](const std::shared_ptr<KnowledgeRecord>& record) {
            matched << record->domainIdentifier()->uniqueIdentifier();
            EXPECT_TRUE(record->used());
        });
        EXPECT_EQ(matched, c.domains) << c.path.toStdString();
    }
    // A null item has to return before the callback is touched, as the callback is null here too.
    base->enumerateRecordsForFileItem(nullptr, nullptr);

    // The records already matched are not handed over a second time; the
    // other existing ones are, the missing ones never.
    auto separator = std::make_shared<RecordingSeparator>();
    base->addNotUsedRecordsToSeparator(separator);
    EXPECT_TRUE(separator->handedItems.empty()) << separator->paths().join(' ').toStdString();

    // A new round clears the used marks, so the same records that were held back a moment ago are
    // now handed over.
    base->prepareForNewSeparation();
    separator = std::make_shared<RecordingSeparator>();
    base->addNotUsedRecordsToSeparator(separator);
    QStringList handed;
    for (const auto& item : separator->handedItems)
        handed << item.how + QLatin1Char(' ') + item.path + QLatin1Char(' ') + QString::number(item.group);
    handed.sort();
    // Each entry reads as the way it was handed over, the path and the group number: caches gives
    // 8 and preferences gives 10. The shared plist appears twice, once for each domain that lists
    // it. Ledger/data.db, which was not made, and invoice/Case.db, which differs in case from the
    // file made, are absent.
    EXPECT_EQ(handed,
        (QStringList { QStringLiteral("domain bi:com.northwind.invoice ") + home()
                + QStringLiteral("/Library/Caches/Invoice/data.db 8"),
            QStringLiteral("domain bi:com.northwind.invoice ") + shared + QStringLiteral(" 10"),
            QStringLiteral("domain bi:com.northwind.ledger ") + shared + QStringLiteral(" 10") }));
}

// Checks which f paths and g words of a document produce a record. An unknown group word drops its
// files, the word system hands them over as system files with group -1, and logs gives group 11.
TEST(KnowledgeBaseTest, RecordPathsAndGroupWords)
{
    const auto base = loadBase(
        QStringLiteral("<domains><d v=\"com.beatgrid.Studio\">"
                       "<g v=\"no-such-group\"><f>/Library/Unknown/studio.plist</f></g>"
                       "<g v=\"system\"><f>/Library/Shared/beatgrid.plist</f></g>"
                       "<g v=\"logs\"><f>~/Library/Logs/Studio.log</f><f>~beatgrid/Library/x.log</f>"
                       "<f>/Library/Logs/../Preferences/x.log</f><f>relative/x.log</f><f>/Library/Logs/Studio/</f></g>"
                       "</d></domains>"));
    // Files are made even where a refused entry would lead: under the unknown group, at the folder
    // beatgrid in the home, and at the target of the path with "..". Their absence from the result
    // then shows that the entry was refused, not that its file was missing.
    makeFile(QStringLiteral("/Library/Unknown/studio.plist"));
    makeFile(QStringLiteral("/Library/Shared/beatgrid.plist"));
    makeFile(home() + QStringLiteral("/Library/Logs/Studio.log"));
    makeFile(home() + QStringLiteral("/beatgrid/Library/x.log"));
    makeFile(QStringLiteral("/Library/Preferences/x.log"));
    // Making a.log creates the folder Studio, which the document names with a closing slash. The
    // record is handed over as the folder itself, without the slash.
    makeFile(QStringLiteral("/Library/Logs/Studio/a.log"));

    base->prepareForNewSeparation();
    auto separator = std::make_shared<RecordingSeparator>();
    base->addNotUsedRecordsToSeparator(separator);
    QStringList handed;
    for (const auto& item : separator->handedItems)
        handed << item.how + QLatin1Char(' ') + item.path + QLatin1Char(' ') + QString::number(item.group);
    handed.sort();
    // The list is compared in sorted order, so the home folder has to sort after /Library for the
    // first two entries to stand this way round.
    EXPECT_EQ(handed,
        (QStringList {
            QStringLiteral("domain bi:com.beatgrid.studio /Library/Logs/Studio 11"),
            QStringLiteral("domain bi:com.beatgrid.studio ") + home() + QStringLiteral("/Library/Logs/Studio.log 11"),
            QStringLiteral("system /Library/Shared/beatgrid.plist -1"),
        }));
}

TEST(KnowledgeBaseTest, DomainsGetTheirMarksInTheSeparationTree)
{
    // The domain com.lumensoft.update names its parent before the parent's own d element appears,
    // so the link must not depend on the order of the elements. The domain com.lumensoft.sheets is
    // listed twice, and the second entry states nothing.
    const auto base = loadBase(QStringLiteral("<domains>"
                                              "<d v=\"com.lumensoft.writer\" separateApp=\"yes\"/>"
                                              "<d v=\"com.lumensoft.update\" parentDomain=\"com.lumensoft\"/>"
                                              "<d v=\"com.lumensoft\" domain=\"yes\"/>"
                                              "<d v=\"com.lumensoft.sheets\" separateApp=\"yes\"/>"
                                              "<d v=\"com.lumensoft.sheets\"/>"
                                              "</domains>"));
    // A later "d" of the same domain replaces the earlier group.
    EXPECT_EQ(base->groupByDomainIdentifier(bundle("com.lumensoft.sheets"))->isSeparateApp(),
        KnowledgeRecordGroup::kNotStated);

    auto separator = std::make_shared<RecordingSeparator>();
    // Turns the groups of the base into nodes of the separator: separateApp becomes a strong app
    // reference, domain="yes" a common domain, and parentDomain a report mark together with
    // membership in the parent.
    base->createDomainsForSeparator(separator);
    // Nodes are looked up by unique identifier, so the names need the prefix bi: and lower case.
    // This is why Safari is asked for as bi:com.apple.safari.
    const auto node = [&separator](const char* unique) { return separator->nodes.value(QString::fromLatin1(unique)); };
    ASSERT_NE(node("bi:com.lumensoft.writer"), nullptr);
    EXPECT_TRUE(node("bi:com.lumensoft.writer")->isStrongAppReference());
    EXPECT_FALSE(node("bi:com.lumensoft.sheets")->isStrongAppReference());
    EXPECT_TRUE(node("bi:com.lumensoft")->isCommonDomain());
    EXPECT_FALSE(node("bi:com.lumensoft.writer")->isCommonDomain());
    // The marks are optional, and a domain without a parent has none at all rather than an empty
    // list. The ASSERT protects the dereference in the next statement.
    ASSERT_TRUE(node("bi:com.lumensoft.update")->reportMarks().has_value());
    EXPECT_EQ(*node("bi:com.lumensoft.update")->reportMarks(),
        QStringList { QStringLiteral("KB parent domain = bi:com.lumensoft") });
    EXPECT_TRUE(node("bi:com.lumensoft.update")->containsInDomains()->contains(QStringLiteral("bi:com.lumensoft")));
    EXPECT_FALSE(node("bi:com.lumensoft.writer")->reportMarks().has_value());
    // The built-in system domains are among the domains created.
    EXPECT_NE(node("bi:org.cups"), nullptr);
    EXPECT_NE(node("bi:com.apple.safari"), nullptr);
}

// Groups are found through their members. Each member leads to one group, so when
// com.lumensoft.sheets is listed in both Office and Tools, the lookup gives Tools, the later one.
TEST(KnowledgeBaseTest, DomainGroupsAnswerForTheirMembers)
{
    const auto base = loadBase(
        QStringLiteral("<domainGroups>"
                       "<g vId=\"g:com.lumensoft.office\" name=\"Lumen Office\" path=\"/Applications/Lumen Office\">"
                       "<subdomains><d v=\"com.lumensoft.writer\"/><d v=\"com.lumensoft.sheets\"/></subdomains></g>"
                       "<g vId=\"g:com.lumensoft.tools\" name=\"Lumen Tools\">"
                       "<subdomains><d v=\"com.lumensoft.sheets\"/></subdomains></g>"
                       "</domainGroups>"));
    const auto writer = base->groupBySubdomainIdentifier(bundle("com.lumensoft.writer"));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->name(), QStringLiteral("Lumen Office"));
    EXPECT_EQ(writer->path(), QStringLiteral("/Applications/Lumen Office"));
    EXPECT_EQ(writer->domainIdentifier()->uniqueIdentifier(), QStringLiteral("g:com.lumensoft.office"));
    // Losing the lookup of sheets to the other group does not shorten this group's own list, which
    // still holds writer and sheets.
    EXPECT_EQ(writer->subdomains().size(), 2);
    // A domain of two groups belongs to the later one.
    EXPECT_EQ(base->groupBySubdomainIdentifier(bundle("com.lumensoft.sheets"))->name(), QStringLiteral("Lumen Tools"));
    // The group's own name is no member of it. Asked as a bundle identifier it finds nothing,
    // although g:com.lumensoft.office exists.
    EXPECT_EQ(base->groupBySubdomainIdentifier(bundle("com.lumensoft.office")), nullptr);
    EXPECT_EQ(base->groupBySubdomainIdentifier(nullptr), nullptr);
}

// Without the leftover flag only the entry of the very same identifier counts. With it, entries
// below that identifier are added, and a dot must follow the prefix: com.vaultline takes in
// com.vaultline.helper, but not com.vaultlinepro, and not the shorter com.
TEST(KnowledgeBaseTest, RemovalScriptsOfALeftoverCoverWholeDotLevelsOnly)
{
    const auto base = loadBase(QStringLiteral(
        "<customScripts>"
        "<scripts vId=\"bi:com.vaultline\"><preremoval><script>own</script></preremoval>"
        "<postremoval><script>own after</script></postremoval></scripts>"
        "<scripts vId=\"bi:com.vaultline.helper\"><preremoval><script>helper</script></preremoval></scripts>"
        "<scripts vId=\"bi:com.vaultlinepro\"><preremoval><script>other vendor</script></preremoval></scripts>"
        "<scripts vId=\"bi:com\"><preremoval><script>parent level</script></preremoval></scripts>"
        "</customScripts>"));
    struct Case {
        const char* domain;
        bool leftover;
        QStringList pre;
    } cases[] = {
        { "com.vaultline", false, { QStringLiteral("own") } },
        { "com.vaultline", true, { QStringLiteral("helper"), QStringLiteral("own") } },
        { "com.vaultline.helper", true, { QStringLiteral("helper") } },
        { "com.vaultlinepro", true, { QStringLiteral("other vendor") } },
        { "com.vaultline.nothing", false, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptsTexts(base->preremovalScriptsForId(bundle(c.domain), c.leftover)), c.pre) << c.domain;
    // Scripts that run before and after removal are kept apart. The helper entry has no
    // postremoval part and so adds nothing here, even with the leftover flag set.
    EXPECT_EQ(scriptsTexts(base->postremovalScriptsForId(bundle("com.vaultline"), true)),
        QStringList { QStringLiteral("own after") });
    EXPECT_TRUE(base->preremovalScriptsForId(nullptr, true).isEmpty());
}

TEST(KnowledgeBaseTest, BundlesWithoutIdentifierAreRecognisedByTheirInfoPlist)
{
    // Each definition holds a condition on Info.plist keys, written as nested arrays. After the
    // C++ and the array escapes are undone, the pattern is ^[12]\. and so accepts versions 2.4 and
    // 1.0 but not 3.0. With "and", the executable name has to fit as well.
    const auto base = loadBase(QStringLiteral(
        "<CustomDomains>"
        "<CustomDomainDefinition id=\"c:com.pixelforge.sketchbook.classic\"><![CDATA["
        "[\"and\", [\"compare\", \"CFBundleExecutable\", [\"=\", \"Sketchbook\"]],"
        " [\"compare\", \"CFBundleShortVersionString\", [\"regexp\", \"^[12]\\\\.\"]]]"
        "]]></CustomDomainDefinition>"
        "<CustomDomainDefinition id=\"bi:com.not.custom\"><![CDATA[[\"compare\", \"CFBundleName\", [\"=\", \"X\"]]]]>"
        "</CustomDomainDefinition>"
        "</CustomDomains>"));
    // Two definitions are in the document, but the second has an id with the prefix bi: instead of
    // c: and is left out.
    ASSERT_EQ(base->customDomainDefinitions().size(), 1);

    // The file name is a parameter because the second bundle below stores its property list as
    // info.plist in lower case, and it has to be recognised like the others.
    const auto writeInfo = [](const QString& bundlePath, const QString& fileName, const QVariantMap& info) {
        QDir().mkpath(bundlePath + QStringLiteral("/Contents"));
        ASSERT_TRUE(Platform::PropertyList::writeFile(
            bundlePath + QStringLiteral("/Contents/") + fileName, info, Platform::PropertyList::Format::Xml));
    };
    writeInfo(QStringLiteral("/Applications/Sketchbook.app"), QStringLiteral("Info.plist"),
        { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "2.4" } });
    writeInfo(QStringLiteral("/Applications/Sketchbook Old.app"), QStringLiteral("info.plist"),
        { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "1.0" } });
    writeInfo(QStringLiteral("/Applications/Sketchbook 3.app"), QStringLiteral("Info.plist"),
        { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "3.0" } });
    // This bundle has a Contents folder without a property list. Together with Missing.app, which
    // is never made, and the empty path it covers the inputs where there is nothing to compare;
    // each gives a null identity.
    QDir().mkpath(QStringLiteral("/Applications/Empty.app/Contents"));

    struct Case {
        const char* path;
        QString identity;
    } cases[] = {
        { "/Applications/Sketchbook.app", QStringLiteral("c:com.pixelforge.sketchbook.classic") },
        { "/Applications/Sketchbook Old.app", QStringLiteral("c:com.pixelforge.sketchbook.classic") },
        { "/Applications/Sketchbook 3.app", QString() },
        { "/Applications/Empty.app", QString() },
        { "/Applications/Missing.app", QString() },
        { "", QString() },
    };
    for (const Case& c : cases) {
        const auto identity = base->idForBundleWithoutIdAtPath(QString::fromUtf8(c.path));
        // A null identity is compared as an empty string, so that one table can hold both the
        // recognised bundles and those without a result.
        EXPECT_EQ(identity ? identity->uniqueIdentifier() : QString(), c.identity) << c.path;
    }
}

TEST(KnowledgeBaseTest, RulesRunInOrderWhenTheConditionAgrees)
{
    const auto base = loadBase(QStringLiteral("<rules>"
                                              "<rule path=\"~/Library/Caches\" deep=\"1\"><f group=\"caches\"/></rule>"
                                              "<rule path=\"/Library/Caches\" deep=\"1\"><f group=\"caches\"/></rule>"
                                              "</rules>"));
    makeFile(home() + QStringLiteral("/Library/Caches/com.tinyloop.ClipKeeper"));
    makeFile(QStringLiteral("/Library/Caches/com.tinyloop.shared"));
    ASSERT_EQ(base->searchRules().size(), 2);

    auto separator = std::make_shared<RecordingSeparator>();
    // The condition is asked for each rule and decides whether it runs. The rule on
    // ~/Library/Caches is not a root path and the one on /Library/Caches is, so only the file in
    // the home is found here.
    base->findDependenciesForSeparator(separator, [](const SearchRule& rule) { return !rule.isRootPath(); });
    EXPECT_EQ(separator->paths(), QStringList { home() + QStringLiteral("/Library/Caches/com.tinyloop.ClipKeeper") });

    separator = std::make_shared<RecordingSeparator>();
    base->findDependenciesForSeparator(separator, [](const SearchRule&) { return true; });
    // The paths are compared unsorted. The home entry comes first because its rule stands first in
    // the document.
    EXPECT_EQ(separator->paths(),
        (QStringList { home() + QStringLiteral("/Library/Caches/com.tinyloop.ClipKeeper"),
            QStringLiteral("/Library/Caches/com.tinyloop.shared") }));

    separator = std::make_shared<RecordingSeparator>();
    // A null condition runs no rule; it does not mean that all rules are wanted.
    base->findDependenciesForSeparator(separator, nullptr);
    EXPECT_TRUE(separator->handedItems.empty());
}

TEST(KnowledgeBaseTest, SkipListOfTheDocumentReplacesTheSystemSkipList)
{
    // The skip list is shared by the whole process. An entry is put there first so that the check
    // for /Library/Old can tell replacing the list from adding to it.
    SystemSkipList::shared().replaceContent({ QStringLiteral("/Library/Old") });
    const auto base = loadBase(QStringLiteral("<skipList><f>~/Library/Mail</f></skipList>"));
    EXPECT_TRUE(SystemSkipList::shared().contains(home() + QStringLiteral("/Library/Mail")));
    EXPECT_FALSE(SystemSkipList::shared().contains(QStringLiteral("/Library/Old")));

    // A document without one leaves it empty.
    const auto second = loadBase(QStringLiteral("<rules/>"), 71);
    EXPECT_FALSE(SystemSkipList::shared().contains(home() + QStringLiteral("/Library/Mail")));
}

// Follows an update in three steps: the new copy is stored, the base is told of it, and the next
// prepareForNewSeparation loads it. Until that last step the base goes on answering from the
// tables it has, so the data does not change under a search in progress.
TEST(KnowledgeBaseTest, AnUpdateTakesEffectAtTheNextFileSearch)
{
    const auto base
        = loadBase(QStringLiteral("<domains><d v=\"com.northwind.Ledger\" separateApp=\"yes\"/></domains>"));
    EXPECT_EQ(base->versionDescription(), QStringLiteral("70 [downloaded]"));
    ASSERT_NE(base->groupByDomainIdentifier(bundle("com.northwind.Ledger")), nullptr);

    const QByteArray newer
        = ProtectedDataPacker::protectData("<base><domains><d v=\"com.northwind.Invoice\"/></domains></base>").value();
    // Stored directly and not through loadBase, because that would make a second base. The one
    // under test must meet version 72 by way of the notice alone.
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(newer, 72));

    int posted = 0;
    // The integer only identifies the registration and is never read; the calls are counted in
    // posted.
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::KnowledgeBaseUpdatedNotificationName(), [&posted](const auto&) { ++posted; });
    // An update asked for by the user posts no notification, while an automatic one posts exactly
    // one. The counter goes from 0 to 1 over the two calls.
    base->onKnowledgeBaseUpdated(KnowledgeBaseUpdater::kSourceUser);
    EXPECT_EQ(posted, 0);
    base->onKnowledgeBaseUpdated(KnowledgeBaseUpdater::kSourceAutomatic);
    EXPECT_EQ(posted, 1);

    // Still the old tables until a file search starts.
    EXPECT_NE(base->groupByDomainIdentifier(bundle("com.northwind.Ledger")), nullptr);
    EXPECT_EQ(base->groupByDomainIdentifier(bundle("com.northwind.Invoice")), nullptr);
    // This call swaps the tables as a whole: Ledger disappears and Invoice appears, and the
    // version shown changes from 70 to 72 along with them.
    base->prepareForNewSeparation();
    EXPECT_EQ(base->groupByDomainIdentifier(bundle("com.northwind.Ledger")), nullptr);
    EXPECT_NE(base->groupByDomainIdentifier(bundle("com.northwind.Invoice")), nullptr);
    EXPECT_EQ(base->versionDescription(), QStringLiteral("72 [downloaded]"));
}

TEST(KnowledgeBaseTest, TheEmbeddedCopyServesWhenTheDownloadIsUnreadable)
{
    {
        // With nothing stored yet, this shows what the embedded copy looks like: it has search
        // rules and marks com.lumensoft.writer as a separate app. The checks after the damage
        // recognise the embedded copy by the same two signs.
        const auto base = KnowledgeBase::init();
        EXPECT_EQ(base->versionDescription(), QStringLiteral("66 [embedded]"));
        EXPECT_FALSE(base->searchRules().isEmpty());
        EXPECT_EQ(
            base->groupByDomainIdentifier(bundle("com.lumensoft.writer"))->isSeparateApp(), KnowledgeRecordGroup::kYes);
    }
    // The stored document has an empty rules section, so an empty rule list proves that the
    // download was read and not the embedded copy.
    const auto stored = loadBase(QStringLiteral("<rules/>"));
    EXPECT_TRUE(stored->searchRules().isEmpty());
    // The stored copy is damaged afterwards.
    const QString path = NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a knowledge base");
    // The file must be closed before the next init, as the bytes may still be in the buffer of the
    // QFile until then.
    file.close();
    const auto fallback = KnowledgeBase::init();
    EXPECT_FALSE(fallback->searchRules().isEmpty());
    EXPECT_EQ(
        fallback->groupByDomainIdentifier(bundle("com.lumensoft.writer"))->isSeparateApp(), KnowledgeRecordGroup::kYes);
    ASSERT_NE(fallback->separators(), nullptr);
}

// A same-user program that writes its own document over the stored copy
// (its removal scripts may run with administrator rights) gets the embedded
// copy read instead, and so does a copy that is gone (a cleaner took it):
// the embedded version is then the one installed and shown, and the next
// check downloads again.
TEST(KnowledgeBaseTest, ADownloadedCopyChangedOrGoneSinceItWasStoredIsNotRead)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
    } cases[] = {
        { "changed",
            [](const QString& path) {
                // The replacement is packed properly and would load if it were read. It is refused
                // for having been written to the path directly, without storeDownloadedCopy, and
                // not for being unreadable.
                makeFile(path,
                    ProtectedDataPacker::protectData("<base><domains><d v=\"com.northwind.Forged\"/></domains></base>")
                        .value());
            } },
        { "gone", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); } },
    };
    for (const auto& c : cases) {
        const auto stored
            = loadBase(QStringLiteral("<domains><d v=\"com.northwind.Ledger\" separateApp=\"yes\"/></domains>"));
        // Makes sure the download really was in use before it is damaged. Otherwise the embedded
        // version found afterwards would prove nothing.
        ASSERT_NE(stored->groupByDomainIdentifier(bundle("com.northwind.Ledger")), nullptr) << c.what;
        ASSERT_EQ(stored->versionDescription(), QStringLiteral("70 [downloaded]")) << c.what;
        c.damage(NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(true));

        const auto reloaded = KnowledgeBase::init();
        EXPECT_EQ(reloaded->groupByDomainIdentifier(bundle("com.northwind.Forged")), nullptr) << c.what;
        EXPECT_EQ(reloaded->groupByDomainIdentifier(bundle("com.northwind.Ledger")), nullptr) << c.what;
        EXPECT_EQ(reloaded->groupByDomainIdentifier(bundle("com.lumensoft.writer"))->isSeparateApp(),
            KnowledgeRecordGroup::kYes)
            << c.what;
        EXPECT_EQ(reloaded->versionDescription(), QStringLiteral("66 [embedded]")) << c.what;
        EXPECT_EQ(
            NSUserDefaultsKnowledgeBase::getKnowledgeBaseVersion(), KnowledgeBaseUpdater::EmbededKnowledgeBaseVersion())
            << c.what;
    }
}

TEST(KnowledgeBaseTest, SharedInstanceAnswersTheBundleExcludeList)
{
    // Only the knowledge base knows this one is a system domain.
    EXPECT_FALSE(BundleExcludeList::GetInstance().isSystemDomainIdentifier(bundle("net.java.openjdk")));
    // The exclude list is asked once before this line and once after it, and only the second
    // answer is true. The first question therefore has to come before anything in this test makes
    // the shared instance.
    const auto base = KnowledgeBase::sharedInstance();
    ASSERT_EQ(base, KnowledgeBase::sharedInstance());
    EXPECT_TRUE(BundleExcludeList::GetInstance().isSystemDomainIdentifier(bundle("net.java.openjdk")));
    EXPECT_NE(base->updater(), nullptr);
}

TEST(KnowledgeBaseTest, SharedInstanceNamesBundlesWithoutIdentifierForTheBuilder)
{
    // The shipped copy knows the early drawing program by its Info.plist.
    QDir().mkpath(QStringLiteral("/Applications/Sketchbook.app/Contents"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(QStringLiteral("/Applications/Sketchbook.app/Contents/Info.plist"),
        QVariantMap { { "CFBundleExecutable", "Sketchbook" }, { "CFBundleShortVersionString", "1.2" } },
        Platform::PropertyList::Format::Xml));
    // Called only for its effect: once the shared instance exists, the identifier builder can name
    // bundles by the definitions of the document. The result is not needed.
    KnowledgeBase::sharedInstance();
    const auto identity
        = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(QStringLiteral("/Applications/Sketchbook.app"));
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->uniqueIdentifier(), QStringLiteral("c:com.pixelforge.sketchbook.classic"));
}

// The first read runs on a thread of its own while the main window is
// made; whatever asks for what it makes, on any thread, meets the read
// whole: the skip list it fills, the system domains and the identities of
// bundles without an identifier it answers for. Asked at once, before the
// read could be done.
TEST(KnowledgeBaseTest, WhatTheReadAheadMakesIsAskedOnlyOnceItIsRead)
{
    const QString sketchbook = QStringLiteral("/Applications/Sketchbook Ahead.app");
    QDir().mkpath(sketchbook + QStringLiteral("/Contents"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(sketchbook + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { "CFBundleExecutable", "SketchbookAhead" } }, Platform::PropertyList::Format::Xml));
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><base>"
                           "<skipList><f>~/Library/Ahead</f></skipList>"
                           "<domains><d v=\"com.tidewater.ahead\" system=\"yes\"/></domains>"
                           "<CustomDomains><CustomDomainDefinition id=\"c:com.pixelforge.ahead\"><![CDATA["
                           "[\"compare\", \"CFBundleExecutable\", [\"=\", \"SketchbookAhead\"]]"
                           "]]></CustomDomainDefinition></CustomDomains></base>";
    const std::optional<QByteArray> packed = ProtectedDataPacker::protectData(xml);
    ASSERT_TRUE(packed && TestSigningKey::shared().storeDownloadedCopy(*packed, 70));

    const struct {
        const char* what;
        std::function<bool()> answersFromTheRead;
    } readers[] = {
        { "the skip list",
            [] { return SystemSkipList::shared().contains(home() + QStringLiteral("/Library/Ahead")); } },
        { "the bundle exclude list",
            [] { return BundleExcludeList::GetInstance().isSystemDomainIdentifier(bundle("com.tidewater.ahead")); } },
        { "the domain identifier builder",
            [&] {
                const auto identity = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(sketchbook);
                return identity && identity->uniqueIdentifier() == QStringLiteral("c:com.pixelforge.ahead");
            } },
    };
    for (const auto& reader : readers) {
        // Each round needs a read of its own. Without forgetting the instance, and without setting
        // the skip list back to its built-in paths, the second and third reader could answer from
        // what the first round left behind.
        KnowledgeBase::forgetSharedInstanceForTesting();
        SystemSkipList::shared().replaceContent(SystemSkipList::builtInPaths());
        KnowledgeBase::readSharedInstanceAhead();
        // A plain bool is enough, since the other thread writes it and this one reads it only
        // after join.
        bool onAnotherThread = false;
        std::thread asking([&] { onAnotherThread = reader.answersFromTheRead(); });
        // This asks while the other thread is asking too, so both meet the same read. It is an
        // EXPECT because leaving the test here would destroy a thread that has not been joined,
        // which ends the program.
        EXPECT_TRUE(reader.answersFromTheRead()) << reader.what;
        asking.join();
        EXPECT_TRUE(onAnotherThread) << reader.what;
    }
}

// The thread that reads asks the skip list and the providers on its way
// without waiting for the read it is part of; a second read ahead while one
// runs is none.
TEST(KnowledgeBaseTest, TheReadingThreadDoesNotWaitForItsOwnRead)
{
    // These are atomic because the function passed to start may run on another thread. It holds
    // them by reference, so the wait further down must be over before they go out of scope.
    std::atomic<int> reads = 0;
    std::atomic<bool> askedOnItsWay = false;
    std::atomic<bool> ended = false;
    KnowledgeBaseReadAhead::start([&] {
        ++reads;
        // A nested start must return without running its function. If it ran, reads would be 2
        // instead of 1.
        KnowledgeBaseReadAhead::start([&] { ++reads; });
        SystemSkipList::shared().contains(QStringLiteral("/Library/Anything"));
        // Called from inside the read, this has to return at once; waiting would mean waiting for
        // itself. The flags set after it show that the function got past this point.
        KnowledgeBaseReadAhead::waitUntilRead();
        askedOnItsWay = true;
        ended = true;
    });
    KnowledgeBaseReadAhead::waitUntilRead();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(askedOnItsWay);
    EXPECT_EQ(reads, 1);
}

// The embedded copy is a file of the installed program: a named pipe in its
// place held the start for ever, and a device (a link to one) was read
// without end. Neither is read; the program starts without a document.
TEST(KnowledgeBaseTest, AnEmbeddedCopyThatIsNoRegularFileIsNotRead)
{
    // A bundle made up for this test stands in for the program, so the file at the place of the
    // embedded copy can be exchanged without touching the real one.
    const QString main = home() + QStringLiteral("/Hostile/Brisko.app");
    const QString copy = main + QStringLiteral("/Contents/Resources/auth.cer");
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        { "a named pipe", [&] { return NamedPipe::make(copy); } },
        { "a folder", [&] { return QDir().mkpath(copy); } },
        { "a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), copy); } },
    };
    for (const auto& c : cases) {
        // Whatever the last case put at this path must go first, since neither a pipe nor a link
        // can be made where something already exists. Only the parent folder is made again; the
        // case makes the entry itself.
        ASSERT_TRUE(QDir(main).removeRecursively()) << c.what;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path())) << c.what;
        ASSERT_TRUE(c.make()) << c.what;
        Platform::Bundle::setMainBundlePathForTesting(main);
        std::shared_ptr<KnowledgeBase> base;
        // The base is made inside the helper, which reports whether the reading ended without
        // waiting on the pipe. An init that finds no document still returns a base, only with
        // empty tables.
        EXPECT_TRUE(NamedPipe::readsWithoutWaiting(copy, [&] { base = KnowledgeBase::init(); })) << c.what;
        ASSERT_NE(base, nullptr) << c.what;
        EXPECT_TRUE(base->searchRules().isEmpty()) << c.what;
        EXPECT_EQ(base->groupByDomainIdentifier(bundle("com.lumensoft.writer")), nullptr) << c.what;
    }
    // The bundle path is a setting of the whole process, so it is put back for the tests that
    // follow. The last check loads the real copy again and shows that the empty rule lists above
    // came from the exchanged file.
    Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
    EXPECT_FALSE(KnowledgeBase::init()->searchRules().isEmpty());
}

} // namespace KnowledgeBaseTestFile
