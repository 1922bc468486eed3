/*
 * Checks which bundles and domains count as system ones in the model's exclude list and in the
 * helper's smaller one. The fixture turns the unsafe mode off and registers a knowledge base that
 * knows three identifiers; the tests then ask by bundle identifier and by domain identifier. The
 * program's own two bundles are excluded by both lists, whatever the mode and even with no
 * knowledge base. For other identifiers the model's list follows the knowledge base, and the
 * unsafe mode overrules it unless the caller passes false as second argument. The list is a
 * singleton, so the provider is set and removed around each test.
 */
#include "Helper/BundleExcludeList.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Platform/Foundation/Bundle.h"
#include "TestSupport.h"
#include "tests/fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <mutex>

namespace BundleExcludeListTestFile {

namespace {

// A knowledge base that calls the domains it was given system and records
// what it was asked.
class FakeKnowledgeBase : public SystemDomainsProvider {
public:
    explicit FakeKnowledgeBase(QSet<QString> systemUniqueIdentifiers)
        : m_system(std::move(systemUniqueIdentifiers))
    {
    }

    // The lock guards the two logs, which are mutable because this const method appends to them. A
    // null identifier is answered with false and leaves no trace in the logs.
    bool isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const override
    {
        std::lock_guard lock(m_lock);
        if (!identifier)
            return false;
        // Bundle identifiers are logged a second time without their bi: prefix, so a test can see
        // the exact spelling the list handed over.
        if (const auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(identifier))
            askedBundleIds.append(bundle->bundleIdentifier());
        asked.append(identifier->uniqueIdentifier());
        // The set look-up is case-sensitive and the fixture's entries are in lower case, so a
        // query in capitals succeeds only if it was folded before this point.
        return m_system.contains(identifier->uniqueIdentifier());
    }

    // The tests read both logs without taking m_lock, which holds only as long as the calls that
    // fill them have returned.
    mutable QStringList asked;
    mutable QStringList askedBundleIds;

private:
    QSet<QString> m_system;
    mutable std::mutex m_lock;
};

// The capitals differ from the fixture's lower-case entry, so a match on this identifier also
// shows that case is folded.
const QString kSystemToolId = QStringLiteral("com.example.SystemTool");
const QString kPlainAppId = QStringLiteral("com.example.Notes");

class BundleExcludeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests end with the unsafe mode switched on, so it has to be reset here for the
        // next one.
        NSUserDefaultsSettings::setUnsafeUninstallMode(false);
        // The prefixes tell the kinds apart: bi: for a bundle, g: for a group, c: for a custom
        // domain. The Notes application is not in the set and so counts as an ordinary one.
        m_kb = std::make_shared<FakeKnowledgeBase>(QSet<QString> { QStringLiteral("bi:com.example.systemtool"),
            QStringLiteral("g:com.example.suite"), QStringLiteral("c:com.example.custom") });
        list().setSystemDomainsProvider(m_kb);
    }

    // The singleton outlives the fixture; without this the next user of the list would still ask
    // this test's knowledge base.
    void TearDown() override { list().setSystemDomainsProvider(nullptr); }

    static BundleExcludeList& list() { return BundleExcludeList::GetInstance(); }

    // Identifiers as the bundles on disk carry them.
    static QString bundleIdAt(const QString& path)
    {
        const auto bundle = Platform::Bundle::bundleWithPath(path);
        return bundle ? bundle->bundleIdentifier() : QString();
    }

