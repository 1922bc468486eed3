#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QIcon>
#include <QString>

// The English name and the icon resource of every kind of extension group.
// Any thread.
class ExtGroupConstData {
public:
    // "Extensions" for a value without a name of its own.
    static QString nameOfType(ExtGroupType type);
    // Null for a value without an icon.
    static QString iconNameForType(ExtGroupType type);
    // The named image of the application's resources as an icon; none for a
    // null name, a missing resource, or outside a GUI process. Main thread.
    static QIcon iconNamed(const QString& name);
};
