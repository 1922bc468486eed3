#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CompoundBashScript;

namespace Platform {
class DispatchQueue;
} // namespace Platform

// The one place that reads and edits the Dock's persistent applications (the
// user defaults domain "com.apple.dock", "persistent-apps"). Every edit runs
// on one serial queue, so two removals never interleave their
// read-modify-write of the list.
class DockChanger {
public:
    static DockChanger& GetInstance();

    static QString dockDomainName() { return QStringLiteral("com.apple.dock"); }

    // The tiles in Dock order; none when the domain or its list is missing
    // or is not an array.
    std::optional<QVariantList> getDockApps() const;
    // Writes the tiles back, keeping every other key of the domain; marks
    // the Dock for a restart even when the write fails.
    bool saveDockApps(const QVariantList& tiles);

    static QString getDockAppBundleID(const QVariant& tile);
    // A plain path (type 0) or the path of a URL (type 15); null otherwise.
    static QString getDockAppPath(const QVariant& tile);

    // Bundle identifier → paths of its tiles; tiles without either are left
    // out.
    QHash<QString, QSet<QString>> buildListOfAppsInDock() const;
    // Compared without regard to case; tiles without a path never match.
    bool isHasInDockApplicationWithPath(const QString& path) const;
    // Whether the Dock is known to hold no tile of the application: its
    // stored list was read and no tile matches, or it stores no list at
    // all. Stored preferences that cannot be read, or whose list is no
    // list, may still hold the tile.
    bool isKnownNotInDockApplicationWithPath(const QString& path) const;

    // Drops every tile of the application; the completion hears, on the
    // edit queue, whether a tile was dropped and the list written.
    void removeFromDockApplicationWithPath(const QString& path, std::function<void(bool)> completion);

    bool isNeedRelaunchDock() const { return m_bIsNeedRelaunchDock.load(); }
    // When the list was written since the last restart, asks the running
    // Dock to quit (it is started again and reads the edited list). The
    // instances that would not quit are killed by a script appended to
    // delayedTasks, which the caller runs after the removal. Then calls the
    // completion, on the caller's thread.
    void relaunchDockIfNeededWithDelayedTasks(
        const std::shared_ptr<CompoundBashScript>& delayedTasks, const std::function<void()>& completion);

private:
    DockChanger();

    std::atomic<bool> m_bIsNeedRelaunchDock { false };
    std::shared_ptr<Platform::DispatchQueue> m_removeQueue;
};