    static QString mainAppId() { return bundleIdAt(TestSupport::mainAppBundlePath()); }
    static QString helperAppId()
    {
        return bundleIdAt(TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app"));
    }

    std::shared_ptr<FakeKnowledgeBase> m_kb;
};

TEST_F(BundleExcludeListTest, OwnBundlesAreAlwaysExcluded)
{
    const QString mainId = mainAppId();
    const QString helperId = helperAppId();
    // bundleIdAt() gives a null text when it finds no bundle, and the loop below would then say
    // nothing about the own bundles.
    ASSERT_FALSE(mainId.isEmpty());
    ASSERT_FALSE(helperId.isEmpty());
    // Case is ignored in the checks below, so the two identifiers must differ in more than case to
    // stand for two bundles.
    ASSERT_NE(mainId.toLower(), helperId.toLower());

    for (const bool unsafe : { false, true }) {
        NSUserDefaultsSettings::setUnsafeUninstallMode(unsafe);
        for (const QString& id : { mainId, helperId, mainId.toUpper(), helperId.toUpper(), helperId.toLower() }) {
            SCOPED_TRACE(id.toStdString() + (unsafe ? " unsafe" : " safe"));
            EXPECT_TRUE(list().isSystemBundleID(id));
            EXPECT_TRUE(list().isSystemBundleID(id, false));
            EXPECT_TRUE(list().isSystemDomainIdentifier(DomainBundleIdentifier::initWithBundleId(id)));
            EXPECT_TRUE(Helper::BundleExcludeList::GetInstance().isSystemBundleID(id, false));
            EXPECT_TRUE(Helper::BundleExcludeList::GetInstance().isSystemBundleID(id));
        }
    }
    // The fake logs each identifier it is asked about, so an empty log proves that the own bundles
    // are recognised before the knowledge base is consulted.
    EXPECT_TRUE(m_kb->asked.isEmpty()) << "the own bundles need no knowledge base: " << m_kb->asked.join(", ").toStdString();

    // Without any knowledge base they are still protected.
    list().setSystemDomainsProvider(nullptr);
    // The loop ended with the unsafe mode on, so these answers hold with neither a provider nor
    // the safe mode.
    EXPECT_TRUE(list().isSystemBundleID(mainId));
    EXPECT_TRUE(list().isSystemDomainIdentifier(DomainBundleIdentifier::initWithBundleId(helperId)));
}

TEST_F(BundleExcludeListTest, InstalledBundlesFollowTheKnowledgeBaseAndTheUnsafeMode)
{
    SampleMac mac;
    const QString toolPath = mac.addApplication({ .name = "System Tool", .bundleId = kSystemToolId });
    const QString notesPath = mac.addApplication({ .name = "Notes", .bundleId = kPlainAppId, .folder = "~/Applications" });
    ASSERT_TRUE(mac.build());
    const QString tool = bundleIdAt(toolPath);
    const QString notes = bundleIdAt(notesPath);
    ASSERT_EQ(tool, kSystemToolId);
    ASSERT_EQ(notes, kPlainAppId);

    struct Case {
        QString id;
        bool unsafe;
        bool checked; // isSystemBundleID(id)
        bool unchecked; // isSystemBundleID(id, false)
        bool domain; // isSystemDomainIdentifier
    };
    // Row two shows the effect of the mode: the system tool becomes false for the default call and
    // for the domain, but stays true when the second argument is false, which leaves the mode out
    // of the answer. Notes is false throughout.
    const std::vector<Case> cases {
        { tool, false, true, true, true },
        { tool, true, false, true, false },
        { tool.toUpper(), false, true, true, true },
        { tool.toUpper(), true, false, true, false },
        { notes, false, false, false, false },
        { notes, true, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + (c.unsafe ? " unsafe" : " safe"));
        NSUserDefaultsSettings::setUnsafeUninstallMode(c.unsafe);
        EXPECT_EQ(list().isSystemBundleID(c.id), c.checked);
        EXPECT_EQ(list().isSystemBundleID(c.id, true), c.checked);
        EXPECT_EQ(list().isSystemBundleID(c.id, false), c.unchecked);
        EXPECT_EQ(list().isSystemDomainIdentifier(DomainBundleIdentifier::initWithBundleId(c.id)), c.domain);
        // The helper knows nothing of the knowledge base.
        EXPECT_FALSE(Helper::BundleExcludeList::GetInstance().isSystemBundleID(c.id, false));
    }
}

TEST_F(BundleExcludeListTest, KnowledgeBaseIsAskedWithTheLowerCasedIdentifier)
{
    EXPECT_TRUE(list().isSystemBundleID(QStringLiteral("Com.Example.SYSTEMTOOL")));
    // One call puts exactly one question. Capitals in the argument show up neither in the bare
    // identifier nor behind bi:.
    ASSERT_EQ(m_kb->askedBundleIds.size(), 1);
    EXPECT_EQ(m_kb->askedBundleIds.first(), QStringLiteral("com.example.systemtool"));
    EXPECT_EQ(m_kb->asked.first(), QStringLiteral("bi:com.example.systemtool"));
}

TEST_F(BundleExcludeListTest, MissingEmptyAndNearIdentifiersAreNotExcluded)
{
    // A knowledge base that would call anything system must not be reached
    // for these, or must answer false for none.
    const QString mainId = mainAppId();
    ASSERT_FALSE(mainId.isEmpty());
    // The near misses add or drop one character or append a dotted part, so a comparison by prefix
    // or substring would give itself away. The fixture's com.example.systemtool, for instance,
    // must not cover com.example.systemtool.extra. QString() is null, while QString("") is empty
    // but not null.
    for (const QString& id : { QString(), QString(""), mainId + "x", mainId.chopped(1), " " + mainId, mainId + ".plugin",
             QStringLiteral("com.example.systemtool.extra") }) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(list().isSystemBundleID(id));
        EXPECT_FALSE(list().isSystemBundleID(id, false));
        EXPECT_FALSE(list().isSystemDomainIdentifier(DomainBundleIdentifier::initWithBundleId(id)));
        EXPECT_FALSE(Helper::BundleExcludeList::GetInstance().isSystemBundleID(id, false));
    }
    EXPECT_FALSE(list().isSystemDomainIdentifier(nullptr));
}

