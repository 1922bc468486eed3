/*
 * Checks the list of extensions the user chose to skip: what it accepts, how it is stored, how
 * older stored forms are read and whom it tells. ExtSkipList loads its entries from the user
 * defaults in init(), and each real change writes the list back, posts a notification and calls
 * the group of the item if the entry has one. The fakes below stand for that group and its items,
 * while ChangeCounter counts the notifications. Expected values are compared with the list in
 * memory and with what a second defaults object reads.
 */
#include "Model/KnowledgeBase/ExtSkipItem.h"
#include "Model/KnowledgeBase/ExtSkipItemGenerator.h"
#include "Model/KnowledgeBase/ExtSkipList.h"

#include "Core/AppNotification.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QColor>

#include <vector>

namespace ExtensionSkipListTestFile {

namespace {

using Platform::UserDefaults;

const QString kKey = QStringLiteral("KEY_skip_extensions");

UserDefaults& store()
{
    return UserDefaults::standardUserDefaults();
}

// Reads through a new object on the same domain, so the answer shows what was really written and
// not what the shared object holds in memory.
QVariant storedOnDisk()
{
    UserDefaults fromDisk(store().domainName());
    return fromDisk.objectForKey(kKey);
}

// A null string leaves its key out, while an empty one would be stored as a value. The comparisons
// with the stored maps depend on that: entry("4w", "4w:/x") has two keys, not four.
QVariantMap entry(const QString& groupId, const QString& uniqueIdentifier, const QString& name = QString(),
    const QString& path = QString())
{
    QVariantMap map;
    if (!groupId.isNull())
        map.insert("groupId", groupId);
    if (!uniqueIdentifier.isNull())
        map.insert("uniqueIdentifier", uniqueIdentifier);
    if (!name.isNull())
        map.insert("displayName", name);
    if (!path.isNull())
        map.insert("path", path);
    return map;
}

// No list and an empty list both come out empty here; a test that has to tell them apart looks at
// the optional itself.
QStringList identifiersOf(const std::optional<QList<std::shared_ptr<ExtSkipItem>>>& items)
{
    QStringList identifiers;
    for (const auto& item : items.value_or(QList<std::shared_ptr<ExtSkipItem>>()))
        identifiers.append(item->uniqueIdentifier());
    return identifiers;
}

// Counts from its construction on, so a test creates it after the steps it does not want counted.
// The observer captures this, which is why the destructor has to remove it.
class ChangeCounter {
public:
    ChangeCounter()
    {
        Platform::NotificationCenter::defaultCenter().addObserver(
            m_token, AppNotification::SkipListChangedNotificationName(), [this](const auto&) { ++count; });
    }
    ~ChangeCounter() { Platform::NotificationCenter::defaultCenter().removeObserver(m_token.get()); }
    int count = 0;

private:
    // Only the pointer matters, as the identity under which the observer is added and removed; the
    // number is never read.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

class FakeGroup : public ExtSkipListGroup {
public:
    explicit FakeGroup(ExtGroupType type)
        : m_type(type)
    {
    }
    ExtGroupType type() const override { return m_type; }
    // Asks the list during the call whether it holds the item, which shows whether the list had
    // already changed when it told the group. Without a list the answer is false.
    void updateSkippedItem(const std::shared_ptr<ExtSkipItemGenerator>& item) override
    {
        updates.push_back({ item, list ? list->containsItem(item) : false });
    }
    struct Update {
        std::shared_ptr<ExtSkipItemGenerator> item;
        bool containedAtCall;
    };
    std::vector<Update> updates;
    // Not owned. A test sets it when it wants containedAtCall to mean something, and the list has
    // to live as long as updates can come.
    ExtSkipList* list = nullptr;

private:
    ExtGroupType m_type;
};

// Has to be owned by a shared_ptr, as the tests do with make_shared, because it hands itself out
// through shared_from_this().
class FakeItem : public ExtSkipItemGenerator, public std::enable_shared_from_this<FakeItem> {
public:
    FakeItem(std::shared_ptr<FakeGroup> group, QString ownPart, QString name = QString(), QImage image = QImage())
        : m_group(std::move(group))
        , m_ownPart(std::move(ownPart))
        , m_name(std::move(name))
        , m_image(std::move(image))
    {
    }
    std::shared_ptr<ExtSkipItemGenerator> skipItemOriginalItem() override { return shared_from_this(); }
    std::shared_ptr<ExtSkipListGroup> skipItemExtGroup() override { return m_group; }
    std::shared_ptr<ExtSkipItem> generateSkipItem() override
    {
        return ExtSkipItem::initWithGenerator(shared_from_this());
    }
    // The group's identifier, a colon and the own part, for example
    // "1la:/Library/LaunchAgents/a.plist". A null own part gives a null identifier, which makes an
    // item without identity.
    QString skipItemUniqueIdentifier() override
    {
        if (m_ownPart.isNull())
            return {};
        return ExtSkipList::convertGroupIdentifierFromGroupType(m_group->type()) + ":" + m_ownPart;
    }
    QString skipItemDisplayName() override { return m_name; }
    QString skipItemPath() override { return m_ownPart; }
    QImage skipItemIcon() override { return m_image; }

private:
    std::shared_ptr<FakeGroup> m_group;
    QString m_ownPart;
    QString m_name;
    QImage m_image;
};

// Each known kind must convert to its identifier and back, since the identifiers are the keys of
// the stored list; changing one would orphan entries already stored.
TEST(ExtensionSkipListTest, GroupIdentifiersAndTypes)
{
    const std::vector<std::pair<ExtGroupType, QString>> table = {
        { ExtGroupTypeLaunchAgents, "1la" },
        { ExtGroupTypeLoginItems, "2li" },
        { ExtGroupTypeInternetPlugins, "3ip" },
        { ExtGroupTypeWidgets, "4w" },
        { ExtGroupTypeScreenSavers, "5ss" },
        { ExtGroupTypeBrowserExtensions, "9bp" },
        { ExtGroupTypePreferencePanes, "6pp" },
        { ExtGroupTypeInstallations, "inst" },
    };
    for (const auto& [type, identifier] : table) {
        EXPECT_EQ(ExtSkipList::convertGroupIdentifierFromGroupType(type), identifier);
        EXPECT_EQ(ExtSkipList::convertGroupTypeFromGroupIdentifier(identifier), type);
    }
    EXPECT_TRUE(ExtSkipList::convertGroupIdentifierFromGroupType(ExtGroupTypeNone).isNull());
    EXPECT_TRUE(ExtSkipList::convertGroupIdentifierFromGroupType(ExtGroupType(42)).isNull());
    // The two old installation identifiers are unknown here, although loading a stored list still
    // accepts them. Case counts too: "INST" is not "inst".
    for (const QString& unknown :
        { QStringLiteral("7mi"), QStringLiteral("8ii"), QStringLiteral("INST"), QStringLiteral(""), QString() })
        EXPECT_EQ(ExtSkipList::convertGroupTypeFromGroupIdentifier(unknown), ExtGroupTypeNone);
    EXPECT_TRUE(ExtSkipItem::buildIdentifierForGroup(nullptr).isNull());
}

// An add writes at once, announces one change and then tells the group, in that order as far as
// the list's own contents go: the list already holds the item when the group is called.
TEST(ExtensionSkipListTest, AddingStoresTheEntryAndMovesTheItem)
{
    const auto list = ExtSkipList::init();
    auto group = std::make_shared<FakeGroup>(ExtGroupTypeLaunchAgents);
    group->list = list.get();
    const auto agent = std::make_shared<FakeItem>(group, "/Library/LaunchAgents/a.plist", "Agent A");
    const auto nameless = std::make_shared<FakeItem>(group, "/Library/LaunchAgents/b.plist");

    ChangeCounter changes;
    list->addExtItem(agent);
    list->addExtItem(nameless);
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(list->containsItem(agent));
    ASSERT_EQ(group->updates.size(), 2u);
    EXPECT_EQ(group->updates[0].item, agent);
    EXPECT_TRUE(group->updates[0].containedAtCall);

    // Entries stay in the order they were added, and the item without a name has no displayName
    // key at all.
    const QVariantMap expected = { { "1la",
        QVariantList { entry("1la", "1la:/Library/LaunchAgents/a.plist", "Agent A", "/Library/LaunchAgents/a.plist"),
            entry("1la", "1la:/Library/LaunchAgents/b.plist", QString(), "/Library/LaunchAgents/b.plist") } } };
    EXPECT_EQ(storedOnDisk(), QVariant(expected));
    EXPECT_EQ(list->fullInfo(), expected);

    // A second add of the same extension only binds the entry: no write, no
    // move.
    const auto sameAgent = std::make_shared<FakeItem>(group, "/Library/LaunchAgents/a.plist", "Renamed");
    list->addExtItem(sameAgent);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(group->updates.size(), 2u);
    const auto items = list->itemsForGroupIdentifier("1la");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->first()->skipItemGenerator(), sameAgent);
    EXPECT_EQ(items->first()->displayName(), "Agent A");
}

// Nothing here may reach the list, and so nothing may be announced: null, an item without an
// identifier, an entry without a group and one of an unknown group. Removing what was never added
// is just as silent.
TEST(ExtensionSkipListTest, ItemsWithoutIdentityOrGroupAreNotStored)
{
    const auto list = ExtSkipList::init();
    auto group = std::make_shared<FakeGroup>(ExtGroupTypeWidgets);
    ChangeCounter changes;
    list->addExtItem(nullptr);
    list->addSkipItem(nullptr);
    const auto anonymous = std::make_shared<FakeItem>(group, QString());
    list->addExtItem(anonymous);
    EXPECT_FALSE(list->containsItem(anonymous));
    EXPECT_FALSE(list->containsItem(nullptr));
    list->addSkipItem(ExtSkipItem::initWithInfo(entry(QString(), "4w:/x")));
    list->addSkipItem(ExtSkipItem::initWithInfo(entry("zzz", "zzz:/x")));
    list->removeExtItem(anonymous);
    list->removeSkipItem(ExtSkipItem::initWithInfo(entry("4w", "4w:/never-added")));
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(list->groupIdentifiersWithItems().isEmpty());
    EXPECT_TRUE(group->updates.empty());
}

TEST(ExtensionSkipListTest, LoadMigratesOldInstallationsWithoutWriting)
{
    // Of the five entries under "1la" only two survive: the agent, and the login item, which moves
    // to its own group. The others lack a group, lack an identifier or name an unknown group. The
    // last key is unknown, so its entry goes too, although the entry itself would be valid.
    const QVariantMap stored = {
        { "1la",
            QVariantList { entry("2li", "2li:/Login"), entry("1la", "1la:/Agent"), entry(QString(), "1la:/NoGroup"),
                entry("1la", QString()), entry("zzz", "zzz:/Unknown") } },
        { "7mi", QVariantList { entry("7mi", "7mi:/Volumes/Disk.dmg"), entry("7mi", QString()) } },
        { "8ii", QVariantList { entry("8ii", "8ii:/Users/me/Downloads/Setup.pkg", "Setup") } },
        { "unknown", QVariantList { entry("1la", "1la:/Dropped") } },
    };
    // Has to be stored before init(), which is where the list reads it.
    store().setObject(kKey, stored);
    store().synchronize();

    ChangeCounter changes;
    const auto list = ExtSkipList::init();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(storedOnDisk(), QVariant(stored));
    EXPECT_EQ(list->groupIdentifiersWithItems(), (QStringList { "1la", "2li", "inst" }));
    EXPECT_EQ(identifiersOf(list->itemsForGroupIdentifier("1la")), QStringList { "1la:/Agent" });
    // Filed under its own group, not the key it was stored under.
    EXPECT_EQ(identifiersOf(list->itemsForGroupIdentifier("2li")), QStringList { "2li:/Login" });
    // Both old kinds end up in one group, first those of "7mi" and then those of "8ii", and the
    // prefix is rewritten as well: "7mi:/Volumes/Disk.dmg" becomes "inst:/Volumes/Disk.dmg".
    EXPECT_EQ(identifiersOf(list->itemsForGroupIdentifier("inst")),
        (QStringList { "inst:/Volumes/Disk.dmg", "inst:/Users/me/Downloads/Setup.pkg" }));
    EXPECT_FALSE(list->itemsForGroupIdentifier("7mi"));
    EXPECT_FALSE(list->itemsForGroupIdentifier(QString()));
    ASSERT_TRUE(list->itemsForGroupIdentifier("inst"));
    for (const auto& item : *list->itemsForGroupIdentifier("inst")) {
        EXPECT_EQ(item->groupIdentifier(), "inst");
        // A loaded entry is only data; it has no item behind it until one is added that matches.
        EXPECT_FALSE(item->skipItemGenerator());
    }

    // The first change writes the whole list in the new form.
    auto group = std::make_shared<FakeGroup>(ExtGroupTypeScreenSavers);
    // Adding to one group writes all of them, so the old keys and the entries dropped while
    // loading leave the disk only now.
    list->addExtItem(std::make_shared<FakeItem>(group, "/Library/Screen Savers/S.saver", "S"));
    const QVariantMap expected = {
        { "1la", QVariantList { entry("1la", "1la:/Agent") } },
        { "2li", QVariantList { entry("2li", "2li:/Login") } },
        { "5ss",
            QVariantList {
                entry("5ss", "5ss:/Library/Screen Savers/S.saver", "S", "/Library/Screen Savers/S.saver") } },
        { "inst",
            QVariantList { entry("inst", "inst:/Volumes/Disk.dmg"),
                entry("inst", "inst:/Users/me/Downloads/Setup.pkg", "Setup") } },
    };
    EXPECT_EQ(storedOnDisk(), QVariant(expected));
}

// After the last removal the group's key stays in the store with an empty array, yet the group is
// no longer listed as having items. Code that reads the stored map has to expect such empty
// groups.
TEST(ExtensionSkipListTest, RemovingTheLastEntryKeepsAnEmptyGroup)
{
    const auto list = ExtSkipList::init();
    auto panes = std::make_shared<FakeGroup>(ExtGroupTypePreferencePanes);
    panes->list = list.get();
    const auto pane = std::make_shared<FakeItem>(panes, "/Library/PreferencePanes/P.prefPane", "P");
    list->addExtItem(pane);
    ASSERT_EQ(list->groupIdentifiersWithItems(), QStringList { "6pp" });

    ChangeCounter changes;
    list->removeExtItem(pane);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(list->containsItem(pane));
    EXPECT_TRUE(list->groupIdentifiersWithItems().isEmpty());
    EXPECT_EQ(storedOnDisk(), QVariant(QVariantMap { { "6pp", QVariantList() } }));
    // One update for the add and one for the removal. At the second the list no longer holds the
    // item, so here too it changes before it tells the group.
    ASSERT_EQ(panes->updates.size(), 2u);
    EXPECT_EQ(panes->updates[1].item, pane);
    EXPECT_FALSE(panes->updates[1].containedAtCall);

    // The entry is already gone, so nothing changes and nothing is announced.
    list->removeExtItem(pane);
    EXPECT_EQ(changes.count, 1);
}

// The preferences may hold an entry object other than the stored one (for
// example one made afresh from the item): the stored entry must go.
TEST(ExtensionSkipListTest, RemovingByAnotherEntryOfTheSameExtension)
{
    const auto list = ExtSkipList::init();
    auto group = std::make_shared<FakeGroup>(ExtGroupTypeLoginItems);
    const auto login = std::make_shared<FakeItem>(group, "/Applications/L.app", "L");
    list->addExtItem(login);
    // generateSkipItem() makes a new object, so the entry to remove has to be found by its
    // identifier and not by its address.
    list->removeSkipItem(login->generateSkipItem());
    EXPECT_FALSE(list->containsItem(login));
    EXPECT_TRUE(identifiersOf(list->itemsForGroupIdentifier("2li")).isEmpty());
    EXPECT_EQ(storedOnDisk(), QVariant(QVariantMap { { "2li", QVariantList() } }));

    // An entry loaded from the settings is taken back from the preferences.
    list->addSkipItem(ExtSkipItem::initWithInfo(entry("2li", "2li:/Applications/M.app")));
    const auto stored = list->itemsForGroupIdentifier("2li")->first();
    list->removeSkipItem(stored);
    EXPECT_TRUE(list->groupIdentifiersWithItems().isEmpty());
}

// The kinds are added out of order on purpose. The expected order is not alphabetical either, as
// "inst" comes before "9bp", so the list cannot get it by sorting the identifiers.
TEST(ExtensionSkipListTest, GroupsAreListedInTheFixedOrder)
{
    const auto list = ExtSkipList::init();
    for (ExtGroupType type : { ExtGroupTypeBrowserExtensions, ExtGroupTypeInstallations, ExtGroupTypePreferencePanes,
             ExtGroupTypeLaunchAgents, ExtGroupTypeWidgets }) {
        const QString groupId = ExtSkipList::convertGroupIdentifierFromGroupType(type);
        list->addSkipItem(ExtSkipItem::initWithInfo(entry(groupId, groupId + ":/item")));
    }
    EXPECT_EQ(list->groupIdentifiersWithItems(), (QStringList { "1la", "4w", "6pp", "inst", "9bp" }));
}

TEST(ExtensionSkipListTest, WrittenListReadsBackTheSame)
{
    {
        // The list lives in a scope of its own, so it is gone before the second one is built and
        // only the stored data can carry the entries over.
        const auto list = ExtSkipList::init();
        auto agents = std::make_shared<FakeGroup>(ExtGroupTypeLaunchAgents);
        auto browsers = std::make_shared<FakeGroup>(ExtGroupTypeBrowserExtensions);
        list->addExtItem(std::make_shared<FakeItem>(agents, "/Library/LaunchAgents/z.plist", "Z"));
        list->addExtItem(std::make_shared<FakeItem>(agents, "/Library/LaunchAgents/a.plist", "A"));
        list->addExtItem(std::make_shared<FakeItem>(browsers, "/Users/me/Library/Ext/x", "X"));
    }
    // Drops the shared defaults object, so that the new list reads what was written and not values
    // still held in memory.
    UserDefaults::resetStandardUserDefaults();
    const auto reloaded = ExtSkipList::init();
    // z was added before a and must still come first: the order of adding survives, and nothing is
    // sorted.
    EXPECT_EQ(identifiersOf(reloaded->itemsForGroupIdentifier("1la")),
        (QStringList { "1la:/Library/LaunchAgents/z.plist", "1la:/Library/LaunchAgents/a.plist" }));
    EXPECT_EQ(identifiersOf(reloaded->itemsForGroupIdentifier("9bp")), QStringList { "9bp:/Users/me/Library/Ext/x" });
    EXPECT_EQ(reloaded->itemsForGroupIdentifier("9bp")->first()->displayName(), "X");
}

TEST(ExtensionSkipListTest, EntryPropertiesAndIcons)
{
    auto item = ExtSkipItem::initWithInfo(QVariantMap { { "groupId", "3ip" }, { "uniqueIdentifier", "3ip:/p" },
        { "path", "/Library/Internet Plug-Ins/P.plugin" }, { "count", 3 } });
    // Four keys went in and three are kept; "count" is not among them.
    EXPECT_EQ(item->info().size(), 3);
    EXPECT_TRUE(item->propertyWithKey("count").isNull());
    EXPECT_TRUE(item->propertyWithKey(QString()).isNull());
    EXPECT_TRUE(item->displayName().isNull());
    // A null value and a null key are both ignored, so the name stays unset until a call gives
    // both.
    item->setProperty(QString(), "displayName");
    item->setProperty("P", QString());
    EXPECT_TRUE(item->displayName().isNull());
    item->setProperty("P", "displayName");
    EXPECT_EQ(item->displayName(), "P");
    EXPECT_TRUE(ExtSkipItem::init()->info().isEmpty());
    EXPECT_TRUE(ExtSkipItem::initWithInfo(std::nullopt)->info().isEmpty());

    std::vector<ExtGroupType> asked;
    // The provider is shared by all entries. This one notes each kind it is asked for and returns
    // a 4 by 4 image, so that a group's icon can be told from an item's own 2 by 2 one.
    ExtSkipItem::setGroupIconProvider([&](ExtGroupType type) {
        asked.push_back(type);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(QColor(Qt::blue));
        return image;
    });
    // No item is bound yet, so the icon comes from the provider, asked once for the kind that
    // "3ip" stands for.
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_EQ(asked, std::vector<ExtGroupType> { ExtGroupTypeInternetPlugins });

    QImage own(2, 2, QImage::Format_ARGB32);
    own.fill(QColor(Qt::red));
    auto group = std::make_shared<FakeGroup>(ExtGroupTypeInternetPlugins);
    // A bound item's own icon wins over the group's; the item after it has a null image, so the
    // entry falls back to the 4 by 4 one.
    item->setSkipItemGenerator(std::make_shared<FakeItem>(group, "/p", "P", own));
    EXPECT_EQ(item->icon(), own);
    item->setSkipItemGenerator(std::make_shared<FakeItem>(group, "/p", "P"));
    EXPECT_EQ(item->icon().size(), QSize(4, 4));

    asked.clear();
    // An entry made directly keeps its old identifier, as only loading the list converts it. It
    // belongs to no known kind, so the provider is not even asked.
    EXPECT_TRUE(ExtSkipItem::initWithInfo(entry("7mi", "7mi:/x"))->icon().isNull());
    EXPECT_TRUE(asked.empty());
    // The provider refers to the local vector asked, so it must not stay set after the test ends.
    ExtSkipItem::setGroupIconProvider(nullptr);
}

} // namespace

} // namespace ExtensionSkipListTestFile
