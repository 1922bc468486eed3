#pragma once

#include "Platform/Workspace/URLOpener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// A URL opener for tests: it keeps the addresses it was asked to open and
// the files it was asked to reveal, and opens nothing; it answers as a
// desktop that has a program for each, or, refusing, as one that has none.
// (Tests of the real reveal keep an opener of their own that records
// addresses only.)
class RecordingOpener : public Platform::URLOpener {
public:
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return !refuses;
    }
    bool activateFileViewerSelectingURLs(const QList<QUrl>& urls) override
    {
        revealed << urls;
        return !refuses;
    }
    bool openFolderInFileViewer(const QString& folder) override
    {
        foldersShown << folder;
        return !refuses;
    }
    bool refuses = false;
    QList<QUrl> opened;
    QList<QUrl> revealed;
    QStringList foldersShown;
};
