/*
 * Checks the identities given to applications: bundle, custom, group and child identifiers, their
 * text form, and how the builder finds one for a bundle on disk. The plain tests build
 * identifiers, turn them into prefixed text and restore them from it. The fixture tests lay out a
 * sample Mac and ask the builder about paths; it takes the identifier from the bundle's property
 * list, else from the knowledge base, else makes a random one. The builder is one shared object
 * that remembers answers by path and holds the current provider, so the fixture resets both around
 * a test.
 */
#include "Model/AppDependenciesSearch/BundleIdentityProvider.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "tests/fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <mutex>
#include <thread>
#include <vector>

namespace DomainIdentifierTestFile {

namespace {

// None stands for a null identifier, which is how construction, restoring and lookup report that
// there is no identity.
enum class Kind { None, Bundle, Custom, Group, Child };

// Finds the kind by trying a cast to each class, so a test can compare kinds without knowing the
// concrete type. Null is answered first.
Kind kindOf(const std::shared_ptr<DomainIdentifier>& identifier)
{
    if (!identifier)
        return Kind::None;
    if (std::dynamic_pointer_cast<DomainBundleIdentifier>(identifier))
        return Kind::Bundle;
    if (std::dynamic_pointer_cast<DomainCustomIdentifier>(identifier))
        return Kind::Custom;
    if (std::dynamic_pointer_cast<DomainGroupIdentifier>(identifier))
        return Kind::Group;
    if (std::dynamic_pointer_cast<DomainChildIdentifier>(identifier))
        return Kind::Child;
    return Kind::None;
}

// The kind's own value: the bundle identifier, application id or group id;
// for a child, "<independent>|<group id>".
QString valueOf(const std::shared_ptr<DomainIdentifier>& identifier)
{
    // Casting a null pointer gives null again, so an absent identifier passes through the four
    // casts and ends as a null string.
    if (auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(identifier))
        return bundle->bundleIdentifier();
    if (auto custom = std::dynamic_pointer_cast<DomainCustomIdentifier>(identifier))
        return custom->appId();
    if (auto group = std::dynamic_pointer_cast<DomainGroupIdentifier>(identifier))
        return group->groupId();
    // The application part is given with its prefix, the group without: the child of
    // com.example.app in group 7 gives "bi:com.example.app|7".
    if (auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(identifier))
        return child->independentDomainIdentifier()->uniqueIdentifier() + "|"
            + child->parentDomainIdentifier()->groupId();
    return QString();
}

// Gives null for text that names no identity.
std::shared_ptr<DomainIdentifier> restore(const QString& text)
{
    return DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(text);
}

// A knowledge base stand-in that names the bundles it was told about and
// counts how often it was asked.
class RecordingProvider : public BundleIdentityProvider {
public:
    // Notes the question even if the answer is null, which is what value() returns for a path that
    // was not registered.
    std::shared_ptr<DomainIdentifier> idForBundleWithoutIdAtPath(const QString& path) const override
    {
        // The concurrency test looks up from several threads, and the list of questions is changed
        // in this const method, hence the lock and the mutable members.
        std::lock_guard lock(m_lock);
        asked.append(path);
        return known.value(path);
    }

    // Tests fill and clear this without the lock, so it may be changed only while no thread is
    // looking up a path.
    QHash<QString, std::shared_ptr<DomainIdentifier>> known;
    // Path texts in the order they were asked, repeats included; tests compare the whole list to
    // prove that a lookup was answered from the table.
    mutable QStringList asked;

private:
    mutable std::mutex m_lock;
};

class DomainIdentifierBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builder remembers each path's identifier for the rest of the
        // process: a case run again would find its paths answered.
        DomainIdentifierBuilder::shared().forgetCustomIdentifiersForTesting();
        // A new provider for each test starts with no known bundles and no recorded questions.
        provider = std::make_shared<RecordingProvider>();
        DomainIdentifierBuilder::shared().setBundleIdentityProvider(provider);
    }
    // The builder outlives the test and would otherwise go on asking this test's provider.
    void TearDown() override { DomainIdentifierBuilder::shared().setBundleIdentityProvider(nullptr); }

