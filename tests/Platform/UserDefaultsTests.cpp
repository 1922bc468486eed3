/*
 * Checks how preference domains are kept in memory and in property list files under the home
 * directory's Library/Preferences. The usual path is to set values on a UserDefaults, synchronize
 * to write them, then build a second object for the same domain, which has to read them back from
 * disk. Other cases use the static calls that handle another program's domain by name, share one
 * object among threads, or spoil the file before it is read. Several cases compare a whole domain,
 * so they need it to hold no values when they start.
 */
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
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace UserDefaultsTestsFile {

using Platform::PropertyList;
using Platform::UserDefaults;

namespace {

// The same name as the main bundle's identifier, so the standard object and one built with this
// name use the same file.
const QString kDomain = QStringLiteral("com.oruvex.Brisko-Pro");

// Builds the expected path by hand, so that pathForDomain is measured against something other than
// itself.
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
    // One value of each kind a property list holds: string, integer, real, boolean, date, data,
    // array and dictionary. The name has letters outside ASCII, so a wrong encoding would show.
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
    // These eight bytes open a binary property list: the format's name and its version.
    EXPECT_TRUE(PlatformTestUtil::readFile(path).startsWith("bplist00"));
    // The file is also turned into XML by the plistutil helper, so the check does not rest on
    // PropertyList reading back its own output.
    const QByteArray xml = PlatformTestUtil::plistutilXml(path);
    EXPECT_TRUE(xml.contains("<key>BRCount</key>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<integer>42</integer>")) << xml.constData();

    // A new object for the domain stands for the next launch.
    UserDefaults nextLaunch(kDomain);
    // Comparing the whole map also catches a key that was added, not just one that was lost or
    // changed.
    EXPECT_EQ(nextLaunch.dictionaryRepresentation(), values);
    // The shared object already has the values in memory; after the reset the next call must take
    // them from the file.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("BRCount")), QVariant(qint64(42)));
}

// The format on disk is found when reading: a domain written as XML loads just like a binary one.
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
        // All three keys must reach the file first, otherwise the second synchronize would have
        // nothing to take out of it.
        ASSERT_TRUE(defaults.synchronize());
        defaults.removeObjectForKey(QStringLiteral("drop"));
        EXPECT_TRUE(defaults.setObject(QStringLiteral("clear"), QVariant())); // an invalid value removes too
        EXPECT_FALSE(defaults.hasObjectForKey(QStringLiteral("drop")));
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults nextLaunch(kDomain);
    // Of 1, 2 and 3 only the 1 is left: one key was removed by name, the other by an invalid
    // value.
    EXPECT_EQ(nextLaunch.dictionaryRepresentation(), (QVariantMap { { QStringLiteral("keep"), qint64(1) } }));
}

TEST(UserDefaults, NonPropertyListValuesAreRefused)
{
    UserDefaults defaults(kDomain);
    defaults.setObject(QStringLiteral("k"), qint64(1));
    // A QPoint has no property list form. The next line hides one inside a dictionary, so the
    // check has to look into containers as well.
    EXPECT_FALSE(defaults.setObject(QStringLiteral("k"), QVariant(QPoint(1, 2))));
    EXPECT_FALSE(defaults.setObject(QStringLiteral("k"), QVariantMap { { QStringLiteral("inner"), QPoint(1, 2) } }));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("k")), QVariant(qint64(1)))
        << "a refused value replaced the old one";
    // A refused value leaves nothing behind that would make the domain impossible to write.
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
    // There is no object and no synchronize here: setting a persistent domain writes its file
    // before it returns.
    EXPECT_TRUE(QFileInfo::exists(preferencesFile(dock)));
    EXPECT_EQ(UserDefaults::persistentDomainForName(dock), domain);
    UserDefaults::removePersistentDomainForName(dock);
    // Removing the domain deletes the file rather than leaving an empty one.
    EXPECT_FALSE(QFileInfo::exists(preferencesFile(dock)));
    EXPECT_TRUE(UserDefaults::persistentDomainForName(dock).isEmpty());
}

