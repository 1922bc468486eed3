/*
 * Opens the path as a bundle and treats an empty Info dictionary like a failure to open.
 */
#include "Core/NSBundleApplicationBundle.h"

std::shared_ptr<Platform::Bundle> NSBundleApplicationBundle::applicationBundleAtPath(const QString& path)
{
    std::shared_ptr<Platform::Bundle> bundle = Platform::Bundle::bundleWithPath(path);
    if (!bundle || bundle->infoDictionary().isEmpty())
        return nullptr;
    return bundle;
}
