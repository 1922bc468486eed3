#pragma once

// What the placement tests look at: where a scan put a file, and the cases
// that say where each file must go while its application is installed and
// once it is gone.

#include "ScanDriving.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace RecallPlacing {

using namespace ScanDriving;

struct Placed {
    QString list; // "app", "leftover" or "-" (not delivered)
    QString identifier; // the item's unique identifier
};

// Where the scan put the file: the item that lists it, or the folder above.
inline Placed placeOf(const QString& path)
{
    const auto manager = AppsListManager::GetInstance();
    Placed placed { QStringLiteral("-"), QString() };
    qsizetype longest = -1;
    const auto look = [&](const std::shared_ptr<AppsContainer>& item, const QString& list) {
        const auto dependencies = item ? item->getDependencies() : nullptr;
        if (!dependencies)
            return;
        dependencies->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
            const QString at = file->getPath();
            if ((path == at || path.startsWith(at + QLatin1Char('/'))) && at.size() > longest) {
                longest = at.size();
                placed = { list, item->domainIdentifier()->uniqueIdentifier() };
            }
        });
    };
    for (const auto& [list, name] : { std::pair { manager->getList(), QStringLiteral("app") },
             std::pair { manager->getLeftovers(), QStringLiteral("leftover") } }) {
        for (const auto& entry : list->getAppsWithSort(-1)) {
            look(entry, name);
            if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(entry)) {
                for (const auto& member : group->childrenCopy())
                    look(member, name);
            }
        }
    }
    return placed;
}

inline bool scanOnce()
{
    ScanNotifications notifications;
    AppsListManager::GetInstance()->rescan();
    return waitForScans(notifications, 1);
}

struct Case {
    const char* path; // "~/…" or absolute
    // The owner while the applications are installed, and the leftover once
    // they are gone: "-" for none (no application), "0" for no item at all,
    // "*" for some leftover, "+" for no leftover, "" when not checked.
    const char* installed;
    const char* removed;
};

inline const QString Team = QStringLiteral("7QX4K2M9ZP.");

template <std::size_t N> inline void expectPlaces(const Case (&cases)[N], bool installed)
{
    for (const Case& c : cases) {
        const char* expected = installed ? c.installed : c.removed;
        if (!*expected)
            continue;
        const Placed placed = placeOf(SampleMac::expandPath(QString::fromUtf8(c.path)));
        if (QByteArray(expected) == "-") {
            EXPECT_NE(placed.list, QStringLiteral("app")) << c.path << " went to " << placed.identifier.toStdString();
            continue;
        }
        // Held by no item at all.
        if (QByteArray(expected) == "0") {
            EXPECT_EQ(placed.list.toStdString(), "-") << c.path << " went to " << placed.identifier.toStdString();
            continue;
        }
        // Some leftover, whichever.
        if (QByteArray(expected) == "*") {
            EXPECT_EQ(placed.list.toStdString(), "leftover") << c.path;
            continue;
        }
        // No leftover: an application or nothing.
        if (QByteArray(expected) == "+") {
            EXPECT_NE(placed.list.toStdString(), "leftover")
                << c.path << " went to " << placed.identifier.toStdString();
            continue;
        }
        EXPECT_EQ(placed.list.toStdString(), installed ? "app" : "leftover") << c.path;
        EXPECT_EQ(placed.identifier.toStdString(), expected) << c.path;
    }
}

// Expects the file with the owner, as a leftover or as an application.
inline void expectOwner(const QString& path, const char* owner, bool asLeftover)
{
    const Placed placed = placeOf(SampleMac::expandPath(path));
    EXPECT_EQ(placed.list.toStdString(), asLeftover ? "leftover" : "app") << path.toStdString();
    EXPECT_EQ(placed.identifier.toStdString(), owner) << path.toStdString();
}

} // namespace RecallPlacing
