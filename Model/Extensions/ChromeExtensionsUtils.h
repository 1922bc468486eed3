#pragma once

#include <QString>
#include <QStringList>

// Where Chrome keeps its profiles, and which it has.
class ChromeExtensionsUtils {
public:
    static QString chromeAppSupportFolderPath();
    static QString folderForProfile(const QString& profileName);
    // The folder names of "Local State"'s profiles, in the file's order;
    // names that are no plain folder name are left out.
    static QStringList getProfiles();
    // The same, from the text of a "Local State".
    static QStringList profilesFromLocalState(const QByteArray& bytes);
};
