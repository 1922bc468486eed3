#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QString>

#include <cstdint>

// Words of the model's own categories: the three lists of the main window,
// the kinds of related-file group and the extension groups. Group texts use
// keys built from a prefix and a key word of the kind; without a table entry
// they fall back to the names the model registers. Its one formatted text is
// formatted plainly, without a locale.
class AppModelLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("AppModelLocalizable");

    static QString applicationsTabName();
    static QString extensionsTabName();
    static QString remainsTabName();
    static QString applicationsTabToolTip();
    static QString extensionsTabToolTip();
    static QString remainsTabToolTip();

    // Name of a related-file group kind (APP_DEPENDENCY_GROUP_TYPE); the
    // registered name without a table entry, "Group not defined" for a
    // number outside the kinds.
    static QString localizedDependenciesGroupNameForType(int32_t type);
    // Description of a group kind; empty without a table entry.
    static QString localizedDependenciesGroupDescriptionForType(int32_t type);
    static QString supportedFileTypesGroupName();
    static QString supportedFileTypesGroupDescription();

    // Name of an extension kind; its English name without a table entry.
    static QString extensionsGroupNameForType(ExtGroupType type);
    // Description of an extension kind, with the application name for the
    // first "%@"; the kind's name without a table entry.
    static QString extensionsGroupDescriptionForType(ExtGroupType type, const QString& appName);
    // Text of an extension group without items; empty without a table entry.
    static QString noItemsForType(ExtGroupType type);
};
