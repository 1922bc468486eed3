/*
 * Sets up a panel for choosing one or more existing folders and decides which paths are enabled.
 */
#include "Views/Main/OpenAppPanel.h"

#include <QFileInfo>

OpenAppPanel::OpenAppPanel()
{
    m_pOpenPanel.allowsMultipleSelection = true;
    m_pOpenPanel.canChooseDirectories = true;
    m_pOpenPanel.canChooseFiles = false;
    m_pOpenPanel.canCreateDirectories = false;
}

bool OpenAppPanel::shouldEnablePath(const QString& path) const
{
    // A matching suffix is enough by itself; an existing folder passes whether or not suffixes are
    // set.
    if (m_allowedSuffixes) {
        for (const QString& suffix : *m_allowedSuffixes) {
            if (path.endsWith(suffix, Qt::CaseInsensitive))
                return true;
        }
    }
    return QFileInfo(path).isDir();
}
