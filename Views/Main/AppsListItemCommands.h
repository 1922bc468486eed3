#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class AppsListEntry;

// What the lists' commands ask of the desktop: to launch an application, to
// show an item in the file manager, to open its information window, to
// search the web for a name.
class AppsListItemCommands {
public:
    // The item's main bundle, when it is a bundle; nothing otherwise.
    static void launch(const std::shared_ptr<AppsListEntry>& item);
    // Nothing for an empty URL.
    static void revealInFinder(const QUrl& url);
    // The information window of the path; nothing for an empty path.
    static void getInfo(const QString& path);
    // A web search for the name in the browser; answers the address opened.
    static QUrl lookUp(const QString& name);
};