    std::shared_ptr<DomainIdentifier> find(const QString& path)
    {
        return DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path);
    }

    // The same object that the builder holds, kept here so a test can register answers and read
    // the questions.
    std::shared_ptr<RecordingProvider> provider;
};

// The form of an identifier made up by the builder: "c:" and exactly 32 lower-case hexadecimal
// digits. The anchors rule out extra text at either end.
const QRegularExpression kRandomCustom(QStringLiteral("^c:[0-9a-f]{32}$"));

} // namespace

// Each prefix is checked in both directions, from value to text and back.
TEST(DomainIdentifierTest, PrefixesAndTheirTexts)
{
    using P = DomainIdentifierBuilder::Prefix;
    const struct {
        P prefix;
        const char* text;
    } known[] = { { P::BundleDomain, "bi:" }, { P::CustomDomain, "c:" }, { P::GroupDomain, "g:" },
        { P::ChildDomain, "ch:" } };
    for (const auto& c : known) {
        EXPECT_EQ(DomainIdentifierBuilder::prefixRawValue(c.prefix), c.text);
        EXPECT_EQ(DomainIdentifierBuilder::prefixFromRawValue(c.text), c.prefix) << c.text;
    }
    // The text must match exactly: a missing colon, another case or a trailing space gives no
    // prefix.
    for (const char* text : { "", "bi", "BI:", "C:", "ch", "bi: ", "x:" })
        EXPECT_FALSE(DomainIdentifierBuilder::prefixFromRawValue(text).has_value()) << text;

    // Restoring tries the kinds in this order.
    std::vector<P> order;
    for (const auto& type : DomainIdentifierBuilder::shared().domainIdentifierTypes())
        order.push_back(type.prefix);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(order, (std::vector<P> { P::BundleDomain, P::CustomDomain, P::GroupDomain, P::ChildDomain }));
}

