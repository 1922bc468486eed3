/*
 * Makes items for installer files through the base's create(), with enabled passed as false, and
 * tells iOS archives by suffix alone.
 */
#include "Model/Extensions/InstallationExtItem.h"

std::shared_ptr<InstallationExtItem> InstallationExtItem::initWithGroupAndContentPath(
    const std::shared_ptr<GenericExtGroup>& group, const QString& path)
{
    return create<InstallationExtItem>(group, false, path);
}

bool InstallationExtItem::isIOSInstallation() const
{
    return executablePath().endsWith(QLatin1String(".ipa"), Qt::CaseInsensitive);
}