TEST_F(BundleExcludeListTest, OtherDomainKindsGoToTheKnowledgeBaseUnlessUnsafe)
{
    const auto group = DomainGroupIdentifier::initWithGroupId(QStringLiteral("com.example.suite"));
    const auto custom = DomainCustomIdentifier::initWithAppId(QStringLiteral("com.example.custom"));
    const auto otherGroup = DomainGroupIdentifier::initWithGroupId(QStringLiteral("com.example.other"));
    ASSERT_TRUE(group && custom && otherGroup);

    struct Case {
        std::shared_ptr<DomainIdentifier> identifier;
        bool safe;
        bool unsafe;
    };
    // The first two are in the fixture's set and lose their exclusion in the unsafe mode; the
    // third is unknown and false in both modes.
    const std::vector<Case> cases { { group, true, false }, { custom, true, false }, { otherGroup, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier->uniqueIdentifier().toStdString());
        NSUserDefaultsSettings::setUnsafeUninstallMode(false);
        EXPECT_EQ(list().isSystemDomainIdentifier(c.identifier), c.safe);
        NSUserDefaultsSettings::setUnsafeUninstallMode(true);
        EXPECT_EQ(list().isSystemDomainIdentifier(c.identifier), c.unsafe);
    }

    // Without a registered knowledge base nothing but the own bundles counts.
    NSUserDefaultsSettings::setUnsafeUninstallMode(false);
    list().setSystemDomainsProvider(nullptr);
    EXPECT_FALSE(list().isSystemDomainIdentifier(group));
    EXPECT_FALSE(list().isSystemBundleID(kSystemToolId));
}

TEST_F(BundleExcludeListTest, OwnBundleInsideAnApplicationGroupStaysExcluded)
{
    // This group is not in the fixture's set, so it cannot be what excludes the own bundle.
    const auto suite = DomainGroupIdentifier::initWithGroupId(QStringLiteral("com.example.other"));
    const auto own = DomainChildIdentifier::initWithIndependentDomainIdentifier(
        DomainBundleIdentifier::initWithBundleId(mainAppId().toUpper()), suite);
    const auto stranger = DomainChildIdentifier::initWithIndependentDomainIdentifier(
        DomainBundleIdentifier::initWithBundleId(kPlainAppId), suite);
    ASSERT_TRUE(own && stranger);

    // In this mode the knowledge base's verdict no longer counts, so a true answer can come only
    // from recognising the own bundle inside the child domain. The stranger in the same group is
    // the counter-check.
    NSUserDefaultsSettings::setUnsafeUninstallMode(true);
    EXPECT_TRUE(list().isSystemDomainIdentifier(own));
    EXPECT_FALSE(list().isSystemDomainIdentifier(stranger));
}

} // namespace

} // namespace BundleExcludeListTestFile
