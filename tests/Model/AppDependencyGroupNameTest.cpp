/*
 * Pins down the fixed table that links group types to names, and the rules derived from it.
 * Lookups are checked in both directions, for registered entries and for input outside the table,
 * where a type gives the unknown name and a name gives -1. Further tests cover which groups count
 * as needed for execution, which hold application bundles, how localized names are chosen, and
 * lookups from several threads.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"

#include <QStringList>

#include <thread>
#include <vector>

namespace AppDependencyGroupNameTestFile {

namespace {

// The position in this list is the type number, so the order matters. A new type needs its name at
// the same place here, since the loop below reads one entry for each type.
const QStringList RegisteredNames {
    "Executables",
    "Preference Panes",
    "Kernel Extensions",
    "Application Support",
    "Plugins",
    "Shared",
    "Library",
    "Growl",
    "Caches",
    "Containers",
    "Preferences",
    "Logs",
    "Cookies",
    "Crash Reports",
    "Login Items",
    "Dock Icon",
    "Aliases",
    "Broken Alias",
};

TEST(AppDependencyGroupNameTest, EveryTypeHasItsNameAndBack)
{
    for (int32_t type = 0; type < APP_DEPENDENCY_GROUP_TYPE_COUNT; ++type) {
        const QString expected = RegisteredNames.at(type);
        EXPECT_EQ(AppDependencyGroup::GetGroupNameByType(type), expected) << type;
        EXPECT_EQ(AppDependencyGroup::GetGroupTypeByName(expected), type) << expected.toStdString();
    }
    EXPECT_EQ(AppDependencyGroup::GetBinariesGroupName(), "Executables");
    EXPECT_EQ(AppDependencyGroup::GetUnknownGroupName(), "Group not defined");
}

// Type 18 is the first past the 18 names; the extreme values would expose a lookup that checks one
// end of the range.
TEST(AppDependencyGroupNameTest, TypesOutsideTheTableHaveTheUnknownName)
{
    for (const int32_t type : { -1, 18, 1000, INT32_MIN, INT32_MAX })
        EXPECT_EQ(AppDependencyGroupName::GetNameByType(type), "Group not defined") << type;
}

// Names match exactly: another case or an extra space is enough for -1. The unknown group's own
// name has no type either.
TEST(AppDependencyGroupNameTest, UnregisteredNamesHaveNoType)
{
    const QStringList names { "Group not defined", "caches", "Caches ", " Caches", "Supported Document Types", "",
        "EXECUTABLES" };
    for (const QString& name : names)
        EXPECT_EQ(AppDependencyGroupName::GetTypeByName(name), -1) << name.toStdString();
    EXPECT_EQ(AppDependencyGroupName::GetTypeByName(QString()), -1);
}

// The needed groups are types 0 to 4 and 14 to 17; those between are not, nor is an unregistered
// name.
TEST(AppDependencyGroupNameTest, NeededForExecution)
{
    struct Case {
        const char* name;
        bool needed;
    };
    const Case cases[] = {
        { "Executables", true },
        { "Preference Panes", true },
        { "Kernel Extensions", true },
        { "Application Support", true },
        { "Plugins", true },
        { "Shared", false },
        { "Library", false },
        { "Growl", false },
        { "Caches", false },
        { "Containers", false },
        { "Preferences", false },
        { "Logs", false },
        { "Cookies", false },
        { "Crash Reports", false },
        { "Login Items", true },
        { "Dock Icon", true },
        { "Aliases", true },
        { "Broken Alias", true },
        { "Group not defined", false },
        { "executables", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDependencyGroup::IsGroupNeedForExecution(c.name), c.needed) << c.name;
}

// Runs one step past both ends of the table, so -1 and the count itself are checked as well.
TEST(AppDependencyGroupNameTest, OnlyBundleGroupsHoldAppInfos)
{
    for (int32_t type = -1; type <= APP_DEPENDENCY_GROUP_TYPE_COUNT; ++type)
        EXPECT_EQ(AppDependencyGroup::IsAppInfoDepGroup(type), type >= 0 && type <= 2) << type;
}

// Compares results with each other, not with fixed texts, which depend on the language.
TEST(AppDependencyGroupNameTest, LocalizedNamesFollowTheType)
{
    EXPECT_FALSE(AppDependencyGroup::localizedNameWithName("Caches").isEmpty());
    EXPECT_NE(AppDependencyGroup::localizedNameWithName("Caches"), AppDependencyGroup::localizedNameWithName("Logs"));
    EXPECT_EQ(AppDependencyGroup::localizedNameWithName("nonsense"),
        AppDependencyGroup::localizedNameWithName("Group not defined"));
}

TEST(AppDependencyGroupNameTest, FirstLookupsFromManyThreadsSeeTheFullTable)
{
    std::vector<std::thread> threads;
    // One slot per thread, so the threads count without a lock.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int32_t type = 0; type < APP_DEPENDENCY_GROUP_TYPE_COUNT; ++type) {
                // Each thread starts at another type and wraps round: with 18 types, thread 7 at
                // step 15 asks for 22 % 18 = 4.
                const int32_t probe = (type + t) % APP_DEPENDENCY_GROUP_TYPE_COUNT;
                if (AppDependencyGroupName::GetTypeByName(AppDependencyGroupName::GetNameByType(probe)) != probe)
                    ++wrong[static_cast<size_t>(t)];
            }
        });
    }
    // All threads must have ended before their counts are read.
    for (auto& thread : threads)
        thread.join();
    for (int count : wrong)
        EXPECT_EQ(count, 0);
}

} // namespace

} // namespace AppDependencyGroupNameTestFile
