#pragma once

#include "Core/ScanLocationManagerListener.h"
#include "Core/WeakDelegates.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// The folders searched for installed applications: "/Applications", the
// user's Applications folder and the folders the user added, stored whole
// under "additionalApplicationScanFolders" after every change (never at
// start-up).
//
// The list is changed on the main thread and read from the discovery's
// queue too, so readers take an immutable snapshot under a short lock.
// Listeners are added, removed and told on the main thread.
class ScanLocationManager {
public:
    static ScanLocationManager& shared();

    // A manager that loads the stored list afresh (tests stand for a new
    // launch with it).
    ScanLocationManager();

    QStringList getLocations() const;
    // True when the path lies strictly inside one of the locations.
    bool containsPath(const QString& path) const;
    // False for the two default folders, true for every other path; the
    // discovery walks the folders it is true for without a depth limit.
    bool isDefaultPath(const QString& path) const;

    // Refused (false, nothing changes) for a path that is empty, already
    // listed, or inside a location.
    bool addUserLocation(const QString& path);
    // Ignored for a default folder or a folder that is not listed.
    void removeUserLocation(const QString& path);
    // For tests that run many cases in one process: the locations are read
    // again from the user defaults, as at a launch.
    void reloadForTesting();

    // Looks for folders of running applications outside the locations and
    // tells every listener, also when none was found.
    void requestRescan();

    void addListener(const std::shared_ptr<ScanLocationManagerListener>& listener);
    void removeListener(const std::shared_ptr<ScanLocationManagerListener>& listener);

    const QString& applicationsFolder() const { return m_applicationsFolder; }
    const QString& userApplicationsFolder() const { return m_userApplicationsFolder; }

private:
    std::shared_ptr<const QStringList> snapshot() const;
    void loadStoredLocations();
    void replaceLocations(QStringList locations);
    void storeLocations(const QStringList& locations) const;
    bool isFolderSuggestable(const QString& folder) const;
    static bool isEveryFolderOnTheWayVisible(const QString& folder);
    static QStringList outermostFolders(QStringList folders);

    mutable std::mutex m_mutex;
    std::shared_ptr<const QStringList> m_cachedUserLocations;
    const QString m_applicationsFolder = QStringLiteral("/Applications");
    QString m_userApplicationsFolder;
    WeakDelegates<ScanLocationManagerListener> m_listeners;
};
