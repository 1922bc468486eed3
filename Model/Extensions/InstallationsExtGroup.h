#pragma once

#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"

// The disk images and installer packages anywhere outside the system's
// folders, and the disk images, packages and iOS archives at the top of the
// Downloads folder and of the two media folders of the user.
class InstallationsExtGroup : public ExtGroupWithSpotlightSearch {
public:
    QString spotlightQueryString() const override;
    QStringList pathsOfFoldersForFastScan() const override;
    bool isCanBuildItemWithFileNameDuringFastScan(const QString& fileName) const override;
    std::shared_ptr<GenericExtItem> buildItemWithContentPath(const QString& path) override;
};
