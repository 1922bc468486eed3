/*
 * Checks the list of leftovers the user wants skipped, from reading its stored JSON texts to its
 * effect on a scan. SkipLeftoversManager loads items from a list, changes them in memory and hands
 * them to a save callback when synchronize() is called. Most tests use a manager with its own data
 * and callback; the last two use the shared one, which works on the user defaults. The final test
 * runs real scans and then reads the saved data into a new manager.
 */
#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/Leftovers/SkipLeftoverItem.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScanDriving.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SkipLeftoversManagerTestFile {

using namespace ScanDriving;

namespace {

using Items = std::vector<std::pair<QString, QString>>;

// Identifier and name of every item, in identifier order.
Items contentOf(const SkipLeftoversManager& manager)
{
    // Sorting by identifier frees the comparisons from the order in which the manager keeps its
    // items.
    Items items;
    for (const auto& item : manager.skipItems())
        items.emplace_back(item->identifier(), item->name());
    std::sort(items.begin(), items.end());
    return items;
}

// Reads saved data back through the manager's own loader, so a test compares what a later load
// would see and not the raw texts. The null callback is fine because nothing is saved here.
Items contentOf(const QVariantList& stored)
{
    return contentOf(*SkipLeftoversManager::initWithData(stored, nullptr));
}

} // namespace

TEST(SkipLeftoversManager, KeepsTheTextsItCanReadAndSavesOnlyThose)
{
    // Of the nine entries five are dropped: the number, the broken text, the array, the object
    // without an id and the one whose count is not a text. An additional text field such as note
    // does no harm. The four that remain share three identifiers.
    const QVariantList stored { QStringLiteral(R"({"name":"Old Timer","id":"bi:com.oldtimer.app"})"), 7,
        QStringLiteral("not JSON"), QStringLiteral(R"(["name","id"])"), QStringLiteral(R"({"name":"No id"})"),
        QStringLiteral(R"({"name":"Third","id":"bi:third","count":3})"),
        QStringLiteral(R"({"name":"","id":"","note":"more"})"),
        QStringLiteral(R"({"name":"Tide","id":"bi:dev.tidepool"})"),
        QStringLiteral(R"({"name":"Tide Pool","id":"bi:dev.tidepool"})") };
    // The optional tells "not saved yet" from "saved an empty list", which a plain list could not.
    std::optional<QVariantList> saved;
    const auto manager
        = SkipLeftoversManager::initWithData(stored, [&saved](const QVariantList& data) { saved = data; });
    // Of two with one identifier the later wins; empty texts are taken.
    const Items expected { { "", "" }, { "bi:com.oldtimer.app", "Old Timer" }, { "bi:dev.tidepool", "Tide Pool" } };
    EXPECT_EQ(contentOf(*manager), expected);
    EXPECT_FALSE(saved) << "loading saves nothing";
    manager->synchronize();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 3);
    EXPECT_EQ(contentOf(*saved), expected);
    // Compact JSON texts, one line each.
    EXPECT_TRUE(saved->contains(QStringLiteral(R"({"id":"bi:dev.tidepool","name":"Tide Pool"})")));
}

TEST(SkipLeftoversManager, AddingReplacesTheNameAndRemovingAnUnknownItemChangesNothing)
{
    int saves = 0;
    // No stored data at all is a valid start and gives an empty list.
    const auto manager = SkipLeftoversManager::initWithData(std::nullopt, [&saves](const QVariantList&) { ++saves; });
    const auto domain = DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.oldtimer.app"));
    // The identifier is the key: adding it again replaces the name instead of making a second
    // item. A null domain adds nothing.
    manager->addDomainIdentifier(domain, QStringLiteral("Old"));
    manager->addDomainIdentifier(domain, QStringLiteral("Old Timer"));
    manager->addDomainIdentifier(nullptr, QStringLiteral("Nothing"));
    EXPECT_EQ(contentOf(*manager), (Items { { domain->uniqueIdentifier(), "Old Timer" } }));
    // Changes stay in memory until synchronize() is called, so whoever edits the list has to call
    // it for the change to be kept.
    EXPECT_EQ(saves, 0);

    // An item is looked up by identifier and its name plays no part, so this one matches nothing
    // and the stored item stays.
    manager->removeItem(SkipLeftoverItem::initWithName(QStringLiteral("Other"), QStringLiteral("bi:other")));
    EXPECT_EQ(manager->skipItems().size(), 1u);
    manager->synchronize();
    EXPECT_EQ(saves, 1);
    // Any item of that identifier removes the stored one.
    manager->removeItem(SkipLeftoverItem::initWithName(QStringLiteral("x"), domain->uniqueIdentifier()));
    EXPECT_TRUE(manager->skipItems().empty());
}