// Absent and empty texts are different inputs here. A null string gives no identifier of any kind,
// while an empty one is allowed for custom and group identifiers and refused for bundles.
TEST(DomainIdentifierTest, ConstructionOfEveryKind)
{
    const auto app = DomainBundleIdentifier::initWithBundleId("com.example.app");
    const auto group = DomainGroupIdentifier::initWithGroupId("7");
    // Case is treated by kind: a bundle keeps "Com.Example.App" as its value but lower-cases its
    // unique text, a custom identifier lower-cases both, and a group keeps both as written. A
    // child's text is "ch:", the application's unique text, "<<<" and the group's unique text.
    const struct {
        const char* what;
        std::shared_ptr<DomainIdentifier> identifier;
        Kind kind;
        const char* unique;
        QString value;
    } cases[] = {
        { "bundle keeps its case", DomainBundleIdentifier::initWithBundleId("Com.Example.App"), Kind::Bundle,
            "bi:com.example.app", "Com.Example.App" },
        { "empty bundle id", DomainBundleIdentifier::initWithBundleId(""), Kind::None, nullptr, {} },
        { "absent bundle id", DomainBundleIdentifier::initWithBundleId(QString()), Kind::None, nullptr, {} },
        { "custom is lower-cased", DomainCustomIdentifier::initWithAppId("ABC"), Kind::Custom, "c:abc", "abc" },
        { "empty custom", DomainCustomIdentifier::initWithAppId(""), Kind::Custom, "c:", "" },
        { "absent custom", DomainCustomIdentifier::initWithAppId(QString()), Kind::None, nullptr, {} },
        { "group keeps its case", DomainGroupIdentifier::initWithGroupId("ABC"), Kind::Group, "g:ABC", "ABC" },
        { "empty group", DomainGroupIdentifier::initWithGroupId(""), Kind::Group, "g:", "" },
        { "absent group", DomainGroupIdentifier::initWithGroupId(QString()), Kind::None, nullptr, {} },
        { "child", DomainChildIdentifier::initWithIndependentDomainIdentifier(app, group), Kind::Child,
            "ch:bi:com.example.app<<<g:7", "bi:com.example.app|7" },
        { "child without application", DomainChildIdentifier::initWithIndependentDomainIdentifier(nullptr, group),
            Kind::None, nullptr, {} },
        { "child without group", DomainChildIdentifier::initWithIndependentDomainIdentifier(app, nullptr), Kind::None,
            nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to stop the row on a mismatch, since the lines below dereference the identifier.
        ASSERT_EQ(kindOf(c.identifier), c.kind);
        // Rows of kind None hold a null expected text as well as a null identifier, so they must
        // not reach the comparisons.
        if (c.kind == Kind::None)
            continue;
        EXPECT_EQ(c.identifier->uniqueIdentifier(), c.unique);
        EXPECT_EQ(valueOf(c.identifier), c.value);
    }
}

TEST(DomainIdentifierTest, RestoringFromText)
{
    // A child is cut at "<<<" and needs two pieces: a restorable identity on the left and a group
    // on the right. "ch:bi:<<<g:7" fails because an empty bundle id is no identity, while
    // "ch:c:<<<g:7" passes with an empty custom one. In "ch:bi:a<<<<<<g:7" the six signs are two
    // separators with an empty piece between them, so there are three pieces. In a plain group the
    // separator has no meaning and stays part of the id.
    const struct {
        QString text;
        Kind kind;
        const char* unique; // of the restored identifier
        QString value;
    } cases[] = {
        { "bi:com.example.app", Kind::Bundle, "bi:com.example.app", "com.example.app" },
        { "bi:Com.Example.App", Kind::Bundle, "bi:com.example.app", "Com.Example.App" },
        { "bi:", Kind::None, nullptr, {} },
        { "c:abc", Kind::Custom, "c:abc", "abc" },
        { "c:ABC", Kind::Custom, "c:abc", "abc" },
        { "c:", Kind::Custom, "c:", "" },
        { "g:ABC", Kind::Group, "g:ABC", "ABC" },
        { "g:", Kind::Group, "g:", "" },
        { "g:x<<<y", Kind::Group, "g:x<<<y", "x<<<y" },
        { "ch:bi:com.example.app<<<g:7", Kind::Child, "ch:bi:com.example.app<<<g:7", "bi:com.example.app|7" },
        { "ch:c:<<<g:7", Kind::Child, "ch:c:<<<g:7", "c:|7" },
        { "ch:g:a<<<g:b", Kind::Child, "ch:g:a<<<g:b", "g:a|b" },
        // Malformed children.
        { "ch:bi:com.example.app", Kind::None, nullptr, {} },
        { "ch:", Kind::None, nullptr, {} },
        { "ch:<<<g:7", Kind::None, nullptr, {} },
        { "ch:bi:com.a<<<bi:com.b", Kind::None, nullptr, {} },
        { "ch:bi:com.a<<<c:x", Kind::None, nullptr, {} },
        { "ch:com.a<<<g:7", Kind::None, nullptr, {} },
        { "ch:bi:<<<g:7", Kind::None, nullptr, {} },
        { "ch:bi:com.a<<<G:7", Kind::None, nullptr, {} },
        { "ch:bi:com.a<<<g:", Kind::Child, "ch:bi:com.a<<<g:", "bi:com.a|" },
        // Exactly two pieces: a child of a child, and a group or a part
        // holding the separator, have more.
        { "ch:ch:bi:a<<<g:in<<<g:out", Kind::None, nullptr, {} },
        { "ch:c:tool<<<g:x<<<y", Kind::None, nullptr, {} },
        { "ch:c:a<<<g:b<<<g:", Kind::None, nullptr, {} },
        { "ch:bi:a<<<<<<g:7", Kind::None, nullptr, {} },
        // No known prefix.
        { "com.example.app", Kind::None, nullptr, {} },
        { "BI:com.example.app", Kind::None, nullptr, {} },
        { "Ch:bi:a<<<g:7", Kind::None, nullptr, {} },
        { " bi:com.example.app", Kind::None, nullptr, {} },
        { "b:x", Kind::None, nullptr, {} },
        { "", Kind::None, nullptr, {} },
        { QString(), Kind::None, nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto restored = restore(c.text);
        ASSERT_EQ(kindOf(restored), c.kind);
        // For a text that must be refused, the null result was the whole check.
        if (c.kind == Kind::None)
            continue;
        EXPECT_EQ(restored->uniqueIdentifier(), c.unique);
        EXPECT_EQ(valueOf(restored), c.value);
    }
}

// What the program stores (skip list, selection memory) must come back as
// the same identity.
TEST(DomainIdentifierTest, EveryMadeIdentifierComesBackFromItsText)
{
    const auto app = DomainBundleIdentifier::initWithBundleId("Com.Example.App");
    const auto custom = DomainCustomIdentifier::initWithAppId("Tool");
    const auto suite = DomainGroupIdentifier::initWithGroupId("Suite");
    // Covers the awkward values too: an empty group id, alone and inside a child, and a group id
    // that holds the child separator.
    const std::shared_ptr<DomainIdentifier> made[] = {
        app,
        custom,
        suite,
        DomainGroupIdentifier::initWithGroupId(""),
        DomainGroupIdentifier::initWithGroupId("x<<<y"),
        DomainChildIdentifier::initWithIndependentDomainIdentifier(app, suite),
        DomainChildIdentifier::initWithIndependentDomainIdentifier(custom, DomainGroupIdentifier::initWithGroupId("")),
    };
    for (const auto& identifier : made) {
        SCOPED_TRACE(identifier->uniqueIdentifier().toStdString());
        const auto restored = restore(identifier->uniqueIdentifier());
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(kindOf(restored), kindOf(identifier));
        // Compares the unique texts and not the kinds' own values, because the bundle's value
        // comes back lower-cased: "Com.Example.App" is stored as "bi:com.example.app", and its
        // original spelling is not in that text.
        EXPECT_EQ(restored->uniqueIdentifier(), identifier->uniqueIdentifier());
    }
}

// Stored texts may be written by anyone: a long run of nested children or
// separators restores to none at once, without recursing level by level.
TEST(DomainIdentifierTest, HostileChildTextsRestoreQuickly)
{
    QElapsedTimer clock;
    clock.start();
    // About 900,000 characters with 100,000 separators, so the cut gives 100,001 pieces where a
    // child needs two.
    const QString nested = QStringLiteral("ch:").repeated(100000) + "bi:a" + QStringLiteral("<<<g:x").repeated(100000);
    EXPECT_EQ(restore(nested), nullptr);
    // Here one separator does give two pieces, so counting them is not enough. The left piece is
    // itself a child text without a separator and cannot be restored.
    EXPECT_EQ(restore("ch:" + QStringLiteral("ch:").repeated(100000) + "bi:a<<<g:x"), nullptr);
    // The limit in milliseconds covers building and restoring both texts. It is wide enough for a
    // slow machine, yet work growing with the square of the length would be likely to exceed it.
    EXPECT_LT(clock.elapsed(), 5000);
}

// An identifier in the property list settles the identity, so the knowledge base must not be asked
// at all.
TEST_F(DomainIdentifierBuilderTest, BundleWithIdentifierIsNamedByIt)
{
    SampleMac mac;
    const QString path = mac.addApplication({ .name = "Notes", .bundleId = "Com.Example.Notes" });
    // The sample has to be built before the lookup, which reads the bundle's property list.
    ASSERT_TRUE(mac.build());

    const auto identifier = find(path);
    ASSERT_EQ(kindOf(identifier), Kind::Bundle);
    EXPECT_EQ(identifier->uniqueIdentifier(), "bi:com.example.notes");
    EXPECT_EQ(valueOf(identifier), "Com.Example.Notes");
    EXPECT_TRUE(provider->asked.isEmpty());
}

TEST_F(DomainIdentifierBuilderTest, PathsWithoutApplicationBundleGiveNone)
{
    SampleMac mac;
    // Has the folder structure of an application but no property list.
    mac.addFolder("/Applications/Empty.app/Contents/MacOS");
    // An empty property list counts as no application. The next test has a list with just a name
    // in it, and that is already enough to get a custom identifier.
    mac.addPropertyList("/Applications/Blank.app/Contents/Info.plist", QVariantMap(), false);
    mac.addFile("/Applications/File.app", 10);
    ASSERT_TRUE(mac.build());

    for (const QString& path :
        { QString(), QString(""), QString("/Applications/Missing.app"), QString("/Applications/Empty.app"),
            QString("/Applications/Blank.app"), QString("/Applications/File.app") }) {
        EXPECT_EQ(find(path), nullptr) << path.toStdString();
    }
    // None of these paths is a usable bundle, so the lookup must give up before it turns to the
    // knowledge base.
    EXPECT_TRUE(provider->asked.isEmpty());
}

TEST_F(DomainIdentifierBuilderTest, BundleWithoutIdentifierGetsOneCustomIdentifierPerPathText)
{
    SampleMac mac;
    const QString noKey = "/Applications/NoKey.app";
    mac.addPropertyList(noKey + "/Contents/Info.plist", QVariantMap { { "CFBundleName", "NoKey" } }, false);
    // The extra entry has to win over the bundleId beside it, so the property list ends up with an
    // empty identifier, which is treated like a missing one.
    const QString emptyKey = mac.addApplication(
        { .name = "EmptyKey", .bundleId = "com.example.x", .extraInfo = { { "CFBundleIdentifier", "" } } });
    ASSERT_TRUE(mac.build());

    for (const QString& path : { noKey, emptyKey }) {
        SCOPED_TRACE(path.toStdString());
        const auto first = find(path);
        ASSERT_EQ(kindOf(first), Kind::Custom);
        // The provider knows neither bundle, so the builder makes up a random identifier.
        EXPECT_TRUE(kRandomCustom.match(first->uniqueIdentifier()).hasMatch())
            << first->uniqueIdentifier().toStdString();
        EXPECT_EQ(find(path), first); // the same object from the table
        // The table goes by the path exactly as written. A trailing slash makes it a different
        // entry with its own random identifier, so callers need to spell a path the same way to
        // get the same identity.
        const auto otherSpelling = find(path + "/");
        ASSERT_EQ(kindOf(otherSpelling), Kind::Custom);
        EXPECT_NE(otherSpelling->uniqueIdentifier(), first->uniqueIdentifier());
    }
    // The knowledge base is asked once per path text; later answers come
    // from the table.
    EXPECT_EQ(provider->asked, (QStringList { noKey, noKey + "/", emptyKey, emptyKey + "/" }));
}

TEST_F(DomainIdentifierBuilderTest, KnowledgeBaseNamesBundlesWithoutIdentifier)
{
    SampleMac mac;
    const QString path = "/Applications/Tool.app";
    mac.addPropertyList(path + "/Contents/Info.plist", QVariantMap { { "CFBundleName", "Tool" } }, false);
    ASSERT_TRUE(mac.build());
    const auto named = DomainCustomIdentifier::initWithAppId("com.example.tool");
    provider->known.insert(path, named);

    // Compares pointers: the provider's own object is handed on, not a copy or a newly made
    // identifier.
    EXPECT_EQ(find(path), named);
    // Once found, the identity stays even when the knowledge base changes
    // its mind or goes away.
    provider->known.clear();
    // The builder must cope with having no provider; here the remembered answer makes one
    // unnecessary.
    DomainIdentifierBuilder::shared().setBundleIdentityProvider(nullptr);
    EXPECT_EQ(find(path), named);
    // The second lookup added no question, which shows it was answered before the provider would
    // have been needed.
    EXPECT_EQ(provider->asked, QStringList { path });
}

// The provider knows nothing about this bundle, so the identifier is random. Two threads that both
// found the path missing and each made one would get different identities, so checking the table
// and filling it must act as one step.
TEST_F(DomainIdentifierBuilderTest, ConcurrentCallersGetTheSameIdentifier)
{
    SampleMac mac;
    const QString path = "/Applications/Shared.app";
    mac.addPropertyList(path + "/Contents/Info.plist", QVariantMap { { "CFBundleName", "Shared" } }, false);
    ASSERT_TRUE(mac.build());

    constexpr int kThreads = 8;
    // Has its full size before the threads start, so each thread writes its own element without a
    // lock.
    std::vector<std::shared_ptr<DomainIdentifier>> results(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads are running; the
    // rest is captured by reference and stays alive until the join below.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { results[i] = find(path); });
    for (auto& thread : threads)
        thread.join();

    // Without this check, eight null results would be equal to each other and pass the loop.
    ASSERT_NE(results[0], nullptr);
    for (const auto& result : results)
        EXPECT_EQ(result, results[0]);
    // Eight callers, one question: the others must have waited for the first answer or found it in
    // the table.
    EXPECT_EQ(provider->asked.size(), 1);
}

} // namespace DomainIdentifierTestFile
