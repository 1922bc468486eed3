#pragma once

#include "Platform/Workspace/URLOpener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// A URL opener for tests: it keeps the addresses it was asked to open and
// the files it was asked to reveal, and opens nothing. (Tests of the real
// reveal keep an opener of their own that records addresses only.)
class RecordingOpener : public Platform::URLOpener {
public:
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    bool activateFileViewerSelectingURLs(const QList<QUrl>& urls) override
    {
        revealed << urls;
        return true;
    }
    bool openFolderInFileViewer(const QString& folder) override
    {
        foldersShown << folder;
        return true;
    }
    QList<QUrl> opened;
    QList<QUrl> revealed;
    QStringList foldersShown;
};
