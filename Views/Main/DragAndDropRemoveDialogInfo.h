#pragma once

#include "Views/Main/AppRemoveRequest.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class AppsListEntry;
class SpecificRemoveInfo;

// What the review shows for dropped or chosen applications: every request
// once, the applications of the list they found, and the system bundles
// among them, which are never offered. Main thread only.
class DragAndDropRemoveDialogInfo {
public:
    using Requests = std::vector<AppRemoveRequest>;
    using App = std::pair<std::shared_ptr<AppsListEntry>, AppRemoveRequestType>;
    using Apps = std::vector<App>;

    // Nothing for a URL already added.
    void addRequest(const QUrl& url, AppRemoveRequestType type);
    void forgetNewApps();
    // Exactly these applications, whatever is selected in the list: all of
    // an uninstalled application's files, the service files of a reset one.
    std::shared_ptr<SpecificRemoveInfo> buildSpecificRemoveInfoWithOnlyNewApps(bool onlyNew) const;

    const Requests& requests() const { return m_requests; }
    const Apps& apps() const { return m_apps; }
    const Apps& newApps() const { return m_newApps; }
    const Requests& requestsWithAppItem() const { return m_requestsWithAppItem; }
    bool hasNewApp() const { return m_hasNewApp; }
    bool hasPathWithoutAppItem() const { return m_hasPathWithoutAppItem; }
    const QStringList& systemPaths() const { return m_systemPaths; }

    static bool containsRequestFor(const Requests& requests, const QUrl& url);

private:
    bool isSystemBundle(const QString& path) const;

    Requests m_requests;
    Apps m_apps;
    Apps m_newApps;
    Requests m_requestsWithAppItem;
    bool m_hasNewApp = false;
    bool m_hasPathWithoutAppItem = false;
    QStringList m_systemPaths;
};
