#pragma once

#include "Core/NSUserDefaultsSettings.h"

// The mode of one removal run.
class RemoveTypeIdentifier {
public:
    virtual ~RemoveTypeIdentifier() = default;
    // True: files go to the Trash; false: they are deleted at once. A party
    // that does not fix the mode itself follows the user's setting.
    virtual bool isNeedRemoveToTrash() const { return !NSUserDefaultsSettings::removeFilesPermanently(); }
};
