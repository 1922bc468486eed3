#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>

#include <memory>

// Recognises bundles among related files.
class NSBundleApplicationBundle {
public:
    // The bundle at the path when it opens and its Info dictionary has at
    // least one entry; else none.
    static std::shared_ptr<Platform::Bundle> applicationBundleAtPath(const QString& path);
};
