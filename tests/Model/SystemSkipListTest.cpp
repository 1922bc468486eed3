/*
 * Checks the process-wide skip list: what it holds at the start, how strictly it compares paths,
 * how its content changes, and that lookups on other threads go on during changes. The tests all
 * work on the one object that shared() returns. Later tests clear it and put other paths in, so
 * the first test holds only while the list still has its starting content.
 */
#include "Model/KnowledgeBase/SystemSkipList.h"

#include "Core/PathsGenerator.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

namespace SystemSkipListTestFile {

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

TEST(SystemSkipListTest, StartsWithTheAddressBookAndCalendars)
{
    const SystemSkipList& list = SystemSkipList::shared();
    EXPECT_TRUE(list.contains(home() + "/Library/Application Support/AddressBook"));
    EXPECT_TRUE(list.contains(home() + "/Library/Preferences/com.apple.AddressBook.plist"));
    EXPECT_TRUE(list.contains(home() + "/Library/Calendars"));
    EXPECT_EQ(SystemSkipList::builtInPaths().size(), 3);
}

TEST(SystemSkipListTest, MatchesExactTextOnly)
{
    const SystemSkipList& list = SystemSkipList::shared();
    const QString calendars = home() + "/Library/Calendars";
    // Near misses of a listed path: a trailing slash, other letter case, a longer name, a child,
    // an unexpanded tilde and a null string. The lookup must not normalise one of them into a
    // match.
    for (const QString& near : { calendars + "/", home() + "/Library/calendars", home() + "/Library/CalendarsOld",
             calendars + "/Calendar.sqlitedb", QStringLiteral("~/Library/Calendars"), QString() }) {
        EXPECT_FALSE(list.contains(near)) << near.toStdString();
    }
}

TEST(SystemSkipListTest, ClearAddAndReplace)
{
    SystemSkipList& list = SystemSkipList::shared();
    list.clearContent();
    EXPECT_FALSE(list.contains(home() + "/Library/Calendars"));
    list.addPath(QStringLiteral("/Library/Secret"));
    list.addPath(QStringLiteral("/Library/Secret"));
    EXPECT_TRUE(list.contains(QStringLiteral("/Library/Secret")));

    list.replaceContent({ home() + "/Library/Mail", QStringLiteral("/private/var/db") });
    EXPECT_FALSE(list.contains(QStringLiteral("/Library/Secret")));
    EXPECT_TRUE(list.contains(home() + "/Library/Mail"));
    EXPECT_TRUE(list.contains(QStringLiteral("/private/var/db")));
    // An empty list is a valid replacement and leaves none of the earlier paths behind.
    list.replaceContent({});
    EXPECT_FALSE(list.contains(QStringLiteral("/private/var/db")));
}

// Trees are built on several threads while the knowledge base rebuilds the
// list: lookups during changes must stay safe and the changes complete.
TEST(SystemSkipListTest, LookupsWhileTheListChanges)
{
    SystemSkipList& list = SystemSkipList::shared();
    list.clearContent();
    std::atomic<bool> done { false };
    std::vector<std::thread> readers;
    std::atomic<long> lookups { 0 };
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                // The counter picks the path, so lookup 1234 asks for /probe/234: readers ask for
                // paths already added as well as for ones still to come.
                list.contains(QStringLiteral("/probe/%1").arg(lookups.load() % 500));
                ++lookups;
            }
        });
    }
    for (int i = 0; i < 500; ++i)
        list.addPath(QStringLiteral("/probe/%1").arg(i));
    // Set only after the last add, so that no reader stops while paths are still going in.
    done = true;
    for (auto& reader : readers)
        reader.join();
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(list.contains(QStringLiteral("/probe/%1").arg(i))) << i;
    EXPECT_GT(lookups.load(), 0);
}

} // namespace

} // namespace SystemSkipListTestFile
