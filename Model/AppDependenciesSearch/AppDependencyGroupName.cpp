/*
 * Keeps one fixed list of number and name pairs in two hashes, one for each direction of lookup.
 * Both lookups reach the hashes through registry(), so no caller has to fill them first. A miss
 * falls back to -1 or to the unknown-group name, and neither is registered, so each fallback
 * translates into the other.
 */
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"

#include <QHash>

// The two hashes mirror each other, which holds only while every number and every name is
// registered once.
struct AppDependencyGroupName::Registry {
    QHash<int32_t, QString> nameByType;
    QHash<QString, int32_t> typeByName;
};

AppDependencyGroupName::Registry& AppDependencyGroupName::registry()
{
    // A function-local static is initialised exactly once even when two
    // threads make the first lookup together; afterwards it is only read.
    static Registry filled = [] {
        Registry r;
        // A new group needs its enum value, the count in the header and an entry here; without the
        // entry its number reads as "Group not defined".
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES, QStringLiteral("Executables"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES, QStringLiteral("Preference Panes"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS, QStringLiteral("Kernel Extensions"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT, QStringLiteral("Application Support"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_PLUGINS, QStringLiteral("Plugins"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_SHARED, QStringLiteral("Shared"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_LIBRARY, QStringLiteral("Library"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_GROWL, QStringLiteral("Growl"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_CACHES, QStringLiteral("Caches"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_CONTAINERS, QStringLiteral("Containers"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES, QStringLiteral("Preferences"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_LOGS, QStringLiteral("Logs"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_COOKIES, QStringLiteral("Cookies"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS, QStringLiteral("Crash Reports"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_LOGIN_ITEMS, QStringLiteral("Login Items"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_DOCK_ICON, QStringLiteral("Dock Icon"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_ALIASES, QStringLiteral("Aliases"));
        registerGroupWithID(r, APP_DEPENDENCY_GROUP_TYPE_BROKEN_ALIAS, QStringLiteral("Broken Alias"));
        return r;
    }();
    // Handed out without a lock, so nothing may insert through this reference later: a lookup on
    // another thread would race with it.
    return filled;
}

void AppDependencyGroupName::registerGroupWithID(Registry& r, int32_t type, const QString& name)
{
    // insert() replaces the value of an existing key. A second name for type 4 would take over
    // here, while "Plugins" still led to 4 in the other hash.
    r.nameByType.insert(type, name);
    r.typeByName.insert(name, type);
}

void AppDependencyGroupName::initDataIfNeeded()
{
    (void)registry();
}

QString AppDependencyGroupName::GetUnknownGroupName()
{
    return QStringLiteral("Group not defined");
}

QString AppDependencyGroupName::GetBinariesGroupName()
{
    // Must match the name registered for type 0, or GetTypeByName() would answer -1 for it.
    return QStringLiteral("Executables");
}

QString AppDependencyGroupName::GetNameByType(int32_t type)
{
    const Registry& r = registry();
    const auto it = r.nameByType.constFind(type);
    // For example, 12 gives "Cookies", while 18 and -1 give "Group not defined".
    return it == r.nameByType.constEnd() ? GetUnknownGroupName() : it.value();
}

int32_t AppDependencyGroupName::GetTypeByName(const QString& name)
{
    // An empty name that is not null passes this check, misses in the hash and gives -1 too.
    if (name.isNull())
        return APP_DEPENDENCY_GROUP_TYPE_UNKNOWN;
    const Registry& r = registry();
    const auto it = r.typeByName.constFind(name);
    return it == r.typeByName.constEnd() ? APP_DEPENDENCY_GROUP_TYPE_UNKNOWN : it.value();
}
