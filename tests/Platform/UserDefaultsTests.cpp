#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "PlatformTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QTimeZone>

#include <atomic>
#include <thread>
#include <vector>

using Platform::PropertyList;
using Platform::UserDefaults;

namespace {

const QString kDomain = QStringLiteral("com.oruvex.Brisko-Pro");

QString preferencesFile(const QString& domain)
{
    return Platform::SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/Library/Preferences/") + domain
        + QStringLiteral(".plist");
}

} // namespace

TEST(UserDefaults, StandardDomainIsTheMainBundlesIdentifier)
{
    EXPECT_EQ(UserDefaults::standardUserDefaults().domainName(), kDomain);
    EXPECT_EQ(UserDefaults::pathForDomain(kDomain), preferencesFile(kDomain));
    EXPECT_TRUE(preferencesFile(kDomain).startsWith(QStringLiteral("/Users/")));
}

TEST(UserDefaults, SynchronizeWritesABinaryPlistThatTheNextLaunchReads)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(9, 30), QTimeZone::utc());
    const QVariantMap values {
        { QStringLiteral("BRName"), QStringLiteral("Brisko — ünïcode") },
        { QStringLiteral("BRCount"), qint64(42) },
        { QStringLiteral("BRRatio"), 0.75 },
        { QStringLiteral("BROn"), true },
        { QStringLiteral("BRWhen"), when },
        { QStringLiteral("BRBlob"), QByteArray("\x01\x02", 2) },
        { QStringLiteral("BRList"), QVariantList { QStringLiteral("a"), qint64(2) } },
        { QStringLiteral("BRDict"), QVariantMap { { QStringLiteral("k"), QStringLiteral("v") } } },
    };
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ASSERT_TRUE(defaults.setObject(it.key(), it.value())) << it.key().toStdString();
    ASSERT_TRUE(defaults.synchronize());

    const QString path = preferencesFile(kDomain);
    EXPECT_TRUE(PlatformTestUtil::readFile(path).startsWith("bplist00"));
    const QByteArray xml = PlatformTestUtil::plistutilXml(path);
    EXPECT_TRUE(xml.contains("<key>BRCount</key>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<integer>42</integer>")) << xml.constData();

    // A new object for the domain stands for the next launch.
    UserDefaults nextLaunch(kDomain);
    EXPECT_EQ(nextLaunch.dictionaryRepresentation(), values);
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("BRCount")), QVariant(qint64(42)));
}

TEST(UserDefaults, ReadsADomainWrittenAsXml)
{
    const QString path = preferencesFile(QStringLiteral("com.oruvex.xml"));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(PropertyList::writeFile(
        path, QVariantMap { { QStringLiteral("k"), QStringLiteral("v") } }, PropertyList::Format::Xml));
    UserDefaults defaults(QStringLiteral("com.oruvex.xml"));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("k")).toString(), QStringLiteral("v"));
}

TEST(UserDefaults, RemovedKeysStayRemovedOnDisk)
{
    {
        UserDefaults defaults(kDomain);
        defaults.setObject(QStringLiteral("keep"), qint64(1));
        defaults.setObject(QStringLiteral("drop"), qint64(2));
        defaults.setObject(QStringLiteral("clear"), qint64(3));
        ASSERT_TRUE(defaults.synchronize());
        defaults.removeObjectForKey(QStringLiteral("drop"));
        EXPECT_TRUE(defaults.setObject(QStringLiteral("clear"), QVariant())); // an invalid value removes too
        EXPECT_FALSE(defaults.hasObjectForKey(QStringLiteral("drop")));
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults nextLaunch(kDomain);
    EXPECT_EQ(nextLaunch.dictionaryRepresentation(), (QVariantMap { { QStringLiteral("keep"), qint64(1) } }));
}

TEST(UserDefaults, NonPropertyListValuesAreRefused)
{
    UserDefaults defaults(kDomain);
    defaults.setObject(QStringLiteral("k"), qint64(1));
    EXPECT_FALSE(defaults.setObject(QStringLiteral("k"), QVariant(QPoint(1, 2))));
    EXPECT_FALSE(defaults.setObject(QStringLiteral("k"), QVariantMap { { QStringLiteral("inner"), QPoint(1, 2) } }));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("k")), QVariant(qint64(1)))
        << "a refused value replaced the old one";
    EXPECT_TRUE(defaults.synchronize());
}

TEST(UserDefaults, PersistentDomainOfAnotherProgramRoundTrips)
{
    const QString dock = QStringLiteral("com.apple.dock");
    const QVariantMap domain {
        { QStringLiteral("persistent-apps"),
            QVariantList { QVariantMap { { QStringLiteral("tile-data"),
                QVariantMap { { QStringLiteral("file-label"), QStringLiteral("Notes") } } } } } },
        { QStringLiteral("tilesize"), qint64(48) },
    };
    EXPECT_TRUE(UserDefaults::persistentDomainForName(dock).isEmpty());
    ASSERT_TRUE(UserDefaults::setPersistentDomain(domain, dock));
    EXPECT_TRUE(QFileInfo::exists(preferencesFile(dock)));
    EXPECT_EQ(UserDefaults::persistentDomainForName(dock), domain);
    UserDefaults::removePersistentDomainForName(dock);
    EXPECT_FALSE(QFileInfo::exists(preferencesFile(dock)));
    EXPECT_TRUE(UserDefaults::persistentDomainForName(dock).isEmpty());
}

TEST(UserDefaults, DomainNamesThatLeaveThePreferencesFolderAreRefused)
{
    // Domain names can come from other programs' Info.plist files.
    const QString victim = Platform::SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/victim.plist");
    ASSERT_TRUE(
        PropertyList::writeFile(victim, QVariantMap { { QStringLiteral("mine"), true } }, PropertyList::Format::Xml));
    for (const QString& name : { QStringLiteral("../../victim"), QStringLiteral("a/b"), QString() }) {
        EXPECT_FALSE(UserDefaults::setPersistentDomain({ { QStringLiteral("k"), true } }, name)) << name.toStdString();
        EXPECT_TRUE(UserDefaults::persistentDomainForName(name).isEmpty()) << name.toStdString();
        UserDefaults::removePersistentDomainForName(name);
    }
    EXPECT_EQ(PropertyList::readFile(victim)->toMap(), (QVariantMap { { QStringLiteral("mine"), true } }));
}

TEST(UserDefaults, ConcurrentReadsAndWritesAreSafe)
{
    UserDefaults defaults(kDomain);
    constexpr int kThreads = 6;
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    std::atomic<int> wrongReads { 0 };
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const QString own = QStringLiteral("thread%1").arg(t);
            for (int i = 0; i < kRounds; ++i) {
                defaults.setObject(own, qint64(i));
                if (defaults.objectForKey(own) != QVariant(qint64(i)))
                    ++wrongReads;
                defaults.setObject(QStringLiteral("shared"), QStringLiteral("from %1").arg(t));
                (void)defaults.dictionaryRepresentation();
                if (i % 50 == 0)
                    defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrongReads.load(), 0);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults nextLaunch(kDomain);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(nextLaunch.objectForKey(QStringLiteral("thread%1").arg(t)), QVariant(qint64(kRounds - 1)));
}