TEST(UserDefaults, DomainNamesThatLeaveThePreferencesFolderAreRefused)
{
    // Domain names can come from other programs' Info.plist files.
    const QString victim = Platform::SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/victim.plist");
    ASSERT_TRUE(
        PropertyList::writeFile(victim, QVariantMap { { QStringLiteral("mine"), true } }, PropertyList::Format::Xml));
    // From Library/Preferences the first name climbs two folders to the home directory and, with
    // .plist added, lands exactly on the victim file. The second would reach into a subfolder, and
    // the empty one would leave just the extension.
    for (const QString& name : { QStringLiteral("../../victim"), QStringLiteral("a/b"), QString() }) {
        EXPECT_FALSE(UserDefaults::setPersistentDomain({ { QStringLiteral("k"), true } }, name)) << name.toStdString();
        // The victim file exists and has a key, so an empty answer shows that the name was refused
        // for reading too.
        EXPECT_TRUE(UserDefaults::persistentDomainForName(name).isEmpty()) << name.toStdString();
        UserDefaults::removePersistentDomainForName(name);
    }
    // Neither the write nor the removal got through: the file is still there with its single key.
    EXPECT_EQ(PropertyList::readFile(victim)->toMap(), (QVariantMap { { QStringLiteral("mine"), true } }));
}

// Six threads share one object. Each has a key of its own, where it must read back the number it
// has just set, while the shared key, the full copies and the synchronize calls make them collide.
TEST(UserDefaults, ConcurrentReadsAndWritesAreSafe)
{
    UserDefaults defaults(kDomain);
    constexpr int kThreads = 6;
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    // Counted atomically, since several threads may find a wrong value at the same moment.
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
                // Rounds 0, 50, 100, 150, 200 and 250: six writes to disk for each thread, in the
                // middle of the others' changes.
                if (i % 50 == 0)
                    defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrongReads.load(), 0);
    // The last synchronize inside the threads came at round 250, so this one carries the final
    // values, 299 for each thread.
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults nextLaunch(kDomain);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(nextLaunch.objectForKey(QStringLiteral("thread%1").arg(t)), QVariant(qint64(kRounds - 1)));
}

namespace {

// While it lives, the process may hold no descriptor beyond the standard
// three, so that an open meets EMFILE.
class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit none = m_before;
        // The limit is one above the highest number allowed, so 3 leaves 0, 1 and 2. Descriptors
        // already open go on working; only new ones fail.
        none.rlim_cur = 3;
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    // Only the soft limit was lowered. The hard one stayed, so the process may raise the soft one
    // again without privileges.
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    // A copy would put the old limit back at its own end, while the first object still counts on
    // the low one.
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    rlimit m_before {};
};

} // namespace

