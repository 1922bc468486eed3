#pragma once

#include <QString>
#include <QUrl>

// One entry found inside a folder while its size was calculated. The parent
// URL is shared with the other entries of the same folder (QUrl shares its
// data between copies), so a large tree keeps one URL per folder.
class SimpleFileTreeItem {
public:
    SimpleFileTreeItem(bool isDir, bool isAlias, const QString& fileName, const QUrl& parentURL);

    bool isDir() const { return m_isDir; }
    bool isAlias() const { return m_isAlias; }
    const QString& name() const { return m_fileName; }
    const QString& fileName() const { return m_fileName; }
    const QUrl& parentURL() const { return m_parentURL; }
    // The parent URL with the file name appended as a path component.
    QUrl buildURL() const;

private:
    // Set once at creation and never changed, so any thread may read them.
    const bool m_isDir;
    const bool m_isAlias;
    const QString m_fileName;
    const QUrl m_parentURL;
};
