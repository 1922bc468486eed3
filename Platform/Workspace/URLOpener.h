#pragma once

#include <QString>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <memory>

namespace Platform {

// Opens URLs with the user's programs (a "mailto:" link in the mail
// program) and launches applications. Tests install an opener of their own
// that records instead of opening.
class URLOpener {
public:
    virtual ~URLOpener() = default;

    static std::shared_ptr<URLOpener> shared();
    // None restores the opener that really opens.
    static void setShared(std::shared_ptr<URLOpener> opener);

    // Answers whether the desktop took the URL.
    virtual bool openURL(const QUrl& url);
    // Starts a new instance of the application bundle's executable, detached
    // from the caller, and records the bundle's last-used date; answers
    // whether it started.
    virtual bool launchApplication(const QString& bundlePath);
    // Opens the file with the application: starts its executable with the
    // file's path, so that an instance that runs already receives the path
    // from that start (over its per-user socket) and one that does not runs
    // with it. Answers whether it started.
    virtual bool openFileWithApplication(const QString& file, const QString& bundlePath);
    // Shows the items in the desktop's file manager: selected in their
    // folder through the session's file manager service where there is one
    // (org.freedesktop.FileManager1), otherwise a window of the folder that
    // holds the first of them. Answers whether the desktop took it.
    virtual bool activateFileViewerSelectingURLs(const QList<QUrl>& urls);
    // Opens a window of the folder in the desktop's file manager (its
    // service where the session has one, otherwise the opener of folders).
    virtual bool openFolderInFileViewer(const QString& folder);

private:
    static bool callFileManager(const QString& method, const QStringList& items, std::function<void()> onRefusal);
    static bool startApplication(const QString& bundlePath, const QStringList& arguments);
};

} // namespace Platform
