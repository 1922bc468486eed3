#pragma once

#include <QString>

#include <cstdint>

// The remove button and the selection status of the bottom bar, and the
// folder chooser through which it asks for access to the folder of a
// running application. The status texts carry no markup; the bottom bar adds
// its own around the size it appends.
class BottomBarLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("BottomBarLocalizable");

    // Titles of the remove button, which opens the review of the selection.
    static QString remove();
    static QString removeServiceFiles();

    // Selection status: the number of selected items or applications.
    static QString filesSelectedCount(int64_t count);
    static QString applicationsSelectedCount(int64_t count);

    // Message and confirm button of the chooser that asks for access to the
    // parent folder of a running application.
    static QString GrandAccessToFolderDialogueToAddItIntoLocationsTitle();
    static QString GrandAccessToFolderDialogueToAddItIntoLocationsGrandButtonTitle();
};