// A domain whose file is there but cannot be read is never written over,
// however the read failed: a change made meanwhile stays in memory, a copy
// of the file is kept beside it, and once the file reads again it is
// written with the change on top of what it held.
TEST(UserDefaults, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const QString domain = QStringLiteral("com.oruvex.unreadable");
    const QString path = preferencesFile(domain);
    const QString copyPath = path + QStringLiteral(".unreadable");
    const QVariantMap stored { { QStringLiteral("skip"), QVariantList { QStringLiteral("com.example.kept") } },
        { QStringLiteral("count"), qint64(7) } };
    const QByteArray good = PropertyList::toData(stored, PropertyList::Format::Binary);
    // The tags are balanced, 300 opened and 300 closed, so it is the depth that the reader refuses
    // and not broken syntax.
    const QByteArray tooDeep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>x</key>"
        + QByteArray("<array>").repeated(300) + QByteArray("</array>").repeated(300) + "</dict></plist>\n";
    const struct {
        const char* why;
        std::function<void()> spoil;
        std::function<void()> mend; // none: the file stays as it is
        QByteArray copy; // what the copy beside it holds; null: no copy
    } cases[] = {
        { "refused by the reader", [&] { PlatformTestUtil::writeFile(path, tooDeep); }, nullptr, tooDeep },
        { "half-written", [&] { PlatformTestUtil::writeFile(path, good.left(good.size() / 2)); }, nullptr,
            good.left(good.size() / 2) },
        { "no dictionary",
            [&] {
                // A valid property list, but its root is an array, which cannot serve as a domain.
                PlatformTestUtil::writeFile(path, PropertyList::toData(QVariantList { 1 }, PropertyList::Format::Xml));
            },
            nullptr, PropertyList::toData(QVariantList { 1 }, PropertyList::Format::Xml) },
        { "no permission", [&] { QFile::setPermissions(path, QFileDevice::Permissions()); },
            [&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }, QByteArray() },
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        // A copy left by the row before would otherwise show up in the permission row, which
        // expects none.
        QFile::remove(copyPath);
        ASSERT_TRUE(PlatformTestUtil::writeFile(path, good));
        // Spoiling comes after the good file is written, since the permission row hides that
        // content and needs it intact when mended.
        c.spoil();
        const QByteArray before = PlatformTestUtil::readFile(path);
        {
            // A new object for each row, so that its first read meets the spoiled file.
            UserDefaults defaults(domain);
            EXPECT_FALSE(defaults.hasObjectForKey(QStringLiteral("count"))) << c.why;
            EXPECT_TRUE(defaults.setObject(QStringLiteral("new"), qint64(1))) << c.why;
            // The key cannot be seen at this point, yet its removal has to be remembered and
            // applied once the file can be read.
            defaults.removeObjectForKey(QStringLiteral("count"));
            EXPECT_EQ(defaults.objectForKey(QStringLiteral("new")), QVariant(qint64(1))) << c.why;
            // The failure is reported to the caller, and the file keeps its bytes as they were.
            EXPECT_FALSE(defaults.synchronize()) << c.why;
            EXPECT_EQ(PlatformTestUtil::readFile(path), before) << c.why;
            EXPECT_EQ(PlatformTestUtil::readFile(copyPath), c.copy) << c.why;
            // Rows without a mend end here, as their file never becomes readable.
            if (!c.mend)
                continue;
            c.mend();
            EXPECT_TRUE(defaults.synchronize()) << c.why;
        }
        UserDefaults nextLaunch(domain);
        // The file held skip and count. With the waiting changes on top, new is added and count is
        // gone, while skip comes through untouched.
        EXPECT_EQ(nextLaunch.dictionaryRepresentation(),
            (QVariantMap { { QStringLiteral("skip"), stored.value(QStringLiteral("skip")) },
                { QStringLiteral("new"), qint64(1) } }))
            << c.why;
    }

    // A first read that meets no free descriptor: the same, and the next
    // synchronize, with descriptors to spare, reads the file and keeps it.
    QFile::remove(copyPath);
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, good));
    UserDefaults defaults(domain);
    {
        const NoFreeDescriptors held;
        // The first question triggers the read, not the constructor: the object was built while
        // descriptors were still free, and count is not found all the same.
        EXPECT_FALSE(defaults.hasObjectForKey(QStringLiteral("count")));
    }
    EXPECT_TRUE(defaults.setObject(QStringLiteral("new"), qint64(2)));
    EXPECT_TRUE(defaults.synchronize());
    // Synchronize also brought the stored values into this object, which had not seen them before.
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("count")), QVariant(qint64(7)));
    UserDefaults nextLaunch(domain);
    EXPECT_EQ(nextLaunch.objectForKey(QStringLiteral("count")), QVariant(qint64(7)));
    EXPECT_EQ(nextLaunch.objectForKey(QStringLiteral("new")), QVariant(qint64(2)));
}

} // namespace UserDefaultsTestsFile
