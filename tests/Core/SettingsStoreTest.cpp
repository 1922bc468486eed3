/*
 * Checks the typed settings getters and setters against the defaults store beneath them and the
 * property list file on disk. Two tables drive the broad tests: one pairs each listed key with its
 * getter, default and an unsuitable object, the other pairs setters with the object expected in
 * the file. The narrower tests cover ranges, caching, notifications and conversions between kinds.
 * The store is shared by the whole process and some settings keep their value in memory, so the
 * tests count on starting with an empty store and unread caches. Within a test, order matters: an
 * object has to be stored before the first read of a cached key.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Core/CachedDefaultsValue.h"
#include "Core/NSUserDefaultsExtra.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/WatcherSettings.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/LoginItems.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

namespace SettingsStoreTestFile {

using Settings = NSUserDefaultsSettings;
using Platform::UserDefaults;

namespace {

// Appended to QDir::homePath(), hence the leading slash. The base name is the identifier that
// WatcherNamesBothPrograms expects for the main program, so the two have to change together.
const QString kPreferencesFile = QStringLiteral("/Library/Preferences/com.oruvex.Brisko-Pro.plist");

// Asks for the instance on each call instead of keeping a reference, so that code running after
// resetStandardUserDefaults() works with whatever instance is current then.
UserDefaults& store()
{
    return UserDefaults::standardUserDefaults();
}

// Goes beneath the settings class, so a test can store objects that no setter would write, and can
// change a key without the setter of a cached setting noticing. The synchronize() call writes the
// object out at once, which the tests that reset the store afterwards depend on.
void storeObject(const QString& key, const QVariant& value)
{
    store().setObject(key, value);
    store().synchronize();
}

// One key of the settings table: what its getter answers, as a QVariant so
// that every kind fits one table.
struct KeyCase {
    QString key;
    // A function and not a value, so that building the table reads no setting. The wrong-kind test
    // builds the table, fills the store and calls this only afterwards; an eager read would have
    // cached the defaults too early.
    std::function<QVariant()> read;
    // Compared as a QVariant with what read returns. An empty QVariant stands for a getter that
    // answers with no value.
    QVariant defaultValue;
    QVariant wrongKind; // a stored object that must read as the default
};

// On platforms where uint64_t is unsigned long, QVariant has no constructor that fits it exactly
// and the call would be ambiguous. Naming quint64 settles the type, so both sides of a comparison
// hold the same one.
QVariant u64(uint64_t value)
{
    return QVariant::fromValue<quint64>(value);
}

// The wrong objects are picked so that a careless conversion gives something other than the
// default. For KEY_largeOldMinSize, 12.5 cut to an integer would read as 12 instead of 5000000.
// For KEY_cleanedFileSize, -1 cast to unsigned would be 18446744073709551615 instead of 0. Flags
// that default to true get NO or 0.0, which a lenient reading could take for false. A new setting
// needs a row here to be covered by the two tests that loop over the table.
std::vector<KeyCase> everyKey()
{
    // For flags that default to false, a getter that took any non-empty text as true would answer
    // true here and fail.
    const QVariant text = QStringLiteral("yes");
    return {
        { "KEY_appsSortType_1", [] { return QVariant(Settings::appsSortType()); }, 2, text },
        { "KEY_extItemsFilterType", [] { return QVariant(Settings::extItemsFilterType()); }, 0, text },
        { "KEY_showMonitorTrashFolderAlertButton",
            [] { return QVariant(Settings::showMonitorTrashFolderAlertButton()); }, true, text },
        { "KEY_lastRecommendationTwoDate", [] { return u64(Settings::lastRecommendationTwoDate()); }, u64(0), text },
        { "KEY_lastRecommendationThreeDate", [] { return u64(Settings::lastRecommendationThreeDate()); }, u64(0),
            true },
        { "KEY_dontShowAlertForRemoveFromNotification",
            [] { return QVariant(Settings::dontShowAlertForRemoveFromNotification()); }, false, text },
        { "KEY_wasConfirmationFinderAlertShown", [] { return QVariant(Settings::wasConfirmationFinderAlertShown()); },
            false, text },
        { "KEY_dontShowConfirmationFinderAlert", [] { return QVariant(Settings::dontShowConfirmationFinderAlert()); },
            false, QVariantList { true } },
        { "showRevealInFinderAliasAlert", [] { return QVariant(Settings::showRevealInFinderAliasAlert()); }, true,
            QStringLiteral("NO") },
        { "showRevealInFinderHiddensAlert", [] { return QVariant(Settings::showRevealInFinderHiddensAlert()); }, true,
            0.0 },
        { "showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert",
            [] { return QVariant(Settings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert()); }, true,
            text },
        { "KEY_unsafeUninstallMode", [] { return QVariant(Settings::unsafeUninstallMode()); }, false, text },
        { "KEY_largeOldMinDateInterval", [] { return u64(Settings::largeAndOldMinDateInterval()); }, u64(2678400),
            text },
        { "KEY_largeOldMinSize", [] { return u64(Settings::largeAndOldMinSize()); }, u64(5000000), 12.5 },
        { "KEY_cleanedFileSize", [] { return u64(Settings::cleanedFileSize()); }, u64(0), qint64(-1) },
        { "KEY_skip_applications", [] { return QVariant(Settings::oldSkipApplications()); }, QStringList(), text },
        { "KEY_skip_leftovers", [] { return QVariant(Settings::skipLeftoversData()); }, QVariantList(),
            QVariantMap { { QStringLiteral("a"), 1 } } },
        { "KEY_skip_extensions",
            [] {
                // Turns a missing optional into an empty QVariant, which keeps "nothing stored"
                // apart from "an empty map stored". The list in this row is no map and must also
                // count as nothing.
                const auto info = Settings::skipExtensionItemsInfo();
                return info ? QVariant(*info) : QVariant();
            },
            QVariant(), QVariantList { 1 } },
        { "KEY_removeFilesPermanently", [] { return QVariant(Settings::removeFilesPermanently()); }, false, text },
        { "showSuccessfullRemoveWindow", [] { return QVariant(Settings::showSuccessfulRemoveWindow()); }, true,
            QStringLiteral("NO") },
        { "KEY_logRemovedFiles", [] { return QVariant(Settings::logRemovedFiles()); }, true, QStringLiteral("NO") },
        { "KEY_sendAnonymousData", [] { return QVariant(Settings::sendAnonymousData()); }, false, text },
        { "KEY_sendAnonymousDataChangedByUser", [] { return QVariant(Settings::sendAnonymousDataChangedByUser()); },
            false, text },
        { "KEY_shownCoreExtensions", [] { return QVariant(Settings::shownCoreExtensions()); }, false, text },
        { "KEY_dontShowCoreExtensionsAlertDialog",
            [] { return QVariant(Settings::dontShowCoreExtensionsAlertDialog()); }, false, text },
        { "KEY_monitorTrashFolder", [] { return QVariant(Settings::monitorTrashFolder()); }, false, text },
    };
}

// Collects the notifications of one name.
struct Recorder {
    // The callback captures this, so a Recorder has to stay where it was built: the observer of a
    // moved or copied one would go on filling the first object.
    explicit Recorder(const QString& name)
    {
        // The members have their initial values before this body runs, so the token exists by the
        // time it is registered.
        Platform::NotificationCenter::defaultCenter().addObserver(
            token, name, [this](const Platform::Notification& n) { received.push_back(n); });
    }
    // Handed over as the observer. The number it points to is not read here; what counts is the
    // pointer.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<Platform::Notification> received;
};

} // namespace

// The check of the store comes last for a reason: a getter that saved its default while reading
// would pass the loop and be noticed only there.
TEST(SettingsStoreTest, EveryKeyReadsItsDefaultOnAnEmptyStore)
{
    for (const KeyCase& c : everyKey())
        EXPECT_EQ(c.read(), c.defaultValue) << c.key.toStdString();
    EXPECT_TRUE(store().dictionaryRepresentation().isEmpty()) << "reading stores nothing";
}

// Storing and reading are two separate passes. Rebuilding the table for the second pass is
// harmless, since its rows hold functions and not results.
TEST(SettingsStoreTest, EveryKeyReadsItsDefaultForAStoredValueOfTheWrongKind)
{
    // Stored before the first read, so that the cached keys read them too.
    for (const KeyCase& c : everyKey())
        storeObject(c.key, c.wrongKind);
    for (const KeyCase& c : everyKey())
        EXPECT_EQ(c.read(), c.defaultValue)
            << c.key.toStdString() << " holding " << c.wrongKind.toString().toStdString();
}

// Follows each value by three routes: the project's own property list reader after each setter,
// the XML that plistutil prints, and the getters on a store that was reset.
TEST(SettingsStoreTest, SettersWriteThroughToTheFileAsARealPropertyList)
{
    struct Case {
        QString key;
        std::function<void()> write;
        std::function<QVariant()> read;
        // What the file has to hold, which can differ from what was passed in. Integers come back
        // as qint64, so UINT64_MAX is expected as INT64_MAX.
        QVariant stored;
    };
    // The written values differ from the defaults in everyKey(), so a setter that saved the
    // default by mistake is noticed. The size 123456789012 needs more than 32 bits and would
    // expose a narrowing on the way to the file.
    const std::vector<Case> cases {
        { "KEY_appsSortType_1", [] { Settings::setAppsSortType(5); }, [] { return QVariant(Settings::appsSortType()); },
            qint64(5) },
        { "KEY_extItemsFilterType", [] { Settings::setExtItemsFilterType(1); },
            [] { return QVariant(Settings::extItemsFilterType()); }, qint64(1) },
        { "KEY_showMonitorTrashFolderAlertButton", [] { Settings::setShowMonitorTrashFolderAlertButton(false); },
            [] { return QVariant(Settings::showMonitorTrashFolderAlertButton()); }, false },
        { "KEY_lastRecommendationTwoDate", [] { Settings::setLastRecommendationTwoDate(1700000000); },
            [] { return u64(Settings::lastRecommendationTwoDate()); }, qint64(1700000000) },
        { "KEY_lastRecommendationThreeDate", [] { Settings::setLastRecommendationThreeDate(UINT64_MAX); },
            [] { return u64(Settings::lastRecommendationThreeDate()); }, qint64(INT64_MAX) },
        { "KEY_dontShowAlertForRemoveFromNotification",
            [] { Settings::setDontShowAlertForRemoveFromNotification(true); },
            [] { return QVariant(Settings::dontShowAlertForRemoveFromNotification()); }, true },
        { "KEY_wasConfirmationFinderAlertShown", [] { Settings::setWasConfirmationFinderAlertShown(true); },
            [] { return QVariant(Settings::wasConfirmationFinderAlertShown()); }, true },
        { "KEY_dontShowConfirmationFinderAlert", [] { Settings::setDontShowConfirmationFinderAlert(true); },
            [] { return QVariant(Settings::dontShowConfirmationFinderAlert()); }, true },
        { "showRevealInFinderAliasAlert", [] { Settings::setShowRevealInFinderAliasAlert(false); },
            [] { return QVariant(Settings::showRevealInFinderAliasAlert()); }, false },
        { "showRevealInFinderHiddensAlert", [] { Settings::setShowRevealInFinderHiddensAlert(false); },
            [] { return QVariant(Settings::showRevealInFinderHiddensAlert()); }, false },
        { "showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert",
            [] { Settings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(false); },
            [] { return QVariant(Settings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert()); }, false },
        { "KEY_unsafeUninstallMode", [] { Settings::setUnsafeUninstallMode(true); },
            [] { return QVariant(Settings::unsafeUninstallMode()); }, true },
        { "KEY_largeOldMinDateInterval", [] { Settings::setLargeAndOldMinDateInterval(86400); },
            [] { return u64(Settings::largeAndOldMinDateInterval()); }, qint64(86400) },
        { "KEY_largeOldMinSize", [] { Settings::setLargeAndOldMinSize(123456789012); },
            [] { return u64(Settings::largeAndOldMinSize()); }, qint64(123456789012) },
        { "KEY_cleanedFileSize", [] { Settings::setCleanedFileSize(42); },
            [] { return u64(Settings::cleanedFileSize()); }, qint64(42) },
        { "KEY_skip_leftovers",
            [] {
                // The 2 goes in as an int and is expected back as qint64, so the integer type of
                // the file also applies to entries inside a list.
                Settings::setSkipLeftoversData(QVariantList { QStringLiteral("a"), 2 });
            },
            [] { return QVariant(Settings::skipLeftoversData()); }, QVariantList { QStringLiteral("a"), qint64(2) } },
        { "KEY_skip_extensions",
            [] {
                // The empty list inside the map has to survive; dropping empty containers on
                // writing would lose the entry for this group.
                Settings::setSkipExtensionItemsInfo(QVariantMap { { QStringLiteral("g"), QVariantList {} } });
            },
            [] { return QVariant(Settings::skipExtensionItemsInfo().value_or(QVariantMap())); },
            QVariantMap { { QStringLiteral("g"), QVariantList {} } } },
        { "KEY_removeFilesPermanently", [] { Settings::setRemoveFilesPermanently(true); },
            [] { return QVariant(Settings::removeFilesPermanently()); }, true },
        { "showSuccessfullRemoveWindow", [] { Settings::setShowSuccessfulRemoveWindow(false); },
            [] { return QVariant(Settings::showSuccessfulRemoveWindow()); }, false },
        { "KEY_logRemovedFiles", [] { Settings::setLogRemovedFiles(false); },
            [] { return QVariant(Settings::logRemovedFiles()); }, false },
        { "KEY_sendAnonymousData", [] { Settings::setSendAnonymousData(true); },
            [] { return QVariant(Settings::sendAnonymousData()); }, true },
        { "KEY_shownCoreExtensions", [] { Settings::setShownCoreExtensions(true); },
            [] { return QVariant(Settings::shownCoreExtensions()); }, true },
        { "KEY_dontShowCoreExtensionsAlertDialog", [] { Settings::setDontShowCoreExtensionsAlertDialog(true); },
            [] { return QVariant(Settings::dontShowCoreExtensionsAlertDialog()); }, true },
    };
    for (const Case& c : cases) {
        c.write();
        const QVariant expected = c.read();
        // No synchronize() stands between the write and this read, so each setter has to bring its
        // value to disk by itself.
        const auto file = Platform::PropertyList::readFile(QDir::homePath() + kPreferencesFile);
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(file) << "no preferences file after writing " << c.key.toStdString();
        const QVariant stored = file->toMap().value(c.key);
        EXPECT_EQ(stored, c.stored) << c.key.toStdString();
        // Equality alone is too weak here: QVariant compares numbers across types, so 5 as an int
        // equals 5 as a qint64. The type id shows which kind was really stored.
        EXPECT_EQ(stored.typeId(), c.stored.typeId()) << c.key.toStdString() << " stored as the wrong kind";
        EXPECT_NE(expected, QVariant()) << c.key.toStdString();
    }

    // A separate program reads the file, so that a shared mistake in our writer and reader cannot
    // confirm itself. If the tool does not start or finish in 20 seconds, the output is empty or
    // incomplete and the checks below report it.
    const QByteArray xml = [] {
        QProcess plistutil;
        plistutil.start(QStringLiteral("plistutil"),
            { QStringLiteral("-i"), QDir::homePath() + kPreferencesFile, QStringLiteral("-f"), QStringLiteral("xml") });
        plistutil.waitForFinished(20000);
        return plistutil.readAllStandardOutput();
    }();
    // A flag has to appear as a true element and not as the integer 1. The line break and tab are
    // part of the match and follow the layout plistutil prints.
    EXPECT_TRUE(xml.contains("<key>KEY_unsafeUninstallMode</key>\n\t<true/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<key>KEY_appsSortType_1</key>\n\t<integer>5</integer>")) << xml.toStdString();

    // A new launch reads the written values back.
    UserDefaults::resetStandardUserDefaults();
    // The first row of the table wrote 5. An answer of 2, the default, would mean the value was
    // lost with the old instance.
    EXPECT_EQ(Settings::appsSortType(), 5);
    EXPECT_EQ(Settings::lastRecommendationThreeDate(), uint64_t(INT64_MAX)) << "clamped to what a property list holds";
    EXPECT_FALSE(Settings::showRevealInFinderAliasAlert());
}

TEST(SettingsStoreTest, BooleanReadsAcceptIntegerNumbersOnly)
{
    // The loop stores nine objects in turn and reads after each, so it needs a key whose getter
    // goes to the store every time. A cached setting would keep repeating its first answer.
    const QString key = QStringLiteral("KEY_wasConfirmationFinderAlertShown");
    // Any integer but zero counts as true, so -7 does. The real number 1.0 and the text YES are
    // refused and leave the default, which is false for this key.
    const std::vector<std::pair<QVariant, bool>> cases {
        { true, true },
        { false, false },
        { qint64(1), true },
        { qint64(0), false },
        { qint64(-7), true },
        { 1.0, false },
        { QStringLiteral("YES"), false },
        { QByteArray("1"), false },
        { QVariantList { 1 }, false },
    };
    for (const auto& [stored, reads] : cases) {
        storeObject(key, stored);
        EXPECT_EQ(Settings::wasConfirmationFinderAlertShown(), reads) << stored.toString().toStdString();
    }
}

TEST(SettingsStoreTest, SortTypeIsValidatedOnReadAndWrite)
{
    // Valid values run from 0 to 6, and anything else reads as the default 2. The boolean true
    // must not pass as the number 1, nor the text 3 or the real 3.0 as the number 3.
    const std::vector<std::pair<QVariant, int>> stored {
        { qint64(0), 0 },
        { qint64(6), 6 },
        { qint64(7), 2 },
        { qint64(9), 2 },
        { qint64(-1), 2 },
        { QStringLiteral("3"), 2 },
        { 3.0, 2 },
        { true, 2 },
    };
    for (const auto& [value, reads] : stored) {
        storeObject(QStringLiteral("KEY_appsSortType_1"), value);
        EXPECT_EQ(Settings::appsSortType(), reads) << value.toString().toStdString();
    }

    // A valid 4 goes in first, so that a refused write can be recognised by the 4 still being
    // there.
    Settings::setAppsSortType(4);
    for (const int refused : { 7, 9, -1, 100 }) {
        Settings::setAppsSortType(refused);
        // Looks at the stored object because the getter would hide a bad one: a stored 7 reads as
        // 2.
        EXPECT_EQ(store().objectForKey(QStringLiteral("KEY_appsSortType_1")), QVariant(qint64(4))) << refused;
    }
    for (int sort = -2; sort <= 8; ++sort)
        EXPECT_EQ(Settings::isValidSort(sort), sort >= 0 && sort <= 6) << sort;
    // The fallback is the one the caller passes, here 3, and not the default 2 that the getter
    // uses.
    EXPECT_EQ(Settings::validSort(QVariant(), 3), 3);
}

TEST(SettingsStoreTest, ExtensionsFilterReadsOnlyZeroOrOne)
{
    const std::vector<std::pair<QVariant, int>> stored { { qint64(1), 1 }, { qint64(0), 0 }, { qint64(2), 0 },
        { qint64(-1), 0 }, { QStringLiteral("1"), 0 } };
    for (const auto& [value, reads] : stored) {
        storeObject(QStringLiteral("KEY_extItemsFilterType"), value);
        EXPECT_EQ(Settings::extItemsFilterType(), reads) << value.toString().toStdString();
    }
    // Unlike setAppsSortType(), this setter does not check the range. The 2 reaches the store as
    // it is, and the getter turns it into 0 on reading.
    Settings::setExtItemsFilterType(2);
    EXPECT_EQ(store().objectForKey(QStringLiteral("KEY_extItemsFilterType")), QVariant(qint64(2)));
}

TEST(SettingsStoreTest, CachedKeysDoNotReadTheStoreAgain)
{
    // These first reads fill the caches with the defaults. The rest of the test changes the store
    // behind them.
    EXPECT_EQ(Settings::largeAndOldMinDateInterval(), 2678400u);
    EXPECT_EQ(Settings::largeAndOldMinSize(), 5000000u);
    EXPECT_FALSE(Settings::unsafeUninstallMode());
    storeObject(QStringLiteral("KEY_largeOldMinDateInterval"), qint64(1));
    storeObject(QStringLiteral("KEY_unsafeUninstallMode"), true);
    // Even a new store instance must not make the cached settings read again; the value lasts as
    // long as the process or until a setter is called.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(Settings::largeAndOldMinDateInterval(), 2678400u);
    EXPECT_FALSE(Settings::unsafeUninstallMode());

    // The setter updates memory as well as the store. With the key removed afterwards, a fresh
    // read would give 5000000, so 777 can only come from memory.
    Settings::setLargeAndOldMinSize(777);
    store().removeObjectForKey(QStringLiteral("KEY_largeOldMinSize"));
    EXPECT_EQ(Settings::largeAndOldMinSize(), 777u) << "the own write is read back from memory";
}

TEST(SettingsStoreTest, SendingAnonymousDataMarksTheChoiceAsTheUsers)
{
    // False is also the default, so the value itself does not show that a choice was made. The
    // mark has to be set even when the setting stays the same.
    Settings::setSendAnonymousData(false);
    EXPECT_FALSE(Settings::sendAnonymousData());
    EXPECT_TRUE(Settings::sendAnonymousDataChangedByUser());
    EXPECT_EQ(store().objectForKey(QStringLiteral("KEY_sendAnonymousDataChangedByUser")), QVariant(true));
}

TEST(SettingsStoreTest, SkipListSettersPostAndNoneRemovesTheKey)
{
    // Both recorders are registered before the first setter, because a notification is not
    // repeated for observers that come later.
    Recorder skipList(AppNotification::SkipListChangedNotificationName());
    Recorder settings(AppNotification::SettingsDidChangeNotificationName());

    Settings::setSkipLeftoversData(QVariantList { QStringLiteral("x") });
    Settings::setSkipLeftoversData(std::nullopt);
    EXPECT_FALSE(store().hasObjectForKey(QStringLiteral("KEY_skip_leftovers")));
    // The two skip lists answer differently once their key is gone: the leftovers give an empty
    // list, the extensions below give no value.
    EXPECT_EQ(Settings::skipLeftoversData(), QVariantList());
    Settings::setSkipExtensionItemsInfo(QVariantMap { { QStringLiteral("k"), 1 } });
    Settings::setSkipExtensionItemsInfo(std::nullopt);
    EXPECT_FALSE(Settings::skipExtensionItemsInfo());
    // Two writes and two removals make four posts. No run loop is turned in between, so they have
    // to arrive before the setters return.
    EXPECT_EQ(skipList.received.size(), 4u);

    Settings::setShowSuccessfulRemoveWindow(false);
    // This recorder was listening from the start, so a count of 1 also shows that the four skip
    // list calls did not post the general notification.
    EXPECT_EQ(settings.received.size(), 1u);
}

TEST(SettingsStoreTest, ErasedOldSkipListIsGoneFromStoreAndMemory)
{
    // The number in the middle is no path. Reading drops it and keeps the texts around it in their
    // order, without rejecting the whole list.
    storeObject(QStringLiteral("KEY_skip_applications"),
        QVariantList { QStringLiteral("/Applications/A.app"), qint64(3), QStringLiteral("/Applications/B.app") });
    EXPECT_EQ(Settings::oldSkipApplications(),
        (QStringList { QStringLiteral("/Applications/A.app"), QStringLiteral("/Applications/B.app") }));
    Settings::eraseOldSkipApplications();
    EXPECT_FALSE(store().hasObjectForKey(QStringLiteral("KEY_skip_applications")));
    // The list was read before it was erased, so this fails if a copy from that read is still in
    // use.
    EXPECT_TRUE(Settings::oldSkipApplications().isEmpty());
}

TEST(SettingsStoreTest, SearchFilesInSystemFoldersIsAlwaysOn)
{
    // The stored false is there to be ignored: the getter must answer true whatever the key holds.
    storeObject(QStringLiteral("searchFilesInSystemFolders"), false);
    EXPECT_TRUE(Settings::searchFilesInSystemFolders());
}

TEST(SettingsStoreTest, CachedValueKindsAndMissingKey)
{
    // An empty key yields a null pointer, so a caller has to check the result before using it.
    EXPECT_EQ(CachedDefaultsValue::initWithKey(QString(), true), nullptr);

    storeObject(QStringLiteral("k.list"), QVariantList { 1 });
    // The key holds a list and the fallback is a number, so each getter below shows which of the
    // two it can use.
    const auto list = CachedDefaultsValue::initWithKey(QStringLiteral("k.list"), u64(9));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getUnsignedLongLongValue(), 9u) << "a list is no number: the default stands in";
    EXPECT_TRUE(list->getBoolValue()) << "a list is no boolean: the default number 9 reads as true";
    EXPECT_EQ(list->getArrayValue(), QVariantList { 1 });
    EXPECT_FALSE(list->getDictionaryValue());

    // Nothing is stored and the fallback is text, which fits none of these getters. They end at
    // false, 0 and no value.
    const auto none = CachedDefaultsValue::initWithKey(QStringLiteral("k.none"), QStringLiteral("text"));
    EXPECT_FALSE(none->getBoolValue());
    EXPECT_EQ(none->getUnsignedLongLongValue(), 0u);
    EXPECT_FALSE(none->getArrayValue());
    none->saveDictionaryValue(QVariantMap { { QStringLiteral("a"), true } });
    EXPECT_EQ(store().objectForKey(QStringLiteral("k.none")), QVariant(QVariantMap { { QStringLiteral("a"), true } }));
    // Saving no value removes the key; it does not store an empty map.
    none->saveDictionaryValue(std::nullopt);
    EXPECT_FALSE(store().hasObjectForKey(QStringLiteral("k.none")));
}

TEST(SettingsStoreTest, GenericAccessConvertsOnlyMatchingKinds)
{
    storeObject(QStringLiteral("g.int"), qint64(300));
    storeObject(QStringLiteral("g.bool"), true);
    storeObject(QStringLiteral("g.text"), QStringLiteral("7"));
    storeObject(QStringLiteral("g.real"), 2.5);
    EXPECT_EQ(NSUserDefaultsExtra::optionalDefaultsValue<int64_t>(QStringLiteral("g.int")), 300);
    EXPECT_EQ(NSUserDefaultsExtra::optionalDefaultsValue<double>(QStringLiteral("g.int")), 300.0);
    // The conversion goes one way only: an integer reads as a boolean, but the stored boolean
    // below is refused as an integer.
    EXPECT_EQ(NSUserDefaultsExtra::optionalDefaultsValue<bool>(QStringLiteral("g.int")), true);
    // A plain cast to eight bits would turn 300 into 44, so the range has to be checked first.
    EXPECT_FALSE(NSUserDefaultsExtra::optionalDefaultsValue<uint8_t>(QStringLiteral("g.int"))) << "300 does not fit";
    EXPECT_FALSE(NSUserDefaultsExtra::optionalDefaultsValue<int64_t>(QStringLiteral("g.bool")));
    EXPECT_FALSE(NSUserDefaultsExtra::optionalDefaultsValue<int64_t>(QStringLiteral("g.text")));
    EXPECT_FALSE(NSUserDefaultsExtra::optionalDefaultsValue<int64_t>(QStringLiteral("g.real")));
    EXPECT_EQ(NSUserDefaultsExtra::optionalDefaultsValue<QString>(QStringLiteral("g.text")), QStringLiteral("7"));
    EXPECT_FALSE(NSUserDefaultsExtra::optionalDefaultsValue<bool>(QStringLiteral("g.missing")));
    EXPECT_EQ(NSUserDefaultsExtra::defaultsValue<int64_t>(QStringLiteral("g.text"), -4), -4);

    NSUserDefaultsExtra::saveDefaultsValue<uint64_t>(QStringLiteral("g.big"), UINT64_MAX);
    // Drops what the store holds in memory, so the next read shows what reached the file:
    // UINT64_MAX limited to INT64_MAX. The second reset below checks the removal in the same way.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(NSUserDefaultsExtra::defaultsValue<uint64_t>(QStringLiteral("g.big"), 0), uint64_t(INT64_MAX));
    NSUserDefaultsExtra::removeDefaultsValue(QStringLiteral("g.big"));
    UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(store().hasObjectForKey(QStringLiteral("g.big")));
}

TEST(SettingsStoreTest, WatcherNamesBothPrograms)
{
    // The first identifier is also the base name of kPreferencesFile, and the second is the first
    // with a suffix for the helper.
    EXPECT_EQ(WatcherSettings::GetInstance().getMainAppBundleID(), QStringLiteral("com.oruvex.Brisko-Pro"));
    EXPECT_EQ(WatcherSettings::GetInstance().getHelperAppBundleID(), QStringLiteral("com.oruvex.Brisko-Pro-Helper"));
}

} // namespace SettingsStoreTestFile
