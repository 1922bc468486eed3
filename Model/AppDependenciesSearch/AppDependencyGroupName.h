#pragma once

#include <QString>

#include <cstdint>

// The fixed kinds of related-file group. The number orders the groups and
// travels with the paths handed to the helper for removal, so the values
// never change.
enum APP_DEPENDENCY_GROUP_TYPE : int32_t {
    APP_DEPENDENCY_GROUP_TYPE_UNKNOWN = -1,
    APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES = 0,
    APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES = 1,
    APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS = 2,
    APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT = 3,
    APP_DEPENDENCY_GROUP_TYPE_PLUGINS = 4,
    APP_DEPENDENCY_GROUP_TYPE_SHARED = 5,
    APP_DEPENDENCY_GROUP_TYPE_LIBRARY = 6,
    APP_DEPENDENCY_GROUP_TYPE_GROWL = 7,
    APP_DEPENDENCY_GROUP_TYPE_CACHES = 8,
    APP_DEPENDENCY_GROUP_TYPE_CONTAINERS = 9,
    APP_DEPENDENCY_GROUP_TYPE_PREFERENCES = 10,
    APP_DEPENDENCY_GROUP_TYPE_LOGS = 11,
    APP_DEPENDENCY_GROUP_TYPE_COOKIES = 12,
    APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS = 13,
    APP_DEPENDENCY_GROUP_TYPE_LOGIN_ITEMS = 14,
    APP_DEPENDENCY_GROUP_TYPE_DOCK_ICON = 15,
    APP_DEPENDENCY_GROUP_TYPE_ALIASES = 16,
    APP_DEPENDENCY_GROUP_TYPE_BROKEN_ALIAS = 17,
};

// Number of registered group types (0 ..< count).
inline constexpr int32_t APP_DEPENDENCY_GROUP_TYPE_COUNT = 18;

// Translates between group numbers and their registered English names. The
// name is the identity of a group throughout the model. The table is filled
// once, on first use, and is read-only afterwards.
class AppDependencyGroupName {
public:
    static QString GetUnknownGroupName();
    static QString GetBinariesGroupName();

    // The registered name, or the unknown-group name for any other number.
    static QString GetNameByType(int32_t type);
    // The registered number, or -1 for a null or unregistered name. Names
    // are compared exactly.
    static int32_t GetTypeByName(const QString& name);

    // Fills the table unless it is filled; safe when first lookups race.
    static void initDataIfNeeded();

private:
    struct Registry;
    static Registry& registry();
    static void registerGroupWithID(Registry& registry, int32_t type, const QString& name);
};
