#pragma once

#include <QString>

// Words of the open panel through which the document search asks for
// access to a folder on another volume.
class SpotlightWCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SpotlightWCLocalizable");

    static QString confirmButtonTitle();

    // Title of the panel, with the full path of the folder.
    static QString grantAccessDialogueTitleWithFolderName(const QString& folderPath);
};
