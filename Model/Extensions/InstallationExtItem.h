#pragma once

#include "Model/Extensions/GenericExtItem.h"

// A disk image, installer package or iOS application archive left on the
// disk: a file to remove, never enabled.
class InstallationExtItem : public GenericExtItem {
public:
    static std::shared_ptr<InstallationExtItem> initWithGroupAndContentPath(
        const std::shared_ptr<GenericExtGroup>& group, const QString& path);
    // An iOS application archive (".ipa", in any case).
    bool isIOSInstallation() const;
};