// An identifier of an unknown kind cannot be turned into a domain object, so "zz:unknown kind" is
// left out of the domains. It remains among the unique identifiers, so it is neither lost nor
// ignored when skipping is decided by text.
TEST(SkipLeftoversManager, OnlyRestorableIdentifiersBecomeDomainsButAllAreSkippedByTheScan)
{
    const auto manager
        = SkipLeftoversManager::initWithData(QVariantList { QStringLiteral(R"({"name":"A","id":"bi:com.a"})"),
                                                 QStringLiteral(R"({"name":"B","id":"zz:unknown kind"})") },
            nullptr);
    QStringList unique = manager->buildListOfSkipUniqueIdentifiers();
    unique.sort();
    EXPECT_EQ(unique.join(QLatin1Char('|')), "bi:com.a|zz:unknown kind");
    const auto domains = manager->buildListOfSkipDomainIdenfiers();
    ASSERT_EQ(domains.size(), 1u);
    EXPECT_EQ(domains.front()->uniqueIdentifier(), "bi:com.a");
}

TEST(SkipLeftoversManager, TheSharedListStartsEmptyFromAnythingButAnArrayAndItsSaveTellsTheProgram)
{
    // Set before shared() is asked for, so that it meets a text where an array belongs and has to
    // begin with an empty list.
    Platform::UserDefaults::standardUserDefaults().setObject(
        QStringLiteral("KEY_skip_leftovers"), QStringLiteral("text"));
    const auto manager = SkipLeftoversManager::shared();
    EXPECT_TRUE(manager->skipItems().empty());
    int changes = 0;
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(token, AppNotification::SkipListChangedNotificationName(),
        [&changes](const Platform::Notification&) { ++changes; });
    // Saving the shared list does two things: it posts the change notification once, and it stores
    // an array even though the list is empty.
    manager->synchronize();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(NSUserDefaultsSettings::skipLeftoversData(), QVariantList());
    // The raw value is checked too, to show that the text placed there at the start has really
    // been replaced by an array.
    EXPECT_EQ(
        Platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("KEY_skip_leftovers")).typeId(),
        QMetaType::QVariantList);
}

// A leftover the user excluded leaves the leftovers list for the skipped
// leftovers at every later scan, also after the program starts again.
TEST(SkipLeftoversManager, AnExcludedLeftoverStaysSkippedAcrossRescans)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    // The first scan runs with the item not yet excluded and has to find it as a leftover;
    // otherwise its absence later would prove nothing.
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));
    const auto leftover = manager->getLeftovers()->getAppWithIdentifier(bundleDomain("dev.tidepool"));
    ASSERT_TRUE(leftover);
    // Adding changes the list in memory and synchronize() writes it to the user defaults, where
    // the end of the test reads it.
    SkipLeftoversManager::shared()->addDomainIdentifier(leftover->domainIdentifier(), leftover->displayName());
    SkipLeftoversManager::shared()->synchronize();

    // The scan number is a running total and not a count per call: the first scan was 1, so the
    // loop waits for 2 and then 3. The second pass shows that being skipped once does not wear
    // off.
    for (int scan = 2; scan <= 3; ++scan) {
        manager->rescan();
        ASSERT_TRUE(waitForScans(notifications, scan));
        EXPECT_FALSE(manager->getLeftovers()->getAppWithIdentifier(bundleDomain("dev.tidepool")));
        EXPECT_TRUE(manager->getSkipLeftoversList()->getAppWithIdentifier(bundleDomain("dev.tidepool")));
    }
    // What the next start reads.
    const auto stored = SkipLeftoversManager::initWithData(NSUserDefaultsSettings::skipLeftoversData(), nullptr);
    // A new manager built from the saved data holds the identifier, so the exclusion does not
    // depend on what the shared manager has in memory.
    EXPECT_TRUE(stored->buildListOfSkipUniqueIdentifiers().contains(QStringLiteral("bi:dev.tidepool")));
}

} // namespace SkipLeftoversManagerTestFile
